/*
 * Writes one dumped process in one of two forms. The text form is a tab-separated block ending in
 * an empty line. The CSV form is a set of records that each repeat channel, process and caption.
 * Only the CSV form quotes its fields.
 */
#include "cli/DumpFormat.h"

namespace lvk9::cli {

void writeTextDump(std::ostream& out, const DumpedProcess& d)
{
    out << "channel\t" << d.channel << "\tprocess\t" << d.process << '\t' << d.caption << '\n';
    std::size_t row = 1;
    for (const auto& r : d.table.rows)
        out << row++ << '\t' << r.date << '\t' << r.time << '\t' << r.temperature << '\t' << r.setpoint << '\n';
    out << '\n';
}

std::string csvField(std::string_view text)
{
    // A field that needs no quoting is returned unchanged: 21.5 stays 21.5, while a,b becomes
    // "a,b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // Each quote is doubled inside the surrounding quotes: say "x" becomes "say ""x""".
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

void writeCsvDump(std::ostream& out, const DumpedProcess& d)
{
    const std::string lead = std::to_string(d.channel) + ',' + std::to_string(d.process) + ',' + csvField(d.caption) + ',';
    std::size_t row = 1;
    for (const auto& r : d.table.rows) {
        out << lead << row++ << ',' << csvField(r.date) << ',' << csvField(r.time) << ','
            << csvField(r.temperature) << ',' << csvField(r.setpoint) << '\n';
    }
}

} // namespace lvk9::cli
