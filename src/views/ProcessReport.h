#pragma once

#include "app/HeaderFlags.h"
#include "views/ProcessGrid.h"
#include "widgets/report/PreparedReport.h"

#include <optional>
#include <string>
#include <string_view>

namespace lvk9::views {

// What the print command takes from the active channel tab and the main window.
struct ReportSource {
    ProcessGrid grid;
    std::string tabCaption;  // the chamber name
    std::string comment;     // the comment edit's text
    std::string firmName;    // the current firm name
    app::HeaderFlags flags;
};

// The table is printed only with a date in its first row and at least two data rows.
bool canPrintReport(const ProcessGrid& grid);

// The report's title, of one to three lines joined by "\n", from the header flags.
std::string ReportHeaderText(const ReportSource& source);

// The template of frxReport1: A4 portrait, two 95 mm columns, the title on the first page, the
// four framed cells of the column header and of every record, the page number from page 2.
report::ReportDesign frxReport1Template();

// The report state the print command sets and the report's callbacks read; the data set
// walks the table's rows (record k is table row k + 1).
class ProcessReport {
public:
    explicit ProcessReport(const ReportSource& source);

    // frxReport1GetValue: the five variables; any other name has no value.
    std::optional<std::string> frxReport1GetValue(std::string_view name) const;
    void frxUserDatasetTemperatureFirst(report::UserDataSet& set);
    bool frxUserDatasetTemperatureCheckEOF(const report::UserDataSet& set);

    // Prepares the pages on `page` (the template's, or the one chosen in the page set-up);
    // `date` is what "[Date]" shows.
    report::PreparedReport prepare(const report::PageDesign& page, std::string_view date);

    const std::string& headerText() const { return ReportHeaderText; }
    int rowCount() const { return ReportRowCount; }

private:
    std::string ReportHeaderText;
    int ReportRowCount = 0;
    ProcessGrid ReportGrid;
    report::UserDataSet frxUserDatasetTemperature;
    bool m_eofReached = false;
};

// "Процесс терморегулирования": the title when nothing else is asked for.
inline constexpr std::string_view kDefaultReportTitle = "Процесс терморегулирования";

// The text SpeedButtonClipboardClick copies: the comment (or the default title) as the first
// line, then every row of the grid, titles included, its five cells joined by TAB; CR LF ends
// every line.
std::string processClipboardText(const ProcessGrid& grid, std::string_view comment);

// The text Ctrl-C copies: rows top .. bottom, each the cells of columns left .. right joined
// by TAB and ended by CR LF. `cell(column, row)` reads the table.
template <class CellReader>
std::string rangeText(int top, int left, int bottom, int right, const CellReader& cell)
{
    std::string text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left)
                text += '\t';
            text += cell(column, row);
        }
        text += "\r\n";
    }
    return text;
}

// Message of panel 0 after the process was copied.
inline constexpr std::string_view kCopiedMessage = "Данные скопированы в буфер обмена.";

} // namespace lvk9::views
