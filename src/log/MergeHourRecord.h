#pragma once

#include "log/LogHour.h"
#include "log/MonthLog.h"

#include <cstdint>
#include <span>

namespace lvk9::log {

// Years the two-digit month files can name.
constexpr int kFirstLogYear = 2000;
constexpr int kLastLogYear = 2099;

// Merges one hour record (8 values, channels 1 .. 8) into the month of `hour`. A value over
// an empty hour is new data (counted in NewHourCount, once per record); a different value over
// a stored one is a conflict and is stored as well; an empty value changes nothing. Returns
// true on a conflict. An hour outside the years the files can name is not merged.
bool MergeHourRecord(LogMonths& months, std::span<const std::uint8_t, kChannelsPerRecord> record,
    const LogHour& hour);

} // namespace lvk9::log
