#pragma once

#include "process/BlockData.h"

#include <filesystem>
#include <string_view>

namespace lvk9::log {

// Writes the start time ("B" + dd) and programme ("Z" + dd) of every indexed process of the
// eight channels into the ".ini" file of the month in which it started, oldest first, so a
// later process of the same day replaces an earlier one. An entry whose start is not a real
// date is skipped. False as soon as a write fails.
[[nodiscard]] bool writeProcessEntries(const process::BlockData& block,
    const std::filesystem::path& folder, std::string_view decimalSeparator);

} // namespace lvk9::log
