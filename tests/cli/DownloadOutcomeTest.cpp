// The outcome of a download run and its bound of attempts, on a virtual clock over the
// in-memory line with the block model on its far end.

#include "ChannelPageRecorder.h"
#include "LinkFixture.h"

#include "block-sim/Line.h"
#include "block-sim/MemoryGenerator.h"
#include "protocol/ArchiveDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lvk9::test {
namespace {

using protocol::DownloadOutcome;
using sim::DownloadVariant;

constexpr int kBlock = 3;

struct Rig {
    Rig(DownloadVariant variant, sim::Faults faults)
        : memory(sim::generateBlockMemory(kBlock, 5, sim::defaultNow(5))),
          model(std::make_unique<sim::Line>(sim::LineConfig{{sim::BlockConfig{kBlock, variant, memory, faults}}})),
          link(std::make_unique<LinkRig<sim::Line>>(*model)), download(link->link)
    {
    }

    DownloadOutcome run() { return download.run(kBlock, onPage, logImage); }

    int commandsSent()
    {
        // Every command begins with the block's address character and its complement.
        const auto bytes = link->line.deliveredHostBytes();
        int n = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            n += bytes[i] == '3' && bytes[i + 1] == static_cast<std::uint8_t>(~'3');
        return n;
    }
    long hostBytesEqualTo(std::uint8_t value)
    {
        const auto bytes = link->line.deliveredHostBytes();
        return std::count(bytes.begin(), bytes.end(), value);
    }

    sim::BlockMemory memory;
    std::unique_ptr<sim::Line> model;
    std::unique_ptr<LinkRig<sim::Line>> link;
    process::LogImage logImage{};
    ChannelPageRecorder view;
    protocol::ChannelPageHandler onPage = view.handler();
    protocol::ArchiveDownload download;
};

sim::Faults faultsWith(void (*set)(sim::Faults&))
{
    sim::Faults f;
    set(f);
    return f;
}

TEST(DownloadOutcome, EachWayARunEnds)
{
    struct Case {
        const char* name;
        DownloadVariant variant;
        sim::Faults faults;
        bool portReady;
        bool cancelAtPage2;
        DownloadOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"success", DownloadVariant::Plain, {}, true, false, DownloadOutcome::Success},
        {"no port", DownloadVariant::Plain, {}, false, false, DownloadOutcome::NoPort},
        {"log never starts", DownloadVariant::Acknowledged,
         faultsWith([](sim::Faults& f) { f.stopAfterChannels = true; }), true, false,
         DownloadOutcome::LogNotAccepted},
        {"cancelled", DownloadVariant::Acknowledged, {}, true, true, DownloadOutcome::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(c.variant, c.faults);
        if (c.cancelAtPage2)
            r.link->host.onPump = [&r] {
                if (r.view.decoded.size() == 2)
                    r.download.btnCancelClick();
            };
        EXPECT_EQ(r.download.lastOutcome(), DownloadOutcome::NotRun);
        // The owner refuses in place of a run when the port cannot be used.
        if (c.portReady)
            EXPECT_EQ(r.run(), c.outcome);
        else
            r.download.refuseForWantOfPort();
        EXPECT_EQ(r.download.lastOutcome(), c.outcome);
        const bool success = c.outcome == DownloadOutcome::Success;
        EXPECT_EQ(r.logImage == r.memory.log, success);
        EXPECT_EQ(r.logImage == process::LogImage{}, !success) << "no log image unless it all came";
        EXPECT_FALSE(r.link->state.DownloadBusy);
    }
}

TEST(DownloadOutcome, BoundedAttemptsEndAPlainBlockThatNeverSendsAGoodPage)
{
    Rig r(DownloadVariant::Plain, faultsWith([](sim::Faults& f) {
        f.damagedPage = 3;
        f.damagedPageEveryTime = true;
    }));
    r.download.setMaxAttempts(3);
    EXPECT_EQ(r.run(), DownloadOutcome::AttemptsExhausted);

    EXPECT_EQ(r.download.lastOutcome(), DownloadOutcome::AttemptsExhausted);
    EXPECT_EQ(r.commandsSent(), 3);
    EXPECT_EQ(r.link->host.panels[0], "Попытка связи № 3");
    EXPECT_EQ(r.view.decoded, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2})) << "pages 0 .. 2 in each attempt";
    EXPECT_EQ(r.logImage, process::LogImage{});
    EXPECT_FALSE(r.link->state.DownloadBusy);
    EXPECT_FALSE(r.link->host.progressShown);
}

// The acknowledged variant would ask for a page that always fails for ever within one
// attempt; the bound caps the requests of a page as well.
TEST(DownloadOutcome, BoundedRequestsOfOnePageInTheAcknowledgedVariant)
{
    Rig r(DownloadVariant::Acknowledged, faultsWith([](sim::Faults& f) {
        f.damagedPage = 3;
        f.damagedPageEveryTime = true;
    }));
    r.download.setMaxAttempts(2);
    EXPECT_EQ(r.run(), DownloadOutcome::AttemptsExhausted);

    EXPECT_EQ(r.commandsSent(), 2);
    EXPECT_EQ(r.hostBytesEqualTo(0x03), 4) << "page 3 asked for twice in each attempt";
    EXPECT_EQ(r.logImage, process::LogImage{});
}

TEST(DownloadOutcome, TheLastAllowedAttemptMaySucceed)
{
    Rig r(DownloadVariant::Plain, faultsWith([](sim::Faults& f) { f.damagedPage = 5; }));
    r.download.setMaxAttempts(2);
    EXPECT_EQ(r.run(), DownloadOutcome::Success);

    EXPECT_EQ(r.commandsSent(), 2);
    EXPECT_EQ(r.logImage, r.memory.log);
}

TEST(DownloadOutcome, UnboundedByDefault)
{
    Rig r(DownloadVariant::Plain, faultsWith([](sim::Faults& f) {
        f.damagedPage = 0;
        f.damagedPageEveryTime = true;
    }));
    EXPECT_EQ(r.download.maxAttempts(), 0);
    // Nobody cancels; the tenth attempt is still begun. The cancel comes while it waits for
    // the line to fall quiet, so its command is not sent.
    r.link->host.onPump = [&r] {
        if (r.link->host.panels[0] == "Попытка связи № 10")
            r.download.btnCancelClick();
    };
    EXPECT_EQ(r.run(), DownloadOutcome::Cancelled);
    EXPECT_EQ(r.commandsSent(), 9);
}

} // namespace
} // namespace lvk9::test
