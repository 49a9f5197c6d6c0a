#pragma once

#include "log/JournalReport.h"

#include <QString>

class QIODevice;

namespace lvk9::log {

// Writes the journal of the report's period to a PDF, preparing each page just before it is
// painted: the memory stays the same whatever the period's length. `date` is what "[Date]"
// shows. False, with `error` set, when the file cannot be written (an old file stays).
bool writeJournalPdf(JournalReport& report, const QString& path, std::string_view date,
    QString* error = nullptr);
bool writeJournalPdf(JournalReport& report, QIODevice& device, std::string_view date);

} // namespace lvk9::log
