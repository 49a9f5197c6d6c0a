/*
 * Shows a list of firm names and keeps the wanted top line in m_pendingTop until the view is laid
 * out and visible. showNames rebuilds the items only when the names differ, with scroll-bar
 * signals blocked, and otherwise just moves the top. applyPendingTop runs from setTopIndex and
 * again on resize and show, and clears the pending line once the scroll bar holds it. Key presses
 * and mouse releases drop any pending top and clear the current row and the selection.
 */
#include "views/FirmNameList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace lvk9::views {

FirmNameList::FirmNameList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListBoxFirmName"));
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setProperty("hint", QStringLiteral("Название предприятия|Название предприятия. Используется "
                                       "при сохранении/открытии файлов и вставляется в "
                                       "заголовки отчетов"));
    // Only a scroll the user made is reported; a top line still waiting for the layout is not.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_pendingTop < 0 && count() > 0)
            emit topIndexChanged(value);
    });
}

void FirmNameList::showNames(const QStringList& shown, int top)
{
    if (shown != names()) {
        const QSignalBlocker quiet(verticalScrollBar());
        clear();
        for (const QString& name : shown)
            addName(name);
        m_pendingTop = -1;
        setTopIndex(top);
        return;
    }
    if (top != topIndex())
        setTopIndex(top);
}

QStringList FirmNameList::names() const
{
    QStringList list;
    for (int row = 0; row < count(); ++row)
        list << item(row)->text();
    return list;
}

void FirmNameList::addName(const QString& name)
{
    auto* item = new QListWidgetItem(name);
    item->setSizeHint(QSize(0, kItemHeight));
    addItem(item);
}

int FirmNameList::topIndex() const
{
    if (count() == 0)
        return 0;
    // A pending top is reported clamped to the last row before it lands, so pending 12 with 5
    // names gives 4.
    if (m_pendingTop >= 0)
        return std::min(m_pendingTop, count() - 1);
    const QModelIndex top = indexAt(QPoint(1, 1));
    // Otherwise this is the row under the top-left corner; with per-item scrolling the scroll
    // value is also a row and is used when no item is there.
    return top.isValid() ? top.row() : verticalScrollBar()->value();
}

void FirmNameList::setTopIndex(int index)
{
    m_pendingTop = index < 0 ? 0 : index;
    applyPendingTop();
}

void FirmNameList::ListBoxFirmNameKeyPress()
{
    clearHighlight();
}

void FirmNameList::ListBoxFirmNameMouseUp()
{
    clearHighlight();
}

void FirmNameList::keyPressEvent(QKeyEvent* event)
{
    // The user's own key or click wins over a top line still pending.
    m_pendingTop = -1;
    QListWidget::keyPressEvent(event);
    ListBoxFirmNameKeyPress();
}

void FirmNameList::mouseReleaseEvent(QMouseEvent* event)
{
    m_pendingTop = -1;
    QListWidget::mouseReleaseEvent(event);
    ListBoxFirmNameMouseUp();
}

void FirmNameList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    applyPendingTop();
}

void FirmNameList::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    applyPendingTop();
}

// Until the list is laid out its scroll range is empty, so the wanted top line waits.
void FirmNameList::applyPendingTop()
{
    if (m_pendingTop < 0 || count() == 0)
        return;
    const int wanted = std::min(m_pendingTop, count() - 1);
    // The layout is forced so the scroll range is current before the value is set.
    doItemsLayout();
    {
        const QSignalBlocker quiet(verticalScrollBar());
        verticalScrollBar()->setValue(wanted);
    }
    // The line stays pending while the list is hidden or the range cannot yet reach it, and the
    // resize and show handlers try again.
    if (isVisible() && verticalScrollBar()->value() == wanted) {
        m_pendingTop = -1;
        emit topIndexChanged(wanted);
    }
}

void FirmNameList::clearHighlight()
{
    setCurrentRow(-1, QItemSelectionModel::Clear);
    clearSelection();
}

} // namespace lvk9::views
