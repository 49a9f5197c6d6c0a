#include "widgets/report/ReportPdf.h"

#include "widgets/report/ReportPainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace lvk9::report {
namespace {

constexpr int kPdfResolution = 1200;

} // namespace

bool writePdf(const PreparedReport& report, QIODevice& device, const QString& title)
{
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("lvk9"));
    writer.setPageLayout(pageLayoutOf(report.page));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    bool first = true;
    for (const PreparedPage& page : report.pages) {
        if (!first)
            writer.newPage();
        first = false;
        paintPage(painter, page);
    }
    return painter.end();
}

bool writePdf(const PreparedReport& report, const QString& path, const QString& title,
    QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writePdf(report, file, title)) {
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

} // namespace lvk9::report
