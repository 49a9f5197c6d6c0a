#pragma once

#include "widgets/report/PreparedReport.h"

#include <string>
#include <string_view>

namespace lvk9::report {

// The exports put every placed band on a line of its own, its texts from left to right. Page
// headers and footers are left out, and a column header only repeats when it changes: a
// spreadsheet wants the records one under another, not the pages.

// CSV for spreadsheets: UTF-8 with a byte-order mark, CR LF line ends; the separator is ";"
// where the decimal separator is a comma (so that "85,3" stays one cell), otherwise ",".
std::string exportCsv(const PreparedReport& report, std::string_view decimalSeparator);

// One HTML page with a table; framed texts get their borders.
std::string exportHtml(const PreparedReport& report, std::string_view title);

} // namespace lvk9::report
