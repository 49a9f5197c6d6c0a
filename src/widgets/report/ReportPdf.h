#pragma once

#include "widgets/report/PreparedReport.h"

#include <QString>

#include <functional>

class QIODevice;

namespace lvk9::report {

// Writes every page to a PDF (fonts embedded, texts searchable). The file is written beside
// its place and renamed over it only when complete. False with `error` set when it cannot be.
bool writePdf(const PreparedReport& report, const QString& path, const QString& title,
    QString* error = nullptr);
bool writePdf(const PreparedReport& report, QIODevice& device, const QString& title);

// The same for a report whose pages are prepared one at a time as they are written, so that a
// long report never stands whole in memory. `pageAt(k)` gives page k of `pageCount`.
using PageSource = std::function<PreparedPage(int)>;
bool writePdf(const PageDesign& page, int pageCount, const PageSource& pageAt, QIODevice& device,
    const QString& title);
bool writePdf(const PageDesign& page, int pageCount, const PageSource& pageAt, const QString& path,
    const QString& title, QString* error = nullptr);

} // namespace lvk9::report
