/*
 * Shows a prepared report in a modal preview dialog and sends it to the printer, PDF, CSV or HTML.
 * The dialog owns one QPrinter whose layout follows m_page; the QPrintPreviewWidget asks for pages
 * through paintRequested, which paints m_report with the same code as the PDF writer. Page set-up
 * changes m_page, prepares the report again through m_prepare and refreshes the view. Exports go
 * through exportReport, which writes each format through QSaveFile, so an existing file is
 * replaced only when the write completes.
 */
#include "widgets/report/ReportPreview.h"

#include "platform/Dialogs.h"
#include "widgets/report/ReportExport.h"
#include "widgets/report/ReportPainter.h"
#include "widgets/report/ReportPdf.h"

#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSaveFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lvk9::report {
namespace {

// Fails if opening, a short write or the commit fails; the short circuit skips the later steps,
// and the save file's error string tells why.
bool writeText(const std::string& text, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

struct ExportFormat {
    const char* filter;
    const char* extension;
};

// Gives the filter text for the dialogs seam and the extension added to a name without one; an
// unknown kind gives empty strings.
ExportFormat formatOf(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Pdf: return {"Файл PDF (*.pdf)|*.pdf", ".pdf"};
    case ExportKind::Csv: return {"Таблица CSV (*.csv)|*.csv", ".csv"};
    case ExportKind::Html: return {"Страница HTML (*.html)|*.html;*.htm", ".html"};
    }
    return {"", ""};
}

} // namespace

// Dispatches by kind. The title names the PDF document and the HTML page, and CSV uses
// decimalSeparator to choose its field separator.
bool exportReport(const PreparedReport& report, ExportKind kind, const QString& path,
    const QString& title, const std::string& decimalSeparator, QString* error)
{
    switch (kind) {
    case ExportKind::Pdf:
        return writePdf(report, path, title, error);
    case ExportKind::Csv:
        return writeText(exportCsv(report, decimalSeparator), path, error);
    case ExportKind::Html:
        return writeText(exportHtml(report, title.toStdString()), path, error);
    }
    // Reached only for a kind outside the enum.
    return false;
}

ReportPreview::ReportPreview(Prepare prepare, const PageDesign& page, platform::Dialogs& dialogs,
    QString title, std::string decimalSeparator, QWidget* parent)
    : QDialog(parent)
    , m_prepare(std::move(prepare))
    , m_page(page)
    , m_dialogs(dialogs)
    , m_title(std::move(title))
    , m_decimalSeparator(std::move(decimalSeparator))
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setModal(true);
    resize(960, 720);
    // Full page: page coordinates start at the paper's corner, matching the zero margins of
    // pageLayoutOf and paintPage's origin.
    m_printer.setFullPage(true);
    m_printer.setDocName(m_title);
    // The report is prepared and the layout set before the view exists, since the view's first
    // paint reads both.
    m_report = m_prepare(m_page);
    applyLayout();

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    const auto command = [&](const char* name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    command("actPrint", QStringLiteral("Печать"), &ReportPreview::printReport);
    command("actPageSetup", QStringLiteral("Параметры страницы"), &ReportPreview::pageSetup);
    bar->addSeparator();
    command("actZoomIn", QStringLiteral("Крупнее"), &ReportPreview::zoomIn);
    command("actZoomOut", QStringLiteral("Мельче"), &ReportPreview::zoomOut);
    command("actFitWidth", QStringLiteral("По ширине"), &ReportPreview::fitWidth);
    bar->addSeparator();
    command("actFirst", QStringLiteral("|<"), &ReportPreview::firstPage);
    command("actPrevious", QStringLiteral("<"), &ReportPreview::previousPage);
    // The label is made before showPageNumber first runs at the end of the constructor.
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    command("actNext", QStringLiteral(">"), &ReportPreview::nextPage);
    command("actLast", QStringLiteral(">|"), &ReportPreview::lastPage);
    bar->addSeparator();
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    const auto exportItem = [&](const char* name, const QString& text, ExportKind kind) {
        QAction* action = exportMenu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // kind is captured by value, so each item exports its own format.
        connect(action, &QAction::triggered, this, [this, kind] { exportAs(kind); });
    };
    exportItem("actExportPdf", QStringLiteral("Файл PDF..."), ExportKind::Pdf);
    exportItem("actExportCsv", QStringLiteral("Таблица CSV..."), ExportKind::Csv);
    exportItem("actExportHtml", QStringLiteral("Страница HTML..."), ExportKind::Html);
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Экспорт"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();
    command("actClose", QStringLiteral("Закрыть"), &QDialog::accept);

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("PreviewPages"));
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintRequested);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageNumber);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    // Fits to width before the first preview is drawn; showPageNumber then reads the view's page
    // count.
    m_view->fitToWidth();
    m_view->updatePreview();
    showPageNumber();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::applyLayout()
{
    m_printer.setPageLayout(pageLayoutOf(m_page));
}

void ReportPreview::paintRequested(QPrinter* printer)
{
    // One painter serves all pages, and it ends when it leaves scope.
    QPainter painter(printer);
    bool first = true;
    for (const PreparedPage& page : m_report.pages) {
        // newPage runs only between pages, so N pages give N - 1 calls.
        if (!first)
            printer->newPage();
        first = false;
        paintPage(painter, page);
    }
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

int ReportPreview::pageCount() const
{
    return m_view->pageCount();
}

double ReportPreview::zoomFactor() const
{
    return m_view->zoomFactor();
}

void ReportPreview::showPageNumber()
{
    // The view's page numbers count from 1.
    m_pageLabel->setText(QStringLiteral(" Страница %1 из %2 ").arg(m_view->currentPage())
        .arg(m_view->pageCount()));
}

void ReportPreview::printReport()
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Full page is set again after the dialog has handled the printer, so painting still starts at
    // the paper corner.
    m_printer.setFullPage(true);
    paintRequested(&m_printer);
}

void ReportPreview::pageSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout chosen = m_printer.pageLayout();
    const QSizeF paper = chosen.pageSize().size(QPageSize::Millimeter);
    // PageDesign keeps the paper in portrait: 297 × 210 chosen gives width 210 and height 297, and
    // the orientation is kept apart.
    m_page.paperWidth = std::min(paper.width(), paper.height());
    m_page.paperHeight = std::max(paper.width(), paper.height());
    m_page.orientation = chosen.orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
    // The dialog's margins are not taken: m_page keeps its own, and applyLayout sets the printer's
    // back to zero.
    m_report = m_prepare(m_page);
    applyLayout();
    // The view repaints from the new m_report.
    m_view->updatePreview();
}

void ReportPreview::zoomIn()
{
    m_view->zoomIn();
}

void ReportPreview::zoomOut()
{
    m_view->zoomOut();
}

void ReportPreview::fitWidth()
{
    m_view->fitToWidth();
}

void ReportPreview::firstPage()
{
    m_view->setCurrentPage(1);
    // The label is refreshed right after the move.
    showPageNumber();
}

void ReportPreview::previousPage()
{
    // Clamped to page 1, so the button does nothing on the first page.
    m_view->setCurrentPage(std::max(1, m_view->currentPage() - 1));
    showPageNumber();
}

void ReportPreview::nextPage()
{
    // Clamped to the page count, so the button does nothing on the last page.
    m_view->setCurrentPage(std::min(m_view->pageCount(), m_view->currentPage() + 1));
    showPageNumber();
}

void ReportPreview::lastPage()
{
    m_view->setCurrentPage(m_view->pageCount());
    showPageNumber();
}

void ReportPreview::exportAs(ExportKind kind)
{
    const ExportFormat format = formatOf(kind);
    platform::FileDialogRequest request;
    request.title = "Экспорт";
    request.filter = format.filter;
    request.parent.window = this;
    const auto answer = m_dialogs.getSaveFileName(request);
    if (!answer)
        return;
    QString path = QString::fromStdString(answer->path);
    // The extension is added only when the name has no dot at all: "report" becomes "report.csv",
    // while "report.txt" stays as it is.
    if (!path.contains(QLatin1Char('.')))
        path += QLatin1String(format.extension);
    QString error;
    // A failure shows the path and the writer's error in an error box; success shows nothing.
    if (!exportReport(m_report, kind, path, m_title, m_decimalSeparator, &error)) {
        platform::MessageBoxRequest box;
        box.text = "Не удалось записать файл " + path.toStdString() + ".\n" + error.toStdString();
        box.icon = platform::MsgIcon::Error;
        box.parent.window = this;
        m_dialogs.messageBox(box);
    }
}

} // namespace lvk9::report
