/*
 * Tests four pieces of dialog logic. The first is the key and paste filter for the firm name. The
 * second is the chamber names dialog with its five-second save timer. The third is the About box
 * text builder with its fallbacks. The fourth is the journal folder rules, which plan and then
 * carry out creating, renaming and removing folders under Log. The chamber names tests drive
 * ChamberNamesLogic with a VirtualClock and an in-memory NamesStore, so timing and writes are
 * checked without a real timer or settings file. The folder tests first check what
 * planFolderUpkeep returns, then run plans against a temporary directory, with ScriptedDialogs
 * answering the questions and warnings.
 */
#include "dialogs/AboutTexts.h"
#include "dialogs/ChamberNamesLogic.h"
#include "dialogs/FirmNameFilter.h"
#include "dialogs/JournalFolders.h"

#include "ScriptedDialogs.h"
#include "TempDir.h"

#include "platform/Utf8Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lvk9::dialogs {
namespace {

namespace fs = std::filesystem;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

// --- The firm name edit ---

TEST(FirmNameFilter, RefusesExactlyTheCharactersNoFolderNameTakes)
{
    // These are the printable ASCII characters the filter must drop. The loop below derives the
    // expected answer for every code under 128 from this set and the control range.
    const std::u32string refused = U"!\"#$%&'*/:?@\\";
    for (char32_t c = 0; c < 128; ++c) {
        const bool control = c < 32 || c == 127;
        // Backspace (8) is the one control code expected to pass, so the edit can still be
        // corrected. Every other control code, tab and DEL included, is refused. For example 'A'
        // passes, while ':' and tab do not.
        const bool expected = c == 8 || (!control && refused.find(c) == std::u32string::npos);
        EXPECT_EQ(acceptFirmNameChar(c), expected) << "code " << static_cast<int>(c);
    }
    // Characters that look dangerous in a path but are no concern of the key filter pass;
    // the folder rule refuses them later.
    for (char32_t c : std::u32string(U"<>|.-_ ()№ЦёЁ"))
        EXPECT_TRUE(acceptFirmNameChar(c)) << static_cast<int>(c);
}

TEST(FirmNameFilter, TypedOrPastedTextKeepsWhatIsAccepted)
{
    // Each pair is the text typed or pasted, then what should remain. Refused characters vanish
    // without a replacement, so "Цех: 2" loses only its colon and keeps the space, and tab and
    // newline are simply dropped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Цех: 2", "Цех 2"},
        {"Завод \"Бетон\" №1", "Завод Бетон №1"},
        {"a/b\\c?d*e@f", "abcdef"},
        {"Цех\t2\n", "Цех2"},
        {"Пролёт <3>", "Пролёт <3>"},
        {"", ""},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(filterFirmName(typed), kept) << typed;
}

// --- The chamber names dialog ---

struct NamesStore {
    // Only blocks written through the store appear here; any other block reads as the numbered
    // default names.
    std::map<int, ChamberNames> stored;
    std::vector<int> writes;  // blocks, in order

    // Builds the reader and writer pair the logic takes. The reader gives stored names or
    // defaults, and the writer stores the names and records which block was written.
    ChamberNamesLogic::Store store()
    {
        return {[this](int block) {
                    if (const auto it = stored.find(block); it != stored.end())
                        return it->second;
                    ChamberNames names;
                    for (int k = 0; k < 8; ++k)
                        names[static_cast<std::size_t>(k)] = "Камера №" + std::to_string((block - 1) * 8 + k + 1);
                    return names;
                },
            [this](int block, const ChamberNames& names) {
                stored[block] = names;
                writes.push_back(block);
            }};
    }
};

TEST(ChamberNamesLogic, TimerFiresFiveSecondsAfterTheLastChangeLoadingIncluded)
{
    platform::VirtualClock clock;
    NamesStore store;
    ChamberNamesLogic logic(clock, store.store());
    // Before any block is chosen the logic shows no block and runs no timer, so nothing can be
    // written yet.
    EXPECT_EQ(logic.ShownBlock(), ChamberNamesLogic::kNoBlock);
    EXPECT_FALSE(logic.timerRunning());

    logic.ComboBoxNumRS485Change(2);
    EXPECT_EQ(logic.names()[0], "Камера №9");
    EXPECT_EQ(logic.names()[7], "Камера №16");
    EXPECT_TRUE(logic.timerRunning());  // the loading counts as a change

    // The edit at 3000 ms restarts the five-second wait, so the timer falls due at 8000 ms rather
    // than 5000. After 4999 ms more, exactly 1 ms is left.
    clock.advance(3000);
    logic.Edit1Change(0, "Пропарка 1");
    clock.advance(4999);
    EXPECT_FALSE(logic.timerDue());
    EXPECT_EQ(logic.timerLeftMs(), 1u);
    clock.advance(1);
    EXPECT_TRUE(logic.timerDue());
    // Firing the timer writes block 2 once: the edited first name and the untouched default second
    // name both land in the store.
    logic.Timer1Timer();
    EXPECT_FALSE(logic.timerRunning());
    EXPECT_EQ(store.writes, std::vector<int>{2});
    EXPECT_EQ(store.stored[2][0], "Пропарка 1");
    EXPECT_EQ(store.stored[2][1], "Камера №10");

    // Nothing pending: closing writes nothing more.
    logic.Button1Click();
    EXPECT_EQ(store.writes, std::vector<int>{2});
}

TEST(ChamberNamesLogic, ABlockChangeSavesThePendingNamesUnderTheBlockTheyBelongTo)
{
    platform::VirtualClock clock;
    NamesStore store;
    ChamberNamesLogic logic(clock, store.store());
    logic.ComboBoxNumRS485Change(3);
    logic.Edit1Change(4, "Камера пять");
    clock.advance(2000);
    // Choosing block 5 before the timer fires saves the pending names under block 3, where they
    // were edited, not under the new block. Block 5 is only read, so the store holds nothing for
    // it yet.
    logic.ComboBoxNumRS485Change(5);
    EXPECT_EQ(store.writes, std::vector<int>{3});
    EXPECT_EQ(store.stored[3][4], "Камера пять");
    EXPECT_EQ(store.stored.count(5), 0u);
    EXPECT_EQ(logic.ShownBlock(), 5);
    // Chamber index 4 of block 5 defaults to (5-1)*8+4+1 = 37.
    EXPECT_EQ(logic.names()[4], "Камера №37");

    // Opening and closing at once stores the names shown, defaults included.
    logic.Button1Click();
    // Loading block 5 counted as a change, so closing writes it although nothing there was edited.
    // Its first default name is (5-1)*8+1 = 33.
    EXPECT_EQ(store.writes, (std::vector<int>{3, 5}));
    EXPECT_EQ(store.stored[5][0], "Камера №33");
}

TEST(ChamberNamesLogic, BlockListKeyFilter)
{
    // Keys are expected to map onto the sixteen block letters 0–9 and A–F. Enter passes as itself.
    // The ASCII codes between '9' and 'A' give 'A', and everything from 'G' through DEL, lower
    // case included, gives 'F'. Space, '/', tab and codes above ASCII give nothing.
    const std::vector<std::pair<char32_t, std::optional<char>>> cases = {
        {U'\r', '\r'},
        {U'0', '0'}, {U'9', '9'}, {U'A', 'A'}, {U'F', 'F'},
        {U':', 'A'}, {U'?', 'A'}, {U'@', 'A'},
        {U'G', 'F'}, {U'a', 'F'}, {U'f', 'F'}, {U'~', 'F'}, {0x7F, 'F'},
        {U' ', std::nullopt}, {U'/', std::nullopt}, {U'\t', std::nullopt},
        {U'б', std::nullopt}, {0x80, std::nullopt},
    };
    for (const auto& [typed, result] : cases)
        EXPECT_EQ(filterBlockKey(typed), result) << static_cast<int>(typed);
    // A block letter turns into its hexadecimal value, so 'A' is 10 and 'F' is 15. Enter names no
    // block.
    EXPECT_EQ(blockIndexOfKey('0'), 0);
    EXPECT_EQ(blockIndexOfKey('9'), 9);
    EXPECT_EQ(blockIndexOfKey('A'), 10);
    EXPECT_EQ(blockIndexOfKey('F'), 15);
    EXPECT_EQ(blockIndexOfKey('\r'), std::nullopt);
}

// --- The About box ---

TEST(AboutTexts, BuildDateText)
{
    // The input has the layout "Mmm dd yyyy" with a space-padded day. The text drops the padding
    // and spells the month in the genitive case. A string too short for all three fields gives no
    // text.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Feb  6 2017", " от 6 февраля 2017 г."},
        {"Feb 16 2017", " от 16 февраля 2017 г."},
        {"Jan  1 2026", " от 1 января 2026 г."},
        {"May 31 2024", " от 31 мая 2024 г."},
        {"Sep 10 2023", " от 10 сентября 2023 г."},
        {"Dec 25 2025", " от 25 декабря 2025 г."},
        {"Xyz  3 2020", " от 3 января 2020 г."},     // an unknown month
        {"February 6 2017", " от ru февраля ary г."},  // split by widths, as "%3s %2s %4s" does
        {"Feb 6", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(BuildDateText(date), text) << date;
}

TEST(AboutTexts, EachFallbackKeepsTheDesignTextsFromWhereItStops)
{
    VersionResource full;
    full.internalName = "lvk9";
    full.fileVersion = "3.5";
    full.legalCopyright = "© Изготовитель";
    const std::string title = "ЛВК-9. Программа связи с терморегулятором";

    const AboutTexts complete = makeAboutTexts(full, "Feb  6 2017", title, "design");
    EXPECT_EQ(complete.caption, "О программе lvk9");
    EXPECT_EQ(complete.productName, title);
    EXPECT_EQ(complete.version, "Версия 3.5 от 6 февраля 2017 г.");
    EXPECT_EQ(complete.copyright, "© Изготовитель");

    const AboutTexts noResource = makeAboutTexts(std::nullopt, "Feb  6 2017", title, "design");
    EXPECT_EQ(noResource.caption, "О программе...");
    EXPECT_EQ(noResource.productName, "Product Name");
    EXPECT_EQ(noResource.version, "Version");
    EXPECT_EQ(noResource.copyright, "design");

    VersionResource noTranslation = full;
    noTranslation.hasTranslation = false;
    const AboutTexts untranslated = makeAboutTexts(noTranslation, "Feb  6 2017", title, "design");
    EXPECT_EQ(untranslated.caption, "О программе...");
    EXPECT_EQ(untranslated.productName, title);
    EXPECT_EQ(untranslated.version, "Version");
    EXPECT_EQ(untranslated.copyright, "design");

    // A date BuildDateText cannot split drops the version and caption to their design texts, while
    // the product name still comes from the title.
    const AboutTexts badDate = makeAboutTexts(full, "Feb", title, "design");
    EXPECT_EQ(badDate.productName, title);
    EXPECT_EQ(badDate.version, "Version");
    EXPECT_EQ(badDate.caption, "О программе...");

    VersionResource noVersion = full;
    noVersion.fileVersion.reset();
    // A missing file version affects only the version text.
    EXPECT_EQ(makeAboutTexts(noVersion, "Feb  6 2017", title, "design").version, "Version");
}

// --- The journal folders ---

void touch(const fs::path& file)
{
    // Parent folders are made first, so a nested journal file such as Log/Б/01/2026_01.rlg takes
    // one call.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(JournalFolders, EveryPathStaysOneLevelInsideLog)
{
    const fs::path dir = "/prog";
    // The name is trimmed before it becomes a folder, and a trailing dot is dropped, as "т.п."
    // shows.
    EXPECT_EQ(journalFolderOf(dir, "Цех 2"), fs::path(u8"/prog/Log/Цех 2"));
    EXPECT_EQ(journalFolderOf(dir, "  Цех 2  "), fs::path(u8"/prog/Log/Цех 2"));
    EXPECT_EQ(journalFolderOf(dir, "Название цеха, предприятия и т.п."),
        fs::path(u8"/prog/Log/Название цеха, предприятия и т.п"));
    // Each refused name would either leave Log, name a device, or hold a character folders cannot
    // carry. Empty and blank names have no folder at all.
    for (const char* refused : {"..", ".", "../x", "a/b", "a\\b", "C:x", "CON", "com1", "a|b", "", "   "})
        EXPECT_EQ(journalFolderOf(dir, refused), std::nullopt) << refused;
    // The empty name counts as acceptable, although journalFolderOf gives no folder for it. "Цех
    // <3>" passes the key filter but is refused here.
    EXPECT_TRUE(isAcceptableFirmName(""));
    EXPECT_TRUE(isAcceptableFirmName("Цех <3>") == false);
    EXPECT_FALSE(isAcceptableFirmName(".."));
    EXPECT_FALSE(isAcceptableFirmName("NUL"));
}

TEST(JournalFolders, PlanFollowsTheListChange)
{
    const fs::path dir = "/prog";
    struct Case {
        std::string newName, oldName;
        FolderStep step;
        fs::path folder, target;
    };
    // Each case holds the new name, the old name, the expected step, the folder acted on and the
    // rename target. An empty new name removes, an empty old name creates, and two different
    // folders rename. A name with no folder on either side leads to no step, or to a create.
    const std::vector<Case> cases = {
        {"", "Б", FolderStep::Remove, u8"/prog/Log/Б", {}},
        {"", "", FolderStep::None, {}, {}},
        {"В", "Б", FolderStep::Rename, u8"/prog/Log/Б", u8"/prog/Log/В"},
        {"В", "", FolderStep::Create, u8"/prog/Log/В", {}},
        {"Б ", "Б", FolderStep::None, {}, {}},            // the same folder
        {"В", "..", FolderStep::Create, u8"/prog/Log/В", {}},  // an old name without a folder
        {"", "..", FolderStep::None, {}, {}},
        {"   ", "Б", FolderStep::None, {}, {}},           // the old journal stays
    };
    for (const Case& c : cases) {
        const FolderPlan plan = planFolderUpkeep(dir, c.newName, c.oldName);
        EXPECT_EQ(plan.step, c.step) << c.newName << " <- " << c.oldName;
        EXPECT_EQ(plan.folder, c.folder) << c.newName << " <- " << c.oldName;
        EXPECT_EQ(plan.target, c.target) << c.newName << " <- " << c.oldName;
    }
}

// Plans are made against the temporary root and run with the scripted dialogs, so each test only
// lays out files and queues answers.
struct FolderRun : ::testing::Test {
    testsupport::TempDir dir;
    test::ScriptedDialogs dialogs;
    fs::path log() const { return dir.root() / "Log"; }
    FolderOutcome run(const std::string& newName, const std::string& oldName)
    {
        return runFolderUpkeep(planFolderUpkeep(dir.root(), newName, oldName), dialogs, {});
    }
};

TEST_F(FolderRun, RemovalAsksOnceWithTheFileCountAndTakesTheWholeJournal)
{
    touch(log() / u8"Б" / "01" / "2026_01.rlg");
    touch(log() / u8"Б" / "01" / "2026_01.ini");
    touch(log() / u8"Б" / "0A" / "2025_12.rlg");
    touch(log() / u8"Другой" / "01" / "2026_01.rlg");
    // The answer is queued before the run, so the single removal question receives Yes.
    dialogs.answerMessage(MsgResult::Yes);
    EXPECT_EQ(run("", "Б"), FolderOutcome::Done);
    ASSERT_EQ(dialogs.messageRequests().size(), 1u);
    const auto& question = dialogs.messageRequests()[0];
    // The count is 3 because files in both subfolders of Б are counted. Files under Другой are
    // neither counted nor removed.
    EXPECT_EQ(question.text, "Удалить журнал пропарки \"" + platform::pathUtf8(log() / platform::utf8Path("Б")) + "\" (3 файла)?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_FALSE(fs::exists(log() / u8"Б"));
    EXPECT_TRUE(fs::exists(log() / u8"Другой" / "01" / "2026_01.rlg"));
}

TEST_F(FolderRun, RemovalAnsweredNoKeepsTheFolder)
{
    touch(log() / u8"Б" / "01" / "2026_01.rlg");
    dialogs.answerMessage(MsgResult::No);
    // Answering No keeps every file and reports Kept. A count of one takes the singular word
    // "файл".
    EXPECT_EQ(run("", "Б"), FolderOutcome::Kept);
    EXPECT_EQ(dialogs.messageRequests().at(0).text,
        "Удалить журнал пропарки \"" + platform::pathUtf8(log() / platform::utf8Path("Б")) + "\" (1 файл)?");
    EXPECT_TRUE(fs::exists(log() / u8"Б" / "01" / "2026_01.rlg"));
}

TEST_F(FolderRun, RemovalNeverFollowsALinkOutOfLog)
{
    const fs::path outside = dir.root() / "outside";
    touch(outside / "keep.rlg");
    fs::create_directories(log());
    // Б is a link to a folder outside Log. Removal has to drop the link itself and leave the files
    // it points to.
    fs::create_directory_symlink(outside, log() / u8"Б");
    dialogs.answerMessage(MsgResult::Yes);
    EXPECT_EQ(run("", "Б"), FolderOutcome::Done);
    // symlink_status looks at the link entry itself, so this proves the link is gone, not merely
    // dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(log() / u8"Б")));
    EXPECT_TRUE(fs::exists(outside / "keep.rlg"));
}

TEST_F(FolderRun, MissingFolderIsRemovedWithoutAQuestion)
{
    // With no Б on disk there is nothing to count or ask about, and the outcome is still Done.
    EXPECT_EQ(run("", "Б"), FolderOutcome::Done);
    EXPECT_TRUE(dialogs.messageRequests().empty());
}

TEST_F(FolderRun, RenameMovesTheJournalAndRefusesToReplaceAFolder)
{
    touch(log() / u8"Б" / "01" / "2026_01.rlg");
    EXPECT_EQ(run("В", "Б"), FolderOutcome::Done);
    EXPECT_TRUE(fs::exists(log() / u8"В" / "01" / "2026_01.rlg"));
    EXPECT_FALSE(fs::exists(log() / u8"Б"));

    // An empty target folder would be replaced silently by a plain rename.
    fs::create_directories(log() / u8"Г");
    // The failing rename shows a warning box, which this acknowledges.
    dialogs.acknowledgeOkBoxes();
    // Г exists, even though it is empty, so the rename fails instead of replacing it, and В keeps
    // its file.
    EXPECT_EQ(run("Г", "В"), FolderOutcome::Failed);
    EXPECT_TRUE(fs::exists(log() / u8"В" / "01" / "2026_01.rlg"));
    ASSERT_EQ(dialogs.messageRequests().size(), 1u);
    EXPECT_EQ(dialogs.messageRequests()[0].text,
        "Не удалось переименовать папку журнала пропарки \"В\" в \"Г\"");
    EXPECT_EQ(dialogs.messageRequests()[0].icon, MsgIcon::Warning);

    // A rename whose source folder is missing fails the same way, and the warning names both
    // folders.
    EXPECT_EQ(run("Д", "Нет такого"), FolderOutcome::Failed);
    EXPECT_EQ(dialogs.messageRequests().back().text,
        "Не удалось переименовать папку журнала пропарки \"Нет такого\" в \"Д\"");
}

TEST_F(FolderRun, CreateKeepsAnExistingFolderAndItsFiles)
{
    touch(log() / u8"Б" / "01" / "2026_01.rlg");
    // Creating a folder that already exists reports Done and leaves its files in place.
    EXPECT_EQ(run("Б", ""), FolderOutcome::Done);
    EXPECT_TRUE(fs::exists(log() / u8"Б" / "01" / "2026_01.rlg"));
    EXPECT_EQ(run("Новый", ""), FolderOutcome::Done);
    EXPECT_TRUE(fs::is_directory(log() / u8"Новый"));
    EXPECT_TRUE(dialogs.messageRequests().empty());

    // Log is a file: nothing can be made under it.
    fs::remove_all(log());
    // With Log a plain file nothing can be created beneath it. The warning then names the full
    // path of the folder it tried to make.
    std::ofstream(log()) << "not a folder";
    dialogs.acknowledgeOkBoxes();
    EXPECT_EQ(run("В", ""), FolderOutcome::Failed);
    EXPECT_EQ(dialogs.messageRequests().at(0).text,
        "Не удалось создать папку журнала пропарки \"" + platform::pathUtf8(log() / platform::utf8Path("В")) + "\"");
}

TEST(JournalFolders, FileCountWords)
{
    // The word follows Russian plural rules: 1 and 21 take "файл", 2, 4 and 22 take "файла", and
    // 0, 5, 11, 12 and 111 take "файлов". The teens override the last digit.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "0 файлов"}, {1, "1 файл"}, {2, "2 файла"}, {4, "4 файла"}, {5, "5 файлов"},
        {11, "11 файлов"}, {12, "12 файлов"}, {21, "21 файл"}, {22, "22 файла"}, {111, "111 файлов"},
    };
    // make_preferred gives the platform's own separators, so the expected text matches what
    // pathUtf8 produces inside the question.
    const fs::path folder = fs::path(u8"/p/Log/Б").make_preferred();
    for (const auto& [n, words] : cases)
        EXPECT_EQ(removeJournalQuestion(folder, n),
            "Удалить журнал пропарки \"" + platform::pathUtf8(folder) + "\" (" + words + ")?");
}

} // namespace
} // namespace lvk9::dialogs
