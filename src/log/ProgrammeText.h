#pragma once

#include "process/BlockData.h"

#include <string>
#include <string_view>

namespace lvk9::log {

// A duration in hours with one decimal, or as a whole number when that decimal is 0:
// 4, 10.5, 0.3 (with the locale's decimal separator).
[[nodiscard]] std::string FormatHours(double hours, std::string_view decimalSeparator);

// The programme of a recorded process as the journal shows it, e.g. "2(20) + 3(П2) + 7(80) + 1.5(К)".
[[nodiscard]] std::string programmeText(const process::ProcessIndexEntry& entry,
    std::string_view decimalSeparator);

} // namespace lvk9::log
