/*
 * Tests the journal built from stored log files. A fixture stores 254 hourly records of block B
 * through StoreLogPages into month files under a temporary program folder. FillJournalDay and
 * JournalReport then read those files back into day pages, report pages and text. Every value
 * follows valueAt, so each cell can be checked against its formula. Other tests cover value
 * formatting, date arithmetic, the rule that keeps the date pickers in order, and the journal
 * template layout. The recording host also collects message boxes, so tests can check that a
 * damaged month is reported once and that a missing month is not reported.
 */
#include "log/JournalReport.h"

#include "log/LogFolder.h"
#include "log/MonthLogFile.h"
#include "log/StoreLogPages.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace lvk9::log::test {
namespace {

namespace fs = std::filesystem;

// The firm name selects the firm folder under Log, so the journal reads from the same folder the
// store wrote to.
const std::string kFirm = "Цех 2";

// The value the test images give channel c (1..8) at the hour k hours after their start.
std::uint8_t valueAt(std::size_t k, int channel)
{
    // Worked example: k = 2 and channel 1 give (6 + 7) % 170 = 13, which text() shows as -37.
    return static_cast<std::uint8_t>((k * 3 + static_cast<std::size_t>(channel) * 7) % 170);
}

std::string text(std::uint8_t value)
{
    // The stored byte minus 50 gives degrees, so 50 shows as 0, matching the format test.
    return std::to_string(static_cast<int>(value) - 50);
}

// Journal files written by the store: 254 hours of block B from `t0`, and the processes given.
class Journal : public ::testing::Test {
protected:
    // Builds an image whose write pointer is at record 253 and fills records 0..253 with
    // valueAt(k, c). It adds each given process to its channel (channels are numbered from 1) and
    // stores the result. Afterwards the host is replaced so that tests see only the boxes raised
    // by the reading that follows.
    void storeHours(LogHour t0, const std::vector<std::pair<int, LayoutB>>& processes = {})
    {
        auto block = std::make_unique<process::BlockData>();
        block->logImage = makeImage('B', t0, pointerToRecord(253));
        for (std::size_t k = 0; k < 254; ++k) {
            std::array<std::uint8_t, 8> values{};
            for (int c = 1; c <= 8; ++c)
                values[static_cast<std::size_t>(c - 1)] = valueAt(k, c);
            setRecord(block->logImage, k, values);
        }
        for (const auto& [channel, p] : processes) {
            auto& ch = block->channels[static_cast<std::size_t>(channel - 1)];
            // The post-increment gives two processes on one channel entries 0 and 1.
            ch.processIndex[ch.processCount++] = entryB(p);
        }
        LogMonths months;
        ASSERT_EQ(StoreLogPages(*block, months, dir.path(), kFirm, ".", host), LogStoreOutcome::Stored);
        host = storeHost();
    }

    fs::path folder() const { return dir.path() / "Log" / pathFromUtf8(kFirm) / "0B"; }

    JournalSource source(JournalDate start, JournalDate stop) const
    {
        JournalSource s;
        // Block 11 is block B, and its folder ends in 0B, as folder() shows.
        s.folder = logFolderPath(dir.path(), kFirm, 11);
        for (int c = 0; c < 8; ++c)
            s.chamberTitles[static_cast<std::size_t>(c)] = "Камера " + std::to_string(c + 1);
        s.header = {"Завод", "3", "4", "5", "Иванов И.И.", "Петров П.П."};
        s.start = start;
        s.stop = stop;
        return s;
    }

    JournalDay fill(JournalDate date)
    {
        JournalMonths months(host);
        return FillJournalDay(date, logFolderPath(dir.path(), kFirm, 11), months);
    }

    TempDir dir;
    RecorderHost host = storeHost();
};

// Makes a block B process with only its start and t3 set. The tests show t3 / 10 in the third
// stage of the programme text, so 700 appears as 7(70) and the default 800 as 7(80).
LayoutB startingAt(int year, int month, int day, int hour, int minute, std::uint16_t t3 = 800)
{
    LayoutB p;
    p.start = {year, month, day, hour, minute};
    p.t3 = t3;
    return p;
}

TEST(JournalValues, AreDegreesOrADash)
{
    // Bytes 176 and 255 show as a dash, and the others shown as bytes minus 50.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {50, "0"}, {0, "-50"}, {175, "125"}, {38, "-12"}, {176, "-"}, {255, "-"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FormatLogValue(value), expected) << int(value);
}

TEST(JournalDates, SerialsAndThePickerRule)
{
    // Serials count days from 30 December 1899, which is day 0, so 1 January 2002 is 37257.
    EXPECT_EQ(dateSerial({2002, 1, 1}), 37257);
    EXPECT_EQ(dateSerial({1899, 12, 30}), 0);
    EXPECT_EQ(dateFromSerial(37257), (JournalDate{2002, 1, 1}));
    EXPECT_EQ(addDays({2016, 2, 28}, 1), (JournalDate{2016, 2, 29}));
    EXPECT_EQ(addDays({2016, 12, 31}, 1), (JournalDate{2017, 1, 1}));
    EXPECT_EQ(formatJournalDate({2017, 3, 5}), "05.03.2017");
    EXPECT_EQ(parseIsoDate("2017-02-29"), std::nullopt);
    EXPECT_EQ(parseIsoDate("2016-02-29"), (JournalDate{2016, 2, 29}));

    // Start moved onto the stop date: the stop date follows; stop onto start: start goes back.
    const JournalPeriod a = startDateChanged({{2017, 3, 3}, {2017, 3, 3}});
    EXPECT_EQ(a.stop, (JournalDate{2017, 3, 4}));
    const JournalPeriod b = stopDateChanged({{2017, 3, 3}, {2017, 3, 3}});
    EXPECT_EQ(b.start, (JournalDate{2017, 3, 2}));
    // When the start moves before the stop, the stop is left alone.
    const JournalPeriod c = startDateChanged({{2017, 3, 1}, {2017, 3, 3}});
    EXPECT_EQ(c.stop, (JournalDate{2017, 3, 3}));
    // When the stop moves before the start, the start goes to the day before the stop, here across
    // a year boundary.
    const JournalPeriod d = stopDateChanged({{2017, 3, 1}, {2016, 12, 31}});
    EXPECT_EQ(d.start, (JournalDate{2016, 12, 30}));
}

TEST_F(Journal, NewYearsEvePageTakesTheMorningFromJanuaryOfTheNextYear)
{
    // 254 hours from 8:00 on 31 December span two month files. The page for the 31st runs to 7:00
    // the next morning, so its hours 0..7 are k = 16..23, read from the January file.
    storeHours({2016, 12, 31, 8});
    ASSERT_TRUE(fs::exists(folder() / "1612.rlg"));
    ASSERT_TRUE(fs::exists(folder() / "1701.rlg"));
    const JournalDay page = fill({2016, 12, 31});
    for (int c = 1; c <= 8; ++c) {
        for (int hour = 8; hour <= 23; ++hour)
            EXPECT_EQ(page.cell(hour, c - 1), text(valueAt(static_cast<std::size_t>(hour - 8), c)));
        for (int hour = 0; hour <= 7; ++hour)
            EXPECT_EQ(page.cell(hour, c - 1), text(valueAt(static_cast<std::size_t>(16 + hour), c)));
    }
    // The day before the recording: the evening is empty, the morning of the 31st is not.
    const JournalDay before = fill({2016, 12, 30});
    // The page for the 30th ends at 7:00 on the 31st, an hour before the first record, so both
    // ends show a dash.
    EXPECT_EQ(before.cell(23, 0), "-");
    EXPECT_EQ(before.cell(7, 0), "-");
    // 8:00 on 10 January is k = 10 × 24 = 240 hours after the start, still inside the 254 stored
    // records.
    EXPECT_EQ(fill({2017, 1, 10}).cell(8, 2), text(valueAt(10 * 24, 3)));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Journal, AProcessBelongsToTheProductionDayItStartedIn)
{
    // A production day runs from 8:00 to 8:00. A start at 07:59 on the 5th therefore belongs to
    // the 4th, and a start at 08:00 belongs to the 5th. Both starts on channel 3 fall within the
    // 4th.
    storeHours({2017, 3, 1, 8},
        {{1, startingAt(2017, 3, 5, 7, 59, 700)}, {2, startingAt(2017, 3, 5, 8, 0, 750)},
            {3, startingAt(2017, 3, 4, 10, 0, 600)}, {3, startingAt(2017, 3, 5, 6, 30, 650)}});
    const JournalDay fourth = fill({2017, 3, 4});
    const JournalDay fifth = fill({2017, 3, 5});
    EXPECT_EQ(fourth.ChannelStartTimes[0], "07:59");
    EXPECT_EQ(fourth.ChannelProgrammes[0], "2(20) + 3(Л) + 7(70) + 1.5");
    EXPECT_EQ(fifth.ChannelStartTimes[0], "");
    EXPECT_EQ(fourth.ChannelStartTimes[1], "");
    EXPECT_EQ(fifth.ChannelStartTimes[1], "08:00");
    EXPECT_EQ(fifth.ChannelProgrammes[1], "2(20) + 3(Л) + 7(75) + 1.5");
    // Both a start on the 4th after 8:00 and one on the 5th before 8:00: the latter is shown.
    EXPECT_EQ(fourth.ChannelStartTimes[2], "06:30");
    EXPECT_EQ(fourth.ChannelProgrammes[2], "2(20) + 3(Л) + 7(65) + 1.5");
    EXPECT_EQ(fifth.ChannelProgrammes[2], "");
}

TEST_F(Journal, AMissingFolderOrMonthShowsADashEverywhere)
{
    storeHours({2017, 3, 1, 8}, {{1, startingAt(2017, 3, 5, 9, 0)}});
    // The May date finds the folder but a month that was never stored. The March date is read from
    // a folder that does not exist. Neither should raise a box.
    for (const JournalDate date : {JournalDate{2017, 5, 5}, JournalDate{2017, 3, 5}}) {
        JournalMonths months(host);
        const std::optional<fs::path> where = date.month == 5 ? folder() : dir.path() / "Log" / "none";
        const JournalDay page = FillJournalDay(date, where, months);
        for (int c = 0; c < 8; ++c) {
            for (int hour = 0; hour < 24; ++hour)
                EXPECT_EQ(page.cell(hour, c), "-");
            EXPECT_EQ(page.ChannelStartTimes[static_cast<std::size_t>(c)], "");
        }
    }
    EXPECT_TRUE(host.boxes().empty());
}

// The items of one band of a page, in order.
std::vector<std::string> bandTexts(const report::PreparedPage& page, report::BandKind kind)
{
    std::vector<std::string> out;
    for (const auto& item : page.items) {
        if (item.band == kind)
            out.push_back(item.text);
    }
    return out;
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(Journal, FirstToThirdMarchGivesTwoPagesAndTheTextMatchesThem)
{
    storeHours({2017, 3, 1, 8}, {{2, startingAt(2017, 3, 2, 9, 15)}});
    JournalReport report(source({2017, 3, 1}, {2017, 3, 3}), host);
    // A 1 to 3 March period gives 2 days. A period whose start equals its stop still gives one
    // day, as the 2002 test shows.
    EXPECT_EQ(report.dayCount(), 2);
    std::vector<std::pair<int, int>> progress;
    report.onProgress = [&progress](int done, int total) { progress.emplace_back(done, total); };
    // The second argument appears in the page header, as the expected header texts show.
    const report::PreparedReport prepared = report.prepare(frxReportLogTemplate().page, "15.12.2026");
    ASSERT_EQ(prepared.pages.size(), 2u);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    const auto first = bandTexts(prepared.pages[0], report::BandKind::MasterData);
    EXPECT_TRUE(contains(first, "Дата: 01.03.2017"));
    EXPECT_TRUE(contains(first, "Дата: 02.03.2017"));
    const auto second = bandTexts(prepared.pages[1], report::BandKind::MasterData);
    EXPECT_TRUE(contains(second, "Дата: 02.03.2017"));
    EXPECT_TRUE(contains(second, "Дата: 03.03.2017"));
    const auto header = bandTexts(prepared.pages[1], report::BandKind::PageHeader);
    EXPECT_EQ(header, (std::vector<std::string>{"Завод", "15.12.2026", "Цех № 3", "Пролет № 4", "Линия № 5"}));
    EXPECT_TRUE(contains(bandTexts(prepared.pages[1], report::BandKind::DetailFooter), "Петров П.П."));

    // The text output: the same cells, row by row.
    const std::string journal = report.text();
    std::istringstream lines(journal);
    std::string line;
    for (std::size_t p = 0; p < 2; ++p) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, p == 0 ? "date\t01.03.2017" : "date\t02.03.2017");
        const auto detail = bandTexts(prepared.pages[p], report::BandKind::DetailData);
        // Each chamber row holds 31 detail items. The text row takes the first 28, leaves out the
        // note at k = 3, and so has 27 tab-separated columns.
        const std::size_t perRow = detail.size() / 8;
        ASSERT_EQ(perRow, 4u + 24u + 3u);  // the cells, then the three thick frames
        for (std::size_t row = 0; row < 8; ++row) {
            ASSERT_TRUE(std::getline(lines, line));
            std::string expected;
            for (std::size_t k = 0; k < 28; ++k) {
                if (k == 3)
                    continue;  // the note cell is no column of the text
                if (k > 0)
                    expected += '\t';
                expected += detail[row * perRow + k];
            }
            EXPECT_EQ(line, expected) << row;
        }
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, "");
    }
    EXPECT_FALSE(std::getline(lines, line));
    // Chamber 2's row shows its title, its programme with the default t3 of 800, and its start at
    // 09:15.
    EXPECT_NE(journal.find("Камера 2\t2(20) + 3(Л) + 7(80) + 1.5\t09:15\t"), std::string::npos);
}

TEST_F(Journal, ADamagedMonthIsReportedOnceAndTheJournalGoesOn)
{
    storeHours({2017, 3, 1, 8});
    auto bytes = readFile(folder() / "1703.rlg");
    // Dropping the final byte makes March damaged, yet pages still appear and a single box names
    // the month.
    bytes.pop_back();  // one data byte short
    writeFile(folder() / "1703.rlg", bytes);

    JournalReport report(source({2017, 3, 1}, {2017, 3, 4}), host);
    const auto prepared = report.prepare(frxReportLogTemplate().page, "");
    EXPECT_EQ(prepared.pages.size(), 3u);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_NE(host.boxes()[0].text.find("(март 2017) нарушена"), std::string::npos);
    // What could be read is shown: 8:00 of 3 March in chamber 1.
    const auto detail = bandTexts(prepared.pages[2], report::BandKind::DetailData);
    ASSERT_GT(detail.size(), 4u);
    // detail[4] is the first hour cell of chamber 1, at 8:00. On page 3 this is k = 2 × 24 = 48
    // hours after the start.
    EXPECT_EQ(detail[4], text(valueAt(2 * 24, 1)));

    // Each preparation reads the files afresh: the next one reports again, once.
    (void)report.prepare(frxReportLogTemplate().page, "");
    EXPECT_EQ(host.boxes().size(), 2u);
}

TEST_F(Journal, APeriodWithoutALaterStopDateStillPrintsItsStartDate)
{
    // Both pickers start on 1 January 2002 when nothing is stored.
    JournalReport report(source({2002, 1, 1}, {2002, 1, 1}), host);
    EXPECT_EQ(report.dayCount(), 1);
    const auto prepared = report.prepare(frxReportLogTemplate().page, "");
    ASSERT_EQ(prepared.pages.size(), 1u);
    EXPECT_TRUE(contains(bandTexts(prepared.pages[0], report::BandKind::MasterData), "Дата: 01.01.2002"));
    EXPECT_EQ(report.text().rfind("date\t01.01.2002\n", 0), 0u);
}

TEST(JournalTemplate, LandscapeA4WithTheBandsOfThePage)
{
    const report::ReportDesign design = frxReportLogTemplate();
    // 297 by 210 is landscape A4. Every cell must end within the printable width of 272, with a
    // 1e-9 allowance for rounding.
    EXPECT_DOUBLE_EQ(design.page.pageWidth(), 297.0);
    EXPECT_DOUBLE_EQ(design.page.pageHeight(), 210.0);
    EXPECT_DOUBLE_EQ(design.page.printableWidth(), 272.0);
    EXPECT_DOUBLE_EQ(design.page.marginTop, 5.0);
    ASSERT_EQ(design.bands.size(), 4u);
    const std::array<std::pair<report::BandKind, double>, 4> bands = {{{report::BandKind::PageHeader, 25},
        {report::BandKind::MasterData, 28}, {report::BandKind::DetailData, 14},
        {report::BandKind::DetailFooter, 30}}};
    for (std::size_t b = 0; b < bands.size(); ++b) {
        EXPECT_EQ(design.bands[b].kind, bands[b].first);
        EXPECT_DOUBLE_EQ(design.bands[b].height, bands[b].second);
        for (const report::TextCell& cell : design.bands[b].cells) {
            EXPECT_EQ(cell.font.family, "Times New Roman");
            EXPECT_LE(cell.left + cell.width, 272.0 + 1e-9) << cell.text;
        }
    }
    EXPECT_TRUE(design.bands[1].startNewPage);
    // The hour cells of the heading and of the chamber rows, left to right.
    std::vector<std::string> hours;
    std::vector<std::string> values;
    for (const auto& cell : design.bands[1].cells) {
        // Hour cells are picked out by their width of exactly 6.
        if (cell.width == 6.0)
            hours.push_back(cell.text);
    }
    for (const auto& cell : design.bands[2].cells) {
        if (cell.width == 6.0) {
            values.push_back(cell.text);
            // Pixels at 96 per inch converted to points: each value cell is 8 pt, so pixelHeight
            // is about 10.67.
            EXPECT_NEAR(cell.font.pixelHeight * 72.0 / 96.0, 8.0, 1e-9);
        }
    }
    ASSERT_EQ(hours.size(), 24u);
    ASSERT_EQ(values.size(), 24u);
    for (int n = 0; n < 24; ++n) {
        // Columns start at 8:00, so n = 0 is hour 8, n = 16 wraps to hour 0 and n = 23 is hour 7.
        const int hour = (n + 8) % 24;
        EXPECT_EQ(hours[static_cast<std::size_t>(n)], std::to_string(hour));
        EXPECT_EQ(values[static_cast<std::size_t>(n)], "[T" + std::to_string(hour) + "]");
    }
}

} // namespace
} // namespace lvk9::log::test
