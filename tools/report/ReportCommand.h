#pragma once

#include "cli/CliOptions.h"

#include <ostream>

namespace lvk9::report_cli {

// Writes the process report of the chosen process of `options.file` to `options.pdf`; the
// exit status as lvk9-cli's, the reason of a failure on `err`. Needs a QGuiApplication.
int runReport(const cli::CliOptions& options, std::ostream& err);

} // namespace lvk9::report_cli
