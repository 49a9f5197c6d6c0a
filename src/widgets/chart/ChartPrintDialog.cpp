/*
 * Shows a print preview of a chart and sends it to a printer. A QPrintPreviewWidget draws through
 * the chart's printOn, using the margins and resolution read from the side spin boxes at each
 * repaint, and the print button sends the same drawing to a printer chosen in the standard print
 * dialog. The dialog owns its QPrinter, which both the preview widget and the print dialog use.
 */
#include "widgets/chart/ChartPrintDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lvk9::chart {
namespace {

QSpinBox* spinBox(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    // A stored value outside the range is clamped, so the box always starts with a value it can
    // hold.
    box->setValue(std::clamp(value, min, max));
    return box;
}

} // namespace

ChartPrintDialog::ChartPrintDialog(const ChartWidget& chart, PrintSettings settings,
    QWidget* parent)
    : QDialog(parent)
    , m_chart(chart)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ChartPrintDialog"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    m_printer->setPageOrientation(QPageLayout::Landscape);
    // The page margins are zero; the margin percentages from the spin boxes go to printOn through
    // settings().
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0));

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
        [this](QPrinter* printer) { m_chart.printOn(*printer, this->settings()); });

    auto* side = new QWidget(this);
    auto* form = new QFormLayout(side);
    m_top = spinBox(side, "PrintTopMargin", 0, 45, settings.topMargin);
    m_bottom = spinBox(side, "PrintBottomMargin", 0, 45, settings.bottomMargin);
    m_left = spinBox(side, "PrintLeftMargin", 0, 45, settings.leftMargin);
    m_right = spinBox(side, "PrintRightMargin", 0, 45, settings.rightMargin);
    m_resolution = spinBox(side, "PrintResolution", -1000, 1000, settings.resolution);
    form->addRow(QStringLiteral("Поле сверху, %"), m_top);
    form->addRow(QStringLiteral("Поле снизу, %"), m_bottom);
    form->addRow(QStringLiteral("Поле слева, %"), m_left);
    form->addRow(QStringLiteral("Поле справа, %"), m_right);
    form->addRow(QStringLiteral("Разрешение"), m_resolution);
    for (QSpinBox* box : {m_top, m_bottom, m_left, m_right, m_resolution})
        connect(box, &QSpinBox::valueChanged, m_preview, &QPrintPreviewWidget::updatePreview);

    auto* print = new QPushButton(QStringLiteral("Печать..."), side);
    print->setObjectName(QStringLiteral("btnPrint"));
    connect(print, &QPushButton::clicked, this, &ChartPrintDialog::printToPrinter);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), side);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(print);
    form->addRow(close);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addWidget(side);
    resize(800, 560);
}

ChartPrintDialog::~ChartPrintDialog() = default;

PrintSettings ChartPrintDialog::settings() const
{
    // The values follow PrintSettings' fields in order: top, bottom, left, right, then resolution.
    return {m_top->value(), m_bottom->value(), m_left->value(), m_right->value(),
        m_resolution->value()};
}

void ChartPrintDialog::printToPrinter()
{
    QPrintDialog dialog(m_printer.get(), this);
    // The preview prints through the same paintRequested handler onto m_printer, and only when the
    // print dialog was accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_preview->print();
}

} // namespace lvk9::chart
