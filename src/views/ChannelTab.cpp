#include "views/ChannelTab.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace lvk9::views {
namespace {

constexpr int kHelpContext = 3;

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
    m_grid->move(15, kGridTop);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    m_grid->setProperty("helpContext", kHelpContext);
    if (number != 1) {
        m_grid->setProperty("hint", QStringLiteral(
            "|Просмотр данных, выделение мышью, копирование по \"Ctrl-C\""));
    }
}

void ChannelTab::setColumnWidths(const std::array<int, 5>& widths)
{
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void ChannelTab::setGridGeometry(int left, int width, int height)
{
    m_grid->setGeometry(left, kGridTop, width, height < 0 ? 0 : height);
}

void ChannelTab::clearView()
{
    m_selector->clear();
    m_comment->clear();
    m_model->clearCells();
}

} // namespace lvk9::views
