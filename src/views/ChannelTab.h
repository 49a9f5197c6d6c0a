#pragma once

#include "views/ChannelTableModel.h"

#include <QWidget>

#include <array>
#include <string>

class QComboBox;
class QLineEdit;
class QTableView;

namespace lvk9::views {

// Tab sheet tsChannel<n> of the main window: the process selector, the comment line and the
// table of channel n (1 .. 8).
class ChannelTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridTop = 62;
    static constexpr int kRowHeight = 17;

    ChannelTab(int number, QWidget* parent = nullptr);

    int number() const { return m_number; }
    QComboBox* selector() const { return m_selector; }   // ComboBoxDateTimeChan<n>
    QLineEdit* comment() const { return m_comment; }     // Edit<n>
    QTableView* grid() const { return m_grid; }          // StringGridChan<n>
    ChannelTableModel* model() const { return m_model; }

    void setColumnWidths(const std::array<int, 5>& widths);
    void setGridGeometry(int left, int width, int height);

    // The selector and the comment emptied, columns 1 .. 4 of the table cleared.
    void clearView();

    // StringGridChan<n>KeyDown: Ctrl-C (other modifiers allowed) copies the selected range of
    // the table, or the focused cell without one. True when the key was taken.
    bool StringGridChanKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The selected range as Ctrl-C copies it; empty without a focused cell.
    std::string selectedRangeText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_number;
    QComboBox* m_selector;
    QLineEdit* m_comment;
    QTableView* m_grid;
    ChannelTableModel* m_model;
};

} // namespace lvk9::views
