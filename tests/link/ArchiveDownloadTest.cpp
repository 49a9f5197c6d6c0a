/*
 * Runs the archive download against an in-memory block model, for the plain and the acknowledged
 * variant. DownloadRig wires the block memory, the model, a byte-patching wrapper, the link rig
 * and the download together, and records the decoded pages and the log image. Each test adds
 * faults, cancels or patches, mostly through the rig's pump callback. It then checks the outcome,
 * the attempt count, which pages were decoded, the final log image and that the host is idle
 * again.
 */
#include "ChannelPageRecorder.h"
#include "LinkFixture.h"

#include "block-sim/Line.h"
#include "protocol/ArchiveDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lvk9::test {
namespace {

using platform::LampColor;
using protocol::DownloadOutcome;
using Kind = platform::LineEvent::Kind;
using sim::DownloadVariant;

// The block number the model answers to, and the number every run() asks for.
constexpr int kBlock = 11;

// Fills every channel and the log from a fixed linear congruential sequence seeded with 12345.
// Every rig therefore gets the same memory and the checks can compare bytes exactly. Each value is
// bits 16 to 23 of the state.
sim::BlockMemory sampleMemory()
{
    sim::BlockMemory memory;
    std::uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(x >> 16);
    };
    for (auto& channel : memory.channels)
        for (auto& b : channel)
            b = next();
    for (auto& b : memory.log)
        b = next();
    // The first two log bytes are the block's character and its bitwise complement, not random
    // data.
    memory.log[0] = sim::blockCharacter(kBlock);
    memory.log[1] = static_cast<std::uint8_t>(~memory.log[0]);
    return memory;
}

// The block model, with single bytes of its reply replaced the first time they go out (by
// their index in everything the block has sent), for faults the model itself does not offer.
class PatchedBlock {
public:
    explicit PatchedBlock(sim::Line& model) : m_model(model) {}

    // Patches are kept in the order added. If two share an index, the later one is written last
    // and wins.
    void patch(std::size_t index, std::uint8_t value) { m_patches.emplace_back(index, value); }

    void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs) { m_model.hostBytes(bytes, atUs); }
    // Counts the bytes the model sends across all calls in m_sent. Each byte whose running index
    // equals a patch's index is replaced. The count only grows, so a patch changes a byte once,
    // and a repeat of that reply in a later attempt goes out unchanged.
    void takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out)
    {
        const std::size_t from = out.size();
        m_model.takeBytes(untilUs, out);
        for (std::size_t i = from; i < out.size(); ++i, ++m_sent)
            for (const auto& [index, value] : m_patches)
                if (index == m_sent)
                    out[i] = value;
    }

private:
    sim::Line& m_model;
    std::vector<std::pair<std::size_t, std::uint8_t>> m_patches;
    std::size_t m_sent = 0;
};

// An image no download produces (every byte 0x5A), so the tests can see whether a run replaced the
// log image or left it alone.
process::LogImage oldLogImage()
{
    process::LogImage old;
    old.fill(0x5A);
    return old;
}

// The download over the in-memory line; the log image starts as that of another block.
struct DownloadRig {
    // The members are built in declaration order, not in the order of this list. memory must stay
    // above model, and rig above download, because each later member is built from an earlier one.
    explicit DownloadRig(DownloadVariant variant, sim::Faults faults = {})
        : model(std::make_unique<sim::Line>(sim::LineConfig{{sim::BlockConfig{kBlock, variant, memory, faults}}})),
          block(std::make_unique<PatchedBlock>(*model)),
          rig(std::make_unique<LinkRig<PatchedBlock>>(*block)), download(rig->link)
    {
    }

    DownloadOutcome run() { return download.run(kBlock, onPage, logImage); }

    std::vector<std::uint8_t> hostBytes() { return rig->line.deliveredHostBytes(); }
    // Returns the number in the last "Попытка связи № " text on panel 0, or 1 when no such text
    // was shown.
    int attempts() const
    {
        int n = 1;
        for (const auto& t : rig->host.textsOf(0))
            if (t.rfind("Попытка связи № ", 0) == 0)
                n = std::stoi(t.substr(std::string("Попытка связи № ").size()));
        return n;
    }

    sim::BlockMemory memory = sampleMemory();
    std::unique_ptr<sim::Line> model;
    std::unique_ptr<PatchedBlock> block;
    std::unique_ptr<LinkRig<PatchedBlock>> rig;
    process::LogImage logImage = oldLogImage();
    ChannelPageRecorder received;
    // Declared after received, whose handler it takes.
    protocol::ChannelPageHandler onPage = received.handler();
    protocol::ArchiveDownload download;
};

void expectIdleAfterwards(DownloadRig& d)
{
    EXPECT_FALSE(d.rig->state.DownloadBusy);
    // A cancel request left set would end the next exchange at once.
    EXPECT_FALSE(d.rig->state.CancelRequested) << "a later exchange would stop at once";
    EXPECT_EQ(d.rig->host.lamp, LampColor::ButtonFace);
    EXPECT_FALSE(d.rig->host.progressShown);
    EXPECT_FALSE(d.rig->host.cancelShown);
    EXPECT_EQ(d.rig->host.panels[1], "");
    EXPECT_FALSE(d.rig->line.rts());
}

void expectAllChannelsDecoded(DownloadRig& d)
{
    for (std::size_t p = 0; p < 8; ++p) {
        const auto& expected = d.memory.channels[p];
        const auto& got = d.received.pages[p];
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin(), got.end())) << "channel " << p;
    }
}

TEST(ArchiveDownload, PlainVariantFirstTimeRight)
{
    DownloadRig d(DownloadVariant::Plain);
    EXPECT_EQ(d.download.lastOutcome(), DownloadOutcome::NotRun);
    EXPECT_EQ(d.run(), DownloadOutcome::Success);

    // A successful plain run puts exactly these 4 bytes on the wire, with no page requests.
    const std::vector<std::uint8_t> command = {'B', 0xBD, 0x02, 0xFD};
    EXPECT_EQ(d.hostBytes(), command) << "one command and nothing sent back";
    EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    expectAllChannelsDecoded(d);
    EXPECT_EQ(d.logImage, d.memory.log);
    EXPECT_EQ(d.download.lastOutcome(), DownloadOutcome::Success);
    // Progress runs to the same maximum it started with.
    EXPECT_EQ(d.rig->host.progressMax, 34832);
    EXPECT_EQ(d.rig->host.progress, 34832);
    EXPECT_EQ(d.attempts(), 1);
    EXPECT_TRUE(d.rig->host.boxes().empty());
    expectIdleAfterwards(d);
}

TEST(ArchiveDownload, AcknowledgedVariantRequestsEachPageInItsOwnTransmitWindow)
{
    DownloadRig d(DownloadVariant::Acknowledged);
    EXPECT_EQ(d.run(), DownloadOutcome::Success);

    const auto events = d.rig->line.events();
    EXPECT_EQ(countOf(events, Kind::HostByteLost), 0u);
    const auto windows = transmitWindows(events);
    // One window for the 4-byte command, then 8 windows; window i carries the single byte i.
    ASSERT_EQ(windows.size(), 9u);
    EXPECT_EQ(windows[0].bytes.size(), 4u);
    for (std::size_t i = 1; i < windows.size(); ++i) {
        ASSERT_EQ(windows[i].bytes.size(), 1u) << "window " << i;
        EXPECT_EQ(windows[i].bytes[0].byte, i) << "window " << i;
    }
    EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    expectAllChannelsDecoded(d);
    EXPECT_EQ(d.logImage, d.memory.log);
    EXPECT_EQ(d.attempts(), 1);
    expectIdleAfterwards(d);
}

// How each fault of the block is met: a repeated page request in the acknowledged variant,
// a whole new attempt otherwise; inactivity time-outs of 3 s for channel pages and 12 s for
// log pages.
TEST(ArchiveDownload, FaultsLeadToRepeatsOrNewAttempts)
{
    struct Case {
        const char* name;
        DownloadVariant variant;
        sim::Faults faults;
        int attempts;
        std::vector<int> decoded;
    };
    // Builds a Faults value changed by `set`, so each case names only the fields it uses.
    auto faults = [](auto set) {
        sim::Faults f;
        set(f);
        return f;
    };
    const std::vector<int> once = {0, 1, 2, 3, 4, 5, 6, 7};
    // In the plain variant a fault in page 3 ends the attempt after pages 0 to 2, and the next
    // attempt starts again at page 0.
    const std::vector<int> pagesTwice = {0, 1, 2, 0, 1, 2, 3, 4, 5, 6, 7};
    // A fault in a log page comes after all 8 channel pages, so a new attempt decodes all of them
    // twice.
    const std::vector<int> allTwice = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<Case> cases = {
        {"plain damaged page 3", DownloadVariant::Plain, faults([](auto& f) { f.damagedPage = 3; }), 2, pagesTwice},
        {"ack damaged page 3", DownloadVariant::Acknowledged, faults([](auto& f) { f.damagedPage = 3; }), 1, once},
        {"plain short page 3", DownloadVariant::Plain, faults([](auto& f) { f.dropPage = 3; }), 2, pagesTwice},
        {"ack short page 3", DownloadVariant::Acknowledged, faults([](auto& f) { f.dropPage = 3; }), 1, once},
        {"plain stall 2.9 s before page 3", DownloadVariant::Plain,
         faults([](auto& f) { f.stallPage = 3; f.stallMs = 2900; }), 1, once},
        {"plain stall 3.5 s before page 3", DownloadVariant::Plain,
         faults([](auto& f) { f.stallPage = 3; f.stallMs = 3500; }), 2, pagesTwice},
        {"plain stall 11 s before log page 1", DownloadVariant::Plain,
         faults([](auto& f) { f.stallPage = sim::kLogPageBase + 1; f.stallMs = 11000; }), 1, once},
        {"plain stall 12.5 s before log page 1", DownloadVariant::Plain,
         faults([](auto& f) { f.stallPage = sim::kLogPageBase + 1; f.stallMs = 12500; }), 2, allTwice},
        {"log page 0 summed from byte 2", DownloadVariant::Plain,
         faults([](auto& f) { f.logPage0ShortChecksum = true; }), 1, once},
        {"ack damaged log page 1", DownloadVariant::Acknowledged,
         faults([](auto& f) { f.damagedPage = sim::kLogPageBase + 1; }), 2, allTwice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig d(c.variant, c.faults);
        EXPECT_EQ(d.run(), DownloadOutcome::Success);
        EXPECT_EQ(d.attempts(), c.attempts);
        EXPECT_EQ(d.received.decoded, c.decoded);
        expectAllChannelsDecoded(d);
        EXPECT_EQ(d.logImage, d.memory.log);
        expectIdleAfterwards(d);
        // For the acknowledged cases that needed one attempt, page 3 is asked for twice. Byte 0x02
        // shows up twice: once as the page-2 request and once inside the command.
        if (c.variant == DownloadVariant::Acknowledged && c.attempts == 1) {
            const auto bytes = d.hostBytes();
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x03), 2) << "page 3 requested twice";
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x02), 2) << "page 2 requested once (+ the command code)";
        }
    }
}

TEST(ArchiveDownload, BlockThatStopsAfterTheChannelPages)
{
    for (auto variant : {DownloadVariant::Plain, DownloadVariant::Acknowledged}) {
        SCOPED_TRACE(variant == DownloadVariant::Plain ? "plain" : "acknowledged");
        sim::Faults faults;
        faults.stopAfterChannels = true;
        DownloadRig d(variant, faults);
        std::uint32_t lastPageAt = 0;
        // Records the tick of the first pump after the eighth page is decoded, which marks the
        // start of the wait for the log.
        d.rig->host.onPump = [&] {
            if (d.received.decoded.size() == 8 && lastPageAt == 0)
                lastPageAt = d.rig->clock.tickCount();
        };
        EXPECT_EQ(d.run(), DownloadOutcome::LogNotAccepted);

        EXPECT_EQ(d.rig->host.panels[0], "Журнал пропарки не принят");
        const auto& texts = d.rig->host.texts;
        const auto notAccepted = std::find_if(texts.begin(), texts.end(),
                                              [](const auto& t) { return t.text == "Журнал пропарки не принят"; });
        ASSERT_NE(notAccepted, texts.end());
        // The "not accepted" message must appear after the 12 s log time-out has run out, and
        // within 300 ms of it.
        EXPECT_GT(notAccepted->at - lastPageAt, 12000u);
        EXPECT_LT(notAccepted->at - lastPageAt, 12000u + 300u);
        EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        expectAllChannelsDecoded(d);
        // The log image is replaced only by a complete log, so it stays the old one here.
        EXPECT_EQ(d.logImage, oldLogImage()) << "the old log image stays";
        EXPECT_EQ(d.attempts(), 1);
        expectIdleAfterwards(d);
    }
}

TEST(ArchiveDownload, CancelDuringPage5KeepsWhatWasDecoded)
{
    for (auto variant : {DownloadVariant::Plain, DownloadVariant::Acknowledged}) {
        DownloadRig d(variant);
        d.rig->host.onPump = [&] {
            // 5 pages of 4098 bytes are 20490; more than 21490 means the run is inside page 5, so
            // pages 0 to 4 are decoded.
            if (d.rig->host.progress > 5 * 4098 + 1000)
                d.download.btnCancelClick();
        };
        EXPECT_EQ(d.run(), DownloadOutcome::Cancelled);
        EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(d.logImage, oldLogImage());
        EXPECT_EQ(d.attempts(), 1);
        expectIdleAfterwards(d);
    }
}

// "Отмена" while the block is silent after its channels is a cancel, not a missing journal.
TEST(ArchiveDownload, CancelDuringTheWaitForTheJournalIsACancel)
{
    sim::Faults faults;
    faults.stopAfterChannels = true;
    DownloadRig d(DownloadVariant::Plain, faults);
    std::uint32_t lastPageAt = 0;
    d.rig->host.onPump = [&] {
        if (d.received.decoded.size() == 8 && lastPageAt == 0)
            lastPageAt = d.rig->clock.tickCount();
        // Cancels 2 s into the 12 s wait for the log, so the wait must end long before its
        // time-out.
        if (lastPageAt != 0 && d.rig->clock.tickCount() - lastPageAt > 2000)
            d.download.btnCancelClick();
    };
    EXPECT_EQ(d.run(), DownloadOutcome::Cancelled);
    EXPECT_EQ(d.download.lastOutcome(), DownloadOutcome::Cancelled);
    EXPECT_LT(d.rig->clock.tickCount() - lastPageAt, 12000u) << "the wait ended with the cancel";
    for (const auto& t : d.rig->host.texts)
        EXPECT_NE(t.text, "Журнал пропарки не принят");
    EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(d.logImage, oldLogImage());
    EXPECT_EQ(d.attempts(), 1);
    expectIdleAfterwards(d);
}

// Only log page 0 may leave the block's address bytes out of its checksum.
TEST(ArchiveDownload, ShortLogChecksumIsAcceptedOnPage0Only)
{
    for (std::size_t page : {0u, 1u}) {
        SCOPED_TRACE(page);
        DownloadRig d(DownloadVariant::Plain);
        // Log page `page` is bytes page*256 to page*256+255 of the log. The short sum leaves out
        // its first two bytes.
        const auto data = std::span<const std::uint8_t>(d.memory.log).subspan(page * 256, 256);
        const std::uint16_t shortSum = protocol::linkChecksum(data.subspan(2));
        ASSERT_NE(shortSum, protocol::linkChecksum(data));
        // Position of that log page's checksum in everything the block sends: 8 channel pages of
        // 4098 bytes, earlier log pages of 258 bytes, then the page's 256 data bytes. For page 1
        // that is 32784 + 258 + 256 = 33298.
        const std::size_t at = 8 * 4098 + page * 258 + 256;
        // Low byte first, then high byte.
        d.block->patch(at, static_cast<std::uint8_t>(shortSum & 0xFF));
        d.block->patch(at + 1, static_cast<std::uint8_t>(shortSum >> 8));
        EXPECT_EQ(d.run(), DownloadOutcome::Success);
        // On page 1 the short sum is rejected and a second attempt is needed. That attempt gets
        // unpatched bytes, because each patch applies only once.
        EXPECT_EQ(d.attempts(), page == 0 ? 1 : 2);
        EXPECT_EQ(d.logImage, d.memory.log);
    }
}

// Log pages reach BlockData only all together: an attempt that dies in the log leaves the
// previous image whole.
TEST(ArchiveDownload, InterruptedLogLeavesThePreviousLogImageWhole)
{
    sim::Faults faults;
    faults.damagedPage = sim::kLogPageBase + 5;
    // The damaged log page is damaged in every attempt, so the log never completes.
    faults.damagedPageEveryTime = true;
    DownloadRig d(DownloadVariant::Plain, faults);
    d.rig->host.onPump = [&] {
        if (d.rig->host.panels[0] == "Попытка связи № 2")
            d.download.btnCancelClick();
    };
    EXPECT_EQ(d.run(), DownloadOutcome::Cancelled);
    EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "the log was reached";
    EXPECT_EQ(d.logImage, oldLogImage());
}

// A plain block goes on streaming after a damaged page; the next attempt waits for the line
// to fall quiet, counting down from the command of the failed attempt meanwhile.
TEST(ArchiveDownload, NextAttemptDrainsTheRestOfTheOldReplyWithACountdown)
{
    sim::Faults faults;
    faults.damagedPage = 3;
    DownloadRig d(DownloadVariant::Plain, faults);
    std::uint32_t commandAt = 0;
    // Keeps the first LastDownloadTick seen in a pump as the tick of the failed attempt's command.
    d.rig->host.onPump = [&] {
        if (commandAt == 0)
            commandAt = d.rig->state.LastDownloadTick;
    };
    EXPECT_EQ(d.run(), DownloadOutcome::Success);
    ASSERT_NE(commandAt, 0u);
    EXPECT_EQ(d.attempts(), 2);

    std::vector<RecorderHost::Text> countdown;
    for (const auto& t : d.rig->host.texts)
        if (t.panel == 1 && t.text.rfind("Ждите...", 0) == 0 && t.text != "Ждите...")
            countdown.push_back(t);
    ASSERT_GE(countdown.size(), 10u);
    for (const auto& t : countdown)
        EXPECT_EQ(t.text, "Ждите..." + std::to_string((49000 - (t.at - commandAt)) / 1000));
    EXPECT_NE(countdown.front().text, countdown.back().text) << "it counts down";

    // The second command went out only after the rest of the old reply, into a quiet line.
    const auto events = d.rig->line.events();
    const auto windows = transmitWindows(events);
    ASSERT_EQ(windows.size(), 2u);
    std::uint64_t lastOldByte = 0;
    // Finds the last block byte before the second transmit window opens; the second command must
    // start at least 250 ms after it.
    for (const auto& e : events)
        if (e.kind == Kind::BlockByte && e.atUs < windows[1].onUs)
            lastOldByte = e.atUs;
    ASSERT_FALSE(windows[1].bytes.empty());
    EXPECT_GE(windows[1].bytes[0].startUs - lastOldByte, 250u * 1000u);
    EXPECT_EQ(d.logImage, d.memory.log);
    expectAllChannelsDecoded(d);
    expectIdleAfterwards(d);
}

// A line that never falls quiet fails each attempt after the drain's bound, without a command;
// "Отмена" during the drain cancels the download and sends nothing.
TEST(ArchiveDownload, NeverQuietLineFailsTheAttemptsWithoutSendingAndCanBeCancelled)
{
    {
        DownloadRig d(DownloadVariant::Plain);
        d.rig->line.setNoise(true);
        // Two attempts keep the never-quiet case short.
        d.download.setMaxAttempts(2);
        const std::uint32_t before = d.rig->clock.tickCount();
        EXPECT_EQ(d.run(), DownloadOutcome::AttemptsExhausted);
        // Each attempt waits at least 48000 ms for the line to fall quiet, so two attempts take at
        // least 96000 ms.
        EXPECT_GE(d.rig->clock.tickCount() - before, 2u * 48000u) << "each attempt waited for the line";
        EXPECT_TRUE(d.hostBytes().empty());
        EXPECT_EQ(d.attempts(), 2);
        EXPECT_TRUE(d.received.decoded.empty());
        expectIdleAfterwards(d);
    }
    {
        DownloadRig d(DownloadVariant::Plain);
        d.rig->line.setNoise(true);
        bool cancelSeen = false;
        d.rig->host.onPump = [&] {
            // Cancels only once both "Отмена" and a countdown text are shown.
            if (d.rig->host.cancelShown && d.rig->host.panels[1].rfind("Ждите...", 0) == 0) {
                cancelSeen = true;
                d.download.btnCancelClick();
            }
        };
        EXPECT_EQ(d.run(), DownloadOutcome::Cancelled);
        EXPECT_TRUE(cancelSeen) << "\"Отмена\" and the countdown are shown while the drain waits";
        EXPECT_TRUE(d.hostBytes().empty());
        EXPECT_EQ(d.attempts(), 1);
        expectIdleAfterwards(d);
    }
}

TEST(ArchiveDownload, SecondClickDuringADownloadIsIgnored)
{
    DownloadRig d(DownloadVariant::Plain);
    std::optional<DownloadOutcome> nested;
    process::LogImage nestedImage = oldLogImage();
    // Calls run() again when three pages have been decoded, while the first run is still going.
    d.rig->host.onPump = [&] {
        if (d.received.decoded.size() == 3 && !nested)
            nested = d.download.run(kBlock, d.onPage, nestedImage);
    };
    EXPECT_EQ(d.run(), DownloadOutcome::Success);
    // The nested call returns NotRun and leaves its log image alone.
    EXPECT_EQ(nested, DownloadOutcome::NotRun);
    EXPECT_EQ(nestedImage, oldLogImage());
    EXPECT_EQ(d.hostBytes().size(), 4u) << "one command on the wire";
    EXPECT_EQ(d.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(d.logImage, d.memory.log);
    expectIdleAfterwards(d);
}

TEST(ArchiveDownload, NoPortFlashesYellowAndSendsNothing)
{
    DownloadRig d(DownloadVariant::Plain);
    // Set before the refusal to check that it hides both.
    d.rig->host.progressShown = true;
    d.rig->host.cancelShown = true;
    d.download.refuseForWantOfPort();

    ASSERT_EQ(d.rig->host.lamps.size(), 2u);
    EXPECT_EQ(d.rig->host.lamps[0].color, LampColor::Yellow);
    EXPECT_EQ(d.rig->host.lamps[1].color, LampColor::ButtonFace);
    // The lamp turns yellow and goes back at least 100 ms later.
    EXPECT_GE(d.rig->host.lamps[1].at - d.rig->host.lamps[0].at, 100u);
    EXPECT_EQ(d.rig->host.panels[1], "Нет COM-порта...");
    EXPECT_FALSE(d.rig->host.progressShown);
    EXPECT_FALSE(d.rig->host.cancelShown);
    // Nothing reaches the line.
    EXPECT_TRUE(d.rig->line.events().empty());
    EXPECT_TRUE(d.received.decoded.empty());
    EXPECT_EQ(d.download.lastOutcome(), DownloadOutcome::NoPort);
    EXPECT_FALSE(d.rig->state.DownloadBusy);
}

// An exception from the serial component goes to the window's handler, but the download must
// not stay busy: "Считать" works again afterwards.
TEST(ArchiveDownload, ExceptionDoesNotLeaveTheDownloadBusy)
{
    DownloadRig d(DownloadVariant::Plain);
    // Makes the serial component throw CommException during the run.
    d.rig->line.setEscapeFails(true);
    EXPECT_THROW(d.run(), serial::CommException);
    EXPECT_FALSE(d.rig->state.DownloadBusy);
    EXPECT_FALSE(d.rig->host.progressShown);

    // The same rig then downloads normally, so nothing was left busy by the throw.
    d.rig->line.setEscapeFails(false);
    EXPECT_EQ(d.run(), DownloadOutcome::Success);
    EXPECT_EQ(d.logImage, d.memory.log);
}

} // namespace
} // namespace lvk9::test
