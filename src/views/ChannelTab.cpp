/*
 * Builds one channel tab: a read-only process selector, a comment line and a table view over a
 * ChannelTableModel, placed at fixed pixel positions and given object names that end in the
 * channel number. An event filter on the table intercepts Ctrl-C and claims the shortcut override
 * first, so the table's own copy never runs. It then copies the bounding rectangle of the
 * selection, or the current cell when nothing is selected, as text built by rangeText and passed
 * to putOnClipboard.
 */
#include "views/ChannelTab.h"

#include "views/ProcessReport.h"
#include "views/ProcessReportWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace lvk9::views {
namespace {

constexpr int kHelpContext = 3;
// The letter key C on a Russian layout: Ctrl-C works whichever layout is active.
constexpr int kKeyCyrillicEs = 0x0421;

} // namespace

ChannelTab::ChannelTab(int number, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_selector(new QComboBox(this))
    , m_comment(new QLineEdit(this))
    , m_grid(new QTableView(this))
    , m_model(new ChannelTableModel(this))
{
    const QString n = QString::number(number);
    setObjectName(QStringLiteral("tsChannel") + n);
    setProperty("helpContext", kHelpContext);

    m_selector->setObjectName(QStringLiteral("ComboBoxDateTimeChan") + n);
    m_selector->setEditable(false);
    m_selector->setMaxVisibleItems(10);
    m_selector->setGeometry(16, 8, 382, 21);
    m_selector->setProperty("hint", QStringLiteral("|Выбор процесса из имеющегося списка"));
    m_selector->setProperty("helpContext", kHelpContext);

    m_comment->setObjectName(QStringLiteral("Edit") + n);
    m_comment->setGeometry(16, 35, 382, 21);
    m_comment->setProperty("hint", QStringLiteral("|Ввод комментария для заголовков отчетов"));
    m_comment->setProperty("helpContext", kHelpContext);
    if (number == 1)
        m_comment->setCursor(Qt::ArrowCursor);

    m_grid->setObjectName(QStringLiteral("StringGridChan") + n);
    m_grid->setModel(m_model);
    // Only the top is fixed here; setGridGeometry sets the left edge, width and height later.
    m_grid->move(15, kGridTop);
    // The table is read-only and a selection is one contiguous block of cells, which is the block
    // selectedRangeText copies.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->verticalHeader()->hide();
    // Rows have a fixed height of kRowHeight (17 px), and the header is 2 px taller.
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    m_grid->setProperty("helpContext", kHelpContext);
    // The filter lets eventFilter see key events before the table handles them.
    m_grid->installEventFilter(this);
    if (number != 1) {
        m_grid->setProperty("hint", QStringLiteral(
            "|Просмотр данных, выделение мышью, копирование по \"Ctrl-C\""));
    }
}

void ChannelTab::setColumnWidths(const std::array<int, 5>& widths)
{
    // Exactly five widths, one per model column, with index 0 the row-number column.
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void ChannelTab::setGridGeometry(int left, int width, int height)
{
    // A negative height is clamped to 0.
    m_grid->setGeometry(left, kGridTop, width, height < 0 ? 0 : height);
}

void ChannelTab::clearView()
{
    m_selector->clear();
    m_comment->clear();
    m_model->clearCells();
}

bool ChannelTab::eventFilter(QObject* watched, QEvent* event)
{
    // Taken before the table's own copy, which would copy the focused cell alone.
    if (watched == m_grid
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrlC = (key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_C || key->key() == kKeyCyrillicEs);
        // Accepting the override makes Qt treat Ctrl-C as a key for the table rather than a
        // shortcut, so the key press that follows reaches this filter.
        if (ctrlC && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Only Ctrl-C is taken; any other key goes on to the table.
        if (ctrlC)
            return StringGridChanKeyDown(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

bool ChannelTab::StringGridChanKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The check is repeated because the method is public and can be called directly. It returns
    // true even when nothing is copied, so the key is still swallowed.
    if (!(modifiers & Qt::ControlModifier) || (key != Qt::Key_C && key != kKeyCyrillicEs))
        return false;
    const std::string text = selectedRangeText();
    if (!text.empty())
        putOnClipboard(text);
    return true;
}

std::string ChannelTab::selectedRangeText() const
{
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
        // The bounding rectangle of every selected cell: cells (2,1) and (4,3) give rows 2 .. 4
        // and columns 1 .. 3.
        top = left = std::numeric_limits<int>::max();
        for (const QModelIndex& index : selected) {
            top = std::min(top, index.row());
            bottom = std::max(bottom, index.row());
            left = std::min(left, index.column());
            right = std::max(right, index.column());
        }
    } else if (const QModelIndex current = m_grid->currentIndex(); current.isValid()) {
        top = bottom = current.row();
        left = right = current.column();
    } else {
        return {};
    }
    // The view's row r is the table's row r + 1: the titles are the view's header.
    return rangeText(top + 1, left, bottom + 1, right, [this](int column, int row) {
        // Rows come back as table rows, so cellText maps row 0 to the titles and row r to view row
        // r - 1.
        return m_model->cellText(row, column).toStdString();
    });
}

} // namespace lvk9::views
