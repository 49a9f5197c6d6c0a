/*
 * Drives ProgramModel over an in-memory serial line whose far end is a simulated block. The tests
 * check what a download does to the tabs, the notifications, the journal store and the
 * per-download archive file. Each fixture lists COM1 through a symlink in the program's ports
 * folder before start(), so the model finds a port; never creating the link, or removing it later,
 * tests the no-port refusal. The recording host keeps panels and message boxes and answers them
 * from a script. A virtual clock and a settable wall clock make timing and archive names
 * repeatable, and the host's pump hook lets a test act in the middle of a download.
 */
#include "app/ProgramModel.h"

#include "EventLog.h"
#include "ModelFixture.h"
#include "MemorySerialLine.h"
#include "RecorderHost.h"
#include "TempDir.h"

#include "app/AppSettings.h"
#include "app/SettingsCommands.h"
#include "block-sim/Line.h"
#include "block-sim/MemoryGenerator.h"
#include "files/AllProcessesFile.h"
#include "files/DownloadArchive.h"
#include "log/LogMessages.h"
#include "platform/SettingsFile.h"
#include "platform/Utf8Path.h"
#include "protocol/ArchiveDownload.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lvk9::app {
namespace {

// The model on the in-memory line, with COM1 listed through the `ports` folder of symlinks.

using log::LogStoreOutcome;
using platform::MsgResult;
using protocol::DownloadOutcome;

// Builds read-only views over the eight channel buffers of a simulated memory, in the form
// placeAllProcesses takes. The views point into `memory`, so it must outlive them.
std::array<std::span<const std::uint8_t>, 8> archivesOf(const sim::BlockMemory& memory)
{
    std::array<std::span<const std::uint8_t>, 8> archives;
    for (std::size_t ch = 0; ch < 8; ++ch)
        archives[ch] = memory.channels[ch];
    return archives;
}

// --- The model on the line ------------------------------------------------------------------------

constexpr int kBlock = 1;

// The model with Comm1 on the in-memory line and block 1 on its far end. COM1 is listed through
// the program's `ports` folder (any character device will do: the line opens the device).
class ModelOnTheLine : public ::testing::Test {
protected:
    // Must run before model.start() for COM1 to be listed at start. unplugPort removes only the
    // link, leaving the folder in place.
    void plugPort()
    {
        std::filesystem::create_directories(dir.root() / "ports");
        std::filesystem::create_symlink("/dev/null", dir.root() / "ports" / "COM1");
    }
    void unplugPort() { std::filesystem::remove(dir.root() / "ports" / "COM1"); }

    // A download now must leave the tabs as they are and send nothing.
    void expectRefusedForWantOfPort()
    {
        // A decoded channel 2 gives the download something it could wrongly clear. The event logs
        // are reset so that only the refused download's effects are checked.
        model.decodeChannel(2, memory.channels[2]);
        const ChannelState before = model.channel(2);
        line.clearEvents();
        events.clear();

        EXPECT_EQ(model.download(), DownloadOutcome::NoPort);

        EXPECT_TRUE(events.of({"clear", "decode"}).empty());
        EXPECT_EQ(model.channel(2).captions, before.captions);
        // Panel 1 carries the no-port text. An empty `exits` shows that endProcess was never
        // called.
        EXPECT_EQ(host.panels[1], "Нет COM-порта...");
        EXPECT_TRUE(line.deliveredHostBytes().empty());
        EXPECT_FALSE(model.lastStoreOutcome().has_value());
        EXPECT_FALSE(model.line().busy());
        EXPECT_TRUE(exits.empty());
    }

    std::vector<std::string> tabs() const { return events.of({"clear", "active", "decode"}); }
    std::optional<std::string> storedBlock() const { return settings.readText(kConfigSection, kKeyNumRS485); }

    // Members are built in declaration order. `memory` comes before `blocks`, which uses it, and
    // `farEnd` and `line` come before `model`, whose config lambda takes the line's factory,
    // `exits` and `wall`. `events` comes last because it subscribes to `model`.
    testsupport::TempDir dir;
    platform::SettingsFile settings{platform::settingsFilePath(dir.str())};
    platform::VirtualClock clock;
    sim::BlockMemory memory = sim::generateBlockMemory(kBlock, 7, sim::defaultNow(7));
    sim::Line blocks{sim::LineConfig{{sim::BlockConfig{kBlock, sim::DownloadVariant::Plain, memory, {}}}}};
    platform::FarEndOf<sim::Line> farEnd{blocks};
    platform::MemorySerialLine line{clock, &farEnd};
    test::RecorderHost host{clock};
    std::vector<int> exits;
    // This wall-clock time names the archive files, and tests change it to make a later download
    // fall at another time.
    files::LocalTime wall{2026, 3, 5, 12, 0, 7};
    ProgramModel model{[this] {
                           ModelConfig config = configFor(dir.str());
                           config.deviceFactory = line.factory();
                           config.endProcess = [this](int code) { exits.push_back(code); };
                           config.wallClock = [this] { return wall; };
                           return config;
                       }(),
        host, clock};
    test::EventLog events{model};
};

TEST_F(ModelOnTheLine, DownloadClearsEveryTabFirstThenFollowsTheDecoding)
{
    plugPort();
    model.start();
    ASSERT_TRUE(host.boxes().empty());
    // A non-zero active tab lets the test see that the download restores the user's tab after
    // decoding every channel.
    model.setActiveChannel(5);
    EXPECT_FALSE(model.canSave());
    events.clear();

    EXPECT_EQ(model.download(), DownloadOutcome::Success);

    // The expected order is all eight clears first, then an active switch and a decode for each
    // channel on its own tab, and finally a switch back to the starting tab.
    std::vector<std::string> expected;
    for (int ch = 0; ch < 8; ++ch)
        expected.push_back("clear " + std::to_string(ch));
    for (int ch = 0; ch < 8; ++ch) {
        expected.push_back("active " + std::to_string(ch));
        expected.push_back("decode " + std::to_string(ch) + " on tab " + std::to_string(ch));
    }
    expected.push_back("active 5");  // the starting tab again
    EXPECT_EQ(tabs(), expected);
    EXPECT_EQ(model.activeChannel(), 5);
    // A single busy/free pair shows that the line was held for the whole download and not channel
    // by channel.
    EXPECT_EQ(events.of({"busy", "free"}), (std::vector<std::string>{"busy", "free"}));
    EXPECT_FALSE(model.line().busy());

    for (int ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        const auto& data = model.blockData().channels[std::size_t(ch)];
        EXPECT_GT(data.processCount, 0);
        EXPECT_EQ(model.channel(ch).captions.size(), data.processCount);
        // Each tab selects its newest process, which is the last index.
        EXPECT_EQ(model.channel(ch).selected, data.processCount - 1);
        EXPECT_TRUE(model.channel(ch).table.has_value());
    }
    EXPECT_EQ(model.blockData().logImage, memory.log);
    EXPECT_TRUE(model.canSave());

    EXPECT_EQ(model.lastStoreOutcome(), LogStoreOutcome::Stored);
    // The journal is stored under Log, then the placeholder firm's folder, then the two-digit
    // block number.
    const auto folder = dir.root() / "Log" / platform::utf8Path(kPlaceholderFirmFolder) / "01";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
    EXPECT_EQ(host.panels[0].rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << host.panels[0];
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(ModelOnTheLine, EveryDownloadIsArchivedOnceUnderTheFirmAndBlockAtItsEnd)
{
    plugPort();
    model.start();
    const auto folder = dir.root() / "Archive" / platform::utf8Path(kPlaceholderFirmFolder) / "01";

    ASSERT_EQ(model.download(), DownloadOutcome::Success);
    // The archive file is named from the wall clock when the download ends. It holds exactly the
    // all-processes file of the downloaded data.
    const auto first = folder / "2026-03-05_12-00-07.lvka";
    const auto written = files::writeAllProcessesFile(model.blockData());
    std::ifstream in(first, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), written);
    const std::string journalText = host.panels[0];
    EXPECT_EQ(journalText.rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << journalText;

    // The block did not change: nothing new, and panel 0 tells only of the journal.
    wall.minute = 30;
    ASSERT_EQ(model.download(), DownloadOutcome::Success);
    EXPECT_EQ(files::archivedFiles(folder), std::vector<std::filesystem::path>{first});
    EXPECT_EQ(host.panels[0], std::string(log::kStatusNothingAdded));
    EXPECT_TRUE(host.boxes().empty());
}

// A file where the Archive folder should be stops every user, root included.
TEST_F(ModelOnTheLine, ArchiveThatCannotBeWrittenIsToldAfterTheStoredJournal)
{
    plugPort();
    model.start();
    // A regular file named Archive prevents the archive folder from being created.
    std::ofstream(dir.root() / "Archive") << "x";

    ASSERT_EQ(model.download(), DownloadOutcome::Success);

    EXPECT_EQ(model.lastStoreOutcome(), LogStoreOutcome::Stored);
    EXPECT_FALSE(std::filesystem::is_empty(dir.root() / "Log" / platform::utf8Path(kPlaceholderFirmFolder) / "01"));
    const std::string archiveText = "Считывание не сохранено в архив (" + (dir.root() / "Archive").string() + ")";
    EXPECT_EQ(host.panels[0].rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << host.panels[0];
    // The archive failure, with its path, follows the journal status in panel 0 after ". ". It is
    // not shown in a message box.
    EXPECT_NE(host.panels[0].find(". " + archiveText), std::string::npos) << host.panels[0];
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(ModelOnTheLine, ArchiveFailureFollowsAJournalTheUserKept)
{
    plugPort();
    model.start();
    // Archiving is off for the first download so that no Archive folder exists, and the file
    // planted later is the only obstacle.
    model.settingsCommands().setArchive(false);
    ASSERT_EQ(model.download(), DownloadOutcome::Success);
    // Every stored temperature one degree off: the next store meets a conflict.
    const auto folder = dir.root() / "Log" / platform::utf8Path(kPlaceholderFirmFolder) / "01";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".rlg")
            continue;
        std::fstream f(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        // Every byte from offset 32 on that is below 175 is raised by one. The bytes are then
        // written back over the file at the same length.
        for (std::size_t i = 32; i < bytes.size(); ++i)
            if (static_cast<unsigned char>(bytes[i]) < 175)
                ++bytes[i];
        f.seekp(0);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    model.settingsCommands().setArchive(true);
    std::ofstream(dir.root() / "Archive") << "x";
    // Answering No to the conflict question makes the store Declined. The conflict stays readable,
    // and panel 0 joins its not-updated text with the archive failure.
    host.script.answerMessage(MsgResult::No);

    ASSERT_EQ(model.download(), DownloadOutcome::Success);

    ASSERT_EQ(model.lastStoreOutcome(), LogStoreOutcome::Declined);
    ASSERT_TRUE(model.lastStoreConflict().has_value());
    EXPECT_EQ(host.panels[0], log::notUpdatedStatusText(*model.lastStoreConflict())
            + ". Считывание не сохранено в архив (" + (dir.root() / "Archive").string() + ")");
}

TEST_F(ModelOnTheLine, ArchiveSettingOffKeepsNothing)
{
    plugPort();
    // The key is written before start(), so the model reads archiving as off from the start.
    settings.writeText(kConfigSection, kKeyArchive, "0");
    model.start();
    EXPECT_FALSE(model.archiveEnabled());
    ASSERT_EQ(model.download(), DownloadOutcome::Success);
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "Archive"));

    // The settings dialog's check box: written at once, and the next download is kept.
    model.settingsCommands().setArchive(true);
    // The command writes the key at once, not at shutdown.
    EXPECT_EQ(settings.readText(kConfigSection, kKeyArchive), "1");
    ASSERT_EQ(model.download(), DownloadOutcome::Success);
    EXPECT_TRUE(std::filesystem::exists(dir.root() / "Archive"));
    model.settingsCommands().setArchive(false);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyArchive), "0");
    EXPECT_FALSE(model.archiveEnabled());
}

TEST_F(ModelOnTheLine, ReadingABlockForTheConsoleStoresNoJournal)
{
    plugPort();
    model.start();
    // In console mode for block 1, readBlock fills the block data but attempts no journal store,
    // so no Log folder appears.
    model.loadSettingsForConsole(kBlock);

    EXPECT_EQ(model.readBlock(kBlock), DownloadOutcome::Success);

    EXPECT_EQ(model.blockData().logImage, memory.log);
    EXPECT_GT(model.blockData().channels[0].processCount, 0);
    EXPECT_FALSE(model.lastStoreOutcome().has_value());
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "Log"));
}

TEST_F(ModelOnTheLine, DownloadWithoutAPortClearsNothing)
{
    host.script.answerMessage(MsgResult::Ignore);  // "COM1 does not exist. Continue?"
    model.start();
    expectRefusedForWantOfPort();
}

TEST_F(ModelOnTheLine, DownloadAfterThePortWentClearsNothing)
{
    plugPort();
    model.start();
    // The port was listed at start and is now gone, which shows that download checks for it again
    // instead of trusting the list made at start.
    unplugPort();
    expectRefusedForWantOfPort();
}

TEST_F(ModelOnTheLine, WhileADownloadRunsTheOtherCommandsAreRefused)
{
    plugPort();
    model.start();
    const auto blockBefore = storedBlock();
    bool channel3Decoded = false;
    // The subscription lives to the end of the test. The decode of channel 3 marks the middle of
    // the download.
    const Subscription watch = model.notifications().channelDecoded.subscribe(
        [&](const ChannelDecoded& e) { channel3Decoded = channel3Decoded || e.channel == 3; });

    // Each default is the opposite of the expected result, so a step that never ran fails its
    // check.
    struct During {
        bool acted = false;
        std::optional<Exchange> busyWith;
        bool selected = true;
        DownloadOutcome second = DownloadOutcome::Success;
        std::vector<std::string> events;
    } during;
    // What the user clicks while the window pumps its events in the middle of the download.
    host.onPump = [&] {
        // Acts only once, on the first pump after channel 3 has been decoded.
        if (!channel3Decoded || during.acted)
            return;
        during.acted = true;
        during.busyWith = model.line().busyWith();
        const std::size_t from = events.lines.size();
        model.openFile();  // a file dialog here would be unscripted and throw
        during.selected = model.selectBlock(3);
        during.second = model.download();
        // Keeps only the events raised by the commands refused during the download.
        during.events.assign(events.lines.begin() + std::ptrdiff_t(from), events.lines.end());
    };
    events.clear();

    EXPECT_EQ(model.download(), DownloadOutcome::Success);
    host.onPump = nullptr;

    ASSERT_TRUE(during.acted);
    EXPECT_EQ(during.busyWith, Exchange::Download);
    EXPECT_FALSE(during.selected);
    EXPECT_EQ(during.second, DownloadOutcome::NotRun);
    EXPECT_EQ(during.events, std::vector<std::string>{"block 1"}) << "the selector shows the block that stays";
    EXPECT_TRUE(host.script.fileRequests().empty());
    EXPECT_EQ(model.blockNumber(), kBlock);
    // The refused selectBlock left the stored block number unchanged.
    EXPECT_EQ(storedBlock(), blockBefore);
    EXPECT_EQ(events.of({"busy", "free"}), (std::vector<std::string>{"busy", "free"}));
    EXPECT_EQ(events.of({"decode"}).size(), 8u) << "the first download went on to its end";
    EXPECT_EQ(model.lastStoreOutcome(), LogStoreOutcome::Stored);

    // Afterwards all of them work again.
    host.script.answerFile(std::nullopt);
    model.openFile();
    EXPECT_EQ(host.script.fileRequests().size(), 1u);
    EXPECT_TRUE(model.selectBlock(3));
    EXPECT_EQ(storedBlock(), "3");
    EXPECT_TRUE(model.selectBlock(kBlock));
    events.clear();
    EXPECT_EQ(model.download(), DownloadOutcome::Success);
    EXPECT_EQ(events.of({"busy", "free"}), (std::vector<std::string>{"busy", "free"}));
}

// A model on the line to one block whose memory and faults the test chooses.
struct BlockOnTheLine {
    // The port is plugged in the body, after every member including the model has been built and
    // before start(), so start finds COM1.
    BlockOnTheLine(sim::BlockMemory blockMemory, sim::Faults faults)
        : memory(std::move(blockMemory)),
          blocks(sim::LineConfig{{sim::BlockConfig{kBlock, sim::DownloadVariant::Plain, memory, faults}}})
    {
        std::filesystem::create_directories(dir.root() / "ports");
        std::filesystem::create_symlink("/dev/null", dir.root() / "ports" / "COM1");
        model.start();
    }

    testsupport::TempDir dir;
    platform::VirtualClock clock;
    // Declared before `blocks`, whose initializer uses it.
    sim::BlockMemory memory;
    sim::Line blocks;
    platform::FarEndOf<sim::Line> farEnd{blocks};
    platform::MemorySerialLine line{clock, &farEnd};
    test::RecorderHost host{clock};
    ProgramModel model{[this] {
                           ModelConfig config = configFor(dir.str());
                           config.deviceFactory = line.factory();
                           return config;
                       }(),
        host, clock};
};

// Block 1 sends a channel without an end marker and no journal after an all-processes file of
// another block was open: nothing of that file may stay behind to be saved as block 1's.
TEST(ModelDownload, StartsFromEmptyChannelMemoriesAndAnEmptyJournalMemory)
{
    // Zeroing channel 3 leaves it without an end marker. stopAfterChannels makes the block send
    // its channels but no journal, so the download ends as LogNotAccepted.
    sim::BlockMemory sent = sim::generateBlockMemory(kBlock, 9, sim::defaultNow(9));
    sent.channels[3].fill(0);
    sim::Faults faults;
    faults.stopAfterChannels = true;
    BlockOnTheLine b(sent, faults);
    const sim::BlockMemory other = sim::generateBlockMemory(5, 4, sim::defaultNow(4));
    // Block 5's data, which has processes on channel 3, is placed first, so any leftovers would
    // show after the download.
    b.model.placeAllProcesses(archivesOf(other), other.log);
    ASSERT_GT(b.model.blockData().channels[3].processCount, 0);
    b.model.selectBlock(kBlock);

    EXPECT_EQ(b.model.download(), DownloadOutcome::LogNotAccepted);

    const process::BlockData& data = b.model.blockData();
    EXPECT_EQ(data.logImage, process::LogImage{}) << "no journal came";
    EXPECT_EQ(data.channels[3].processCount, 0);
    const process::ChannelData empty{};
    // Channel 3's linear archive matches that of a default ChannelData, so nothing of block 5
    // remains there.
    EXPECT_EQ(data.channels[3].linearArchive, empty.linearArchive) << "channel 3 sent no processes";
    EXPECT_TRUE(b.model.channel(3).captions.empty());
    for (int ch : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_GT(data.channels[std::size_t(ch)].processCount, 0) << ch;
    // No journal arrived, so no store was attempted.
    EXPECT_FALSE(b.model.lastStoreOutcome().has_value());
}

} // namespace
} // namespace lvk9::app
