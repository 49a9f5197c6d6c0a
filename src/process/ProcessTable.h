#pragma once

#include "process/BlockData.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::process {

// Columns 1 to 4 of one data row; column 0 (the row number) and the title row belong to the
// window.
struct ProcessTableRow {
    std::string date;         // "Дата"
    std::string time;         // "Время"
    std::string temperature;  // "Температура, °C"
    std::string setpoint;     // "Задание, °C"
};

// The data rows of a channel table; rows[r] is table row r + 1. A process is normally at most
// kTableRows long, but every pause row adds one, so the table may be longer: it then keeps
// every row rather than dropping any (the samples it can read end with the LinearArchive,
// which bounds the length).
struct ProcessTable {
    std::vector<ProcessTableRow> rows;
};

inline constexpr std::string_view kNoValueText = "   -";

// What a fill needs from the window and the system; owned strings, so a context built from
// temporaries stays valid.
struct TableContext {
    std::string chamberTitle;   // caption of the channel's tab
    bool coolMode54321 = false; // parabolic cooling for layout-A processes
    std::string decimalSeparator = ".";  // the system's, e.g. "," on a Russian Windows
};

struct ProcessRows {
    ProcessTable table;
    ChannelCurves curves;
};

// The rows and curves of entry `entry` (below kMaxProcesses, else std::out_of_range) of the
// channel's ProcessIndex; reads only the channel. Sample positions outside the LinearArchive
// read as kEndOfData.
ProcessRows buildProcessRows(const ChannelData& channel, std::size_t entry, bool coolMode54321,
                             std::string_view decimalSeparator);

// Fills the channel's curves and CurrentChamberTitle and returns the table for the window,
// which takes the rows in one piece. The selectors' change handlers call it with the selector's
// current item (item k is entry k). An entry that the channel does not hold (at or beyond its
// ProcessCount) changes nothing and gives an empty table.
[[nodiscard]] ProcessTable FillProcessTable(BlockData& data, std::size_t channel, std::size_t entry,
                                            const TableContext& context);

} // namespace lvk9::process
