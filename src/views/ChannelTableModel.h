#pragma once

#include "process/ProcessTable.h"

#include <QAbstractTableModel>

#include <array>
#include <string>
#include <vector>

namespace lvk9::views {

// The cells of one channel table: column 0 the row numbers, columns 1 .. 4 the process rows.
// The title row is the view's header. Cells are set in one piece, so a table of two thousand
// rows costs one reset, not thousands of items.
class ChannelTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kInitialRows = 2049;

    explicit ChannelTableModel(QObject* parent = nullptr);

    // The five column titles in row 0.
    void setColumnTitles();
    // Columns 1 .. 4 of the data rows and of the title row emptied; the row count and the row
    // numbers stay.
    void clearCells();
    // The rows of a process; the table gets exactly as many data rows.
    void setProcessTable(const process::ProcessTable& table);
    void setRowCountOfData(int rows);

    QString cellText(int row, int column) const;  // row 0 is the title row

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::array<QString, kColumns> m_titles;
    std::vector<std::array<QString, 4>> m_cells;
    int m_rows = kInitialRows;
};

} // namespace lvk9::views
