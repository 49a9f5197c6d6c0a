/*
 * Converts each log hour to a count of days since the std::chrono epoch, so adding hours carries
 * across the ends of days, months and years, and leap days, by the calendar rules. isCalendarDate
 * reuses the same conversion to test a date.
 */
#include "log/LogHour.h"

#include <chrono>

namespace lvk9::log {
namespace {

constexpr std::int64_t kHoursPerDay = 24;

std::chrono::year_month_day toDate(const LogHour& h)
{
    return std::chrono::year_month_day{std::chrono::year{h.year},
        std::chrono::month{static_cast<unsigned>(h.month)},
        std::chrono::day{static_cast<unsigned>(h.day)}};
}

} // namespace

bool isCalendarDate(int year, int month, int day)
{
    // Out-of-range numbers are refused before toDate builds std::chrono month and day values from
    // them.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return toDate(LogHour{year, month, day, 0}).ok();
}

LogHour addHours(const LogHour& from, std::int64_t hours)
{
    const std::int64_t days = std::chrono::sys_days{toDate(from)}.time_since_epoch().count();
    std::int64_t total = days * kHoursPerDay + from.hour + hours;
    std::int64_t dayCount = total / kHoursPerDay;
    std::int64_t hour = total % kHoursPerDay;
    // Integer division truncates toward zero, so a negative total leaves a negative remainder. For
    // example, a total of -1 gives dayCount 0 and hour -1, which is corrected to hour 23 of day
    // -1.
    if (hour < 0) {
        hour += kHoursPerDay;
        --dayCount;
    }
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{dayCount}}};
    return LogHour{static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
        static_cast<int>(unsigned(date.day())), static_cast<int>(hour)};
}

} // namespace lvk9::log
