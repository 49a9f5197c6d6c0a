/*
 * Writes the journal PDF page by page: pagesOf clears the month cache once, then hands the PDF
 * writer a callback that prepares the single page of journal date k.
 */
#include "log/JournalPdf.h"

#include "widgets/report/ReportPdf.h"

namespace lvk9::log {
namespace {

constexpr const char* kTitle = "Журнал пропарки";

report::PageSource pagesOf(JournalReport& report, const report::PageDesign& page,
    std::string_view date)
{
    report.rereadFiles();
    // The date text is copied because the view may not outlive the call; `report` is held by
    // reference and must outlive every use of the callback.
    return [&report, page, date = std::string(date)](int k) {
        report::PreparedReport one = report.preparePage(page, date, k);
        report::PreparedPage prepared = std::move(one.pages.front());
        prepared.number = k + 1;
        return prepared;
    };
}

} // namespace

bool writeJournalPdf(JournalReport& report, const QString& path, std::string_view date,
    QString* error)
{
    const report::PageDesign page = frxReportLogTemplate().page;
    return report::writePdf(page, report.dayCount(), pagesOf(report, page, date), path,
        QString::fromUtf8(kTitle), error);
}

bool writeJournalPdf(JournalReport& report, QIODevice& device, std::string_view date)
{
    const report::PageDesign page = frxReportLogTemplate().page;
    return report::writePdf(page, report.dayCount(), pagesOf(report, page, date), device,
        QString::fromUtf8(kTitle));
}

} // namespace lvk9::log
