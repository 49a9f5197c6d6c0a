/*
 * Exercises ProgramModel without a serial line. The tests cover decoding and clearing channel
 * tabs, storing the journal, block selection with chamber names, the firm list read from the
 * settings and its ordering, and the Signal/Subscription notifications. The Offline fixture builds
 * the model on a temporary program folder and a recording host. EventLog turns notifications into
 * short text lines, so each test clears it and compares the lines a call produced. Settings are
 * written straight into the INI file before the model reads them.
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

using log::LogStoreOutcome;
using platform::MsgResult;
using protocol::DownloadOutcome;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Reads the file's raw bytes, used to show that a step left the settings file unchanged byte for
// byte.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::array<std::span<const std::uint8_t>, 8> archivesOf(const sim::BlockMemory& memory)
{
    std::array<std::span<const std::uint8_t>, 8> archives;
    for (std::size_t ch = 0; ch < 8; ++ch)
        archives[ch] = memory.channels[ch];
    return archives;
}

// The model without a line: settings, channels, journal.
struct Offline {
    // The model is built in the initializer list from dir, clock and host, which are declared
    // before it. `events` follows the model because it subscribes to it.
    explicit Offline(std::string decimalSeparator = ".") : model(configFor(dir.str(), std::move(decimalSeparator)), host, clock) {}

    // Each write is asserted, so a failed write stops the test instead of producing misleading
    // reads. The section defaults to the config section.
    void write(const Entries& entries, const std::string& section = std::string(kConfigSection))
    {
        for (const auto& [key, value] : entries)
            ASSERT_TRUE(settings.writeText(section, key, value));
    }

    testsupport::TempDir dir;
    platform::SettingsFile settings{platform::settingsFilePath(dir.str())};
    platform::VirtualClock clock;
    test::RecorderHost host{clock};
    ProgramModel model;
    test::EventLog events{model};
};

// --- The channels and the journal -------------------------------------------------------------

TEST(ProgramModelChannels, DecodingAChannelFillsItsTabAndMakesItActive)
{
    // A comma decimal separator lets the formatted table values be checked for it.
    Offline o(",");
    // Loading block 2 makes the default chamber names follow that block.
    o.model.loadSettingsForConsole(2);
    const sim::BlockMemory memory = sim::generateBlockMemory(2, 11, sim::defaultNow(11));
    EXPECT_FALSE(o.model.canSave());

    o.model.decodeChannel(4, memory.channels[4]);

    // The decode first makes the tab active, then decodes onto it.
    EXPECT_EQ(o.events.lines, (std::vector<std::string>{"active 4", "decode 4 on tab 4"}));
    EXPECT_EQ(o.model.activeChannel(), 4);
    // `shown` and `data` are references into the model, so later checks see what the later decode
    // and clearChannel do to them. `before` is a copy.
    const ChannelState& shown = o.model.channel(4);
    const process::ChannelData& data = o.model.blockData().channels[4];
    ASSERT_GT(data.processCount, 0);
    EXPECT_EQ(shown.captions.size(), data.processCount);
    EXPECT_EQ(shown.selected, data.processCount - 1) << "the newest process is shown";
    ASSERT_TRUE(shown.table.has_value());
    EXPECT_EQ(data.curves.temperature.size(), shown.table->rows.size());
    // Defaults count up in eights per block: block 2's channel 4 gets 13, just as block 3's tabs
    // run from 17 to 24 in the selector test.
    EXPECT_EQ(o.model.blockData().currentChamberTitle, "Камера №13") << "block 2's default name";
    EXPECT_NE(shown.table->rows.front().setpoint.find(','), std::string::npos) << "the system's separator";
    EXPECT_TRUE(o.model.canSave());

    // Without an end marker the tab keeps what it showed.
    o.model.setComment(4, "партия");
    const ChannelState before = shown;
    o.events.clear();
    // 4096 zero bytes hold no end marker, so no process is added and only the active switch is
    // announced.
    o.model.decodeChannel(4, std::vector<std::uint8_t>(4096, 0));
    EXPECT_EQ(o.events.lines, std::vector<std::string>{"active 4"});
    EXPECT_EQ(shown.captions, before.captions);
    EXPECT_EQ(shown.selected, before.selected);
    EXPECT_TRUE(shown.table.has_value());

    o.events.clear();
    o.model.clearChannel(4);
    EXPECT_EQ(o.events.lines, std::vector<std::string>{"clear 4"});
    EXPECT_EQ(data.processCount, 0);
    EXPECT_TRUE(shown.captions.empty());
    EXPECT_EQ(shown.selected, -1);
    EXPECT_EQ(shown.comment, "");
    EXPECT_FALSE(shown.table.has_value());
}

TEST(ProgramModelChannels, ChannelsOutsideTheBlockChangeNothing)
{
    Offline o;
    const sim::BlockMemory memory = sim::generateBlockMemory(2, 11, sim::defaultNow(11));
    o.model.setActiveChannel(3);
    o.events.clear();
    // -1 and 8 lie just outside channels 0 to 7. Every call with them must be ignored and raise no
    // event.
    for (int channel : {-1, 8}) {
        SCOPED_TRACE(channel);
        o.model.decodeChannel(channel, memory.channels[0]);
        o.model.clearChannel(channel);
        o.model.setActiveChannel(channel);
        o.model.selectProcess(channel, 0);
        o.model.setComment(channel, "x");
    }
    EXPECT_TRUE(o.events.lines.empty());
    EXPECT_EQ(o.model.activeChannel(), 3);
    EXPECT_FALSE(o.model.canSave());
    for (const auto& channel : o.model.blockData().channels)
        EXPECT_EQ(channel.processCount, 0);
}

TEST(ProgramModelChannels, StoresTheJournalAndRemembersHowTheStoreEnded)
{
    Offline o;
    const sim::BlockMemory memory = sim::generateBlockMemory(2, 11, sim::defaultNow(11));
    EXPECT_FALSE(o.model.lastStoreOutcome().has_value());
    // Placing the archives and the log fills block 2's data as a download would, without a line.
    o.model.placeAllProcesses(archivesOf(memory), memory.log);
    o.model.useFirmName("  Цех 2 ");

    EXPECT_EQ(o.model.storeJournal(), LogStoreOutcome::Stored);
    EXPECT_EQ(o.model.lastStoreOutcome(), LogStoreOutcome::Stored);
    // The folder uses the trimmed firm name, and block 2 gives "02".
    const auto folder = o.dir.root() / "Log" / platform::utf8Path("Цех 2") / "02";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
    EXPECT_EQ(o.host.panels[0].rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << o.host.panels[0];
    EXPECT_TRUE(o.host.boxes().empty());

    // An all-zero journal image is refused as broken and reported in one message box, which is
    // answered Ok.
    process::LogImage broken{};
    o.model.placeAllProcesses(archivesOf(memory), broken);
    o.host.script.answerMessage(MsgResult::Ok);
    EXPECT_EQ(o.model.storeJournal(), LogStoreOutcome::ImageBroken);
    EXPECT_EQ(o.model.lastStoreOutcome(), LogStoreOutcome::ImageBroken);
    EXPECT_EQ(o.host.boxes().size(), 1u);
}

// --- The block selector and the firm names -------------------------------------------------------

TEST(ProgramModelSettings, SelectingABlockStoresItAndShowsItsChamberNames)
{
    Offline o;
    // Keys Ch2 and Ch8 in block 3's chamber section rename tab indexes 1 and 7. The other tabs
    // keep the default numbering.
    o.write({{"Ch2", "Ковш"}, {"Ch8", "Печь"}}, chamberSection(3));
    const sim::BlockMemory memory = sim::generateBlockMemory(2, 11, sim::defaultNow(11));

    EXPECT_TRUE(o.model.selectBlock(3));
    // Selecting announces the block first, then the chamber names.
    EXPECT_EQ(o.events.lines, (std::vector<std::string>{"block 3", "chambers"}));
    EXPECT_EQ(o.model.blockNumber(), 3);
    EXPECT_EQ(o.settings.readText(kConfigSection, kKeyNumRS485), "3");
    EXPECT_EQ(o.model.chamberTitles(), (std::array<std::string, 8>{"Камера №17", "Ковш", "Камера №19",
        "Камера №20", "Камера №21", "Камера №22", "Камера №23", "Печь"}));
    o.model.decodeChannel(1, memory.channels[1]);
    EXPECT_EQ(o.model.blockData().currentChamberTitle, "Ковш") << "the tables take the tab's name";

    o.events.clear();
    EXPECT_TRUE(o.model.selectBlock(0));
    EXPECT_EQ(o.events.lines, (std::vector<std::string>{"block 0", "chambers"}));
    EXPECT_EQ(o.model.chamberTitles()[0], "Камера №121");
    EXPECT_EQ(o.model.chamberTitles()[7], "Камера №128");
    EXPECT_EQ(o.settings.readText(kConfigSection, kKeyNumRS485), "0");

    // 16 and -1 lie outside blocks 0 to 15. A refusal announces the current block again so the
    // selector can revert, and writes nothing.
    for (int block : {16, -1}) {
        SCOPED_TRACE(block);
        o.events.clear();
        EXPECT_FALSE(o.model.selectBlock(block));
        EXPECT_EQ(o.events.lines, std::vector<std::string>{"block 0"}) << "the selector shows the block that stays";
        EXPECT_EQ(o.model.blockNumber(), 0);
        EXPECT_EQ(o.settings.readText(kConfigSection, kKeyNumRS485), "0");
        EXPECT_EQ(o.model.chamberTitles()[0], "Камера №121");
    }
}

// The firm shown heads the reports and names the journal's folder, in the window and in
// lvk9-cli alike.
TEST(ProgramModelSettings, FirmListFromTheSettings)
{
    const std::string placeholder(kFirmNamePlaceholder);
    struct Case {
        const char* name;
        Entries entries;
        std::vector<std::string> names;
        std::string current;
    };
    // Each case lists the stored keys, the expected sorted names and the current name. FirmName00
    // replaces the placeholder, other numbered keys add lines, empty values add none, and the
    // FirmName key picks the top line, clamped into the list.
    const Case cases[] = {
        {"nothing stored: the placeholder alone", {}, {placeholder}, placeholder},
        {"FirmName00 replaces the placeholder", {{"FirmName00", "Завод"}}, {"Завод"}, "Завод"},
        {"without 00 the placeholder is sorted in",
            {{"FirmName01", "Цех 1"}, {"FirmName07", "Z"}, {"FirmName", "0"}}, {"Z", placeholder, "Цех 1"}, "Z"},
        // In UTF-8 bytes Ё < А < ё, and "Zebra" < "apple"; the list box sorts alphabetically.
        {"alphabetical, case-insensitive, Ё with Е",
            {{"FirmName00", "ёж"}, {"FirmName01", "Азот"}, {"FirmName02", "Ёлка"}, {"FirmName03", "apple"},
                {"FirmName04", "Zebra"}, {"FirmName", "3"}},
            {"apple", "Zebra", "Азот", "ёж", "Ёлка"}, "ёж"},
        {"top index beyond the list: the last line", {{"FirmName00", "A"}, {"FirmName01", "B"}, {"FirmName", "9"}},
            {"A", "B"}, "B"},
        {"negative top index: the first line", {{"FirmName00", "A"}, {"FirmName01", "B"}, {"FirmName", "-4"}},
            {"A", "B"}, "A"},
        {"an empty FirmName00 is no name: the placeholder stays",
            {{"FirmName00", ""}, {"FirmName01", "A"}, {"FirmName", "0"}}, {"A", placeholder}, "A"},
        {"an empty entry adds no line", {{"FirmName00", "A"}, {"FirmName03", ""}, {"FirmName", "1"}},
            {"A"}, "A"},
        {"gaps in the numbers are skipped", {{"FirmName00", "A"}, {"FirmName42", "C"}, {"FirmName", "1"}},
            {"A", "C"}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offline o;
        o.write(c.entries);
        // Snapshot taken before the console load, to show that loadSettingsForConsole writes
        // nothing.
        const std::string before = fileText(o.settings.path());

        const FirmList list = readFirmList(o.settings);
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.currentName(), c.current);

        o.model.loadSettingsForConsole(1);
        EXPECT_EQ(o.model.firms().names, c.names);
        EXPECT_EQ(o.model.currentFirmName(), c.current);
        EXPECT_EQ(fileText(o.settings.path()), before) << "the console writes nothing";
    }
}

TEST(ProgramModelSettings, FirmNameOrderWithoutTheToolkit)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Each case holds a, b and whether a sorts strictly before b.
    const Case cases[] = {
        {"Бетон", "бетон", false},  // case does not count: equal
        {"бетон", "Бетон", false},
        {"Бетон", "бетонный", true},
        {"Ежик", "ёлка", true},     // Ё sorts with Е ...
        {"ёж", "Елка", true},
        {"Еж", "ёж", true},         // ... after it when otherwise equal
        {"ёж", "Еж", false},
        {"Яма", "ёж", false},
        {"Zebra", "Азот", true},    // Latin before Cyrillic
        {"apple", "Zebra", true},
        {"Цех 10", "Цех 2", true},  // digits by character, not by number
        {"Цех 2", "Цеха", true},
        {"", "А", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(firmNameLess(c.a, c.b), c.less);
    }
    std::vector<std::string> names{"цех", "Цех", "ЦЕХ"};
    // sortFirmNames keeps names that are equal apart from case in their given order.
    sortFirmNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"цех", "Цех", "ЦЕХ"})) << "equal names keep their order";
    names = {"b", "a"};
    sortFirmNames(names, [](const std::string& x, const std::string& y) { return x > y; });
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"})) << "a given order is used";
}

TEST(ProgramModelSettings, CurrentFirmNameIsTrimmedAndEmptyForAnEmptyList)
{
    // A FirmList is its names plus a top index. currentName trims spaces and tabs from the line at
    // that index.
    EXPECT_EQ((FirmList{{"A", " \t Цех 2  "}, 1}.currentName()), "Цех 2");
    // An empty list has no shown line, whatever its top index.
    EXPECT_EQ((FirmList{{}, 0}.shownIndex()), -1);
    EXPECT_EQ((FirmList{{}, 0}.currentName()), "");
}

TEST(ProgramModelSettings, ScrollingTheFirmListChangesTheCurrentFirmAndIsStoredAtExit)
{
    Offline o;
    o.write({{"FirmName00", "A"}, {"FirmName01", "B"}, {"FirmName02", "C"}, {"FirmName", "0"}});
    o.model.loadSettingsForConsole(1);
    ASSERT_EQ(o.model.currentFirmName(), "A");

    // A real change raises one "firms" notification.
    o.model.setFirmTopIndex(1);
    EXPECT_EQ(o.model.currentFirmName(), "B");
    EXPECT_EQ(o.events.lines, std::vector<std::string>{"firms"});
    o.model.setFirmTopIndex(1);
    // The same index again and a negative index change nothing and raise nothing. Unlike a stored
    // negative index, which is clamped at load, -1 is not clamped here.
    o.model.setFirmTopIndex(-1);
    EXPECT_EQ(o.events.lines, std::vector<std::string>{"firms"}) << "nothing changed";
    EXPECT_EQ(o.model.currentFirmName(), "B");

    // Index 7 is past three names and lands on the last one, so shutDown stores "2".
    o.model.setFirmTopIndex(7);
    EXPECT_EQ(o.model.currentFirmName(), "C");
    o.model.shutDown({{10, 20, 640, 480}, false});
    EXPECT_EQ(o.settings.readText(kConfigSection, kKeyFirmName), "2") << "the line shown, inside the list";
}

TEST(ProgramModelSettings, FirmGivenOnTheCommandLineReplacesTheListWithoutWriting)
{
    Offline o;
    o.write({{"FirmName00", "A"}, {"FirmName01", "B"}});
    o.model.loadSettingsForConsole(1);
    const std::string before = fileText(o.settings.path());
    o.events.clear();

    // The command-line firm replaces the list with a single untrimmed entry. Only the current name
    // is trimmed, and nothing is written.
    o.model.useFirmName("  Цех 2 ");

    EXPECT_EQ(o.model.firms().names, std::vector<std::string>{"  Цех 2 "});
    EXPECT_EQ(o.model.currentFirmName(), "Цех 2");
    EXPECT_EQ(o.events.lines, std::vector<std::string>{"firms"});
    EXPECT_EQ(fileText(o.settings.path()), before);
}

// --- Notifications ---------------------------------------------------------------------------------

TEST(Signal, SubscriptionEndsWhenItGoes)
{
    Signal<BlockChanged> signal;
    std::vector<int> heard;
    {
        // The subscription ends with this scope, so the listener hears 1 but not 2.
        const Subscription sub = signal.subscribe([&](const BlockChanged& e) { heard.push_back(e.block); });
        signal.notify({1});
    }
    signal.notify({2});
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(signal.listenerCount(), 0u);

    // Moved, it keeps listening; assigned over, the old listener stops.
    Subscription kept;
    {
        Subscription first = signal.subscribe([&](const BlockChanged& e) { heard.push_back(10 + e.block); });
        // Moving passes the listening on to `kept`, so the listener survives the end of `first`'s
        // scope.
        kept = std::move(first);
    }
    signal.notify({3});
    // Assigning over `kept` drops the old listener, so notify 4 reaches only the new one and
    // `heard` ends as 1, 13, 24.
    kept = signal.subscribe([&](const BlockChanged& e) { heard.push_back(20 + e.block); });
    signal.notify({4});
    EXPECT_EQ(heard, (std::vector<int>{1, 13, 24}));

    // A window may outlive the model it listened to.
    auto owner = std::make_unique<Signal<BlockChanged>>();
    // Resetting a subscription after its signal has been destroyed must work without touching the
    // destroyed signal.
    Subscription late = owner->subscribe([](const BlockChanged&) {});
    owner.reset();
    late.reset();
}

TEST(Signal, ListenersThatChangeTheListDuringANotification)
{
    Signal<BlockChanged> signal;
    std::vector<std::string> heard;
    Subscription a;
    Subscription b;
    Subscription added;
    // During its own call, listener a unsubscribes itself and b and adds a new listener. `tag` is
    // captured by value and used after a.reset(), so the running callable must stay alive until it
    // returns.
    a = signal.subscribe([&, tag = std::string("a")](const BlockChanged& e) {
        a.reset();  // itself, while it runs
        b.reset();
        added = signal.subscribe([&](const BlockChanged& e2) { heard.push_back("added " + std::to_string(e2.block)); });
        heard.push_back(tag + " " + std::to_string(e.block));
    });
    b = signal.subscribe([&](const BlockChanged& e) { heard.push_back("b " + std::to_string(e.block)); });

    // During notify 1, b still runs and the newly added listener does not. Notify 2 reaches only
    // the added one.
    signal.notify({1});
    signal.notify({2});
    // Changes take effect from the next notification.
    EXPECT_EQ(heard, (std::vector<std::string>{"a 1", "b 1", "added 2"}));
    EXPECT_EQ(signal.listenerCount(), 1u);
}

} // namespace
} // namespace lvk9::app
