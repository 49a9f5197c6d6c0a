#pragma once

#include "files/ArchiveListing.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::cli {

// lvk9-cli archive list [--block B] [--firm NAME] [--from DATE] [--to DATE] [--program-dir DIR]
struct ArchiveOptions {
    files::ArchiveQuery query;
    std::optional<std::string> programDir;
    bool help = false;
};

struct ArchiveParse {
    ArchiveOptions options;
    bool ok = true;
    std::string message;  // one line, when not ok
};

// The arguments after "archive".
[[nodiscard]] ArchiveParse parseArchiveOptions(std::span<const std::string_view> args);

std::string archiveUsageText();

// Prints FILE<TAB>channel<TAB>C<TAB>process<TAB>K<TAB>CAPTION per archived process, oldest
// first; returns the exit status.
int runArchive(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace lvk9::cli
