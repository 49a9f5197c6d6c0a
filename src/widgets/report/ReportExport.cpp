/*
 * Turns a prepared report into CSV or HTML text. exportedRows flattens the pages into rows, one
 * per placed band with its texts ordered left to right, and each export writes those rows,
 * escaping every text for its format.
 */
#include "widgets/report/ReportExport.h"

#include <algorithm>
#include <vector>

namespace lvk9::report {
namespace {

using Row = std::vector<const PreparedText*>;

// The rows point into `report`, which must outlive them. lastHeader spans all pages, so an
// unchanged column header is kept once for the whole report.
std::vector<Row> exportedRows(const PreparedReport& report)
{
    std::vector<Row> rows;
    std::vector<std::string> lastHeader;
    for (const PreparedPage& page : report.pages) {
        std::vector<const PreparedText*> texts;
        for (const PreparedText& t : page.items) {
            if (t.band != BandKind::PageHeader && t.band != BandKind::PageFooter)
                texts.push_back(&t);
        }
        // Texts of one band follow one another in page.items, so a run of equal bandNumber makes
        // one row; i moves on inside the while loop.
        for (std::size_t i = 0; i < texts.size();) {
            Row row;
            const int band = texts[i]->bandNumber;
            while (i < texts.size() && texts[i]->bandNumber == band)
                row.push_back(texts[i++]);
            // Stable, so texts with the same left keep their design order.
            std::stable_sort(row.begin(), row.end(),
                [](const PreparedText* a, const PreparedText* b) { return a->rect.left < b->rect.left; });
            // The row is never empty, and all its texts share one band, so its first text tells
            // the kind.
            if (row.front()->band == BandKind::ColumnHeader) {
                std::vector<std::string> header;
                for (const PreparedText* t : row)
                    header.push_back(t->text);
                if (header == lastHeader)
                    continue;
                lastHeader = std::move(header);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string csvField(const std::string& text, char separator)
{
    // Quoted only when the text holds the separator, a quote or a line break; inner quotes are
    // doubled, so say "hi" becomes "say ""hi""".
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string htmlText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

const char* alignName(HAlign align)
{
    switch (align) {
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    }
    // Reached only for a value outside the enum.
    return "left";
}

} // namespace

std::string exportCsv(const PreparedReport& report, std::string_view decimalSeparator)
{
    // Only exactly "," picks ';'; "." or any other string gives ','.
    const char separator = decimalSeparator == "," ? ';' : ',';
    std::string out = "\xEF\xBB\xBF";
    for (const Row& row : exportedRows(report)) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k > 0)
                out += separator;
            out += csvField(row[k]->text, separator);
        }
        out += "\r\n";
    }
    return out;
}

std::string exportHtml(const PreparedReport& report, std::string_view title)
{
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += htmlText(title);
    out += "</title>\n<style>\ntable { border-collapse: collapse; }\n"
           "td { padding: 1px 4px; }\ntd.framed { border: 1px solid black; }\n</style>\n"
           "</head>\n<body>\n<table>\n";
    for (const Row& row : exportedRows(report)) {
        out += "<tr>";
        // A row with one text spans the table's columns through colspan 99.
        const bool single = row.size() == 1;
        for (const PreparedText* t : row) {
            out += "<td";
            if (single)
                out += " colspan=\"99\"";
            // Any frame bit gives the full border of td.framed, whatever sides are set.
            if (t->frame != kFrameNone)
                out += " class=\"framed\"";
            out += " style=\"text-align: ";
            out += alignName(t->hAlign);
            out += "\">";
            out += htmlText(t->text);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

} // namespace lvk9::report
