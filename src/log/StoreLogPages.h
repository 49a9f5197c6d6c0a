#pragma once

#include "log/LogMessages.h"
#include "log/MonthLog.h"
#include "platform/Host.h"
#include "process/BlockData.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace lvk9::log {

enum class LogStoreOutcome {
    Stored,        // months and process entries written, status text shown
    ImageBroken,   // the image failed its check; nothing was written
    WriteFailed,   // a folder or file could not be written; months saved before stay
    Declined,      // the user kept the stored values; nothing was written
};

// Merges the block's log image into the monthly log files of its block under
// ProgramDir/Log/<firm>/<block>, writes the process entries of the eight channels and reports
// through the host: message boxes and panel 0 of the status bar, which are the whole report to
// the user. When the user keeps the stored values, `declinedConflict` receives the first
// differing hour. The result tells callers that want it (the console host) how the store ended.
LogStoreOutcome StoreLogPages(const process::BlockData& block, LogMonths& months,
    const std::filesystem::path& programDir, std::string_view firmName,
    std::string_view decimalSeparator, platform::Host& host,
    std::optional<LogConflict>* declinedConflict = nullptr);

} // namespace lvk9::log
