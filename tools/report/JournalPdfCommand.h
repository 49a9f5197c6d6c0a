#pragma once

#include "cli/CliOptions.h"

#include <ostream>

namespace lvk9::report_cli {

// Writes the journal of `options`' period to `options.pdf`, a page prepared at a time; the
// exit status as lvk9-cli's. Needs a QGuiApplication.
int runJournalPdf(const cli::CliOptions& options, std::ostream& err);

} // namespace lvk9::report_cli
