#include "cli/Commands.h"
#include "cli/ConsoleDownloadView.h"
#include "cli/ConsoleHost.h"
#include "cli/ConsolePort.h"
#include "cli/ExitCodes.h"
#include "cli/FirmNameSetting.h"
#include "cli/SystemText.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "log/LogFolder.h"
#include "platform/MainSettings.h"
#include "platform/SerialDevicePlatform.h"
#include "protocol/ArchiveDownload.h"
#include "protocol/BlockReceiver.h"
#include "protocol/LinkLayer.h"
#include "serial/Comm.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

namespace lvk9::cli {
namespace {

constexpr const char* kPrefix = "lvk9-cli: ";

int failWith(std::ostream& err, int status, const std::string& reason)
{
    err << kPrefix << reason << '\n';
    return status;
}

std::string portName(const CliOptions& o)
{
    return o.com ? "COM" + std::to_string(*o.com) : o.device;
}

int storeFailure(std::ostream& err, log::LogStoreOutcome outcome)
{
    switch (outcome) {
    case log::LogStoreOutcome::Stored:
        return kExitOk;
    case log::LogStoreOutcome::Declined:
        return failWith(err, kExitLogNotStored,
            "journal not stored: it differs from the stored journal (--overwrite replaces it)");
    case log::LogStoreOutcome::ImageBroken:
        return failWith(err, kExitLogNotStored, "journal not stored: the block's log memory is damaged");
    case log::LogStoreOutcome::WriteFailed:
        return failWith(err, kExitLogNotStored, "journal not stored: the log folder could not be written");
    }
    return kExitLogNotStored;
}

} // namespace

std::optional<std::filesystem::path> resolveProgramDir(const CliOptions& options)
{
    if (options.programDir)
        return log::pathFromUtf8(*options.programDir);
    if (const char* env = std::getenv("LVK9_PROGRAM_DIR"); env && *env)
        return log::pathFromUtf8(env);
    return executableFolder();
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
    if (ec || !std::filesystem::is_directory(outFolder, ec))
        return failWith(err, kExitFileNotWritten, "no folder for " + o.out);

    platform::SettingsFile settings(platform::settingsFilePath(dirText));
    const std::string firm = o.firm ? *o.firm : firmNameShownByWindow(settings);
    const bool coolMode = platform::readHeaderFlags(settings).CoolMode54321;
    const auto chambers = platform::readChamberNames(settings, o.block);
    const std::string separator = localeDecimalSeparator();
    std::array<process::TableContext, 8> contexts;
    for (std::size_t k = 0; k < contexts.size(); ++k)
        contexts[k] = {chambers[k], coolMode, separator};

    ConsoleHost host(err, showProgress);
    host.setYesAnswer(o.overwrite);
    platform::SteadyClock clock;
    platform::MainWindowState state;
    const platform::PortMap portMap(*dir);
    serial::TComm comm(platform::makePlatformSerialDeviceFactory(portMap));
    serial::applyComm1Settings(comm);

    try {
        ConsolePort port(comm, portMap, host, clock, state);
        switch (o.com ? port.openCom(*o.com) : port.openDevice(o.device)) {
        case PortOpen::Open:
            break;
        case PortOpen::Missing:
            return failWith(err, kExitNoPort, "no port: " + portName(o) + " does not exist");
        case PortOpen::Busy:
            return failWith(err, kExitPortBusy, "port busy: " + portName(o) + " is held by another program");
        }

        process::BlockData block;
        log::LogMonths months;
        protocol::BlockReceiver receiver(block, months, host, *dir, separator);
        protocol::LinkLayer link(comm, host, clock, state, [&port] { return port.ReopenPort(); });
        ConsoleDownloadView view(receiver, port, o.block, contexts);
        protocol::ArchiveDownload download(link, view, block.logImage);
        download.setMaxAttempts(o.attempts);
        host.setOnPump([&] {
            if (interrupted && interrupted())
                download.btnCancelClick();
        });
        download.SpeedButtonReadClick();
        host.setOnPump({});

        switch (download.lastOutcome()) {
        case protocol::DownloadOutcome::Success:
            break;
        case protocol::DownloadOutcome::NoPort:
            return failWith(err, kExitNoPort, "no port: " + portName(o) + " cannot be used");
        case protocol::DownloadOutcome::LogNotAccepted:
            return failWith(err, kExitLogNotReceived, "journal not received: the block sent no log after its channels");
        case protocol::DownloadOutcome::Cancelled:
            return failWith(err, kExitInterrupted, "download interrupted");
        case protocol::DownloadOutcome::AttemptsExhausted:
        case protocol::DownloadOutcome::NotRun:
            return failWith(err, kExitNoReply, "no reply from block " + std::to_string(o.block) + " after "
                + std::to_string(o.attempts) + (o.attempts == 1 ? " attempt" : " attempts"));
        }
        comm.Close();

        const auto bytes = files::writeAllProcessesFile(block);
        if (!files::writeFileAtomically(outPath, bytes))
            return failWith(err, kExitFileNotWritten, "file not written: " + o.out);
        if (!view.logComplete())
            return failWith(err, kExitLogNotReceived, "journal not received");
        return storeFailure(err, receiver.StoreLogPages(firm));
    } catch (const std::exception& e) {
        return failWith(err, kExitNoReply, std::string("serial port failure: ") + e.what());
    }
}

} // namespace lvk9::cli
