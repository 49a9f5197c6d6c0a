#pragma once

#include "widgets/chart/ChartWidget.h"

#include <QDialog>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;

namespace lvk9::chart {

// The chart's print preview: the page as it will print, the margins in percent of the page
// and the resolution, which the user may change, and "Печать..." to the printer.
class ChartPrintDialog final : public QDialog {
    Q_OBJECT
public:
    ChartPrintDialog(const ChartWidget& chart, PrintSettings settings, QWidget* parent = nullptr);
    ~ChartPrintDialog() override;

    PrintSettings settings() const;
    QPrinter& printer() { return *m_printer; }

private:
    void printToPrinter();

    const ChartWidget& m_chart;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    QSpinBox* m_top = nullptr;
    QSpinBox* m_bottom = nullptr;
    QSpinBox* m_left = nullptr;
    QSpinBox* m_right = nullptr;
    QSpinBox* m_resolution = nullptr;
};

} // namespace lvk9::chart
