#include "cli/CliOptions.h"
#include "cli/ConsolePlatform.h"
#include "cli/ExitCodes.h"
#include "report/JournalPdfCommand.h"
#include "report/ReportCommand.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

// lvk9-report report FILE ... --pdf OUT.pdf, lvk9-report journal ... --pdf OUT.pdf: the
// arguments of `lvk9-cli report` and `lvk9-cli journal`.
int main(int argc, char** argv)
{
    using namespace lvk9::cli;
    const std::vector<std::string> arguments = commandLineUtf8(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const ParseResult parsed = parseCliOptions(args);
    const bool journal = parsed.ok && parsed.options.command == Command::Journal && !parsed.options.pdf.empty();
    if (!parsed.ok || (parsed.options.command != Command::Report && !journal)) {
        std::cerr << "lvk9-cli: " << (parsed.ok ? "lvk9-report only writes reports" : parsed.message)
                  << "\n(lvk9-cli --help shows the usage)\n";
        return kExitUsage;
    }
    // No display is needed: the pages are painted into the PDF.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    if (journal)
        return lvk9::report_cli::runJournalPdf(parsed.options, std::cerr);
    return lvk9::report_cli::runReport(parsed.options, std::cerr);
}
