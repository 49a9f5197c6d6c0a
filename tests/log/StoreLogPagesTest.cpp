/*
 * Tests StoreLogPages end to end inside a temporary program folder. The block's log image is
 * checked first. Its 254 hour records are then merged into month files under Log/<firm>/<block
 * folder>, and process index entries go to per-month .ini files. One status text reports how many
 * hours were new. A conflict with stored data asks Yes/No: No leaves every file as it was, and Yes
 * stores the values. Failures show one message and no status text; RecorderHost records the boxes
 * and texts and answers from its script.
 */
#include "log/StoreLogPages.h"

#include "log/LogFolder.h"
#include "log/LogMessages.h"
#include "log/MonthLogFile.h"
#include "log/ProgrammeText.h"
#include "platform/PrivateProfile.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace lvk9::log::test {
namespace {

namespace fs = std::filesystem;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

// The firm name becomes a folder under Log, converted with pathFromUtf8.
const std::string kFirm = "Цех 2";
const char* const kWriteFailed = "Не удалось обновить журнал пропарки.\nВозможно нет места на диске";
const char* const kConflict =
    "Считанные данные для обновления журнала пропарки не соответствуют сохраненным ранее.\n"
    "Обновить имеющиеся данные?";
const char* const kNothingAdded = "Журнал пропарки. Новых записей не добавлено";

class Store : public ::testing::Test {
protected:
    // Stores with the fixture's block, months, folder and host, using "." as the decimal separator
    // for the programme texts.
    LogStoreOutcome store(const std::string& firm = kFirm)
    {
        return StoreLogPages(*block, months, dir.path(), firm, ".", host);
    }

    // Block character 'B' gives the folder 0B.
    fs::path folder(const std::string& blockFolder = "0B") const
    {
        return dir.path() / "Log" / pathFromUtf8(kFirm) / blockFolder;
    }

    // Reads one byte of a month file: the header, then the index MonthLog uses.
    std::uint8_t stored(const std::string& stem, int day, int hour, int channel) const
    {
        const auto file = readFile(folder() / (stem + ".rlg"));
        return file.at(kRlgHeaderSize + MonthLog::index(day, hour, channel));
    }

    // Lists only .rlg names, sorted, so .ini, .damaged and .tmp files do not disturb the
    // comparison.
    std::vector<std::string> rlgFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder()))
            if (e.path().extension() == ".rlg")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    std::unique_ptr<process::BlockData> block = std::make_unique<process::BlockData>();
    LogMonths months;
    RecorderHost host = storeHost();
};

TEST_F(Store, ABrokenImageIsRefusedAndNothingIsCreated)
{
    // The unary + turns each lambda into a plain function pointer, so one initializer list can
    // hold both spoils: a lower-case block character with a matching complement, and a wrong
    // complement byte.
    for (const auto spoil : {+[](process::LogImage& i) { i[0] = 'a'; i[1] = static_cast<std::uint8_t>(~'a'); },
             +[](process::LogImage& i) { i[1] = 0x00; }}) {
        block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(3));
        spoil(block->logImage);
        RecorderHost h = storeHost();
        EXPECT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", h), LogStoreOutcome::ImageBroken);
        EXPECT_EQ(h.script.messageTexts(),
            std::vector<std::string>{"Структура данных для обновления журнала пропарки нарушена"});
        EXPECT_EQ(h.boxes()[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(statusTexts(h).empty());
        // ImageBroken leaves even the Log folder uncreated.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// Eight hours from 20:00 on 31 December 2016: four in each year's file.
TEST_F(Store, HoursAcrossNewYearGoToTheDecemberAndJanuaryFiles)
{
    // With the pointer at record 7, records 0..7 are T0 to T0 + 7 h. Records 8..253 belong to the
    // previous pass and stay empty.
    block->logImage = makeImage('B', {2016, 12, 31, 20}, pointerToRecord(7));
    for (std::size_t k = 0; k < 8; ++k)
        setRecord(block->logImage, k, {static_cast<std::uint8_t>(100 + k), 51, 52, 53, 54, 55, 56, 57});

    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(rlgFiles(), (std::vector<std::string>{"1612.rlg", "1701.rlg"}));
    const auto january = readFile(folder() / "1701.rlg");
    EXPECT_EQ(std::string(january.begin(), january.begin() + 32), "Log File of LVK-9 V01.00 17.01\r\n");
    const auto december = readFile(folder() / "1612.rlg");
    EXPECT_EQ(std::string(december.begin(), december.begin() + 32), "Log File of LVK-9 V01.00 16.12\r\n");
    EXPECT_EQ(stored("1612", 31, 20, 1), 100);
    EXPECT_EQ(stored("1612", 31, 23, 1), 103);
    EXPECT_EQ(stored("1612", 31, 23, 8), 57);
    EXPECT_EQ(stored("1701", 1, 0, 1), 104);
    EXPECT_EQ(stored("1701", 1, 3, 1), 107);
    EXPECT_EQ(stored("1701", 1, 4, 1), 0xFF);
    // Record 253 is T0 - 1, which is 31 December 19:00.
    EXPECT_EQ(stored("1612", 31, 19, 1), 0xFF);  // the previous pass is empty
    // Eight new hours, reported in hours because the count is below 49.
    EXPECT_EQ(statusTexts(host), std::vector<std::string>{"Журнал пропарки: добавлено часов данных: 8"});
}

TEST_F(Store, ASecondStoreOfTheSameImageAddsNothingAndRewritesNoMonth)
{
    block->logImage = makeImage('B', {2016, 12, 31, 20}, pointerToRecord(7));
    for (std::size_t k = 0; k < 8; ++k)
        fillRecord(block->logImage, k, 90);
    ASSERT_EQ(store(), LogStoreOutcome::Stored);

    // 400 days back, so any rewrite would move the time far from old.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const char* name : {"1612.rlg", "1701.rlg"})
        fs::last_write_time(folder() / name, old);
    LogMonths freshMonths;
    RecorderHost second = storeHost();
    // A fresh LogMonths makes the store load both files back, so the merge runs against the disk
    // rather than against memory.
    EXPECT_EQ(StoreLogPages(*block, freshMonths, dir.path(), kFirm, ".", second), LogStoreOutcome::Stored);
    EXPECT_TRUE(second.boxes().empty());
    EXPECT_EQ(statusTexts(second), std::vector<std::string>{kNothingAdded});
    // A rewrite would make the time 400 days newer; some file systems keep it only to the second.
    for (const char* name : {"1612.rlg", "1701.rlg"})
        EXPECT_LT(fs::last_write_time(folder() / name) - old, std::chrono::seconds(2)) << name;
    for (int m = 1; m <= 12; ++m)
        EXPECT_FALSE(freshMonths.month(m).changed);
}

TEST_F(Store, AMonthWithoutAFileIsCreatedEvenWhenAllItsHoursAreEmpty)
{
    // T0 is 1 March 00:00 with j = 0: records 1..253 are T0 - 253 .. T0 - 1, all in February and
    // all empty.
    block->logImage = makeImage('B', {2017, 3, 1, 0}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    ASSERT_EQ(store(), LogStoreOutcome::Stored);
    EXPECT_EQ(rlgFiles(), (std::vector<std::string>{"1702.rlg", "1703.rlg"}));
    const auto february = readFile(folder() / "1702.rlg");
    ASSERT_EQ(february.size(), 5600u);
    // 5568 = 29 * 192: all of February's data is 0xFF.
    EXPECT_EQ(std::count(february.begin() + kRlgHeaderSize, february.end(), 0xFF), 5568);
    EXPECT_EQ(stored("1703", 1, 0, 5), 70);
}

TEST_F(Store, AnEmptyHourInTheImageNeverErasesAStoredValue)
{
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(3));
    for (std::size_t k = 0; k < 4; ++k)
        fillRecord(block->logImage, k, 100);
    ASSERT_EQ(store(), LogStoreOutcome::Stored);
    const auto before = readFile(folder() / "1703.rlg");

    for (std::size_t k = 0; k < 4; ++k)
        block->logImage[recordOffset(k) + 2] = 0xFF;  // channel 3 empty now
    RecorderHost second = storeHost();
    EXPECT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", second), LogStoreOutcome::Stored);
    EXPECT_TRUE(second.boxes().empty());
    // The file is byte for byte the same, so the empty values erased nothing.
    EXPECT_EQ(readFile(folder() / "1703.rlg"), before);
    EXPECT_EQ(statusTexts(second), std::vector<std::string>{kNothingAdded});
}

TEST_F(Store, AValueIntoAStoredEmptyHourIsAddedWithoutAQuestion)
{
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(3));
    fillRecord(block->logImage, 0, 100);
    ASSERT_EQ(store(), LogStoreOutcome::Stored);

    // Record 1 is 06:00, which is still empty in the stored file.
    fillRecord(block->logImage, 1, 101);
    RecorderHost second = storeHost();
    EXPECT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", second), LogStoreOutcome::Stored);
    EXPECT_TRUE(second.boxes().empty());
    // Channel 4 stands for all eight, since fillRecord wrote every channel.
    EXPECT_EQ(stored("1703", 10, 6, 4), 101);
    EXPECT_EQ(statusTexts(second), std::vector<std::string>{"Журнал пропарки: добавлено часов данных: 1"});
}

class StoreConflict : public Store {
protected:
    // The stored hours hold 100; the new image says 110 at two hours and adds one new hour.
    void SetUp() override
    {
        // Records 0..2 are 05:00..07:00 on 10 March, and record 3, 08:00, stays empty on this
        // first store.
        block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(3));
        for (std::size_t k = 0; k < 3; ++k)
            fillRecord(block->logImage, k, 100);
        ASSERT_EQ(store(), LogStoreOutcome::Stored);
        before = readFile(folder() / "1703.rlg");

        // 05:00 channel 1 and 07:00 channel 8 now differ from the stored 100, and 08:00 becomes a
        // new hour.
        block->logImage[recordOffset(0)] = 110;
        block->logImage[recordOffset(2) + 7] = 110;
        fillRecord(block->logImage, 3, 100);
        // One process entry, so that Yes has a 1703.ini to write and No must leave it unwritten.
        block->channels[0].processCount = 1;
        block->channels[0].processIndex[0] = entryB(LayoutB{});
        // A fresh host, so only the second store's boxes and texts are seen.
        host = storeHost();
    }

    std::vector<std::uint8_t> before;
};

TEST_F(StoreConflict, IsAskedOnceAndOverwrittenAfterYes)
{
    host.script.answerMessage(MsgResult::Yes);
    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, kConflict);
    EXPECT_EQ(host.boxes()[0].buttons, MsgButtons::YesNo);
    // Both differing values are overwritten, and the new hour at 08:00 is added.
    EXPECT_EQ(stored("1703", 10, 5, 1), 110);
    EXPECT_EQ(stored("1703", 10, 7, 8), 110);
    EXPECT_EQ(stored("1703", 10, 8, 1), 100);
    EXPECT_TRUE(fs::exists(folder() / "1703.ini"));
    // The store was redone from the start: the new hour is counted once.
    EXPECT_EQ(statusTexts(host), std::vector<std::string>{"Журнал пропарки: добавлено часов данных: 1"});
}

TEST_F(StoreConflict, NoLeavesEveryFileAsItWas)
{
    host.script.answerMessage(MsgResult::No);
    EXPECT_EQ(store(), LogStoreOutcome::Declined);
    EXPECT_EQ(host.script.messageTexts(), std::vector<std::string>{kConflict});
    // The month file is byte for byte as it was after SetUp.
    EXPECT_EQ(readFile(folder() / "1703.rlg"), before);
    EXPECT_FALSE(fs::exists(folder() / "1703.ini"));
    // The status bar says the journal stayed as it was, and where it first differs.
    EXPECT_EQ(statusTexts(host), std::vector<std::string>{
        "Журнал пропарки не обновлён: расхождение с сохранёнными данными с 10.03.2017 05:00, канал 1"});

    // A second call with the out parameter reports the same first difference the status text
    // names.
    std::optional<LogConflict> conflict;
    host.script.answerMessage(MsgResult::No);
    EXPECT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", host, &conflict), LogStoreOutcome::Declined);
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->hour, (LogHour{2017, 3, 10, 5}));
    EXPECT_EQ(conflict->channel, 1);
}

// The first differing value names its own channel, not the first of the hour.
TEST_F(StoreConflict, TheFirstDifferingChannelIsNamed)
{
    // Restoring 05:00 channel 1 leaves 07:00 channel 8 as the first difference.
    block->logImage[recordOffset(0)] = 100;
    std::optional<LogConflict> conflict;
    host.script.answerMessage(MsgResult::No);
    EXPECT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", host, &conflict), LogStoreOutcome::Declined);
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->hour, (LogHour{2017, 3, 10, 7}));
    EXPECT_EQ(conflict->channel, 8);
    EXPECT_EQ(readFile(folder() / "1703.rlg"), before);
}

TEST_F(Store, AMonthFileOfAnotherYearIsReportedAndRewrittenFromTheMergedValues)
{
    // The file is named 1703 but its header says 16.03, so the load treats it as damaged.
    fs::create_directories(folder());
    std::string header = "Log File of LVK-9 V01.00 16.03\r\n";
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.resize(5984, 60);
    writeFile(folder() / "1703.rlg", file);

    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    EXPECT_EQ(host.script.messageTexts(), std::vector<std::string>{
        "Структура данных файла журнала пропарки (март 2017) нарушена\nВозможна потеря ранее сохраненных данных"
        "\nФайл сохранён как 1703.rlg.damaged"});
    const auto rewritten = readFile(folder() / "1703.rlg");
    EXPECT_EQ(std::string(rewritten.begin(), rewritten.begin() + 32), "Log File of LVK-9 V01.00 17.03\r\n");
    // 5952 - 8: one record of eight channels at 70 was stored, and the damaged file's 60s are
    // gone.
    EXPECT_EQ(std::count(rewritten.begin() + kRlgHeaderSize, rewritten.end(), 0xFF), 5952 - 8);
    EXPECT_EQ(stored("1703", 10, 5, 1), 70);
    EXPECT_EQ(readFile(folder() / "1703.rlg.damaged"), file) << "the damaged file is kept byte for byte";

    // Damaged again, differently: the first copy stays and the new one is numbered.
    std::vector<std::uint8_t> second(file);
    // Breaks the signature's first letter, so the file is damaged again but is not equal to the
    // first copy.
    second[0] = 'X';
    writeFile(folder() / "1703.rlg", second);
    host = storeHost();
    host.script.acknowledgeOkBoxes();
    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    ASSERT_EQ(host.script.messageTexts().size(), 1u);
    // The first .damaged name is taken, so the new copy gets the suffix 1.
    EXPECT_TRUE(host.script.messageTexts()[0].ends_with("\nФайл сохранён как 1703.rlg.damaged1"));
    EXPECT_EQ(readFile(folder() / "1703.rlg.damaged"), file);
    EXPECT_EQ(readFile(folder() / "1703.rlg.damaged1"), second);
}

// A month file that is there but cannot be read is no empty month: the store fails before it
// writes anything, and every file stays as it was.
TEST_F(Store, AMonthFileThatCannotBeReadStopsTheStoreAndChangesNothing)
{
    // Records 0..3 fall in March, and the previous pass reaches back to 27 February 19:00, so
    // February's file is loaded too and must also stay untouched.
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(3));
    for (std::size_t k = 0; k < 4; ++k)
        fillRecord(block->logImage, k, 90);
    fs::create_directories(folder() / "1703.rlg");  // a folder in the file's place
    LogMonths old;
    old.month(2).year = 17;
    old.month(2).data()[MonthLog::index(3, 4, 1)] = 42;
    writeFile(folder() / "1702.rlg", encodeMonthLogFile(old.month(2)));
    host.script.acknowledgeOkBoxes();

    // WriteFailed: an unreadable file is not taken as an empty month.
    EXPECT_EQ(store(), LogStoreOutcome::WriteFailed);

    EXPECT_EQ(host.script.messageTexts(), std::vector<std::string>{kWriteFailed});
    EXPECT_TRUE(fs::is_directory(folder() / "1703.rlg"));
    EXPECT_EQ(readFile(folder() / "1702.rlg"), encodeMonthLogFile(old.month(2)));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // No .tmp or .damaged file appears beside the two names.
    EXPECT_EQ(names, (std::vector<std::string>{"1702.rlg", "1703.rlg"})) << "nothing written";
    EXPECT_TRUE(statusTexts(host).empty());
}

// With the write pointer below the first record the newest hour is one before T0. At the
// turn of a year that decides which year's January is loaded and written.
TEST_F(Store, PointerBelowTheFirstRecordAtTheTurnOfTheYear)
{
    fs::create_directories(folder());
    LogMonths lastYear;
    lastYear.month(1).year = 16;
    std::fill(lastYear.month(1).data().begin(), lastYear.month(1).data().end(), 50);
    const auto january2016 = encodeMonthLogFile(lastYear.month(1));
    writeFile(folder() / "1601.rlg", january2016);

    // T0 = 1 January 2017 01:00; every record is of the previous pass, the newest at 00:00.
    block->logImage = makeImage('B', {2017, 1, 1, 1}, 0x0800);
    // Record 253 is the newest record, T0 - 1 = 1 January 2017 00:00.
    fillRecord(block->logImage, 253, 100);

    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    // 1601.rlg keeps its 50s: the hour goes to 2017's January.
    EXPECT_EQ(readFile(folder() / "1601.rlg"), january2016);
    ASSERT_TRUE(fs::exists(folder() / "1701.rlg"));
    EXPECT_EQ(stored("1701", 1, 0, 1), 100);
    // No record falls on 5 January, so this byte shows whether 2016's data was carried into the
    // new file.
    EXPECT_EQ(stored("1701", 5, 3, 2), 0xFF) << "nothing of January 2016 under 2017";
    EXPECT_TRUE(host.script.messageTexts().empty());
}

TEST_F(Store, AShortMonthFileKeepsWhatWasReadPlusTheMergedValues)
{
    fs::create_directories(folder());
    LogMonths old;
    old.month(3).year = 17;
    old.month(3).data()[MonthLog::index(1, 0, 1)] = 60;
    auto file = encodeMonthLogFile(old.month(3));
    file.pop_back();
    writeFile(folder() / "1703.rlg", file);

    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    // One box, for the short data.
    EXPECT_EQ(host.boxes().size(), 1u);
    // The file is written again at its full length, holding both the old 60 and the new 70.
    EXPECT_EQ(readFile(folder() / "1703.rlg").size(), 5984u);
    EXPECT_EQ(stored("1703", 1, 0, 1), 60);
    EXPECT_EQ(stored("1703", 10, 5, 1), 70);
}

TEST(StoreStatus, TextsByTheNumberOfNewHours)
{
    // Up to 48 hours the count is given in hours; above that it is given in whole days by integer
    // division: 49 / 24 = 2, and 254 / 24 = 10.
    EXPECT_EQ(storeStatusText(0), "Журнал пропарки. Новых записей не добавлено");
    EXPECT_EQ(storeStatusText(1), "Журнал пропарки: добавлено часов данных: 1");
    EXPECT_EQ(storeStatusText(48), "Журнал пропарки: добавлено часов данных: 48");
    EXPECT_EQ(storeStatusText(49), "Журнал пропарки: добавлено суток данных:2");
    EXPECT_EQ(storeStatusText(72), "Журнал пропарки: добавлено суток данных:3");
    EXPECT_EQ(storeStatusText(254), "Журнал пропарки: добавлено суток данных:10");
}

TEST_F(Store, StatusAfterSeventyTwoNewHours)
{
    // j = 71, so records 0..71 are 72 new hours, and 72 / 24 = 3 days.
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(71));
    for (std::size_t k = 0; k < 72; ++k)
        block->logImage[recordOffset(k) + 3] = 75;
    EXPECT_EQ(store(), LogStoreOutcome::Stored);
    EXPECT_EQ(statusTexts(host), std::vector<std::string>{"Журнал пропарки: добавлено суток данных:3"});
}

TEST_F(Store, ProcessEntriesGoToTheMonthOfTheirStart)
{
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    // channels[0] is written under the section Channel1.
    auto& ch1 = block->channels[0];
    LayoutB early;
    early.start = {2017, 3, 5, 8, 10};
    LayoutB late;
    late.start = {2017, 3, 5, 14, 7};
    late.heatMode = 2;
    late.modeFlags = 0x02;
    // Both entries start on 5 March; the shared keys B05 and Z05 end up holding the later one,
    // 14:07.
    ch1.processIndex[0] = entryB(early);
    ch1.processIndex[1] = entryB(late);
    ch1.processCount = 2;
    auto& ch3 = block->channels[2];
    LayoutA old;
    old.start = {2017, 2, 27, 23, 59};
    ch3.processIndex[0] = entryA(old);
    LayoutB impossible;
    // Month 0 names no month, and no 1700.ini may appear for it.
    impossible.start = {2017, 0, 5, 8, 10};
    ch3.processIndex[1] = entryB(impossible);
    ch3.processCount = 2;

    ASSERT_EQ(store(), LogStoreOutcome::Stored);
    const std::string march = pathToUtf8(folder() / "1703.ini");
    const std::string february = pathToUtf8(folder() / "1702.ini");
    // With no default, an absent key reads back as empty, which EXPECT_FALSE checks.
    auto read = [](const std::string& file, const char* section, const char* key) {
        return platform::readProfileString(file, section, key, std::nullopt, 255);
    };
    EXPECT_EQ(read(march, "Channel1", "B05"), "14:07");
    EXPECT_EQ(read(march, "Channel1", "Z05"), "2(20) + 3(П2) + 7(80) + 1.5(К)");
    // The LayoutA entry that started on 27 February goes to 1702.ini under keys for day 27.
    EXPECT_EQ(read(february, "Channel3", "B27"), "23:59");
    EXPECT_EQ(read(february, "Channel3", "Z27"), "1(20) + 3 + 2(80) + 2");
    // Channel 2 has no entries, so no key is written for it.
    EXPECT_FALSE(read(march, "Channel2", "B05"));
    EXPECT_FALSE(fs::exists(folder() / "1700.ini"));
    // On disk the texts are Windows-1251: "П" is the byte 0xCF.
    const auto raw = readFile(folder() / "1703.ini");
    EXPECT_NE(std::find(raw.begin(), raw.end(), 0xCF), raw.end());
}

TEST_F(Store, AProcessEntryThatCannotBeWrittenShowsTheFailedWriteMessage)
{
    // A folder stands where 1703.ini would be written.
    fs::create_directories(folder() / "1703.ini");  // a folder where the file should be
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    block->channels[0].processIndex[0] = entryB(LayoutB{});
    block->channels[0].processCount = 1;
    EXPECT_EQ(store(), LogStoreOutcome::WriteFailed);
    EXPECT_EQ(host.script.messageTexts(), std::vector<std::string>{kWriteFailed});
    EXPECT_TRUE(statusTexts(host).empty());
    EXPECT_EQ(stored("1703", 10, 5, 1), 70);  // the months were saved before
}

TEST_F(Store, AFirmNameThatIsNotOnePlainFolderIsRefusedAndNothingIsWritten)
{
    // The program folder sits one level down so that an escape upwards would show.
    const fs::path programDir = dir.path() / "prog";
    fs::create_directory(programDir);
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    // Each of these is refused: "..", a padded "..", paths with a separator, a drive path, a name
    // with a newline, and a reserved device name.
    for (const char* firm : {"..", " .. ", "../x", "a/b", "C:\\x", "Цех\n2", "NUL"}) {
        RecorderHost h = storeHost();
        EXPECT_EQ(StoreLogPages(*block, months, programDir, firm, ".", h), LogStoreOutcome::WriteFailed) << firm;
        EXPECT_EQ(h.script.messageTexts(), std::vector<std::string>{kWriteFailed}) << firm;
        EXPECT_TRUE(statusTexts(h).empty());
    }
    EXPECT_TRUE(fs::is_empty(programDir));
    // The temporary folder holds only prog, so nothing was written beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(Store, AFolderThatCannotBeCreatedShowsTheFailedWriteMessage)
{
    // A file named Log stops the Log folder from being created.
    writeFile(dir.path() / "Log", {0});
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    EXPECT_EQ(store(), LogStoreOutcome::WriteFailed);
    EXPECT_EQ(host.script.messageTexts(), std::vector<std::string>{kWriteFailed});
}

TEST_F(Store, BlockZeroAndAnEmptyFirmName)
{
    block->logImage = makeImage('0', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    // An empty firm name puts the block folder straight under Log, and block '0' gives the folder
    // 00.
    ASSERT_EQ(store(""), LogStoreOutcome::Stored);
    EXPECT_TRUE(fs::exists(dir.path() / "Log" / "00" / "1703.rlg"));
    EXPECT_FALSE(fs::exists(dir.path() / "Log" / "0A"));
}

TEST_F(Store, ATemporaryLeftByACrashDoesNotStopTheNextStore)
{
    fs::create_directories(folder());
    // A leftover .tmp of 100 bytes sits beside the month file.
    writeFile(folder() / "1703.rlg.tmp", std::vector<std::uint8_t>(100, 0x33));
    block->logImage = makeImage('B', {2017, 3, 10, 5}, pointerToRecord(0));
    fillRecord(block->logImage, 0, 70);
    ASSERT_EQ(store(), LogStoreOutcome::Stored);
    EXPECT_EQ(stored("1703", 10, 5, 1), 70);
    // After the save the leftover temporary is gone.
    EXPECT_FALSE(fs::exists(folder() / "1703.rlg.tmp"));
}

} // namespace
} // namespace lvk9::log::test
