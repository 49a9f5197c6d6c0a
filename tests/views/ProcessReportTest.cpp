/*
 * Checks the printed process report and the clipboard text built from a ProcessGrid over a
 * ProcessTable. The tests cover the title made from the header flags, the report variables read
 * from the current record, when printing is allowed, the page template's geometry, how rows flow
 * into two columns per page with page-number footers, and the tab and CR LF clipboard format.
 * tableOf builds test tables and flags builds header flags. rowsByColumn turns a prepared report
 * back into row numbers per column, so pagination can be checked.
 */
#include "views/ProcessReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lvk9::app::HeaderFlags;
using lvk9::process::ProcessTable;
using lvk9::process::ProcessTableRow;
using lvk9::report::BandKind;
using lvk9::report::PreparedReport;
using lvk9::report::PreparedText;
using namespace lvk9::views;

namespace {

// `count` rows from 05.03.16 10:00, a row a minute; every third temperature is missing.
ProcessTable tableOf(int count)
{
    ProcessTable table;
    // Row k is at 10:00 plus k minutes, the hour running 10 to 23 and then starting again (k = 61
    // gives 11:01). Its temperature is 20 + k % 60 with ',5' and its setpoint 30 + k % 50 with
    // ',0', so k = 0 gives '20,5' and '30,0', and k = 2 gives '   -'. Dates keep a leading blank.
    for (int k = 0; k < count; ++k) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d", 10 + k / 60 % 14, k % 60);
        table.rows.push_back({" 05.03.16", time, k % 3 == 2 ? "   -" : std::to_string(20 + k % 60) + ",5",
            std::to_string(30 + k % 50) + ",0"});
    }
    return table;
}

HeaderFlags flags(bool firm, bool chamber, bool date, bool comment)
{
    HeaderFlags f;
    f.FlagFirmNameToHeader = firm;
    f.FlagChamberNumToHeader = chamber;
    f.FlagDateToHeader = date;
    f.FlagCommentToHeader = comment;
    return f;
}

TEST(ProcessReportTitle, FollowsTheHeaderFlags)
{
    const ProcessTable table = tableOf(3);
    struct Case {
        HeaderFlags flags;
        const char* firm;
        const char* comment;
        const char* expected;
    };
    // Blanks around firm and comment are trimmed. The date follows the firm, or without one the
    // chamber, after ', ', and stands alone when neither is on. Lines join with '\n', and the
    // default title appears only when no flag yields a line. The date loses the table's leading
    // blank.
    const Case cases[] = {
        {flags(true, true, true, true), " Цех 1 ", "  партия 7 ", "Цех 1\nКамера №9, 05.03.16\nпартия 7"},
        {flags(false, false, false, false), "Цех 1", "партия 7", "Процесс терморегулирования"},
        {flags(false, false, true, false), "Цех 1", "партия 7", "05.03.16"},
        {flags(true, false, false, false), "Цех 1", "", "Цех 1"},
        {flags(true, false, true, false), "Цех 1", "", "Цех 1, 05.03.16"},
        {flags(false, true, false, false), "", "", "Камера №9"},
        // A firm name of blanks counts as none: the chamber line comes first.
        {flags(true, true, false, false), "   ", "", "Камера №9"},
        {flags(false, false, false, true), "", "партия 7", "партия 7"},
        {flags(false, false, true, true), "", "партия 7", "05.03.16\nпартия 7"},
        // A comment of blanks adds no line.
        {flags(true, true, true, true), "Цех 1", "   ", "Цех 1\nКамера №9, 05.03.16"},
        // ... and, with the comment flag alone, it still counts as a line: no default title.
        {flags(false, false, false, true), "", "   ", ""},
    };
    for (const Case& c : cases) {
        // The source takes the grid, the chamber text, the comment, the firm name and the flags,
        // in that order.
        ReportSource source{ProcessGrid(&table), "Камера №9", c.comment, c.firm, c.flags};
        EXPECT_EQ(ReportHeaderText(source), c.expected) << c.firm << "|" << c.comment;
    }
}

TEST(ProcessReportVariables, ReadTheRowOfTheCurrentRecord)
{
    ProcessTable table;
    table.rows = {{" 05.03.16", "10:00", "85,3", "   -"}, {" 05.03.16", "10:01", "   -", "90,0"}};
    ReportSource source{ProcessGrid(&table), "Камера №9", "", "Цех", flags(true, false, false, false)};
    ProcessReport report(source);
    EXPECT_EQ(report.rowCount(), 2);
    // "Заголовок" gives the composed header text, here just the firm.
    EXPECT_EQ(report.frxReport1GetValue("Заголовок"), "Цех");
    // Before the data set moves, the record is 0: table row 1.
    EXPECT_EQ(report.frxReport1GetValue("№№"), "1");
    // The time comes first, and the date in parentheses keeps its leading blank.
    EXPECT_EQ(report.frxReport1GetValue("Дата, время"), "10:00 ( 05.03.16)");
    // A value gets ' °C' appended, while a missing '   -' reads as a bare '-'.
    EXPECT_EQ(report.frxReport1GetValue("Температура"), "85,3 °C");
    EXPECT_EQ(report.frxReport1GetValue("Задание"), "-");
    // Names match exactly: an unknown name, or one differing only in case, gives nullopt.
    EXPECT_EQ(report.frxReport1GetValue("Page"), std::nullopt);
    EXPECT_EQ(report.frxReport1GetValue("заголовок"), std::nullopt);

    // The prepared records carry the values row by row.
    const PreparedReport pages = report.prepare(frxReport1Template().page, "");
    std::vector<std::string> records;
    // Data items come four per row in column order, so two rows give eight texts.
    for (const PreparedText& t : pages.pages.at(0).items) {
        if (t.band == BandKind::MasterData)
            records.push_back(t.text);
    }
    EXPECT_EQ(records, (std::vector<std::string>{"1", "10:00 ( 05.03.16)", "85,3 °C", "-", "2",
        "10:01 ( 05.03.16)", "-", "90,0 °C"}));
}

TEST(ProcessReportCommand, PrintsOnlyADatedTableOfTwoRowsOrMore)
{
    // Clearing only the first row's date makes the table count as undated; an empty grid and a
    // single row are refused too.
    ProcessTable undated = tableOf(3);
    undated.rows[0].date.clear();
    const ProcessTable one = tableOf(1);
    const ProcessTable two = tableOf(2);
    EXPECT_FALSE(canPrintReport(ProcessGrid()));
    EXPECT_FALSE(canPrintReport(ProcessGrid(&undated)));
    EXPECT_FALSE(canPrintReport(ProcessGrid(&one)));
    EXPECT_TRUE(canPrintReport(ProcessGrid(&two)));
}

TEST(ProcessReportTemplate, IsTheDesignersPage)
{
    const auto design = frxReport1Template();
    EXPECT_DOUBLE_EQ(design.page.pageWidth(), 210.0);
    EXPECT_DOUBLE_EQ(design.page.pageHeight(), 297.0);
    EXPECT_DOUBLE_EQ(design.page.marginLeft, 20.0);
    EXPECT_DOUBLE_EQ(design.page.marginRight, 5.0);
    EXPECT_DOUBLE_EQ(design.page.marginTop, 10.0);
    EXPECT_DOUBLE_EQ(design.page.marginBottom, 10.0);
    EXPECT_EQ(design.page.columns, 2);
    EXPECT_DOUBLE_EQ(design.page.columnLeft(1) - design.page.columnLeft(0), 95.0);
    for (const auto& band : design.bands) {
        if (band.kind != BandKind::ColumnHeader && band.kind != BandKind::MasterData)
            continue;
        ASSERT_EQ(band.cells.size(), 4u);
        // The cells run edge to edge from 0, taking 12 + 38 + 21 + 19 = 90 of the 95 mm between
        // column starts.
        const double widths[] = {12, 38, 21, 19};
        double left = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(band.cells[k].left, left);
            EXPECT_DOUBLE_EQ(band.cells[k].width, widths[k]);
            EXPECT_DOUBLE_EQ(band.cells[k].height, 5.0);
            EXPECT_EQ(band.cells[k].frame, lvk9::report::kFrameAll);
            EXPECT_EQ(band.cells[k].font.family, "Times New Roman");
            left += widths[k];
        }
    }
}

// The rows of the table printed in each column of each page.
std::vector<std::vector<int>> rowsByColumn(const PreparedReport& report)
{
    // Two slots are added per page, one for each template column, and t.column picks between them.
    // Only data items 12 mm wide, the number cell, are read, and their text is parsed as the row
    // number.
    std::vector<std::vector<int>> columns;
    for (const auto& page : report.pages) {
        columns.emplace_back();
        columns.emplace_back();
        for (const PreparedText& t : page.items) {
            if (t.band == BandKind::MasterData && t.rect.width == 12.0)
                columns[columns.size() - 2 + static_cast<std::size_t>(t.column)].push_back(std::stoi(t.text));
        }
    }
    return columns;
}

TEST(ProcessReportPages, ColumnsHoldFiftyRowsOnTheFirstPageAndFiftyTwoAfter)
{
    // 297 - 10 - 10 = 277 mm, 9 of them kept for the page number: the first page has the
    // title (10) and the column header (5) above its rows, so 253 mm hold 50 rows of 5 mm; later
    // pages 263 mm, 52 rows.
    struct Case {
        int rows;
        std::vector<std::size_t> perColumn;
    };
    // Each count is one column's row total, two columns per page: 101 rows spill one row into page
    // 2, and 204 = 100 + 104 fill two pages exactly. The empty list for 2048 switches to the
    // page-count check below.
    const Case cases[] = {
        {2, {2, 0}},
        {50, {50, 0}},
        {51, {50, 1}},
        {100, {50, 50}},
        {101, {50, 50, 1, 0}},
        {204, {50, 50, 52, 52}},
        {2048, {}},
    };
    for (const Case& c : cases) {
        const ProcessTable table = tableOf(c.rows);
        ReportSource source{ProcessGrid(&table), "Камера №9", "", "", flags(true, true, true, true)};
        ProcessReport report(source);
        const PreparedReport pages = report.prepare(frxReport1Template().page, "");
        const auto columns = rowsByColumn(pages);
        if (!c.perColumn.empty()) {
            ASSERT_EQ(columns.size(), c.perColumn.size()) << c.rows;
            for (std::size_t k = 0; k < columns.size(); ++k)
                EXPECT_EQ(columns[k].size(), c.perColumn[k]) << c.rows << " column " << k;
        } else {
            // 100 on page 1, then 104 a page: 18 full pages after the first and 76 rows.
            ASSERT_EQ(pages.pages.size(), 20u);
            EXPECT_EQ(columns[38].size(), 52u);
            EXPECT_EQ(columns[39].size(), 24u);
        }
        // Every row once, in order, numbered as the table numbers it.
        int expected = 1;
        for (const auto& column : columns)
            for (int row : column)
                EXPECT_EQ(row, expected++);
        EXPECT_EQ(expected, c.rows + 1);
        // The page number from page 2 on, at 2 mm into the 9 mm band at the page's foot.
        for (const auto& page : pages.pages) {
            std::vector<std::string> footers;
            for (const PreparedText& t : page.items) {
                if (t.band != BandKind::PageFooter)
                    continue;
                footers.push_back(t.text);
                EXPECT_DOUBLE_EQ(t.rect.top, 297.0 - 10.0 - 9.0 + 2.0);
                EXPECT_DOUBLE_EQ(t.rect.left, 20.0);
            }
            if (page.number == 1)
                EXPECT_TRUE(footers.empty());
            else
                EXPECT_EQ(footers, std::vector<std::string>{"- " + std::to_string(page.number) + " -"});
        }
    }
}

TEST(ProcessClipboard, TextIsTheTableWithItsTitleLine)
{
    ProcessTable table;
    table.rows = {{" 05.03.16", "10:00", "85,3", "90,0"}, {" 05.03.16", "10:01", "   -", "90,0"}};
    const std::string rows =
        " № \tДата\tВремя\tТемпература, °C\tЗадание, °C\r\n"
        "1\t 05.03.16\t10:00\t85,3\t90,0\r\n"
        "2\t 05.03.16\t10:01\t   -\t90,0\r\n";
    // The title line is the comment, or the default title when the comment is empty. A single
    // blank is kept as it is, unlike in the report title, which trims it. Cells are copied
    // unchanged, '   -' included, and every line, the last too, ends in CR LF.
    EXPECT_EQ(processClipboardText(ProcessGrid(&table), "партия 7"), "партия 7\r\n" + rows);
    EXPECT_EQ(processClipboardText(ProcessGrid(&table), ""), "Процесс терморегулирования\r\n" + rows);
    EXPECT_EQ(processClipboardText(ProcessGrid(&table), " "), " \r\n" + rows);
}

TEST(ProcessClipboard, RangeTextJoinsCellsByTabAndRowsByCrLf)
{
    const auto cell = [](int column, int row) { return std::to_string(row) + ":" + std::to_string(column); };
    // The first and third arguments bound the rows and the second and fourth the columns, both
    // inclusive. The callback gets column then row, so '3:1' is row 3, column 1.
    EXPECT_EQ(rangeText(3, 1, 3, 3, cell), "3:1\t3:2\t3:3\r\n");
    EXPECT_EQ(rangeText(2, 4, 4, 4, cell), "2:4\r\n3:4\r\n4:4\r\n");
    EXPECT_EQ(rangeText(5, 2, 6, 3, cell), "5:2\t5:3\r\n6:2\t6:3\r\n");
}

} // namespace
