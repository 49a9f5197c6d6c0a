/*
 * Writes prepared pages to PDF with the same page painting as the preview. The device overloads
 * paint pages one by one on a QPdfWriter, the path overloads wrap a QSaveFile around them, and the
 * report overloads feed their pages by index.
 */
#include "widgets/report/ReportPdf.h"

#include "widgets/report/ReportPainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace lvk9::report {
namespace {

// Dots per inch of the writer; paintPage scales millimetres by it.
constexpr int kPdfResolution = 1200;

} // namespace

bool writePdf(const PageDesign& design, int pageCount, const PageSource& pageAt,
    QIODevice& device, const QString& title)
{
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("lvk9"));
    writer.setPageLayout(pageLayoutOf(design));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // pageAt is called once for each k in order, and each page is painted before the next is asked
    // for.
    for (int k = 0; k < pageCount; ++k) {
        if (k > 0)
            writer.newPage();
        paintPage(painter, pageAt(k));
    }
    // end() tells whether the painting finished.
    return painter.end();
}

bool writePdf(const PreparedReport& report, QIODevice& device, const QString& title)
{
    return writePdf(report.page, static_cast<int>(report.pages.size()),
        [&report](int k) { return report.pages[static_cast<std::size_t>(k)]; }, device, title);
}

bool writePdf(const PageDesign& design, int pageCount, const PageSource& pageAt,
    const QString& path, const QString& title, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writePdf(design, pageCount, pageAt, file, title)) {
        // Dropping the temporary file leaves any file at `path` as it was.
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("PDF not written");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writePdf(const PreparedReport& report, const QString& path, const QString& title,
    QString* error)
{
    return writePdf(report.page, static_cast<int>(report.pages.size()),
        [&report](int k) { return report.pages[static_cast<std::size_t>(k)]; }, path, title, error);
}

} // namespace lvk9::report
