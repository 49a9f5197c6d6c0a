#pragma once

#include "process/ProcessTable.h"

#include <string>

namespace lvk9::views {

// A channel table as its cells read: column 0 the row numbers, columns 1 .. 4 date, time,
// temperature and setpoint; row 0 the column titles, row r the table's row r. The report and
// the clipboard read the process through it, so they show exactly what the table shows.
class ProcessGrid {
public:
    static constexpr int kColumns = 5;

    ProcessGrid() = default;
    explicit ProcessGrid(const process::ProcessTable* table) : m_table(table) {}

    // The title row and one row per data row; a grid without a table has only its titles.
    int rowCount() const;
    // Empty outside the grid.
    std::string cell(int column, int row) const;

private:
    const process::ProcessTable* m_table = nullptr;
};

} // namespace lvk9::views
