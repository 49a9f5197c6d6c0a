#include "cli/Commands.h"
#include "cli/DumpFormat.h"
#include "cli/ExitCodes.h"
#include "cli/SystemText.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "files/FileNaming.h"
#include "files/ProcessFile.h"
#include "log/LogFolder.h"
#include "app/AppSettings.h"
#include "process/ChannelView.h"
#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lvk9::cli {
namespace {

// As much as opening a file reads: the size rule for other extensions needs to see whether a
// file is longer than an all-processes file.
constexpr std::size_t kReadLimit = files::kAllProcessesFileSize + 1;

std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

int unreadable(std::ostream& err, const std::string& file, const std::string& reason)
{
    err << "lvk9-cli: file not readable: " << file << ": " << oneLine(reason) << '\n';
    return kExitFileNotReadable;
}

bool coolModeFor(const CliOptions& o)
{
    if (o.coolMode)
        return *o.coolMode;
    if (!o.programDir)
        return true;
    const platform::SettingsFile settings(platform::settingsFilePath(*o.programDir));
    return app::readHeaderFlags(settings).CoolMode54321;
}

} // namespace

// Opens the file the way the window's open command does, without its log store: the dump
// only reads.
int runDump(const CliOptions& o, std::ostream& out, std::ostream& err)
{
    auto read = files::readFileHead(files::pathFromUtf8(o.file), kReadLimit);
    if (!read)
        return unreadable(err, o.file, "Не могу открыть файл.");
    const std::vector<std::uint8_t>& bytes = read.value();

    const process::TableContext context{"", coolModeFor(o), localeDecimalSeparator()};
    // Eight channels of 2304-word archives: too large for the stack.
    auto block = std::make_unique<process::BlockData>();
    std::array<std::vector<std::string>, process::kChannelCount> captions;

    switch (files::decideFileKind(o.file, bytes.size())) {
    case files::FileKind::AllProcesses: {
        const auto content = files::readAllProcessesFile(bytes);
        if (!content)
            return unreadable(err, o.file, content.error().message);
        for (std::size_t ch = 0; ch < process::kChannelCount; ++ch) {
            process::ClearChannelView(*block, ch);
            const auto decoded = process::DecodeChannelArchive(*block, ch, content.value().archives[ch], context);
            captions[ch] = decoded.decode.captions;
        }
        break;
    }
    case files::FileKind::Process: {
        const auto content = files::readProcessFile(bytes);
        if (!content)
            return unreadable(err, o.file, content.error().message);
        const auto ch = static_cast<std::size_t>(content.value().channel);
        process::ClearChannelView(*block, ch);
        files::placeProcessInChannel(block->channels[ch], content.value());
        const process::ProcessIndexEntry& entry = block->channels[ch].processIndex[0];
        captions[ch] = {process::FormatProcessCaption(entry)
            + files::periodSuffix(process::ProcessHeader(entry).periodSec())};
        break;
    }
    case files::FileKind::Unknown:
        return unreadable(err, o.file, files::kFormatMessage);
    }

    if (o.csv)
        out << kCsvHeader << '\n';
    for (std::size_t ch = 0; ch < process::kChannelCount; ++ch) {
        const std::size_t count = block->channels[ch].processCount;
        for (std::size_t k = 0; k < count; ++k) {
            // Selecting item k in the channel's selector fills the table this way.
            DumpedProcess d{static_cast<int>(ch) + 1, static_cast<int>(k),
                k < captions[ch].size() ? captions[ch][k] : std::string(),
                process::FillProcessTable(*block, ch, k, context)};
            if (o.csv)
                writeCsvDump(out, d);
            else
                writeTextDump(out, d);
        }
    }
    out.flush();
    return out ? kExitOk : kExitFileNotWritten;
}

} // namespace lvk9::cli
