/*
 * Tests SettingsCommands, the commands the settings dialogs issue against a running ProgramModel.
 * They cover editing and deleting firm names together with their journal folders under Log,
 * picking the current firm, header flags and cool mode, chamber names per block, and the COM port
 * test. Each test starts the model over a temporary program folder, with the firm list already
 * written to the settings file. RecorderHost scripts the message box answers, and EventLog records
 * which parts of the model announced a change. Results are checked in the model's state, in the
 * settings file read back, and in the folders on disk.
 */
#include "app/SettingsCommands.h"

#include "app/AppSettings.h"
#include "app/ProgramModel.h"
#include "platform/SettingsFile.h"

#include "../app_model/EventLog.h"
#include "RecorderHost.h"
#include "TempDir.h"

#include "platform/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lvk9::app {
namespace {

namespace fs = std::filesystem;
using platform::MsgResult;
using Names = std::vector<std::string>;

struct Commands : ::testing::Test {
    // Member order matters: dir, clock and host are declared before model, so config() can read
    // the temporary folder and the model receives a live host and clock.
    Commands() : model(config(), host, clock) {}

    ModelConfig config()
    {
        ModelConfig c;
        c.programDir = dir.str();
        c.serialRoots.enabled = false;
        return c;
    }

    // The firm names as stored, in key order.
    Names storedFirms() const
    {
        Names names;
        // Reads keys numbered 0 to 99, so the names come back in key order.
        for (const auto& [n, name] : settings.readNumberedList(kConfigSection, kKeyFirmName, 0, 99, false))
            names.push_back(name);
        return names;
    }
    void start(const Names& firms)
    {
        settings.writeNumberedList(kConfigSection, kKeyFirmName, 0, 99, firms);
        host.script.answerUnscripted(MsgResult::Ignore);  // no port at start-up
        model.start();
        // Events raised by start-up are dropped, so each test counts only the events its own
        // commands cause.
        events.clear();
    }
    void touch(const std::string& relative)
    {
        const fs::path file = dir.root() / platform::utf8Path(relative);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    bool exists(const std::string& relative) const { return fs::exists(dir.root() / platform::utf8Path(relative)); }

    testsupport::TempDir dir;
    platform::SettingsFile settings{platform::settingsFilePath(dir.str())};
    platform::VirtualClock clock;
    test::RecorderHost host{clock};
    ProgramModel model;
    test::EventLog events{model};
    SettingsCommands& commands = model.settingsCommands();
};

TEST_F(Commands, ChangingANameRenamesItsJournalFolderAndKeepsItCurrent)
{
    start({"А", "Б", "Г"});
    model.setFirmTopIndex(1);
    touch("Log/Б/01/2026_01.rlg");
    events.clear();

    // beginFirmChange returns the name at the row and keeps it as the pending old name until an
    // add uses it.
    EXPECT_EQ(commands.beginFirmChange(1), "Б");
    EXPECT_EQ(commands.PendingOldFirmName(), "Б");
    // Adding "В" at row 1 replaces Б in the model and in the file, and moves Log/Б with its files
    // to Log/В. Б was current, so В becomes current. The pending name is then cleared and one
    // "firms" event is raised.
    EXPECT_TRUE(commands.addFirmName("В", 1, {}));
    EXPECT_EQ(model.firms().names, (Names{"А", "В", "Г"}));
    EXPECT_EQ(storedFirms(), (Names{"А", "В", "Г"}));
    EXPECT_EQ(model.currentFirmName(), "В");
    EXPECT_TRUE(exists("Log/В/01/2026_01.rlg"));
    EXPECT_FALSE(exists("Log/Б"));
    EXPECT_EQ(commands.PendingOldFirmName(), "");
    EXPECT_EQ(events.of({"firms"}).size(), 1u);
}

TEST_F(Commands, ANewNameSortingBeforeTheOldOneReplacesTheOldOneNotItself)
{
    start({"Б", "Г"});
    commands.beginFirmChange(1);           // u8"Г" selected at row 1
    // "А" sorts before "Б", so the list becomes А, Б. The pending Г is replaced, not the row where
    // the new name lands.
    EXPECT_TRUE(commands.addFirmName("А", 1, {}));
    EXPECT_EQ(model.firms().names, (Names{"А", "Б"}));
    // Г had no journal folder, so there was nothing to rename; that is told.
    EXPECT_EQ(host.script.messageTexts().back(),
        "Не удалось переименовать папку журнала пропарки \"Г\" в \"А\"");
    EXPECT_FALSE(exists("Log/А"));
}

TEST_F(Commands, DeletingAsksAboutTheJournalAndNoKeepsTheFolder)
{
    start({"А", "Б"});
    touch("Log/Б/01/2026_01.rlg");
    touch("Log/Б/01/2026_01.ini");
    host.script.answerMessage(MsgResult::No);
    // The name goes from the list and the file, while the No answer to the journal question keeps
    // Log/Б.
    commands.deleteFirmName(1, {});
    EXPECT_EQ(model.firms().names, (Names{"А"}));
    EXPECT_EQ(storedFirms(), (Names{"А"}));
    EXPECT_TRUE(exists("Log/Б/01/2026_01.rlg"));
    const auto texts = host.script.messageTexts();
    ASSERT_EQ(texts.size(), 2u);  // the start-up's port question, then ours
    EXPECT_EQ(texts[1], "Удалить журнал пропарки \"" + platform::pathUtf8(dir.root() / "Log" / u8"Б") + "\" (2 файла)?");

    // A stale key beyond the list is gone: the list is rewritten whole.
    EXPECT_FALSE(settings.readText(kConfigSection, "FirmName01").has_value());
}

TEST_F(Commands, AnEmptyAddWithAPendingChangeRemovesTheOldNameAndItsJournal)
{
    start({"А", "Б"});
    touch("Log/Б/01/2026_01.rlg");
    commands.beginFirmChange(1);
    host.script.answerMessage(MsgResult::Yes);
    // An empty name with a pending change removes Б and, after the Yes answer, its journal. The
    // empty name stays in the model list, where it sorts first.
    EXPECT_TRUE(commands.addFirmName("", 1, {}));
    EXPECT_EQ(model.firms().names, (Names{"", "А"}));
    // Written in its place; an empty value reads back as no entry.
    EXPECT_EQ(settings.readText(kConfigSection, "FirmName00", std::string("x")), "");
    EXPECT_EQ(storedFirms(), (Names{"А"}));
    EXPECT_FALSE(exists("Log/Б"));
}

TEST_F(Commands, APendingChangeOutlivesTheDialogUntilTheNextAdd)
{
    start({"А", "Б"});
    commands.beginFirmChange(1);
    // The dialog closed and opened again: nothing is selected now.
    touch("Log/Б/x.rlg");
    // Row -1 means nothing is selected, yet the pending Б from the earlier beginFirmChange is
    // still replaced and its folder renamed.
    EXPECT_TRUE(commands.addFirmName("В", -1, {}));
    EXPECT_EQ(model.firms().names, (Names{"А", "В"}));
    EXPECT_TRUE(exists("Log/В/x.rlg"));
}

TEST_F(Commands, ANameNoFolderCanCarryIsRefusedAndNothingChanges)
{
    start({"А"});
    host.script.acknowledgeOkBoxes();
    // The first three names are refused, each with a warning box that is acknowledged. "Цех." is
    // added and gets the folder Log/Цех.
    for (const char* name : {"..", "CON", "a|b", "Цех."}) {
        SCOPED_TRACE(name);
        const bool acceptable = std::string(name) == "Цех.";  // the dot is dropped as Windows does
        EXPECT_EQ(commands.addFirmName(name, -1, {}), acceptable);
    }
    EXPECT_EQ(model.firms().names, (Names{"А", "Цех."}));
    EXPECT_TRUE(exists("Log/Цех"));
    EXPECT_FALSE(exists("Log/CON"));
    EXPECT_EQ(host.script.messageTexts().back(),
        "Название \"a|b\" не может быть названием папки журнала пропарки");
}

TEST_F(Commands, PickingANameMakesItTheCurrentFirm)
{
    start({"А", "Б", "В"});
    // Picking row 2 makes В current with one "firms" event. A row beyond the list changes nothing.
    commands.pickFirm(2);
    EXPECT_EQ(model.currentFirmName(), "В");
    EXPECT_EQ(events.of({"firms"}).size(), 1u);
    commands.pickFirm(7);  // no such line
    EXPECT_EQ(model.currentFirmName(), "В");
}

TEST_F(Commands, HeaderFlagsAndCoolModeAreWrittenAtOnceAndTold)
{
    start({"А"});
    // Each setter writes its key at once as "0" or "1" and raises a "flags" event. That gives four
    // events for four calls, even though Comment goes false and back to true.
    commands.setHeaderFlag(HeaderFlag::Date, false);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyFlagDateToHeader), "0");
    EXPECT_FALSE(model.headerFlags().FlagDateToHeader);
    EXPECT_TRUE(model.headerFlags().FlagCommentToHeader);
    commands.setHeaderFlag(HeaderFlag::Comment, false);
    commands.setHeaderFlag(HeaderFlag::Comment, true);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyFlagCommentToHeader), "1");
    commands.setCoolMode(false);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyCoolMode54321), "0");
    EXPECT_FALSE(model.headerFlags().CoolMode54321);
    EXPECT_EQ(events.of({"flags"}).size(), 4u);
}

TEST_F(Commands, ChamberNamesOfTheShownBlockReachTheTabs)
{
    start({"А"});
    ASSERT_EQ(model.blockNumber(), 1);
    // Block 2 has nothing stored, so its defaults number from 9. The names are written to section
    // Block2 under keys Ch1 to Ch8, and no "chambers" event follows because block 1 is shown.
    std::array<std::string, 8> names = commands.chamberNames(2);
    EXPECT_EQ(names[0], "Камера №9");
    names[0] = "Вторая 1";
    commands.setChamberNames(2, names);
    EXPECT_EQ(settings.readText("Block2", "Ch1"), "Вторая 1");
    EXPECT_EQ(settings.readText("Block2", "Ch8"), "Камера №16");
    EXPECT_TRUE(events.of({"chambers"}).empty());  // block 2 is not shown

    names = commands.chamberNames(1);
    names[3] = "Первая 4";
    // Block 1 is the shown block, so its tab titles change and one "chambers" event is raised.
    commands.setChamberNames(1, names);
    EXPECT_EQ(model.chamberTitles()[3], "Первая 4");
    EXPECT_EQ(events.of({"chambers"}).size(), 1u);
}

TEST_F(Commands, ThePortTestIsRefusedWhileAnExchangeHoldsTheLine)
{
    start({"А"});
    settings.writeText(kConfigSection, kKeyComPortNumber, "7");
    {
        // While this Download lease holds the line, the port test is refused and the stored port
        // stays 7.
        auto lease = model.line().tryAcquire(Exchange::Download);
        ASSERT_TRUE(lease);
        EXPECT_EQ(commands.testPort(3), PortTestResult::Refused);
    }
    EXPECT_EQ(settings.readText(kConfigSection, kKeyComPortNumber), "7");
    // The lease ends at the closing brace, so the test now runs. Port 3 is missing, yet it is
    // written and made current, and the line records the failure.
    EXPECT_EQ(commands.testPort(3), PortTestResult::Missing);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyComPortNumber), "3");
    EXPECT_EQ(model.comPortNumber(), 3);
    EXPECT_TRUE(model.line().state().PortFailed);
}

TEST_F(Commands, TheConfiguredPortIsWrittenWhenMissing)
{
    // With no port stored, 1 is returned and also written to the file.
    EXPECT_EQ(commands.readConfiguredPort(), 1);
    EXPECT_EQ(settings.readText(kConfigSection, kKeyComPortNumber), "1");
    settings.writeText(kConfigSection, kKeyComPortNumber, "12");
    EXPECT_EQ(commands.readConfiguredPort(), 12);
}

} // namespace
} // namespace lvk9::app
