/*
 * Tests SaveMonthLog and LoadMonthLog on .rlg files named yyMM. Each file is a 32-byte text header
 * naming the year and month, followed by 192 bytes per day of the month; February always has 29
 * days. Save writes only changed months and then clears the flag. Load returns true only when it
 * reported a problem through the host. It keeps a damaged file as .damaged, and leaves the month
 * untouched when the file is missing.
 */
#include "log/MonthLogFile.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lvk9::log::test {
namespace {

std::vector<std::uint8_t> fileHeader(const std::string& yy, const std::string& mm)
{
    // The header "... yy.mm\r\n" is 32 bytes, the size of kRlgHeaderSize.
    const std::string text = "Log File of LVK-9 V01.00 " + yy + "." + mm + "\r\n";
    return {text.begin(), text.end()};
}

// A month file with `value` in every data byte.
std::vector<std::uint8_t> monthFile(const std::string& yy, int month, std::uint8_t value)
{
    auto bytes = fileHeader(yy, (month < 10 ? "0" : "") + std::to_string(month));
    // For example, March gives 32 + 31 * 192 = 5984 bytes.
    bytes.resize(bytes.size() + static_cast<std::size_t>(monthLogDays(month)) * kBytesPerDay, value);
    return bytes;
}

TEST(MonthLogFile, SaveWritesTheHeaderAndTheMonthData)
{
    struct Case {
        int month;
        std::size_t size;
    };
    // 5984, 5792 and 5600 are 31, 30 and 29 days of 192 bytes after the 32-byte header; February
    // 2017 gets 29 days in the file even though that year has 28.
    for (const Case c : {Case{3, 5984}, Case{4, 5792}, Case{2, 5600}}) {
        TempDir dir;
        LogMonths months;
        MonthLog& log = months.month(c.month);
        log.year = 17;
        log.changed = true;
        log.data()[MonthLog::index(2, 5, 3)] = 70;

        ASSERT_TRUE(SaveMonthLog(months, dir.path(), c.month));
        const auto file = readFile(dir.path() / ("170" + std::to_string(c.month) + ".rlg"));
        ASSERT_EQ(file.size(), c.size) << c.month;
        const auto header = fileHeader("17", "0" + std::to_string(c.month));
        EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
        // index(2, 5, 3) skips one day of 192 bytes and five hours of 8 bytes, then adds 2 for
        // channel 3.
        EXPECT_EQ(file[kRlgHeaderSize + 192 + 5 * 8 + 2], 70);
        // Every other data byte is 0xFF, the value of an unfilled month.
        EXPECT_EQ(std::count(file.begin() + kRlgHeaderSize, file.end(), 0xFF),
            static_cast<long>(c.size - kRlgHeaderSize - 1));
        EXPECT_FALSE(log.changed);
        // No .tmp file remains next to the saved file.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / ("170" + std::to_string(c.month) + ".rlg.tmp")));
    }
}

TEST(MonthLogFile, SaveOfAnUnchangedMonthTouchesNothing)
{
    TempDir dir;
    LogMonths months;
    months.month(5).year = 17;
    // It still returns true, yet the folder stays empty.
    EXPECT_TRUE(SaveMonthLog(months, dir.path(), 5));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(MonthLogFile, SaveReplacesTheOldFileWhole)
{
    TempDir dir;
    writeFile(dir.path() / "1703.rlg", std::vector<std::uint8_t>(9000, 0x11));
    LogMonths months;
    months.month(3).year = 17;
    months.month(3).changed = true;
    ASSERT_TRUE(SaveMonthLog(months, dir.path(), 3));
    // The old 9000 bytes leave no tail behind: the file equals the encoding exactly.
    EXPECT_EQ(readFile(dir.path() / "1703.rlg"), encodeMonthLogFile(months.month(3)));
}

TEST(MonthLogFile, SaveFailsWhenTheFolderIsMissing)
{
    TempDir dir;
    LogMonths months;
    months.month(3).year = 17;
    months.month(3).changed = true;
    EXPECT_FALSE(SaveMonthLog(months, dir.path() / "missing", 3));
    // After a failed save the changed flag stays set.
    EXPECT_TRUE(months.month(3).changed);
}

TEST(MonthLogFile, LoadReadsWhatSaveWrote)
{
    TempDir dir;
    LogMonths saved;
    MonthLog& log = saved.month(12);
    log.year = 16;
    log.changed = true;
    for (std::size_t i = 0; i < log.size(); ++i)
        log.data()[i] = static_cast<std::uint8_t>(i % 176);
    ASSERT_TRUE(SaveMonthLog(saved, dir.path(), 12));

    LogMonths loaded;
    RecorderHost host = storeHost();
    // false: a sound file is loaded without any report.
    EXPECT_FALSE(LoadMonthLog(loaded, dir.path() / "1612.rlg", 12, 16, host));
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(loaded.month(12).year, 16);
    EXPECT_FALSE(loaded.month(12).changed);
    EXPECT_TRUE(std::ranges::equal(loaded.month(12).data(), log.data()));
}

TEST(MonthLogFile, LoadOfAMissingFileKeepsTheMonth)
{
    TempDir dir;
    LogMonths months;
    months.month(3).data()[0] = 42;
    RecorderHost host = storeHost();
    EXPECT_FALSE(LoadMonthLog(months, dir.path() / "1703.rlg", 3, 17, host));
    EXPECT_TRUE(host.boxes().empty());
    // A missing file is not damage: no box is shown, the month keeps kNoYear and keeps its data.
    EXPECT_EQ(months.month(3).year, kNoYear);
    EXPECT_EQ(months.month(3).data()[0], 42);
}

TEST(MonthLogFile, LoadDoesNotCheckTheVersion)
{
    TempDir dir;
    auto file = monthFile("17", 3, 60);
    // Overwrites the six bytes from offset 19, where the version text sits; the load still
    // succeeds.
    std::copy_n("02.13x", 6, file.begin() + 19);
    writeFile(dir.path() / "1703.rlg", file);
    LogMonths months;
    RecorderHost host = storeHost();
    EXPECT_FALSE(LoadMonthLog(months, dir.path() / "1703.rlg", 3, 17, host));
    EXPECT_EQ(months.month(3).data()[100], 60);
}

struct DamagedHeaderCase {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>&);
};

class DamagedHeader : public ::testing::TestWithParam<DamagedHeaderCase> {};

TEST_P(DamagedHeader, IsKeptReportedAndLeavesTheMonthEmpty)
{
    TempDir dir;
    auto file = monthFile("17", 3, 60);
    GetParam().spoil(file);
    writeFile(dir.path() / "1703.rlg", file);

    LogMonths months;
    RecorderHost host = storeHost();
    // Returns true because a box was shown.
    EXPECT_TRUE(LoadMonthLog(months, dir.path() / "1703.rlg", 3, 17, host));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text,
        "Структура данных файла журнала пропарки (март 2017) нарушена\n"
        "Возможна потеря ранее сохраненных данных\n"
        "Файл сохранён как 1703.rlg.damaged");
    EXPECT_EQ(readFile(dir.path() / "1703.rlg.damaged"), file) << "kept byte for byte";
    EXPECT_EQ(host.boxes()[0].icon, platform::MsgIcon::Warning);
    EXPECT_EQ(host.boxes()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(months.month(3).year, kNoYear);
    // 5952 = 31 * 192: all of March is empty even though the file held 60 in every data byte.
    EXPECT_EQ(std::ranges::count(months.month(3).data(), 0xFF), 5952);
}

// Header bytes 25–26 hold the year, byte 27 the dot and bytes 28–29 the month; byte 4 is in the
// signature, and 31 bytes is one short of the header.
INSTANTIATE_TEST_SUITE_P(MonthLogFile, DamagedHeader,
    ::testing::Values(
        DamagedHeaderCase{"yearOfAnotherFile", [](auto& f) { f[25] = '1'; f[26] = '6'; }},
        DamagedHeaderCase{"monthOfAnotherFile", [](auto& f) { f[29] = '4'; }},
        DamagedHeaderCase{"yearNotDigits", [](auto& f) { f[25] = ' '; }},
        DamagedHeaderCase{"noDot", [](auto& f) { f[27] = ','; }},
        DamagedHeaderCase{"wrongSignature", [](auto& f) { f[4] = 'f'; }},
        DamagedHeaderCase{"shortHeader", [](auto& f) { f.resize(31); }},
        DamagedHeaderCase{"empty", [](auto& f) { f.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonthLogFile, ShortDataIsReportedAndWhatWasReadStays)
{
    TempDir dir;
    auto file = monthFile("17", 3, 60);
    ASSERT_EQ(file.size(), 5984u);
    // One data byte short.
    file.pop_back();
    writeFile(dir.path() / "1703.rlg", file);

    LogMonths months;
    RecorderHost host = storeHost();
    EXPECT_TRUE(LoadMonthLog(months, dir.path() / "1703.rlg", 3, 17, host));
    EXPECT_EQ(host.script.messageTexts().size(), 1u);
    const MonthLog& log = months.month(3);
    EXPECT_EQ(log.year, 17);
    // The bytes that were read keep their 60, the missing last byte stays 0xFF, and the header's
    // year is taken.
    EXPECT_EQ(log.data()[log.size() - 2], 60);
    EXPECT_EQ(log.data()[log.size() - 1], 0xFF);
}

TEST(MonthLogFile, LoadNamesTheExpectedMonthAndYear)
{
    TempDir dir;
    writeFile(dir.path() / "0912.rlg", monthFile("08", 12, 60));
    LogMonths months;
    RecorderHost host = storeHost();
    // The header says 08.12, but the caller expects December 2009, and the message names the
    // expected month and year.
    EXPECT_TRUE(LoadMonthLog(months, dir.path() / "0912.rlg", 12, 9, host));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text.substr(0, host.boxes()[0].text.find('\n')),
        "Структура данных файла журнала пропарки (декабрь 2009) нарушена");
}

TEST(MonthLogFile, ALongerFileIsReadUpToTheMonthSize)
{
    TempDir dir;
    auto file = monthFile("17", 2, 60);
    // The 500 extra bytes of 61 are ignored: only 29 * 192 = 5568 bytes are read, and nothing is
    // reported.
    file.resize(file.size() + 500, 61);
    writeFile(dir.path() / "1702.rlg", file);
    LogMonths months;
    RecorderHost host = storeHost();
    EXPECT_FALSE(LoadMonthLog(months, dir.path() / "1702.rlg", 2, 17, host));
    EXPECT_EQ(std::ranges::count(months.month(2).data(), 60), 5568);
}

} // namespace
} // namespace lvk9::log::test
