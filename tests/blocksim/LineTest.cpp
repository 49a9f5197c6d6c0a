/*
 * Exercises the simulated block line on virtual microsecond time, with no real port or clock.
 * VirtualHost stamps each host byte sequence with the moment its last bit ends and hands it to
 * Line. It then follows Line::nextByteUs from one due byte to the next and collects what takeBytes
 * returns, so timing can be compared to the exact microsecond. Expected streams come from the
 * fixture builders frame, programmeFrame, channelPage, logPages and plainDownload. The cases cover
 * both download variants, which frames a block answers, programme reads and writes, a host frame
 * breaking into a transfer, and unpaced delivery.
 */
#include "SimFixtures.h"

#include "block-sim/Line.h"
#include "block-sim/LineTiming.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lvk9::sim {
namespace {

using namespace testing;

// The host side on virtual time: what it sends is complete one line time after it starts.
struct VirtualHost {
    // Held by reference, so the Line must outlive the host.
    Line& line;
    // Virtual clock in microseconds, moved only by send, receive and the tests' own additions.
    std::uint64_t now = 5'000'000;

    void send(const std::vector<std::uint8_t>& bytes)
    {
        // The clock moves first, so Line sees the bytes when their last one ends: two bytes are
        // stamped now plus lineTimeUs(2).
        now += lineTimeUs(bytes.size());
        line.hostBytes(bytes, now);
    }
    // Lets time run until `count` block bytes are in, or the line falls silent.
    std::vector<std::uint8_t> receive(std::size_t count)
    {
        std::vector<std::uint8_t> out;
        while (out.size() < count) {
            // Empty once the block has nothing more to send, which is how receiveAll ends.
            const auto next = line.nextByteUs();
            if (!next)
                break;
            // max keeps the clock from going back when the next byte was already due, for instance
            // while the host was sending.
            now = std::max(now, *next);
            // Appends every byte due by now, possibly several at once, so the result can be longer
            // than count.
            line.takeBytes(now, out);
        }
        return out;
    }
    // SIZE_MAX is never reached, so this drains until the line falls silent.
    std::vector<std::uint8_t> receiveAll() { return receive(SIZE_MAX); }
};

// One block on the line, holding the fixture's pattern memory for its number; faults default to
// none.
LineConfig oneBlock(int number, DownloadVariant variant, Faults faults = {})
{
    LineConfig config;
    config.blocks.push_back(BlockConfig{number, variant, patternMemory(number), faults});
    return config;
}

// Download command and its complement, the half of a frame that follows address and address
// complement.
const std::vector<std::uint8_t> kDownload{0x02, 0xFD};

TEST(LineDownload, PlainVariantSendsAllPagesUnaskedWithLineTiming)
{
    Line line(oneBlock(1, DownloadVariant::Plain));
    VirtualHost host{line};
    host.send(frame(1, kDownload));
    // All reply timing below is measured from the end of the command frame.
    const std::uint64_t commandDone = host.now;

    // The first byte ends one byte time after an 80'000 µs turnaround, which starts when the frame
    // ends.
    ASSERT_EQ(line.nextByteUs(), commandDone + 80'000 + lineTimeUs(1));
    const auto got = host.receiveAll();
    EXPECT_EQ(got, plainDownload(*line.memory(1)));
    // 8 x 4098 + 8 x 258 bytes back to back after the turnaround, 11 bits each at 19200 baud.
    EXPECT_EQ(host.now, commandDone + 80'000 + lineTimeUs(34'848));
}

TEST(LineDownload, AcknowledgedVariantAnswersEachRequestWithItsPage)
{
    Line line(oneBlock(0xA, DownloadVariant::Acknowledged));
    const BlockMemory& m = *line.memory(0xA);
    VirtualHost host{line};
    host.send(frame(0xA, kDownload));

    // An acknowledged reply opens with the page numbers 0 to 7, then page 0 with the acknowledged
    // checksum, and then waits.
    std::vector<std::uint8_t> expected{0, 1, 2, 3, 4, 5, 6, 7};
    const auto page0 = channelPage(m, 0, true);
    expected.insert(expected.end(), page0.begin(), page0.end());
    EXPECT_EQ(host.receiveAll(), expected);

    // Request byte p draws page p alone; receiveAll stopping at silence shows the block waits
    // again after each page.
    for (std::uint8_t p = 1; p < 8; ++p) {
        host.send({p});
        EXPECT_EQ(host.receiveAll(), channelPage(m, p, true)) << "page " << int(p);
    }
    // A page asked for again comes again, page 0 included.
    host.send({3});
    EXPECT_EQ(host.receiveAll(), channelPage(m, 3, true));
    host.send({0});
    EXPECT_EQ(host.receiveAll(), channelPage(m, 0, true));

    // Request 0x08, one past the last channel page, brings the log pages in one run.
    host.send({0x08});
    EXPECT_EQ(host.receiveAll(), logPages(m));
    // The transfer is over: a stray request byte is no longer answered.
    host.send({0x02});
    EXPECT_FALSE(line.nextByteUs());
}

TEST(LineDownload, AcknowledgedChecksumStartsFromThePageNumber)
{
    // Page 0 sums from 0 in both variants; later pages differ between them.
    const BlockMemory m = patternMemory(1);
    EXPECT_EQ(channelPage(m, 0, true), channelPage(m, 0, false));
    // Starting the sum at 5 instead of 0 must change page 5.
    EXPECT_NE(channelPage(m, 5, true), channelPage(m, 5, false));
}

TEST(LineDownload, AcknowledgedBlockGivesUpWaitingForARequest)
{
    Line line(oneBlock(1, DownloadVariant::Acknowledged));
    VirtualHost host{line};
    host.send(frame(1, kDownload));
    host.receiveAll();
    // Asks for page 1 a full second after the request wait has run out.
    host.now += Line::kRequestWaitUs + 1'000'000;
    host.send({1});
    // The block has stopped waiting, so the late request draws nothing.
    EXPECT_FALSE(line.nextByteUs());
}

TEST(LineAddressing, OnlyTheAddressedPresentBlockAnswers)
{
    LineConfig config = oneBlock(1, DownloadVariant::Plain);
    // A second present block, so a frame for one must not draw an answer from the other.
    config.blocks.push_back(BlockConfig{2, DownloadVariant::Plain, patternMemory(2), {}});
    Line line(std::move(config));
    VirtualHost host{line};

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> reply;
    };
    // Each case sends one byte sequence and expects exactly this reply; chambers run 0 to 7, so 8
    // is refused.
    const std::vector<Case> cases = {
        {"absent block", frame(5, kDownload), {}},
        {"lower-case address", {'a', static_cast<std::uint8_t>(~'a'), 0x02, 0xFD}, {}},
        {"wrong complement", {'1', 0xCF, 0x02, 0xFD}, {}},
        {"wrong command complement", frame(1, {0x02, 0xFC}), {}},
        {"unknown command", frame(1, {0x05, 0xFA}), {}},
        {"chamber out of range", frame(1, {0x03, 0xFC, 8}), {}},
        // A write to block 2 whose data hold what looks like a frame for block 1: only
        // block 2 answers, with its acknowledge.
        {"write for another block", [] {
             auto f = frame(2, {0x04, 0xFB, 0});
             ParamBlock p{};
             // Record bytes 3 to 6 form a complete download frame for block 1, which must be taken
             // as data.
             p[3] = '1', p[4] = 0xCE, p[5] = 0x02, p[6] = 0xFD;
             const auto data = programmeFrame(p, 0);
             f.insert(f.end(), data.begin(), data.end());
             return f;
         }(), {0xA5}},
    };
    for (const Case& c : cases) {
        host.send(c.bytes);
        EXPECT_EQ(host.receiveAll(), c.reply) << c.what;
        // Puts two seconds of silence between one case and the next.
        host.now += 2'000'000;
    }
    // The write reached block 2's chamber 0 and left block 1 alone, although its data held block
    // 1's frame.
    EXPECT_NE(line.memory(2)->programmes[0], patternMemory(2).programmes[0]);
    EXPECT_EQ(line.memory(1)->programmes[0], patternMemory(1).programmes[0]);

    // After all the refused frames, block 2 still answers a normal download.
    host.send(frame(2, kDownload));
    EXPECT_EQ(host.receiveAll(), plainDownload(*line.memory(2)));
}

TEST(LineAddressing, AFrameInterruptedByALongGapIsForgotten)
{
    Line line(oneBlock(1, DownloadVariant::Plain));
    VirtualHost host{line};
    // Address and its complement only, then a silence one microsecond longer than the frame gap.
    host.send({'1', 0xCE});
    host.now += Line::kFrameGapUs + 1;
    host.send({0x02, 0xFD});
    // The command half alone is no frame, so nothing comes back.
    EXPECT_FALSE(line.nextByteUs());
}

TEST(LineProgramme, ReadAfterWriteReturnsTheWrittenRecord)
{
    Line line(oneBlock(3, DownloadVariant::Plain));
    VirtualHost host{line};
    // Record bytes 0xC0, 0xC1, and so on, so that a misplaced byte shows.
    ParamBlock written{};
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint8_t>(0xC0 + i);

    // Write frame: command 0x04, its complement and chamber 3, followed by the record framed for
    // chamber 3.
    auto write = frame(3, {0x04, 0xFB, 3});
    const auto data = programmeFrame(written, 3);
    write.insert(write.end(), data.begin(), data.end());
    host.send(write);
    // The single byte 0xA5 acknowledges the write.
    EXPECT_EQ(host.receiveAll(), std::vector<std::uint8_t>{0xA5});

    // A read of chamber 3 answers in the same frame format that carried the write.
    host.send(frame(3, {0x03, 0xFC, 3}));
    EXPECT_EQ(host.receiveAll(), programmeFrame(written, 3));
    // The other chambers keep theirs.
    host.send(frame(3, {0x03, 0xFC, 4}));
    EXPECT_EQ(host.receiveAll(), programmeFrame(patternMemory(3).programmes[4], 4));
}

TEST(LineProgramme, ADamagedWriteIsNeitherKeptNorAcknowledged)
{
    Line line(oneBlock(3, DownloadVariant::Plain));
    VirtualHost host{line};
    ParamBlock written{};
    written.fill(0x11);
    auto write = frame(3, {0x04, 0xFB, 2});
    auto data = programmeFrame(written, 2);
    // Summed from 0 instead of from the chamber byte.
    data[25] = static_cast<std::uint8_t>(protocol::linkChecksum(written) & 0xFF);
    data[26] = static_cast<std::uint8_t>(protocol::linkChecksum(written) >> 8);
    write.insert(write.end(), data.begin(), data.end());
    host.send(write);
    // A bad checksum draws no acknowledge, and the chamber keeps its pattern record.
    EXPECT_TRUE(host.receiveAll().empty());
    EXPECT_EQ(line.memory(3)->programmes[2], patternMemory(3).programmes[2]);
}

TEST(LineInterruption, AFrameFromTheHostStopsATransferUnlessTheBlockKeepsSending)
{
    // Programme read of chamber 0, sent to break into a download.
    const std::vector<std::uint8_t> read = frame(1, {0x03, 0xFC, 0});
    {
        Line line(oneBlock(1, DownloadVariant::Plain));
        VirtualHost host{line};
        host.send(frame(1, kDownload));
        // Takes about the first thousand bytes, well before the download ends.
        const auto before = host.receive(1000);
        host.send(read);
        const auto after = host.receiveAll();
        const auto reply = programmeFrame(line.memory(1)->programmes[0], 0);
        // What was on the wire while the host spoke, then the answer to the new frame.
        ASSERT_GE(after.size(), reply.size());
        // At most ten bytes of the old transfer may precede the reply, which bounds how long it
        // ran on after the frame.
        EXPECT_LE(after.size(), reply.size() + 10);
        // The reply must close the stream, so it is compared with the last reply.size() bytes.
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), after.end() - std::ptrdiff_t(reply.size())));
    }
    {
        Faults faults;
        // With keepSending, the block goes on with its transfer whatever the host sends.
        faults.keepSending = true;
        Line line(oneBlock(1, DownloadVariant::Acknowledged, faults));
        const BlockMemory& m = *line.memory(1);
        VirtualHost host{line};
        host.send(frame(1, kDownload));
        auto got = host.receive(1000);
        host.send(read);
        // A lone request byte right after the read; the stream must show no trace of either.
        host.send({5});
        const auto rest = host.receiveAll();
        got.insert(got.end(), rest.begin(), rest.end());
        // The whole reply in one stream, with the acknowledged checksums, and nothing else.
        std::vector<std::uint8_t> expected{0, 1, 2, 3, 4, 5, 6, 7};
        for (int p = 0; p < 8; ++p) {
            const auto page = channelPage(m, p, true);
            expected.insert(expected.end(), page.begin(), page.end());
        }
        const auto log = logPages(m);
        expected.insert(expected.end(), log.begin(), log.end());
        EXPECT_EQ(got, expected);
        // Done sending, it listens again.
        host.send(read);
        // Once the stream is over, the same read is answered normally.
        EXPECT_EQ(host.receiveAll(), programmeFrame(m.programmes[0], 0));
    }
}

TEST(LineTiming, UnpacedReplyArrivesAtOnceAfterTheTurnaround)
{
    LineConfig config = oneBlock(1, DownloadVariant::Plain);
    // Unpaced, the whole reply becomes available at one instant instead of byte by byte.
    config.paced = false;
    config.answerDelayUs = 30'000;
    Line line(std::move(config));
    VirtualHost host{line};
    host.send(frame(1, kDownload));
    // answerDelayUs counts from the end of the frame.
    const std::uint64_t due = host.now + 30'000;
    std::vector<std::uint8_t> out;
    // One microsecond early, nothing is due.
    EXPECT_EQ(line.takeBytes(due - 1, out), 0u);
    // At the due moment, all 34'848 bytes of the plain download arrive in one call.
    EXPECT_EQ(line.takeBytes(due, out), 34'848u);
}

} // namespace
} // namespace lvk9::sim
