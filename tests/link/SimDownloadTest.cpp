// "Считать" end to end: the real serial layer on the real clock against lvk9-sim on a
// pseudo-terminal.

#include "ChannelPageRecorder.h"
#include "RecorderHost.h"
#include "SimChild.h"

#include "block-sim/SimOptions.h"
#include "platform/SerialDevicePlatform.h"
#include "protocol/ArchiveDownload.h"
#include "serial/Comm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::test {
namespace {

using platform::LampColor;
using protocol::DownloadOutcome;

constexpr int kBlock = 1;

// Parses the same arguments the child gets and builds the same line configuration, so the test
// knows the memory that block kBlock will serve. A failed parse, a failed configuration or a
// missing block is reported as a test failure and yields empty memory.
sim::BlockMemory expectedMemory(const std::vector<std::string>& args)
{
    std::vector<std::string_view> views(args.begin(), args.end());
    const auto parsed = sim::parseSimOptions(views);
    EXPECT_TRUE(parsed.ok) << parsed.message;
    const auto config = sim::makeLineConfig(parsed.options);
    EXPECT_TRUE(config.ok) << config.message;
    for (const auto& block : config.config.blocks)
        if (block.number == kBlock)
            return block.memory;
    ADD_FAILURE() << "no block " << kBlock;
    return {};
}

// Members are built in declaration order. The simulator exists before comm is configured in the
// body, and link and download are built after everything they are handed.
struct SimRig {
    explicit SimRig(std::vector<std::string> args)
        : memory(expectedMemory(args)), sim(LVK9_SIM_PATH, args),
          comm(platform::makePlatformSerialDeviceFactory()), host(clock),
          link(comm, host, clock, state, [this] {
              comm.Close();
              comm.Open();
              state.PortFailed = !comm.Enabled();
              return comm.Enabled();
          }),
          download(link)
    {
        host.script.acknowledgeOkBoxes();
        serial::applyComm1Settings(comm);
        // Opening is skipped when the child gave no path, so ready() is false and each test stops
        // at its ASSERT.
        comm.SetDeviceName(sim.devicePath());
        if (!sim.devicePath().empty())
            comm.Open();
    }

    bool ready() const { return comm.Enabled(); }
    DownloadOutcome run() { return download.run(kBlock, onPage, logImage); }

    // The attempt count comes from the texts shown on panel 0. The number after the last text
    // starting with the prefix wins, and with no such text the count is one attempt. For example,
    // texts ending in "Попытка связи № 2" give 2.
    int attempts() const
    {
        int n = 1;
        const std::string prefix = "Попытка связи № ";
        for (const auto& t : host.textsOf(0))
            if (t.rfind(prefix, 0) == 0)
                n = std::stoi(t.substr(prefix.size()));
        return n;
    }

    // Each of the eight channels must match the child's memory in both bytes and length.
    void expectAllChannels()
    {
        for (std::size_t p = 0; p < 8; ++p)
            EXPECT_TRUE(std::equal(memory.channels[p].begin(), memory.channels[p].end(), received.pages[p].begin(),
                                   received.pages[p].end()))
                << "channel " << p;
    }

    // Whatever the outcome, the download must leave the line free, the lamp at ButtonFace,
    // progress and cancel hidden, and panel 1 empty.
    void expectIdle()
    {
        EXPECT_FALSE(state.DownloadBusy);
        EXPECT_EQ(host.lamp, LampColor::ButtonFace);
        EXPECT_FALSE(host.progressShown);
        EXPECT_FALSE(host.cancelShown);
        EXPECT_EQ(host.panels[1], "");
    }

    sim::BlockMemory memory;
    SimChild sim;
    platform::SteadyClock clock;
    serial::TComm comm;
    RecorderHost host;
    serial::LineState state;
    protocol::LinkLayer link;
    process::LogImage logImage{};
    ChannelPageRecorder received;
    protocol::ChannelPageHandler onPage = received.handler();
    protocol::ArchiveDownload download;
};

TEST(SimDownload, WholeDownloadInBothVariants)
{
    const std::vector<std::vector<std::string>> variants = {
        {"--blocks", "1", "--plain", "--seed", "7"},
        {"--blocks", "1", "--ack", "1", "--seed", "8"},
    };
    for (const auto& args : variants) {
        SCOPED_TRACE(args[3]);
        SimRig rig(args);
        ASSERT_TRUE(rig.ready()) << "lvk9-sim did not come up";
        EXPECT_EQ(rig.run(), DownloadOutcome::Success);

        EXPECT_EQ(rig.attempts(), 1);
        EXPECT_EQ(rig.received.decoded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        rig.expectAllChannels();
        EXPECT_EQ(rig.logImage, rig.memory.log);
        EXPECT_EQ(rig.host.progress, 34832);
        rig.expectIdle();
    }
}

// Faults from the failure table, on an unpaced simulator so that each run is short.
TEST(SimDownload, FailureTable)
{
    // decoded counts every decode, so a retried download can exceed eight; the plain bad-page case
    // expects eleven over two attempts.
    struct Case {
        std::vector<std::string> args;
        int attempts;
        std::size_t decoded;
        bool logStored;
        const char* panel0;  // last text of panel 0, when it matters
    };
    const std::vector<Case> cases = {
        {{"--plain", "--bad-page", "3"}, 2, 11, true, "Попытка связи № 2"},
        {{"--ack", "1", "--bad-page", "3"}, 1, 8, true, ""},
        {{"--plain", "--stall", "2:3500"}, 2, 10, true, "Попытка связи № 2"},
        {{"--ack", "1", "--drop-bytes", "5:10"}, 1, 8, true, ""},
        {{"--plain", "--stop-after-channels"}, 1, 8, false, "Журнал пропарки не принят"},
    };
    for (const Case& c : cases) {
        // Every case runs block 1 unpaced with seed 3, and the case's own options are appended
        // after these.
        std::vector<std::string> args = {"--blocks", "1", "--fast", "--seed", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The trace names the case by its first and last option, for example "--plain 3".
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        SimRig rig(args);
        ASSERT_TRUE(rig.ready()) << "lvk9-sim did not come up";
        const DownloadOutcome outcome = rig.run();

        EXPECT_EQ(rig.attempts(), c.attempts);
        EXPECT_EQ(rig.received.decoded.size(), c.decoded);
        // After retries and faults, the final page of each channel must still equal the child's
        // memory.
        rig.expectAllChannels();
        if (c.logStored) {
            EXPECT_EQ(outcome, DownloadOutcome::Success);
            EXPECT_EQ(rig.logImage, rig.memory.log);
        } else {
            EXPECT_EQ(outcome, DownloadOutcome::LogNotAccepted);
            EXPECT_EQ(rig.logImage, process::LogImage{}) << "left as it was";
        }
        EXPECT_EQ(rig.host.panels[0], c.panel0);
        rig.expectIdle();
    }
}

TEST(SimDownload, CancelStopsAfterTheCurrentPage)
{
    SimRig rig({"--blocks", "1", "--ack", "1"});
    ASSERT_TRUE(rig.ready()) << "lvk9-sim did not come up";
    // The host calls onPump while the download waits. Once two channels are decoded it presses
    // Cancel, and the download should finish only with channels 0 and 1 and no log stored.
    rig.host.onPump = [&] {
        if (rig.received.decoded.size() == 2)
            rig.download.btnCancelClick();
    };
    EXPECT_EQ(rig.run(), DownloadOutcome::Cancelled);
    EXPECT_EQ(rig.received.decoded, (std::vector<int>{0, 1}));
    EXPECT_EQ(rig.logImage, process::LogImage{});
    EXPECT_EQ(rig.attempts(), 1);
    rig.expectIdle();
}

} // namespace
} // namespace lvk9::test
