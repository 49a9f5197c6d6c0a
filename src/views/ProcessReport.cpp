/*
 * Builds the printed process report and the clipboard text from a ProcessGrid. ReportHeaderText
 * turns the header flags into the title, and frxReport1Template lays out the title, column header,
 * data and footer bands. ProcessReport holds the title, the row count and the grid, and wires its
 * user data set and its variable lookup into report::prepareReport. Every band reads the grid
 * through the same cell calls, so the printed values match the table.
 */
#include "views/ProcessReport.h"

#include <array>

namespace lvk9::views {
namespace {

// The cell text that marks a missing measurement; degreesOrDash prints it as a bare dash instead
// of adding the unit.
constexpr std::string_view kNoValue = "   -";
constexpr std::string_view kDegrees = " °C";
// The constructor names the data set with this constant and the MasterData band refers to it,
// which ties the band to frxUserDatasetTemperature.
constexpr std::string_view kDataSetName = "frxUserDataSet1";

// The template's measures, millimetres.
constexpr double kColumnWidth = 95.0;
constexpr double kTitleWidth = 190.0;
constexpr double kTitleHeight = 10.0;
constexpr double kCellHeight = 5.0;
// The four data columns total 90 mm, which fits inside the 95 mm report column.
constexpr std::array<double, 4> kCellWidths = {12.0, 38.0, 21.0, 19.0};
constexpr double kPageFooterHeight = 9.0;
constexpr double kPageNumberTop = 2.0;
constexpr double kPageNumberHeight = 5.0;
constexpr double kCharacterHeight = 13.0;  // pixels

std::string trimmed(std::string_view text)
{
    // Empty or all-blank text gives an empty string; otherwise the span from the first to the last
    // non-blank character.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

report::TextCell centredText(double left, double width, double height, std::string text,
    const char* family, unsigned frame)
{
    report::TextCell cell;
    cell.left = left;
    cell.width = width;
    cell.height = height;
    cell.text = std::move(text);
    cell.font.family = family;
    cell.font.pixelHeight = kCharacterHeight;
    cell.hAlign = report::HAlign::Center;
    cell.vAlign = report::VAlign::Center;
    cell.frame = frame;
    return cell;
}

// Places the cells side by side, each one starting where the last ended, so their lefts are 0, 12,
// 50 and 71.
report::Band fourCells(report::BandKind kind, const std::array<const char*, 4>& texts)
{
    report::Band band;
    band.kind = kind;
    band.height = kCellHeight;
    double left = 0.0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        band.cells.push_back(centredText(left, kCellWidths[k], kCellHeight, texts[k],
            "Times New Roman", report::kFrameAll));
        left += kCellWidths[k];
    }
    return band;
}

std::string degreesOrDash(const std::string& cell)
{
    if (cell == kNoValue)
        return "-";
    return cell + std::string(kDegrees);
}

} // namespace

bool canPrintReport(const ProcessGrid& grid)
{
    // Needs a non-empty date in the first data row and a rowCount above 2, that is, at least two
    // data rows besides the title row.
    return !grid.cell(1, 1).empty() && grid.rowCount() > 2;
}

std::string ReportHeaderText(const ReportSource& source)
{
    const app::HeaderFlags& f = source.flags;
    std::string text;
    // n counts the parts placed so far. It decides whether the next part needs a separator and
    // whether the default title is used.
    int n = 0;
    const std::string firm = trimmed(source.firmName);
    // A firm name that is blank after trimming adds nothing and is not counted.
    if (f.FlagFirmNameToHeader && !firm.empty()) {
        text = firm;
        n = 1;
    }
    if (f.FlagChamberNumToHeader) {
        if (n > 0)
            text += '\n';
        text += source.tabCaption;
        ++n;
    }
    if (f.FlagDateToHeader) {
        // The date joins the line before it with a comma, so firm, chamber and date give
        // "firm\nchamber, date".
        const std::string date = trimmed(source.grid.cell(1, 1));
        if (n > 0) {
            text += ", " + date;
        } else {
            text = date;
            n = 1;
        }
    }
    if (f.FlagCommentToHeader) {
        const std::string comment = trimmed(source.comment);
        if (!comment.empty()) {
            if (n > 0)
                text += '\n' + comment;
            else
                text = comment;
        }
        // n grows even when the comment is blank, so the default title does not replace the text
        // in that case.
        ++n;
    }
    if (n == 0)
        text = kDefaultReportTitle;
    return text;
}

// The page is 210 x 297 mm with margins of 20, 5, 10 and 10 mm, set in two columns.
report::ReportDesign frxReport1Template()
{
    report::ReportDesign design;
    report::PageDesign& page = design.page;
    page.paperWidth = 210.0;
    page.paperHeight = 297.0;
    page.orientation = report::Orientation::Portrait;
    page.marginLeft = 20.0;
    page.marginRight = 5.0;
    page.marginTop = 10.0;
    page.marginBottom = 10.0;
    page.columns = 2;
    page.columnWidth = kColumnWidth;

    report::Band title;
    title.kind = report::BandKind::ReportTitle;
    title.height = kTitleHeight;
    title.stretch = true;
    title.cells.push_back(centredText(0.0, kTitleWidth, kTitleHeight, "[Заголовок]", "Arial",
        report::kFrameNone));
    design.bands.push_back(std::move(title));

    design.bands.push_back(fourCells(report::BandKind::ColumnHeader,
        {"№", "Дата и время", "Температура", "Задание"}));

    report::Band data = fourCells(report::BandKind::MasterData,
        {"[№№]", "[Дата, время]", "[Температура]", "[Задание]"});
    // This binds the record band to the data set, so the band repeats once per record that
    // CheckEOF lets through.
    data.dataSet = kDataSetName;
    design.bands.push_back(std::move(data));

    report::Band footer;
    footer.kind = report::BandKind::PageFooter;
    footer.height = kPageFooterHeight;
    // The page number band is skipped on page 1, so numbering shows from page 2.
    footer.printOnFirstPage = false;
    report::TextCell number = centredText(0.0, kTitleWidth, kPageNumberHeight, "- [Page#] -",
        "Arial", report::kFrameNone);
    number.top = kPageNumberTop;
    footer.cells.push_back(std::move(number));
    design.bands.push_back(std::move(footer));
    return design;
}

// ReportRowCount counts the data rows, the grid minus its title row. The callbacks capture this,
// so the object must not be copied or moved once the data set can call them.
ProcessReport::ProcessReport(const ReportSource& source)
    : ReportHeaderText(views::ReportHeaderText(source))
    , ReportRowCount(source.grid.rowCount() - 1)
    , ReportGrid(source.grid)
{
    frxUserDatasetTemperature.name = kDataSetName;
    frxUserDatasetTemperature.onFirst = [this](report::UserDataSet& set) {
        frxUserDatasetTemperatureFirst(set);
    };
    frxUserDatasetTemperature.onCheckEof = [this](const report::UserDataSet& set) {
        return frxUserDatasetTemperatureCheckEOF(set);
    };
}

std::optional<std::string> ProcessReport::frxReport1GetValue(std::string_view name) const
{
    // Record k is grid row k + 1, because grid row 0 holds the titles: record 0 reads the first
    // data row.
    const int r = frxUserDatasetTemperature.recNo() + 1;
    if (name == "Заголовок")
        return ReportHeaderText;
    if (name == "№№")
        return ReportGrid.cell(0, r);
    if (name == "Дата, время")
        return ReportGrid.cell(2, r) + " (" + ReportGrid.cell(1, r) + ")";
    if (name == "Температура")
        return degreesOrDash(ReportGrid.cell(3, r));
    if (name == "Задание")
        return degreesOrDash(ReportGrid.cell(4, r));
    return std::nullopt;
}

void ProcessReport::frxUserDatasetTemperatureFirst(report::UserDataSet& set)
{
    // The count is set, but the range end stays "up to the last record": CheckEOF decides.
    set.rangeEndCount = ReportRowCount - 1;
    m_eofReached = false;
}

bool ProcessReport::frxUserDatasetTemperatureCheckEOF(const report::UserDataSet& set)
{
    // The end, once reached, stays reached until First clears it. It comes when recNo reaches
    // ReportRowCount, so 3 data rows print records 0, 1 and 2.
    m_eofReached = m_eofReached || set.recNo() >= ReportRowCount;
    return m_eofReached;
}

report::PreparedReport ProcessReport::prepare(const report::PageDesign& page, std::string_view date)
{
    // Each call builds the template again and swaps only its page, so the bands stay the same
    // whatever page set-up was chosen.
    report::ReportDesign design = frxReport1Template();
    design.page = page;
    report::UserDataSet* sets[] = {&frxUserDatasetTemperature};
    return report::prepareReport(design, sets,
        [this](std::string_view name) { return frxReport1GetValue(name); }, date);
}

std::string processClipboardText(const ProcessGrid& grid, std::string_view comment)
{
    // The comment is used as it stands, untrimmed, unlike in the report header; an empty comment
    // gives the default title.
    std::string text = comment.empty() ? std::string(kDefaultReportTitle) : std::string(comment);
    text += "\r\n";
    // Row 0 is included, so the text has rowCount + 1 lines in all, the comment line being the
    // first.
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < ProcessGrid::kColumns; ++column) {
            if (column > 0)
                text += '\t';
            text += grid.cell(column, row);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace lvk9::views
