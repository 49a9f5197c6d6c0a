/*
 * Runs a console download. It finds the program folder, checks the output folder, builds a
 * ProgramModel on a ConsoleHost, opens the named port and reads the block. After a successful read
 * it closes the port, archives the download, stores the journal and writes the all-processes file,
 * in that order. Each failure maps to its own exit status. The host's pump is the only path by
 * which an interrupt reaches the model, through model.cancel().
 */
#include "cli/CliPort.h"
#include "cli/Commands.h"
#include "cli/ConsoleHost.h"
#include "cli/ExitCodes.h"
#include "cli/SystemText.h"

#include "app/ProgramModel.h"
#include "files/AllProcessesFile.h"
#include "files/DownloadArchive.h"
#include "files/FileIo.h"
#include "log/LogFolder.h"
#include "platform/DataFolder.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace lvk9::cli {
namespace {

constexpr const char* kPrefix = "lvk9-cli: ";

std::string portName(const CliOptions& o)
{
    return cli::portName(o.com, o.device);
}

// Maps a journal store outcome to an exit status and writes a message for every outcome except
// Stored. The conflict place is added only to the Declined message, and only when the store
// reported a conflict.
int storeFailure(std::ostream& err, log::LogStoreOutcome outcome, const std::optional<log::LogConflict>& conflict)
{
    switch (outcome) {
    case log::LogStoreOutcome::Stored:
        return kExitOk;
    case log::LogStoreOutcome::Declined:
        return failWith(err, kExitLogNotStored,
            "journal not updated: it differs from the stored journal"
                + (conflict ? " first at " + log::conflictPlace(*conflict) : std::string())
                + " (--overwrite replaces it)");
    case log::LogStoreOutcome::ImageBroken:
        return failWith(err, kExitLogNotStored, "journal not stored: the block's log memory is damaged");
    case log::LogStoreOutcome::WriteFailed:
        return failWith(err, kExitLogNotStored, "journal not stored: the log folder could not be written");
    }
    // Reached only for an outcome value outside the listed cases.
    return kExitLogNotStored;
}

} // namespace

// The folder comes from --program-dir first, then from a non-empty LVK9_PROGRAM_DIR variable, then
// from the data folder chosen from the executable's own folder. The result is nullopt only when
// the executable's folder cannot be found.
std::optional<std::filesystem::path> resolveProgramDir(const CliOptions& options)
{
    if (options.programDir)
        return log::pathFromUtf8(*options.programDir);
    if (const char* env = std::getenv("LVK9_PROGRAM_DIR"); env && *env)
        return log::pathFromUtf8(env);
    const auto own = executableFolder();
    if (!own)
        return std::nullopt;
    // An installed lvk9-cli shares the window's folder in the user's data folder.
    return platform::chooseDataFolder(std::nullopt, *own, platform::userDataFolder());
}

int runDownload(const CliOptions& o, std::ostream& err, bool showProgress, std::function<bool()> interrupted)
{
    const auto dir = resolveProgramDir(o);
    if (!dir)
        return failWith(err, kExitUsage, "the program folder is unknown; give --program-dir");
    const std::string dirText = log::pathToUtf8(*dir);

    // A whole download is too dear to lose for want of a folder to put it in.
    const auto outPath = files::pathFromUtf8(o.out);
    std::error_code ec;
    const auto outFolder = std::filesystem::absolute(outPath, ec).parent_path();
    // This check runs before the port is touched. An output path whose parent folder is missing
    // exits with kExitFileNotWritten before any download starts.
    if (ec || !std::filesystem::is_directory(outFolder, ec))
        return failWith(err, kExitFileNotWritten, "no folder for " + o.out);

    ConsoleHost host(err, showProgress);
    // The overwrite option answers the log store's replace question. Without it the question is
    // answered No, and a differing journal is declined.
    host.setYesAnswer(o.overwrite);
    platform::SteadyClock clock;

    try {
        app::ModelConfig config;
        config.programDir = dirText;
        config.decimalSeparator = localeDecimalSeparator();
        app::ProgramModel model(std::move(config), host, clock);
        // The block's settings are loaded first, so a given firm name is applied on top of them.
        model.loadSettingsForConsole(o.block);
        if (o.firm)
            model.useFirmName(*o.firm);

        app::Line& line = model.line();
        // openNamedPort returns an exit status only on failure, in which case no download is
        // attempted.
        if (const auto failed = openNamedPort(line, o.com, o.device, err))
            return *failed;

        model.setMaxAttempts(o.attempts);
        // The handler captures the model by reference. It is cleared right after readBlock so that
        // no later pump reaches it.
        host.setOnPump([&] {
            if (interrupted && interrupted())
                model.cancel();
        });
        const protocol::DownloadOutcome outcome = model.readBlock(o.block);
        host.setOnPump({});

        switch (outcome) {
        case protocol::DownloadOutcome::Success:
            break;
        case protocol::DownloadOutcome::NoPort:
            return failWith(err, kExitNoPort, "no port: " + portName(o) + " cannot be used");
        case protocol::DownloadOutcome::LogNotAccepted:
            return failWith(err, kExitLogNotReceived, "journal not received: the block sent no log after its channels");
        case protocol::DownloadOutcome::Cancelled:
            return failWith(err, kExitInterrupted, "download interrupted");
        case protocol::DownloadOutcome::AttemptsExhausted:
        // Both outcomes report the requested attempt count, for example "after 1 attempt" or
        // "after 3 attempts".
        case protocol::DownloadOutcome::NotRun:
            return failWith(err, kExitNoReply, "no reply from block " + std::to_string(o.block) + " after "
                + std::to_string(o.attempts) + (o.attempts == 1 ? " attempt" : " attempts"));
        }
        // The port is closed as soon as the block is read, before the archive, journal and file
        // work.
        line.comm().Close();

        // Kept before anything else can fail; its failure stops neither the journal nor the file.
        const auto archived = model.archiveDownload(o.block, model.wallTime());
        // archiveDownload may return nothing. Only a returned Failed outcome counts as a failure,
        // and it is only reported here; it does not stop the run.
        const bool archiveFailed = archived && archived->outcome == files::ArchiveOutcome::Failed;
        if (archiveFailed)
            err << kPrefix << "archive not written: " << log::pathToUtf8(archived->file) << '\n';

        // The block's journal ring moves on: its hours are stored even when the file fails.
        const log::LogStoreOutcome stored = model.storeJournal();
        // The file bytes are built from the model's block data, independently of the journal
        // outcome.
        const auto bytes = files::writeAllProcessesFile(model.blockData());
        if (!files::writeFileAtomically(outPath, bytes)) {
            // When the journal was stored, the message says so, making clear that only the file is
            // missing.
            if (stored == log::LogStoreOutcome::Stored)
                return failWith(err, kExitFileNotWritten, "file not written: " + o.out + " (the journal was stored)");
            // The journal failure is reported too, but the exit status stays the file's.
            storeFailure(err, stored, model.lastStoreConflict());
            return failWith(err, kExitFileNotWritten, "file not written: " + o.out);
        }
        const int status = storeFailure(err, stored, model.lastStoreConflict());
        // A stored journal with a failed archive exits with kExitArchiveNotWritten. Any journal
        // failure status takes precedence over the archive failure.
        return status == kExitOk && archiveFailed ? kExitArchiveNotWritten : status;
    } catch (const std::exception& e) {
        // Any exception from the model or the port during the run is reported as a serial port
        // failure with the no-reply status.
        return failWith(err, kExitNoReply, std::string("serial port failure: ") + e.what());
    }
}

} // namespace lvk9::cli
