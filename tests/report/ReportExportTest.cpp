/*
 * Checks the CSV and HTML exports of a prepared report. smallReport lays out a small two-column
 * report over two pages, and the tests compare the exported text. The exports list each record
 * once, name the column headers once, drop the page footers, and quote or escape texts in the
 * manner of each format.
 */
#include "widgets/report/ReportExport.h"

#include "ReportFixtures.h"

#include <gtest/gtest.h>

using namespace lvk9::report;
using lvk9::test::band;
using lvk9::test::cell;
using lvk9::test::countingDataSet;

namespace {

// Two columns of 2 records on the first page, a page footer on every page: 5 records give two
// pages, four column headers and two page numbers, none of which repeat in an export.
PreparedReport smallReport(const std::vector<std::string>& values)
{
    // Of 35 mm of paper, 25 remain between the margins. Page 1 leaves 25 − 5 (footer) − 5 (title)
    // − 5 (header) = 10 mm, that is 2 records per column; page 2 leaves 15 mm, that is 3 per
    // column.
    ReportDesign d;
    d.page.paperWidth = 100;
    d.page.paperHeight = 35;
    d.page.marginLeft = d.page.marginRight = d.page.marginTop = d.page.marginBottom = 5;
    d.page.columns = 2;
    d.page.columnWidth = 45;
    d.bands.push_back(band(BandKind::ReportTitle, 5, {cell(0, 90, 5, "Цех 1; \"Север\"\nКамера", kFrameNone)}));
    // The header cells are listed right one first, yet the exports show "№" first, so cells are
    // ordered by their position.
    d.bands.push_back(band(BandKind::ColumnHeader, 5, {cell(20, 25, 5, "Температура"), cell(0, 20, 5, "№")}));
    d.bands.push_back(band(BandKind::MasterData, 5, {cell(0, 20, 5, "[n]"), cell(20, 25, 5, "[v]")}, "rows"));
    d.bands.push_back(band(BandKind::PageFooter, 5, {cell(0, 90, 5, "- [Page#] -", kFrameNone)}));
    const int count = static_cast<int>(values.size());
    UserDataSet rows = countingDataSet("rows", count);
    UserDataSet* sets[] = {&rows};
    // n is the one-based record number; v is taken from values by the current record number.
    return prepareReport(d, sets, [&](std::string_view name) -> std::optional<std::string> {
        if (name == "n")
            return std::to_string(rows.recNo() + 1);
        if (name == "v")
            return values[static_cast<std::size_t>(rows.recNo())];
        return std::nullopt;
    }, "");
}

TEST(ReportExport, CsvHasOneLinePerRecordInSpreadsheetForm)
{
    const PreparedReport r = smallReport({"85,3 °C", "-", "7", "8", "9"});
    ASSERT_EQ(r.pages.size(), 2u);
    // With a decimal comma the field separator is ';'. The title contains ';', quotes and a line
    // break, so it is quoted with its quotes doubled, while "85,3 °C" needs no quotes. Every line
    // ends with CRLF.
    const std::string expected =
        "\xEF\xBB\xBF"
        "\"Цех 1; \"\"Север\"\"\nКамера\"\r\n"
        "№;Температура\r\n"
        "1;85,3 °C\r\n"
        "2;-\r\n"
        "3;7\r\n"
        "4;8\r\n"
        "5;9\r\n";
    EXPECT_EQ(exportCsv(r, ","), expected);
}

TEST(ReportExport, CsvSeparatorFollowsTheDecimalSeparator)
{
    const PreparedReport r = smallReport({"85.3", "1,5"});
    // With a decimal point the separator is ',', so "1,5" is quoted while "85.3" is not.
    EXPECT_EQ(exportCsv(r, "."),
        "\xEF\xBB\xBF"
        "\"Цех 1; \"\"Север\"\"\nКамера\"\r\n"
        "№,Температура\r\n"
        "1,85.3\r\n"
        "2,\"1,5\"\r\n");
}

TEST(ReportExport, HtmlEscapesAndFramesTheTexts)
{
    const PreparedReport r = smallReport({"<b>&"});
    // The second argument becomes the document title and is escaped there as well.
    const std::string html = exportHtml(r, "A & B");
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>A &amp; B</title>"), std::string::npos);
    // The title cell spans the whole row; its quotes become &quot; and its line break becomes
    // <br>.
    EXPECT_NE(html.find("<td colspan=\"99\" style=\"text-align: left\">Цех 1; &quot;Север&quot;<br>Камера</td>"),
        std::string::npos) << html;
    EXPECT_NE(html.find("<tr><td class=\"framed\" style=\"text-align: left\">1</td>"
                        "<td class=\"framed\" style=\"text-align: left\">&lt;b&gt;&amp;</td></tr>"),
        std::string::npos) << html;
    // Page footer texts are left out of the export.
    EXPECT_EQ(html.find("- 1 -"), std::string::npos);
}

} // namespace
