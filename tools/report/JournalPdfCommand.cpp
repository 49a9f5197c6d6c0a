/*
 * Writes the journal to a PDF for lvk9-report. It needs a known program folder, builds a
 * JournalReport from the console's journal source with a ConsoleHost reporting to err, and stamps
 * the pages with today's date as dd.MM.yyyy.
 */
#include "report/JournalPdfCommand.h"

#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "cli/ExitCodes.h"
#include "cli/JournalSource.h"
#include "log/JournalPdf.h"

#include <QDate>
#include <QString>

namespace lvk9::report_cli {

int runJournalPdf(const cli::CliOptions& o, std::ostream& err)
{
    const auto dir = cli::resolveProgramDir(o);
    // An unknown folder is a usage error, and the message asks for --program-dir.
    if (!dir) {
        err << "lvk9-cli: the program folder is unknown; give --program-dir\n";
        return cli::kExitUsage;
    }
    cli::ConsoleHost host(err, false);
    log::JournalReport report(cli::journalSourceForConsole(o, dir), host);
    const std::string date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    QString error;
    // The writer's own error text is appended after the file name.
    if (!log::writeJournalPdf(report, QString::fromStdString(o.pdf), date, &error)) {
        err << "lvk9-cli: file not written: " << o.pdf << ": " << error.toStdString() << '\n';
        return cli::kExitFileNotWritten;
    }
    return cli::kExitOk;
}

} // namespace lvk9::report_cli
