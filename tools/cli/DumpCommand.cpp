/*
 * Prints every process of a block file as tab-separated text or as CSV. runDump opens the file
 * with a table context whose cooling mode comes from the options or the settings file. It then
 * walks the channels in order and the processes within each, fills each table as the window's
 * selector would, and hands it to the text or CSV writer.
 */
#include "cli/BlockFile.h"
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

// An explicit cooling mode option wins. Without a program folder the mode is on. Otherwise the
// CoolMode54321 header flag in that folder's settings file decides.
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
    // One context serves both opening and every table fill, so both use the same cooling mode and
    // decimal separator.
    const process::TableContext context{"", coolModeFor(o), localeDecimalSeparator()};
    auto opened = openBlockFile(o.file, context, err);
    if (!opened)
        return kExitFileNotReadable;
    process::BlockData* block = opened->block.get();
    const auto& captions = opened->captions;

    if (o.csv)
        out << kCsvHeader << '\n';
    // Channels are numbered 1..8 in the output and processes from 0. A process without a caption
    // gets an empty caption.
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
    // A failed write anywhere on out shows as the stream's fail state after the flush and exits
    // with kExitFileNotWritten.
    return out ? kExitOk : kExitFileNotWritten;
}

} // namespace lvk9::cli
