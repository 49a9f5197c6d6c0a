/*
 * Checks the report engine from outside: variable expansion in cell texts, how records fill
 * columns and pages, where bands land in millimetres, how data set callbacks decide which records
 * print, and how stretching or oversized bands behave. Each test builds a ReportDesign from the
 * fixture helpers, runs prepareReport with counting data sets and a GetValue lambda, then reads
 * the texts and rectangles of the prepared pages. Most layouts start from smallDesign, whose page
 * arithmetic sets the expected counts and positions.
 */
#include "ReportFixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace lvk9::report;
using lvk9::test::band;
using lvk9::test::cell;
using lvk9::test::countingDataSet;
using lvk9::test::textsOf;

namespace {

TEST(ReportVariables, TextsTakeTheirValues)
{
    // std::less<> makes the map transparent, so find accepts the string_view that GetValue
    // receives without building a std::string.
    const std::map<std::string, std::string, std::less<>> values = {
        {"Заголовок", "Цех 1\nКамера №9"}, {"x", "[y]"}, {"empty", ""}};
    // Unknown names answer nullopt, while "empty" is found and answers an empty string; the cases
    // below expect both to print as nothing.
    const GetValue getValue = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };
    struct Case {
        const char* text;
        int page;
        const char* expected;
    };
    // Each case is expanded with the same date string. [Page#] is replaced wherever it occurs;
    // [unknown] vanishes because the lookup has no value; a bracket that never closes stays
    // literal; "[]" expands to nothing.
    const Case cases[] = {
        {"- [Page#] -", 2, "- 2 -"},
        {"[Page#]/[Page#]", 11, "11/11"},
        {"[Date]", 1, "05.03.2016"},
        {"[Заголовок]", 1, "Цех 1\nКамера №9"},
        {"a[unknown]b", 1, "ab"},
        {"[empty]|[x]", 1, "|[y]"},  // a value is not expanded again
        {"no variables", 1, "no variables"},
        {"open [bracket", 1, "open [bracket"},
        {"[]", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandText(c.text, getValue, c.page, "05.03.2016"), c.expected) << c.text;
}

// A page of 100 mm, margins 10: 80 mm to fill. Title 10, column header 5, records 5, page
// footer 10 from page 2 (its room is kept on every page).
ReportDesign smallDesign(int columns)
{
    // Two columns of 40 mm fill the 80 mm between the margins exactly, so the second column starts
    // 40 mm to the right of the first. The data band reads its records from the set named "rows".
    ReportDesign d;
    d.page.paperWidth = 100;
    d.page.paperHeight = 100;
    d.page.marginLeft = d.page.marginRight = d.page.marginTop = d.page.marginBottom = 10;
    d.page.columns = columns;
    d.page.columnWidth = 40;
    d.bands.push_back(band(BandKind::ReportTitle, 10, {cell(0, 80, 10, "title", kFrameNone)}));
    d.bands.push_back(band(BandKind::ColumnHeader, 5, {cell(0, 20, 5, "N"), cell(20, 20, 5, "V")}));
    d.bands.push_back(band(BandKind::MasterData, 5, {cell(0, 20, 5, "[n]"), cell(20, 20, 5, "[v]")},
        "rows"));
    // The footer band is 10 mm tall but its cell only 5 mm; placement follows the band height.
    Band footer = band(BandKind::PageFooter, 10, {cell(0, 80, 5, "- [Page#] -", kFrameNone)});
    footer.printOnFirstPage = false;
    d.bands.push_back(footer);
    return d;
}

// Holds the prepared report together with how many times the data set's onFirst ran while it was
// prepared.
struct Prepared {
    PreparedReport report;
    int firstCalls = 0;
};

Prepared prepareRows(const ReportDesign& design, int count)
{
    Prepared p;
    // countingDataSet keeps a reference to count, which is this function's parameter and lives
    // until prepareReport has returned.
    UserDataSet rows = countingDataSet("rows", count);
    rows.onFirst = [&p](UserDataSet&) { ++p.firstCalls; };
    UserDataSet* sets[] = {&rows};
    // The lambda reads rows.recNo() at each call, so every record prints its own number. recNo
    // counts from 0, hence the +1. The "v" prefix on the second cell lets recordsByColumn tell the
    // two cells apart.
    p.report = prepareReport(design, sets, [&rows](std::string_view name) -> std::optional<std::string> {
        if (name == "n")
            return std::to_string(rows.recNo() + 1);
        if (name == "v")
            return "v" + std::to_string(rows.recNo() + 1);
        return std::nullopt;
    }, "");
    return p;
}

// The record numbers of every column of every page: [page][column].
std::vector<std::vector<std::vector<std::string>>> recordsByColumn(const PreparedReport& report)
{
    std::vector<std::vector<std::vector<std::string>>> pages;
    for (const PreparedPage& page : report.pages) {
        // One bucket for every design column, so a column with no records still appears as an
        // empty list.
        std::vector<std::vector<std::string>> columns(static_cast<std::size_t>(report.page.columns));
        for (const PreparedText& t : page.items) {
            // Keeps only the number cell of each record; the value cell always starts with 'v'.
            if (t.band == BandKind::MasterData && t.text.front() != 'v')
                columns[static_cast<std::size_t>(t.column)].push_back(t.text);
        }
        pages.push_back(columns);
    }
    return pages;
}

TEST(ReportPages, RecordsFillAColumnThenTheNextThenANewPage)
{
    // Page 1: 80 - 10 (footer room) - 10 (title) - 5 (column header) = 55 mm: 11 records a
    // column. Later pages have no title: 13 records a column.
    struct Case {
        int columns;
        int records;
        std::vector<std::vector<std::size_t>> perColumn;  // [page][column] record counts
    };
    // With two columns and 62 records: page 1 holds 2 × 11 = 22, page 2 holds 2 × 13 = 26, and the
    // last 14 fill one column of page 3 and leave one record in its second column.
    const Case cases[] = {
        {1, 0, {{0}}},
        {1, 1, {{1}}},
        {1, 11, {{11}}},
        {1, 12, {{11}, {1}}},
        {1, 11 + 13 + 1, {{11}, {13}, {1}}},
        {2, 22, {{11, 11}}},
        {2, 23, {{11, 11}, {1, 0}}},
        {2, 22 + 26 + 14, {{11, 11}, {13, 13}, {13, 1}}},
    };
    for (const Case& c : cases) {
        const auto prepared = prepareRows(smallDesign(c.columns), c.records);
        const auto byColumn = recordsByColumn(prepared.report);
        ASSERT_EQ(byColumn.size(), c.perColumn.size()) << c.columns << " x " << c.records;
        // Numbers must run on without a gap from column to column and from page to page, which
        // proves the order in which records are placed.
        int expectedNumber = 1;
        for (std::size_t p = 0; p < byColumn.size(); ++p) {
            for (std::size_t col = 0; col < byColumn[p].size(); ++col) {
                EXPECT_EQ(byColumn[p][col].size(), c.perColumn[p][col]) << "page " << p + 1;
                for (const std::string& number : byColumn[p][col])
                    EXPECT_EQ(number, std::to_string(expectedNumber++));
            }
        }
        EXPECT_EQ(expectedNumber, c.records + 1);
        // The data set is started once per report, however many pages or columns it spans.
        EXPECT_EQ(prepared.firstCalls, 1);
    }
}

TEST(ReportPages, BandsStandWhereTheDesignPutsThem)
{
    // Page 1 takes 22 records and page 2 can take 26, so the 18 remaining records all fit on page
    // 2.
    const auto prepared = prepareRows(smallDesign(2), 40);
    const PreparedReport& r = prepared.report;
    ASSERT_EQ(r.pages.size(), 2u);

    const PreparedPage& first = r.pages[0];
    ASSERT_EQ(textsOf(first, BandKind::ReportTitle), std::vector<std::string>{"title"});
    EXPECT_TRUE(textsOf(first, BandKind::PageFooter).empty());
    // Each column has its header; the second column starts 40 mm to the right.
    EXPECT_EQ(textsOf(first, BandKind::ColumnHeader), (std::vector<std::string>{"N", "V", "N", "V"}));
    // Returns the rectangle of the first item with that text. When none matches, it records a
    // failure and returns an empty Rect so the remaining checks still run.
    const auto findItem = [](const PreparedPage& page, const std::string& text) {
        for (const PreparedText& t : page.items)
            if (t.text == text)
                return t.rect;
        ADD_FAILURE() << "no " << text;
        return Rect{};
    };
    // The value cell of record 1 sits at 10 (margin) + 20 (cell left) = 30 mm across, and at 10
    // (margin) + 10 (title) + 5 (header) = 25 mm down.
    const Rect r1 = findItem(first, "v1");
    EXPECT_DOUBLE_EQ(r1.left, 30.0);
    EXPECT_DOUBLE_EQ(r1.top, 25.0);
    // Record 12 is the first record of the second column: 10 + 40 = 50 mm across, at the same top
    // as record 1.
    const Rect r12 = findItem(first, "12");
    EXPECT_DOUBLE_EQ(r12.left, 50.0);
    EXPECT_DOUBLE_EQ(r12.top, 25.0);
    // Record 11 ends at 25 + 11 × 5 = 80 mm, the last record that still fits in the first column.
    const Rect r11 = findItem(first, "11");
    EXPECT_DOUBLE_EQ(r11.top + r11.height, 80.0);  // up to the footer's room

    const PreparedPage& second = r.pages[1];
    EXPECT_TRUE(textsOf(second, BandKind::ReportTitle).empty());
    EXPECT_EQ(textsOf(second, BandKind::PageFooter), std::vector<std::string>{"- 2 -"});
    const Rect footer = findItem(second, "- 2 -");
    EXPECT_DOUBLE_EQ(footer.top, 80.0);  // 100 - 10 margin - 10 band
    // Record 23 opens page 2, which has no title: 10 (margin) + 5 (column header) = 15 mm.
    EXPECT_DOUBLE_EQ(findItem(second, "23").top, 15.0);
    EXPECT_EQ(second.number, 2);
}

TEST(ReportPages, PageFooterOnEveryPageWhenAskedFor)
{
    ReportDesign d = smallDesign(1);
    // With the footer's room kept on every page, 30 records split as 11 + 13 + 6 across three
    // pages.
    d.bands.back().printOnFirstPage = true;
    const auto r = prepareRows(d, 30).report;
    ASSERT_EQ(r.pages.size(), 3u);
    for (const PreparedPage& page : r.pages) {
        EXPECT_EQ(textsOf(page, BandKind::PageFooter),
            std::vector<std::string>{"- " + std::to_string(page.number) + " -"});
    }
}

TEST(ReportDataSets, CallbacksAndRangeEndDecideTheRecords)
{
    ReportDesign d = smallDesign(1);
    int count = 5;
    // count must outlive rows, because the end-of-data check reads it through a reference.
    UserDataSet rows = countingDataSet("rows", count);
    int nextCalls = 0;
    rows.onNext = [&](UserDataSet&) { ++nextCalls; };
    UserDataSet* sets[] = {&rows};
    // Each call prepares a fresh report from the current d and rows, so changes made between calls
    // take effect. Every record prints two cells, hence the division by 2.
    auto countRecords = [&] {
        const auto r = prepareReport(d, sets, {}, "");
        std::size_t n = 0;
        for (const auto& page : r.pages)
            n += textsOf(page, BandKind::MasterData).size() / 2;
        return n;
    };
    EXPECT_EQ(countRecords(), 5u);
    // onNext runs once per record printed here; the counter is not reset, so it is checked only
    // after the first run.
    EXPECT_EQ(nextCalls, 5);

    // A range end count limits the records; the default range end does not.
    rows.rangeEndCount = 2;
    EXPECT_EQ(countRecords(), 5u);
    // The range end count only limits the records once rangeEnd is set to Count.
    rows.rangeEnd = UserDataSet::RangeEnd::Count;
    EXPECT_EQ(countRecords(), 2u);

    // A data band whose data set is missing prints nothing, and the report still has its page.
    d.bands[2].dataSet = "other";
    // The data band now names a set that is not in sets.
    const auto r = prepareReport(d, sets, {}, "");
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_TRUE(textsOf(r.pages[0], BandKind::MasterData).empty());
    EXPECT_EQ(textsOf(r.pages[0], BandKind::ReportTitle), std::vector<std::string>{"title"});
}

TEST(ReportDataSets, DetailRecordsAndTheirFooterFollowEachMasterRecord)
{
    ReportDesign d;
    // Landscape turns the default paper on its side; the page width is checked below.
    d.page.orientation = Orientation::Landscape;  // 297 x 210
    d.bands.push_back(band(BandKind::PageHeader, 10, {cell(0, 100, 10, "header", kFrameNone)}));
    d.bands.push_back(band(BandKind::MasterHeader, 5, {cell(0, 100, 5, "heading")}));
    Band master = band(BandKind::MasterData, 5, {cell(0, 100, 5, "day [day]")}, "days");
    // Each master record after the first begins a new page, so day 1 opens page 2.
    master.startNewPage = true;
    d.bands.push_back(master);
    d.bands.push_back(band(BandKind::DetailData, 5, {cell(0, 100, 5, "hour [hour]")}, "hours"));
    d.bands.push_back(band(BandKind::DetailFooter, 5, {cell(0, 100, 5, "signed [day]")}));
    d.bands.push_back(band(BandKind::Footer, 5, {cell(0, 100, 5, "end")}));
    d.bands.push_back(band(BandKind::PageFooter, 5, {cell(0, 100, 5, "[Page#]")}));

    const int days = 2;
    const int hours = 3;
    UserDataSet master1 = countingDataSet("days", days);
    UserDataSet detail = countingDataSet("hours", hours);
    UserDataSet* sets[] = {&master1, &detail};
    // Values are the zero-based record numbers of the two sets, so the first day prints as "day
    // 0".
    const auto r = prepareReport(d, sets, [&](std::string_view name) -> std::optional<std::string> {
        if (name == "day")
            return std::to_string(master1.recNo());
        if (name == "hour")
            return std::to_string(detail.recNo());
        return std::nullopt;
    }, "");

    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_DOUBLE_EQ(r.page.pageWidth(), 297.0);
    std::vector<std::vector<std::string>> texts;
    for (const PreparedPage& page : r.pages) {
        std::vector<std::string> all;
        for (const PreparedText& t : page.items)
            all.push_back(t.text);
        texts.push_back(all);
    }
    // Items appear in placing order: page header, the master header once, the master record, its
    // three detail records, the detail footer, and the page footer last.
    EXPECT_EQ(texts[0], (std::vector<std::string>{"header", "heading", "day 0", "hour 0", "hour 1",
        "hour 2", "signed 0", "1"}));
    // The master header is absent on page 2. The detail set starts over for the second day, and
    // the report footer follows the last detail footer.
    EXPECT_EQ(texts[1], (std::vector<std::string>{"header", "day 1", "hour 0", "hour 1", "hour 2",
        "signed 1", "end", "2"}));
}

TEST(ReportBands, StretchingTitleGrowsWithItsLines)
{
    ReportDesign d = smallDesign(1);
    // The title band may now grow to fit its text, which comes from the variable t in a 13-pixel
    // font.
    d.bands[0].stretch = true;
    d.bands[0].cells[0].text = "[t]";
    d.bands[0].cells[0].font.pixelHeight = 13;
    struct Case {
        const char* title;
        double recordTop;  // of the first record
    };
    // The height of one text line in the title's font, used to predict how far a stretched title
    // pushes the records down.
    const double line = lineHeight(Font{"Arial", 13});
    // One or two lines fit inside the 10 mm band, so the first record stays at 10 + 10 + 5 = 25
    // mm. Three lines make the band 3 × line tall.
    const Case cases[] = {
        {"one line", 10 + 10 + 5},
        {"one\ntwo", 10 + 10 + 5},
        {"one\ntwo\nthree", 10 + 3 * line + 5},
    };
    for (const Case& c : cases) {
        int count = 1;
        UserDataSet rows = countingDataSet("rows", count);
        UserDataSet* sets[] = {&rows};
        const auto r = prepareReport(d, sets, [&](std::string_view name) -> std::optional<std::string> {
            if (name == "t")
                return c.title;
            return std::nullopt;
        }, "");
        for (const PreparedText& t : r.pages[0].items) {
            // A left edge of 10 selects the number cell, the first cell of the single column.
            if (t.band == BandKind::MasterData && t.rect.left == 10) {
                EXPECT_NEAR(t.rect.top, c.recordTop, 1e-9) << c.title;
            }
        }
    }
}

TEST(ReportBands, BandTallerThanAColumnIsPlacedAndTheReportEnds)
{
    ReportDesign d = smallDesign(1);
    // A 200 mm data band is taller than the 80 mm a page can hold.
    d.bands[2].height = 200;
    const auto r = prepareRows(d, 3).report;
    // Each record is placed on a page of its own and preparation ends after the third, giving
    // three pages of one record (two cells) each.
    ASSERT_EQ(r.pages.size(), 3u);
    for (const PreparedPage& page : r.pages) {
        EXPECT_EQ(textsOf(page, BandKind::MasterData).size(), 2u);
    }
}

} // namespace
