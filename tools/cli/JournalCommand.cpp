/*
 * Prints a block's journal for a date range to standard output. journalSourceForConsole gathers
 * the log folder, chamber titles and header texts from the settings file. runJournal passes that
 * source, together with a ConsoleHost, to JournalReport and writes the resulting text.
 */
#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "cli/ExitCodes.h"
#include "cli/JournalSource.h"

#include "app/AppSettings.h"
#include "app/LogSettings.h"
#include "log/LogFolder.h"
#include "platform/SettingsFile.h"

namespace lvk9::cli {

log::JournalSource journalSourceForConsole(const CliOptions& o,
    const std::optional<std::filesystem::path>& programDir)
{
    // Without a program folder, the settings and logs are read from the current folder.
    const std::filesystem::path dir = programDir ? *programDir : std::filesystem::path(".");
    const platform::SettingsFile settings(platform::settingsFilePath(log::pathToUtf8(dir)));
    // A given firm name is trimmed the same way as the name the window shows.
    const std::string firm = o.firm ? log::trimFirmName(*o.firm) : app::readFirmList(settings).currentName();
    const app::LogDialogState dialog = app::readLogDialogSettings(settings, firm);

    log::JournalSource source;
    source.folder = log::logFolderPath(dir, firm, o.block);
    source.chamberTitles = app::readChamberNames(settings, o.block);
    source.header = {dialog.firmName, dialog.sectionNum, dialog.spanNum, dialog.lineNum,
        dialog.subscript1.text, dialog.subscript2.text};
    // These dereferences rely on the dates having been checked when the options were parsed.
    source.start = *log::parseIsoDate(o.from);
    source.stop = *log::parseIsoDate(o.to);
    return source;
}

int runJournal(const CliOptions& o, std::ostream& out, std::ostream& err)
{
    const auto dir = resolveProgramDir(o);
    if (!dir) {
        err << "lvk9-cli: the program folder is unknown; give --program-dir\n";
        return kExitUsage;
    }
    // A damaged month is told on `err`, once, and the journal goes on.
    ConsoleHost host(err, false);
    // The host shows no progress, so it only turns report messages into lines on err.
    log::JournalReport report(journalSourceForConsole(o, dir), host);
    out << report.text();
    out.flush();
    return out ? kExitOk : kExitFileNotWritten;
}

} // namespace lvk9::cli
