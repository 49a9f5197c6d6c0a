#pragma once

#include "cli/CliOptions.h"
#include "log/JournalReport.h"

#include <filesystem>
#include <optional>

namespace lvk9::cli {

// The journal of `options` as the window would print it: the log folder of the firm (--firm,
// else the firm the main window shows) and the block, the block's chamber names as the tabs
// show them, and the header texts the journal dialog would start with. Reads only.
log::JournalSource journalSourceForConsole(const CliOptions& options,
    const std::optional<std::filesystem::path>& programDir);

} // namespace lvk9::cli
