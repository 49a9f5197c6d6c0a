#pragma once

#include "widgets/report/PreparedReport.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPrintPreviewWidget;

namespace lvk9::platform {
class Dialogs;
}

namespace lvk9::report {

enum class ExportKind { Pdf, Csv, Html };

// Writes the prepared report as `kind` to `path` (replaced only when complete); false with
// `error` set when it cannot.
bool exportReport(const PreparedReport& report, ExportKind kind, const QString& path,
    const QString& title, const std::string& decimalSeparator, QString* error = nullptr);

// The report's modal preview: the pages as they print, zoom, page navigation, print on the
// default printer through the print dialog, page set-up (the report is prepared again on the
// new paper), and export to PDF, CSV and HTML. File names are asked through the dialogs seam.
class ReportPreview final : public QDialog {
    Q_OBJECT
public:
    using Prepare = std::function<PreparedReport(const PageDesign&)>;

    ReportPreview(Prepare prepare, const PageDesign& page, platform::Dialogs& dialogs,
        QString title, std::string decimalSeparator, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PreparedReport& prepared() const { return m_report; }
    int currentPage() const;
    int pageCount() const;
    double zoomFactor() const;

public slots:
    void printReport();
    void pageSetup();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void exportAs(lvk9::report::ExportKind kind);

private:
    void paintRequested(QPrinter* printer);
    void showPageNumber();
    void applyLayout();

    Prepare m_prepare;
    PageDesign m_page;
    platform::Dialogs& m_dialogs;
    QString m_title;
    std::string m_decimalSeparator;
    PreparedReport m_report;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace lvk9::report
