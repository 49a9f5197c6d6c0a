/*
 * Turns a channel table into grid cell text: row 0 holds the fixed column titles, column 0 the row
 * number, and the other cells of row r read the table's row r - 1 column by column.
 */
#include "views/ProcessGrid.h"

#include <array>
#include <string_view>

namespace lvk9::views {
namespace {

constexpr std::array<std::string_view, ProcessGrid::kColumns> kTitles = {
    " № ", "Дата", "Время", "Температура, °C", "Задание, °C"};

} // namespace

int ProcessGrid::rowCount() const
{
    return 1 + (m_table ? static_cast<int>(m_table->rows.size()) : 0);
}

std::string ProcessGrid::cell(int column, int row) const
{
    // Any cell outside the grid gives an empty string, and so does every data cell of a grid
    // without a table, because rowCount is then 1.
    if (column < 0 || column >= kColumns || row < 0 || row >= rowCount())
        return {};
    if (row == 0)
        return std::string(kTitles[static_cast<std::size_t>(column)]);
    if (column == 0)
        return std::to_string(row);
    // rowCount already bounds row, so the table row row - 1 always exists here.
    const process::ProcessTableRow& r = m_table->rows[static_cast<std::size_t>(row - 1)];
    switch (column) {
    case 1: return r.date;
    case 2: return r.time;
    case 3: return r.temperature;
    default: return r.setpoint;
    }
}

} // namespace lvk9::views
