/*
 * Serves one channel table to a view. Column 0 shows row numbers 1 .. m_rows on the button
 * background, columns 1 .. 4 show the stored strings of a process row, and the titles come through
 * headerData. m_rows and m_cells are separate, so the row count can exceed the stored rows, whose
 * missing cells show as empty. Each bulk change goes through a model reset.
 */
#include "views/ChannelTableModel.h"

#include <QApplication>
#include <QPalette>

namespace lvk9::views {
namespace {

const std::array<QString, ChannelTableModel::kColumns> kTitles = {
    QStringLiteral(" № "),
    QStringLiteral("Дата"),
    QStringLiteral("Время"),
    QStringLiteral("Температура, °C"),
    QStringLiteral("Задание, °C"),
};

} // namespace

ChannelTableModel::ChannelTableModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void ChannelTableModel::setColumnTitles()
{
    // The titles stay empty until this is called; the change is announced for all five header
    // sections.
    m_titles = kTitles;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void ChannelTableModel::clearCells()
{
    beginResetModel();
    m_cells.clear();
    for (int c = 1; c < kColumns; ++c)
        m_titles[static_cast<std::size_t>(c)].clear();
    endResetModel();
}

void ChannelTableModel::setProcessTable(const process::ProcessTable& table)
{
    beginResetModel();
    m_cells.clear();
    m_cells.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        m_cells.push_back({QString::fromStdString(row.date), QString::fromStdString(row.time),
            QString::fromStdString(row.temperature), QString::fromStdString(row.setpoint)});
    }
    m_rows = static_cast<int>(table.rows.size());
    endResetModel();
}

void ChannelTableModel::setRowCountOfData(int rows)
{
    beginResetModel();
    // A negative count becomes 0. A smaller count drops the stored rows beyond it, while a larger
    // one only adds blank numbered rows; 3 stored rows and a count of 10 leave rows 4 .. 10 blank.
    m_rows = rows < 0 ? 0 : rows;
    if (m_cells.size() > static_cast<std::size_t>(m_rows))
        m_cells.resize(static_cast<std::size_t>(m_rows));
    endResetModel();
}

QString ChannelTableModel::cellText(int row, int column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    if (row == 0)
        return m_titles[static_cast<std::size_t>(column)];
    // Rows from 1 go through data() at row - 1, so a row out of range gives an empty string rather
    // than failing.
    return data(index(row - 1, column), Qt::DisplayRole).toString();
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role == Qt::BackgroundRole)
            return QApplication::palette().button();
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Rows that are counted but not stored show as empty text.
    if (row >= m_cells.size())
        return QString();
    // Model column c reads stored column c - 1.
    return m_cells[row][static_cast<std::size_t>(index.column() - 1)];
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= kColumns)
        return {};
    return m_titles[static_cast<std::size_t>(section)];
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The row numbers are the fixed column: shown, never selected.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace lvk9::views
