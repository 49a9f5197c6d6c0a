#pragma once

#include "process/ProcessTable.h"

#include <ostream>
#include <string>
#include <string_view>

namespace lvk9::cli {

// One process of a dump: its channel 1..8, its selector item 0.., the selector text and the
// rows as the table shows them.
struct DumpedProcess {
    int channel = 1;
    int process = 0;
    std::string caption;
    process::ProcessTable table;
};

// "channel\tC\tprocess\tK\tCAPTION", then "ROW\tDATE\tTIME\tTEMPERATURE\tSETPOINT" for every
// row (ROW from 1, as the table numbers them), then an empty line.
void writeTextDump(std::ostream& out, const DumpedProcess& dumped);

inline constexpr std::string_view kCsvHeader = "channel,process,caption,row,date,time,temperature,setpoint";
// One CSV record per row; fields holding a comma, a quote or a line break are quoted.
void writeCsvDump(std::ostream& out, const DumpedProcess& dumped);

// An RFC 4180 field.
std::string csvField(std::string_view text);

} // namespace lvk9::cli
