#pragma once

#include "widgets/report/PreparedReport.h"

#include <QString>

class QIODevice;

namespace lvk9::report {

// Writes every page to a PDF (fonts embedded, texts searchable). The file is written beside
// its place and renamed over it only when complete. False with `error` set when it cannot be.
bool writePdf(const PreparedReport& report, const QString& path, const QString& title,
    QString* error = nullptr);
bool writePdf(const PreparedReport& report, QIODevice& device, const QString& title);

} // namespace lvk9::report
