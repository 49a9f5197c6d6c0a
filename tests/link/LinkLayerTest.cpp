/*
 * Drives protocol::LinkLayer through LinkRig on the in-memory serial line, with a virtual clock
 * and a scripted far end that queues reply bytes at chosen line times. Transmit tests rebuild
 * RTS-on windows from the recorded line events and check byte order and the pauses around them.
 * Wait and drain tests read the lamp colours, progress position, status texts and pump count that
 * RecorderHost logs, and steer cancellation through its pump hook. The last tests check the
 * stuck-transmitter limit and the single port reopen after a failed direction switch. Each test
 * gets a new fixture, so no line, clock or state carries over.
 */
#include "LinkFixture.h"
#include "ScriptedFarEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lvk9::test {
namespace {

using platform::LampColor;
using Kind = platform::LineEvent::Kind;

// Line events carry microsecond times while tick counts are in milliseconds, so this converts the
// millisecond gaps into line time.
constexpr std::uint64_t kMs = 1000;

// Members are built in declaration order: far must exist before rig binds to it, and link can only
// refer to rig once rig is built.
struct LinkLayerTest : ::testing::Test {
    ScriptedFarEnd far;
    LinkRig<ScriptedFarEnd> rig{far};
    protocol::LinkLayer& link = rig.link;
};

TEST_F(LinkLayerTest, SendCommandFramesAddressAndCommandWithThePrescribedGaps)
{
    struct Case {
        int block;
        std::uint8_t address;
        std::uint8_t complement;
    };
    // The address is the block number as a hex digit followed by its bitwise complement: '0' is
    // 0x30 and ~0x30 is 0xCF; block 10 becomes 'A' (0x41), whose complement is 0xBE.
    const Case cases[] = {{0, '0', 0xCF}, {9, '9', 0xC6}, {10, 'A', 0xBE}, {11, 'B', 0xBD}, {15, 'F', 0xB9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Clearing per case keeps earlier iterations' windows out of the single window expected
        // below.
        rig.line.clearEvents();
        const std::uint8_t command[] = {0x02, 0xFD};
        link.SendCommand(c.block, command, false);
        EXPECT_TRUE(rig.line.rts()) << "the caller switches to receive";
        // Without this RTS stays on, and transmitWindows would leave offUs at 0, so the hold-after
        // check would fail.
        link.SetReceiveMode();

        const auto events = rig.line.events();
        EXPECT_EQ(countOf(events, Kind::HostByteLost), 0u);
        const auto windows = transmitWindows(events);
        ASSERT_EQ(windows.size(), 1u);
        const auto& w = windows[0];
        ASSERT_EQ(w.bytes.size(), 4u);
        EXPECT_EQ(w.bytes[0].byte, c.address);
        EXPECT_EQ(w.bytes[1].byte, c.complement);
        EXPECT_EQ(w.bytes[2].byte, 0x02);
        EXPECT_EQ(w.bytes[3].byte, 0xFD);
        // Gaps run from one byte's atUs to the next byte's startUs, or to the RTS edges, as
        // LineEvent records them.
        EXPECT_GE(w.bytes[0].startUs - w.onUs, 20 * kMs) << "idle line before the address";
        EXPECT_GE(w.bytes[2].startUs - w.bytes[1].atUs, 10 * kMs) << "gap after the address";
        EXPECT_GE(w.offUs - w.bytes[3].atUs, 10 * kMs) << "RTS held after the command";
    }
}

TEST_F(LinkLayerTest, SendCommandOnAFailedPortSendsNothing)
{
    // With the port marked failed, SendCommand must not even raise RTS, so the event log stays
    // empty.
    rig.state.PortFailed = true;
    const std::uint8_t command[] = {0x02, 0xFD};
    link.SendCommand(1, command, true);
    EXPECT_TRUE(rig.line.events().empty());
}

TEST_F(LinkLayerTest, SendBytesHasItsOwnTransmitWindowWithBothPauses)
{
    const std::uint8_t request[] = {0x05};
    link.SendBytes(request);
    const auto windows = transmitWindows(rig.line.events());
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(windows[0].bytes.size(), 1u);
    EXPECT_EQ(windows[0].bytes[0].byte, 0x05);
    // SendBytes uses longer pauses than SendCommand (70 ms before, 50 ms after instead of 20 and
    // 10), and it drops RTS itself.
    EXPECT_GE(windows[0].bytes[0].startUs - windows[0].onUs, 70 * kMs);
    EXPECT_GE(windows[0].offUs - windows[0].bytes[0].atUs, 50 * kMs);
    EXPECT_FALSE(rig.line.rts());
    EXPECT_TRUE(rig.host.boxes().empty());
}

// The adapter switches its driver off with RTS: dropping it while bytes are still shifted out
// cuts the frame. The first half shows the line would notice.
TEST_F(LinkLayerTest, WaitTransmitDoneHoldsRtsUntilTheLastByteHasLeft)
{
    // 200 bytes are still queued when RTS drops right after Write, so the line records lost bytes;
    // that proves the second half's zero count means something.
    const std::vector<std::uint8_t> burst(200, 0xA5);
    link.SetTransmitMode();
    rig.comm.Write(burst);
    rig.comm.SetRTSState(false);
    EXPECT_GT(countOf(rig.line.events(), Kind::HostByteLost), 0u);

    rig.line.clearEvents();
    link.SetTransmitMode();
    rig.comm.Write(burst);
    link.WaitTransmitDone();
    link.SetReceiveMode();
    const auto events = rig.line.events();
    EXPECT_EQ(countOf(events, Kind::HostByteLost), 0u);
    const auto windows = transmitWindows(events);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_EQ(windows[0].bytes.size(), burst.size());
    // Even after the last byte has gone, RTS is held another 10 ms before the receive switch.
    EXPECT_GE(windows[0].offUs - windows[0].bytes.back().atUs, 10 * kMs);
}

TEST_F(LinkLayerTest, ShortWriteIsReportedAndTheSequenceGoesOn)
{
    // Failing writes come back short; SendBytes reports this in one OK box but still closes its
    // window.
    rig.line.setWritesFail(true);
    const std::uint8_t request[] = {0x01};
    link.SendBytes(request);
    ASSERT_EQ(rig.host.boxes().size(), 1u);
    EXPECT_EQ(rig.host.boxes()[0].text, "Ошибка записи в COM-порт.");
    EXPECT_EQ(rig.host.boxes()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_FALSE(rig.line.rts());

    const std::uint8_t command[] = {0x02, 0xFD};
    link.SendCommand(3, command, false);
    EXPECT_EQ(rig.host.boxes().size(), 2u) << "only the command bytes are checked";
}

TEST_F(LinkLayerTest, WaitForBytesReturnsAtOnceWhenEnoughIsQueued)
{
    // Ten bytes are queued before the wait, so WaitForBytes must return without advancing the
    // clock, touching the progress bar or leaving the idle lamp colour.
    far.send(rig.line.nowUs(), 10);
    rig.clock.advance(50);
    rig.host.setProgressPosition(7);
    const std::uint32_t before = rig.clock.tickCount();
    EXPECT_TRUE(link.WaitForBytes(10, 3000, true));
    EXPECT_EQ(rig.clock.tickCount(), before);
    EXPECT_EQ(rig.host.progress, 7);
    EXPECT_EQ(rig.host.lamp, LampColor::ButtonFace);
}

TEST_F(LinkLayerTest, WaitForBytesTimesOutOnASilentLineWithARedLamp)
{
    // The wait may overrun its time-out by at most 100 ms, and a silent end always leaves the lamp
    // red.
    for (std::uint32_t timeout : {3000u, 12000u}) {
        SCOPED_TRACE(timeout);
        const std::uint32_t before = rig.clock.tickCount();
        EXPECT_FALSE(link.WaitForBytes(8, timeout, true));
        const std::uint32_t waited = rig.clock.tickCount() - before;
        EXPECT_GT(waited, timeout);
        EXPECT_LE(waited, timeout + 100);
        EXPECT_EQ(rig.host.lamp, LampColor::Red);
    }
}

// The time-out counts from the last arrival: a reply that pauses 2.9 s twice still completes
// although the whole wait takes far longer than 3 s.
TEST_F(LinkLayerTest, WaitForBytesTimeoutRestartsWhenBytesResume)
{
    const std::uint64_t t0 = rig.line.nowUs();
    // Three 50-byte bursts 2.9 s apart: each pause is under the 3000 ms time-out, so all 150 bytes
    // arrive.
    far.send(t0, 50);
    far.send(t0 + 2900 * kMs, 50);
    far.send(t0 + 5800 * kMs, 50);
    rig.host.setProgressPosition(1000);
    EXPECT_TRUE(link.WaitForBytes(150, 3000, true));

    // Consecutive equal colours are collapsed, so only the changes are compared: Lime while bytes
    // arrive, Red in each pause, ButtonFace at the end.
    std::vector<LampColor> changes;
    for (const auto& l : rig.host.lamps)
        if (changes.empty() || changes.back() != l.color)
            changes.push_back(l.color);
    const std::vector<LampColor> expected = {LampColor::Lime, LampColor::Red, LampColor::Lime,
                                             LampColor::Red, LampColor::Lime, LampColor::ButtonFace};
    EXPECT_EQ(changes, expected);
    const auto firstRed = std::find_if(rig.host.lamps.begin(), rig.host.lamps.end(),
                                       [](const auto& l) { return l.color == LampColor::Red; });
    ASSERT_NE(firstRed, rig.host.lamps.end());
    // The first red comes 200 to 260 ms after the first burst's last byte, so red marks a pause
    // well before the time-out.
    const std::uint32_t lastOfBurst = static_cast<std::uint32_t>(t0 / kMs) + 1000 + 29;
    EXPECT_GE(firstRed->at, lastOfBurst + 200);
    EXPECT_LE(firstRed->at, lastOfBurst + 260);
    // Progress moves forward during the wait, by no more than the 150 bytes received.
    EXPECT_GT(rig.host.progress, 1000);
    EXPECT_LE(rig.host.progress, 1150);
}

TEST_F(LinkLayerTest, WaitForBytesWithoutAdvanceLeavesTheProgressBar)
{
    // With the advance flag false, the progress position stays put although 300 bytes arrive.
    far.send(rig.line.nowUs() + 30 * kMs, 300);
    rig.host.setProgressPosition(5);
    EXPECT_TRUE(link.WaitForBytes(300, 3000, false));
    EXPECT_EQ(rig.host.progress, 5);
}

TEST_F(LinkLayerTest, WaitForBytesStopsOnCancelAndKeepsThePumpGoing)
{
    const std::uint32_t before = rig.clock.tickCount();
    // The pump hook raises the cancel flag once 500 ms have passed; the wait must end within 100
    // ms of that, having pumped at least every 20 ms.
    rig.host.onPump = [&] {
        if (rig.clock.tickCount() - before >= 500)
            rig.state.CancelRequested = true;
    };
    EXPECT_FALSE(link.WaitForBytes(8, 12000, true));
    EXPECT_LT(rig.clock.tickCount() - before, 600u);
    EXPECT_GE(rig.host.pumps, 500 / 20);
}

TEST_F(LinkLayerTest, DrainInputOnAnEmptyQueueOnlyShowsTheProgressBar)
{
    const std::uint32_t before = rig.clock.tickCount();
    // An empty queue costs no time, texts or pumps; the second argument only decides whether the
    // progress bar is shown.
    EXPECT_TRUE(link.DrainInput(false, true));
    EXPECT_TRUE(rig.host.progressShown);
    EXPECT_TRUE(rig.host.texts.empty());
    EXPECT_EQ(rig.host.pumps, 0);
    EXPECT_EQ(rig.clock.tickCount(), before);

    rig.host.progressShown = false;
    EXPECT_TRUE(link.DrainInput(false, false));
    EXPECT_FALSE(rig.host.progressShown);
}

// A block still sending the rest of an interrupted download: the countdown runs from the last
// download command and the drain ends once the line has been quiet for 250 ms.
TEST_F(LinkLayerTest, DrainInputCountsDownWhileTheBlockStillStreams)
{
    const std::uint64_t t0 = rig.line.nowUs();
    // The last download command was 9750 ms ago, so the 49 s limit leaves 39250 ms: the first text
    // reads 39, and after about 3.25 s of stream it reads 36.
    rig.state.LastDownloadTick = rig.clock.tickCount() - 9750;
    far.send(t0, 3000, 1000);  // 3 s more of a slow stream
    rig.host.progressShown = true;
    rig.host.cancelShown = true;

    EXPECT_TRUE(link.DrainInput(false, true));

    const auto texts = rig.host.textsOf(1);
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "Ждите...39");
    EXPECT_EQ(texts.back(), "Ждите...36");
    for (const auto& t : texts)
        EXPECT_EQ(t.rfind("Ждите...", 0), 0u) << t;
    EXPECT_TRUE(rig.host.cancelShown) << "\"Отмена\" stays usable during the drain";
    EXPECT_TRUE(rig.host.progressShown) << "shown again after the drain";
    // Quiet time counts from the last streamed byte at t0 + 2999 ms; the drain must wait at least
    // 250 ms of silence before ending.
    const std::uint64_t quietFor = rig.line.nowUs() - (t0 + 2999 * kMs);
    EXPECT_GE(quietFor, 250 * kMs);
    EXPECT_LE(quietFor, 520 * kMs);
}

// Long after a download command (or before any) the countdown runs from the drain's own start;
// the quiet flag shows none.
TEST_F(LinkLayerTest, DrainInputCountsDownFromItsStartLongAfterTheCommand)
{
    struct Case {
        bool quiet;
        std::uint32_t sinceCommand;
        const char* first;
    };
    // A quiet drain shows no texts; once 49 s or more have passed since the command, the countdown
    // restarts from the drain's start, so it opens at 48 whether 49 s or 120 s have passed.
    for (const Case c : {Case{true, 5000, nullptr}, Case{false, 49000, "Ждите...48"},
             Case{false, 120000, "Ждите...48"}}) {
        SCOPED_TRACE(c.sinceCommand);
        rig.host.texts.clear();
        rig.state.LastDownloadTick = rig.clock.tickCount() - c.sinceCommand;
        far.send(rig.line.nowUs(), 500, 1000);
        EXPECT_TRUE(link.DrainInput(c.quiet, false));
        if (c.first) {
            ASSERT_FALSE(rig.host.textsOf(1).empty());
            EXPECT_EQ(rig.host.textsOf(1).front(), c.first);
        } else {
            EXPECT_TRUE(rig.host.textsOf(1).empty());
        }
        // Whatever arrived during the drain is discarded, leaving the input queue empty.
        EXPECT_EQ(rig.comm.InQueCount(), 0);
    }
}

// Noise on an unbiased bus, a jammed block or a second talker: the drain gives up after the
// longest a block may go on sending, and the command is not sent into the noise.
TEST_F(LinkLayerTest, ALineThatNeverFallsQuietEndsTheDrainAfter49Seconds)
{
    // Noise keeps the line busy forever, so the drain runs the full 49 s, counts down to 0 and
    // SendCommand returns false without raising RTS.
    rig.state.LastDownloadTick = rig.clock.tickCount() - 100000;
    rig.line.setNoise(true);
    const std::uint32_t before = rig.clock.tickCount();
    const std::uint8_t command[] = {0x02, 0xFD};

    EXPECT_FALSE(link.SendCommand(1, command, true));

    const std::uint32_t took = rig.clock.tickCount() - before;
    EXPECT_GE(took, 49000u);
    EXPECT_LE(took, 49000u + 800u);
    EXPECT_TRUE(rig.line.deliveredHostBytes().empty()) << "nothing was sent";
    EXPECT_FALSE(rig.line.rts());
    const auto texts = rig.host.textsOf(1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Ждите...48");
    EXPECT_EQ(texts.back(), "Ждите...0");
    EXPECT_TRUE(rig.host.cancelShown);
}

TEST_F(LinkLayerTest, CancelDuringTheDrainSendsNoCommand)
{
    far.send(rig.line.nowUs(), 10000, 1000);
    // Cancelling on the first pump ends the drain within about 320 ms, and nothing is transmitted.
    rig.host.onPump = [&] { rig.state.CancelRequested = true; };
    const std::uint32_t before = rig.clock.tickCount();
    const std::uint8_t command[] = {0x02, 0xFD};
    EXPECT_FALSE(link.SendCommand(1, command, false));
    EXPECT_LE(rig.clock.tickCount() - before, 300u + 20u);
    EXPECT_TRUE(rig.line.deliveredHostBytes().empty());
    EXPECT_FALSE(rig.line.rts());
}

// A transmitter that never empties its queue (a stuck USB adapter) must not hold the window:
// the wait ends after the time the bytes need, pumping meanwhile, as a failed write.
TEST_F(LinkLayerTest, WaitTransmitDoneGivesUpOnAStuckTransmitter)
{
    // A stuck output queue never drains, so only the time limit can end WaitTransmitDone.
    rig.line.setOutputStuck(true);
    link.SetTransmitMode();
    const std::vector<std::uint8_t> burst(200, 0xA5);
    ASSERT_EQ(rig.comm.Write(burst), 200);
    const std::uint32_t before = rig.clock.tickCount();
    const long pumpsBefore = rig.host.pumps;

    EXPECT_FALSE(link.WaitTransmitDone());

    // 200 bytes of at most 12 bits at 19200 baud need 125 ms; 100 ms more are allowed.
    const std::uint32_t took = rig.clock.tickCount() - before;
    EXPECT_GE(took, 225u);
    EXPECT_LE(took, 225u + 40u);
    EXPECT_GT(rig.host.pumps - pumpsBefore, 100) << "the window stays live";
    ASSERT_EQ(rig.host.boxes().size(), 1u);
    EXPECT_EQ(rig.host.boxes()[0].text, "Ошибка записи в COM-порт.");
    EXPECT_EQ(rig.comm.OutQueCount(), 0) << "what was queued is discarded";

    // After the queue is unstuck nothing is delivered, because the wait purged the output queue.
    rig.line.setOutputStuck(false);
    link.SetReceiveMode();
    EXPECT_TRUE(rig.line.deliveredHostBytes().empty());
}

TEST_F(LinkLayerTest, FailedDirectionSwitchReopensThePortOnce)
{
    // The first escape failure triggers the reopen callback; the repeated failure after the reopen
    // propagates as CommException. The reopen succeeded, so PortFailed stays false.
    rig.line.setEscapeFails(true);
    EXPECT_THROW(link.SetTransmitMode(), serial::CommException) << "the second failure is not caught";
    EXPECT_EQ(rig.reopens, 1);
    EXPECT_FALSE(rig.state.PortFailed);

    // With the device gone the reopen fails; the callback sets PortFailed and returns false, and
    // SetReceiveMode then returns without throwing.
    rig.line.setPresent(false);
    EXPECT_NO_THROW(link.SetReceiveMode());
    EXPECT_EQ(rig.reopens, 2);
    EXPECT_TRUE(rig.state.PortFailed);
}

} // namespace
} // namespace lvk9::test
