/*
 * Runs lvk9-cli's command line. The arguments are read as UTF-8. "programme" and "archive" go
 * straight to their own runners with the words that follow. Everything else is parsed into options
 * and dispatched by command. Before the programme exchange and the download start, SIGINT and
 * SIGTERM are pointed at a handler that only sets a flag, which those runners poll. A report, or a
 * journal with --pdf, is not drawn here: it is handed to the report writer in the executable's
 * folder, and the writer's status is returned.
 */
#include "cli/ArchiveCommand.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/ConsolePlatform.h"
#include "cli/ExitCodes.h"
#include "cli/HandOver.h"
#include "cli/ProgrammeCommand.h"
#include "cli/SystemText.h"

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A signal handler can reach nothing but a flag of this kind; the download polls it while it
// waits, as the window polls its "Отмена" button.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onStopSignal(int)
{
    g_interrupted = 1;
}

constexpr const char* kReportWriterName = LVK9_REPORT_WRITER;

} // namespace

int main(int argc, char** argv)
{
    using namespace lvk9::cli;
    prepareConsole();
    const std::vector<std::string> arguments = commandLineUtf8(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    // Tested before parseCliOptions, so the words after "programme" never pass through the general
    // option parser.
    if (!args.empty() && args[0] == "programme") {
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
        // subspan(1) drops the command word itself, as the runner expects.
        return runProgramme(std::span(args).subspan(1), std::cin, std::cout, std::cerr,
            [] { return g_interrupted != 0; });
    }
    if (!args.empty() && args[0] == "archive")
        return runArchive(std::span(args).subspan(1), std::cout, std::cerr);
    const ParseResult parsed = parseCliOptions(args);
    if (!parsed.ok) {
        std::cerr << "lvk9-cli: " << parsed.message << "\n(lvk9-cli --help shows the usage)\n";
        return kExitUsage;
    }
    switch (parsed.options.command) {
    case Command::Help:
        std::cout << usageText() << programmeUsageText() << archiveUsageText();
        return kExitOk;
    case Command::Version:
        std::cout << "lvk9-cli " << LVK9_VERSION << '\n';
        return kExitOk;
    case Command::Download:
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
        return runDownload(parsed.options, std::cerr, errorStreamIsTerminal(), [] { return g_interrupted != 0; });
    case Command::Dump:
        return runDump(parsed.options, std::cout, std::cerr);
    case Command::Journal:
        // Without --pdf the journal is written here as text. With --pdf it falls through to the
        // hand-over, as a report does.
        if (parsed.options.pdf.empty())
            return runJournal(parsed.options, std::cout, std::cerr);
        [[fallthrough]];
    case Command::Report: {
        // The PDF needs Qt's painting; lvk9-cli itself stays free of it and hands over.
        const auto folder = executableFolder();
        const auto writer = folder ? *folder / kReportWriterName : std::filesystem::path();
        // The writer gets the whole original argument list and parses the same command line again.
        // An unknown folder counts as -1, the same as a failed start.
        const int status = folder ? handOver(writer, arguments) : -1;
        if (status < 0) {
            std::cerr << "lvk9-cli: cannot start " << writer.string() << '\n';
            return kExitNoReportWriter;
        }
        return status;
    }
    }
    // Reached only for a command none of the cases handle.
    return kExitUsage;
}
