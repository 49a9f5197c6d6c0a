#pragma once

#include <cstdint>

namespace lvk9::log {

// One hour of the calendar: the unit of the steam-curing log.
struct LogHour {
    int year = 2000;  // full year
    int month = 1;    // 1 .. 12
    int day = 1;      // 1 .. 31
    int hour = 0;     // 0 .. 23

    friend bool operator==(const LogHour&, const LogHour&) = default;
};

// True when day, month and year name a real calendar date.
[[nodiscard]] bool isCalendarDate(int year, int month, int day);

// The hour `hours` hours after (or, negative, before) `from`, across days, months and years.
[[nodiscard]] LogHour addHours(const LogHour& from, std::int64_t hours);

} // namespace lvk9::log
