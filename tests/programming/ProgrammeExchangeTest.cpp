/*
 * Tests ReadProgramme and WriteProgramme over an in-memory line. The far end is either the
 * simulated block of sim::Line or OneReply, which plays back a fixed reply. Each test builds a
 * fresh rig and runs one exchange. It then checks the outcome, the messages the host shows, the
 * final lamp colour, whether RTS is down and the exact bytes the host sent. sim::Faults can make
 * the block cut its reply short, spoil its checksum, or withhold or garble the write confirmation.
 * The rig's state flags stand for a failed port or a pending cancel.
 */
#include "LinkFixture.h"
#include "ScriptedFarEnd.h"

#include "block-sim/Line.h"
#include "programming/ProgrammeExchange.h"
#include "protocol/LinkChecksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lvk9::test {
namespace {

using namespace programming;
using platform::LampColor;
using Kind = platform::LineEvent::Kind;

// The one block address SimRig configures; the line has no block at address 4.
constexpr int kBlock = 11;

// Chamber c is filled with c × 25 + i, so the chambers hold different filler bytes; then the
// record replaces the chosen chamber's bytes.
sim::BlockMemory memoryWith(int chamber, const ParamBytes& record)
{
    sim::BlockMemory memory;
    for (std::size_t c = 0; c < memory.programmes.size(); ++c)
        for (std::size_t i = 0; i < kParamBlockBytes; ++i)
            memory.programmes[c][i] = static_cast<std::uint8_t>(c * 25 + i);
    std::copy(record.begin(), record.end(), memory.programmes[static_cast<std::size_t>(chamber)].begin());
    return memory;
}

ParamBlock sample()
{
    ParamBlock p;
    p.Time1 = 240;
    p.Time2 = 240;
    p.Time3 = 44640;
    p.Time4 = 240;
    p.T1 = 200;
    p.T3 = 800;
    p.Start = {0, 0, 8, 17, 3, 11};
    p.Schedule = 0x41;
    p.HeatMode = 2;
    p.ModeFlags = kParabolicCooling;
    p.Hysteresis = 1;
    p.SamplePeriod = 0x45;
    return p;
}

// The block model of the simulator on the far end of the in-memory line.
struct SimRig {
    // By default no fault is set and chamber 3 holds sample().
    explicit SimRig(sim::Faults faults = {}, sim::BlockMemory memory = memoryWith(3, encodeParamBlock(sample())))
        : model(config(std::move(faults), std::move(memory))), rig(model)
    {
    }
    static sim::LineConfig config(sim::Faults faults, sim::BlockMemory memory)
    {
        sim::LineConfig c;
        c.blocks.push_back(sim::BlockConfig{kBlock, sim::DownloadVariant::Plain, std::move(memory), faults});
        return c;
    }
    // Texts of the messages the host was asked to show, in order.
    std::vector<std::string> messages() const { return rig.host.script.messageTexts(); }

    // Declared before rig so it is built first, since rig is constructed from it.
    sim::Line model;
    LinkRig<sim::Line> rig;
};

// Keeps only the bytes the host sent, in order, dropping replies and other line events.
std::vector<std::uint8_t> hostBytes(const std::vector<platform::LineEvent>& events)
{
    std::vector<std::uint8_t> out;
    for (const auto& e : events)
        if (e.kind == Kind::HostByte)
            out.push_back(e.byte);
    return out;
}

TEST(ReadProgramme, ReadsTheChamberOfTheBlock)
{
    SimRig s;
    const ReadResult r = ReadProgramme(s.rig.link, kBlock, 3);
    ASSERT_EQ(r.outcome, ProgrammeOutcome::Done);
    ASSERT_TRUE(r.params);
    EXPECT_EQ(*r.params, sample());
    EXPECT_TRUE(s.messages().empty());
    EXPECT_EQ(s.rig.host.lamp, LampColor::ButtonFace);
    EXPECT_FALSE(s.rig.line.rts());
    // The read command is exactly these five bytes; the host sends nothing after it.
    const std::vector<std::uint8_t> frame = {'B', 0xBD, 0x03, 0xFC, 0x03};
    EXPECT_EQ(hostBytes(s.rig.line.events()), frame);
}

TEST(ReadProgramme, StartMomentIsCorrected)
{
    ParamBytes record = encodeParamBlock(sample());
    const std::uint8_t wild[] = {0, 60, 24, 32, 13, 100};
    // The six start-moment bytes are overwritten with out-of-range values.
    std::copy(std::begin(wild), std::end(wild), record.begin() + kStartOffset);
    SimRig s({}, memoryWith(3, record));
    const ReadResult r = ReadProgramme(s.rig.link, kBlock, 3);
    ASSERT_TRUE(r.params);
    // ReadProgramme corrects the moment before returning: minute 60 → 59, hour 24 → 0, day 32 →
    // 31, month 13 → 12, year 100 → 0.
    EXPECT_EQ(r.params->Start, (process::PackedDateTime{0, 59, 0, 31, 12, 0}));
}

// A far end that answers every frame with a fixed reply.
class OneReply final : public platform::LineFarEnd {
public:
    explicit OneReply(std::vector<std::uint8_t> reply) : m_reply(std::move(reply)) {}
    // Counts the host's bytes. Once a whole frame of m_frameBytes has arrived, it schedules the
    // reply just once: the first byte 80 ms after that moment and each later one 573 µs after the
    // one before. Later host bytes, such as a write's record, bring no second reply.
    void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs) override
    {
        m_heard += bytes.size();
        if (m_heard >= m_frameBytes && !m_sent) {
            m_sent = true;
            for (std::size_t i = 0; i < m_reply.size(); ++i)
                m_script.emplace_back(atUs + 80'000 + i * 573, m_reply[i]);
        }
    }
    // Hands over, oldest first, every scheduled byte whose time has come by untilUs; the rest wait
    // for a later call.
    void takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out) override
    {
        while (!m_script.empty() && m_script.front().first <= untilUs) {
            out.push_back(m_script.front().second);
            m_script.erase(m_script.begin());
        }
    }
    // Frame size that triggers the reply; public, so it can be set from outside.
    std::size_t m_frameBytes = 5;

private:
    std::vector<std::uint8_t> m_reply;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> m_script;
    std::size_t m_heard = 0;
    bool m_sent = false;
};

// The record followed by its 16-bit checksum, low byte first; the write test expects the same tail
// after its command.
std::vector<std::uint8_t> replyWithSum(const ParamBytes& record, std::uint16_t sum)
{
    std::vector<std::uint8_t> reply(record.begin(), record.end());
    reply.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    reply.push_back(static_cast<std::uint8_t>(sum >> 8));
    return reply;
}

TEST(ReadProgramme, ChecksumStartsFromTheChamberByte)
{
    const ParamBytes record = encodeParamBlock(sample());
    // The programme checksum is seeded with the chamber number before the record bytes. The
    // ASSERT_NE makes sure this seed really changes the sum for this record, so a zero-seeded sum
    // can be told apart.
    const std::uint16_t fromChamber = protocol::linkChecksum(record, protocol::ChecksumUpdate(0, 3));
    const std::uint16_t fromZero = protocol::linkChecksum(record);
    ASSERT_NE(fromChamber, fromZero);
    EXPECT_EQ(programmeChecksum(3, record), fromChamber);

    {
        OneReply far(replyWithSum(record, fromChamber));
        LinkRig<OneReply> rig(far);
        EXPECT_EQ(ReadProgramme(rig.link, kBlock, 3).outcome, ProgrammeOutcome::Done);
    }
    {
        OneReply far(replyWithSum(record, fromZero));
        LinkRig<OneReply> rig(far);
        const ReadResult r = ReadProgramme(rig.link, kBlock, 3);
        // A zero-seeded sum is refused: no parameters, the read-error message, and the lamp set
        // back.
        EXPECT_EQ(r.outcome, ProgrammeOutcome::BadChecksum);
        EXPECT_FALSE(r.params);
        EXPECT_EQ(rig.host.script.messageTexts(), std::vector<std::string>{kMsgReadError});
        EXPECT_EQ(rig.host.lamp, LampColor::ButtonFace);
    }
}

TEST(ReadProgramme, FailuresShowTheirMessageAndReturnNothing)
{
    struct Case {
        const char* name;
        sim::Faults faults;
        ProgrammeOutcome outcome;
        const char* message;
    };
    sim::Faults shortReply;
    // One byte short of the 25-byte record plus its two-byte sum.
    shortReply.programmeReplyBytes = 26;
    sim::Faults badSum;
    badSum.programmeBadChecksum = true;
    const Case cases[] = {
        {"26 bytes, then silence", shortReply, ProgrammeOutcome::NoLink, kMsgNoLink},
        {"checksum off", badSum, ProgrammeOutcome::BadChecksum, kMsgReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig s(c.faults);
        const std::uint32_t start = s.rig.clock.tickCount();
        const ReadResult r = ReadProgramme(s.rig.link, kBlock, 3);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(r.params);
        EXPECT_EQ(s.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(s.rig.host.lamp, LampColor::ButtonFace);
        if (c.outcome == ProgrammeOutcome::NoLink) {
            // 26 bytes arrive after the turnaround; the wait ends 300 ms after the last one.
            EXPECT_GT(s.rig.clock.tickCount() - start, 300u + 80u);
            // The lamp turns red at some point during the wait and is back to ButtonFace at the
            // end.
            EXPECT_TRUE(std::any_of(s.rig.host.lamps.begin(), s.rig.host.lamps.end(),
                [](const RecorderHost::Lamp& l) { return l.color == LampColor::Red; }));
        }
    }
}

TEST(ReadProgramme, NoBlockAtTheAddress)
{
    SimRig s;
    // Nothing answers at address 4, so the read ends as NoLink with the no-link message.
    const ReadResult r = ReadProgramme(s.rig.link, 4, 0);
    EXPECT_EQ(r.outcome, ProgrammeOutcome::NoLink);
    EXPECT_EQ(s.messages(), std::vector<std::string>{kMsgNoLink});
}

TEST(ReadProgramme, ACancelLeftByADownloadDoesNotEndIt)
{
    SimRig s;
    // A cancel flag already set before the call does not end the read; only one raised while it
    // waits does, as the next test shows.
    s.rig.state.CancelRequested = true;
    EXPECT_EQ(ReadProgramme(s.rig.link, kBlock, 3).outcome, ProgrammeOutcome::Done);
}

TEST(ReadProgramme, CancelWhileWaitingEndsSilently)
{
    sim::Faults silent;
    silent.programmeReplyBytes = 0;
    SimRig s(silent);
    // onPump runs while the host waits, so the cancel arrives mid-exchange against a block that
    // never answers.
    s.rig.host.onPump = [&s] { s.rig.state.CancelRequested = true; };
    const ReadResult r = ReadProgramme(s.rig.link, kBlock, 3);
    EXPECT_EQ(r.outcome, ProgrammeOutcome::Cancelled);
    EXPECT_TRUE(s.messages().empty());
    EXPECT_EQ(s.rig.host.lamp, LampColor::ButtonFace);
}

TEST(ReadProgramme, FailedPortSendsNothing)
{
    SimRig s;
    // With the port marked failed, the read sends no byte and reports NoLink.
    s.rig.state.PortFailed = true;
    const ReadResult r = ReadProgramme(s.rig.link, kBlock, 3);
    EXPECT_EQ(r.outcome, ProgrammeOutcome::NoLink);
    EXPECT_TRUE(hostBytes(s.rig.line.events()).empty());
}

TEST(WriteProgramme, RecordAndChecksumFollowTheCommandAndTheBlockKeepsThem)
{
    SimRig s;
    ParamBlock p = sample();
    // Time3 at 744:00 checks that all four bytes of its field go out.
    p.Time3 = 44640;
    // A nonzero second shows the encoder zeroing it.
    p.Start.second = 33;
    EXPECT_EQ(WriteProgramme(s.rig.link, kBlock, 3, p), ProgrammeOutcome::Done);
    EXPECT_TRUE(s.messages().empty());

    const ParamBytes record = encodeParamBlock(p);
    EXPECT_EQ(record[kStartOffset], 0) << "the second goes out as 0";
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 4, record.begin() + 8),
        (std::vector<std::uint8_t>{0x60, 0xAE, 0x00, 0x00}));
    // The write command frame, then the record and its chamber-seeded sum in the same form as a
    // read reply.
    std::vector<std::uint8_t> expected = {'B', 0xBD, 0x04, 0xFB, 0x03};
    const auto tail = replyWithSum(record, protocol::linkChecksum(record, protocol::ChecksumUpdate(0, 3)));
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(hostBytes(s.rig.line.events()), expected);
    EXPECT_EQ(countOf(s.rig.line.events(), Kind::HostByteLost), 0u);

    // One transmit period: the record follows the command without the line turning round.
    EXPECT_EQ(transmitWindows(s.rig.line.events()).size(), 1u);
    EXPECT_FALSE(s.rig.line.rts());
    // The simulated block stored exactly the encoded record in chamber 3.
    EXPECT_TRUE(std::equal(record.begin(), record.end(), s.model.memory(kBlock)->programmes[3].begin()));

    // Read back as written.
    p.Start.second = 0;
    // The block returns the second as 0, which is why p was zeroed before the comparison.
    const ReadResult back = ReadProgramme(s.rig.link, kBlock, 3);
    ASSERT_TRUE(back.params);
    EXPECT_EQ(*back.params, p);
}

TEST(WriteProgramme, NoConfirmation)
{
    struct Case {
        const char* name;
        sim::AckFault ack;
        std::uint32_t atLeastMs;
    };
    // A wrong byte needs no minimum wait; a missing one fails only after at least 3000 ms.
    const Case cases[] = {
        {"a byte other than 0xA5, in time", sim::AckFault::Wrong, 0},
        {"nothing within 3000 ms", sim::AckFault::Missing, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Faults faults;
        faults.ack = c.ack;
        SimRig s(faults);
        const std::uint32_t start = s.rig.clock.tickCount();
        EXPECT_EQ(WriteProgramme(s.rig.link, kBlock, 3, sample()), ProgrammeOutcome::NotConfirmed);
        EXPECT_GE(s.rig.clock.tickCount() - start, c.atLeastMs);
        EXPECT_EQ(s.messages(), std::vector<std::string>{kMsgNotConfirmed});
        EXPECT_EQ(s.rig.host.lamp, LampColor::ButtonFace);
    }
}

TEST(WriteProgramme, PortThatTakesNothing)
{
    SimRig s;
    // Every write to the port fails, so the command never leaves.
    s.rig.line.setWritesFail(true);
    EXPECT_EQ(WriteProgramme(s.rig.link, kBlock, 3, sample()), ProgrammeOutcome::WriteError);
    const auto messages = s.messages();
    // Other messages may come first; only the last must be the write error.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), protocol::kMsgWriteError);
    EXPECT_FALSE(s.rig.line.rts()) << "RTS dropped";
}

TEST(WriteProgramme, FailedPortSendsNoRecord)
{
    SimRig s;
    s.rig.state.PortFailed = true;
    // A failed port is reported as a write error, with no bytes sent and exactly one message
    // shown.
    EXPECT_EQ(WriteProgramme(s.rig.link, kBlock, 3, sample()), ProgrammeOutcome::WriteError);
    EXPECT_TRUE(hostBytes(s.rig.line.events()).empty());
    EXPECT_EQ(s.messages(), std::vector<std::string>{protocol::kMsgWriteError});
}

} // namespace
} // namespace lvk9::test
