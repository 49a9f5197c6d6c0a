#pragma once

#include "cli/CliOptions.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace lvk9::cli {

// The program folder: --program-dir, else $LVK9_PROGRAM_DIR (as the window takes it), else
// the folder of the executable, or the user's data folder when that one is not writable (an
// installed program), as the window chooses.
std::optional<std::filesystem::path> resolveProgramDir(const CliOptions& options);

// Each returns the exit status and writes its one-line reason to `err` when it fails.
// `interrupted` is asked while the download waits; true stops it as "Отмена" does.
int runDownload(const CliOptions& options, std::ostream& err, bool showProgress,
    std::function<bool()> interrupted = {});
int runDump(const CliOptions& options, std::ostream& out, std::ostream& err);
// The journal of a period as text on `out`; its PDF is lvk9-report's.
int runJournal(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace lvk9::cli
