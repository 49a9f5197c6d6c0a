/*
 * Converts between plant seconds, counted from 2000-01-01 00:00, and calendar fields, and parses
 * the fixed-width text form into plant seconds. Day arithmetic goes through std::chrono civil
 * dates, so month lengths and leap years come from the library. parsePlantTime checks the text's
 * shape, digits and ranges before handing a DateTime to toPlantSeconds.
 */
#include "block-sim/PlantTime.h"

#include <chrono>
#include <charconv>

namespace lvk9::sim {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days(year{2000} / January / 1);

PlantSeconds floorDiv(PlantSeconds a, PlantSeconds b)
{
    // Rounds toward negative infinity rather than toward zero. For example, -1 / 86400 truncates
    // to 0, and 1 is subtracted because the remainder is nonzero and the signs differ. So one
    // second before the epoch falls on day -1, with rest 86399, which is 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool parseNumber(std::string_view text, int& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be consumed, so "1a" fails even though from_chars reads the 1.
    return ec == std::errc{} && end == text.data() + text.size();
}

} // namespace

DateTime toDateTime(PlantSeconds t)
{
    const PlantSeconds days = floorDiv(t, 24 * kHour);
    const PlantSeconds rest = t - days * 24 * kHour;
    const year_month_day ymd{kEpoch + std::chrono::days{days}};
    return DateTime{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                    int(rest / kHour), int(rest % kHour / kMinute), int(rest % kMinute)};
}

PlantSeconds toPlantSeconds(const DateTime& dt)
{
    const sys_days day{year{dt.year} / month{unsigned(dt.month)} / std::chrono::day{unsigned(dt.day)}};
    return PlantSeconds((day - kEpoch).count()) * 24 * kHour + dt.hour * kHour + dt.minute * kMinute + dt.second;
}

std::optional<PlantSeconds> parsePlantTime(std::string_view text)
{
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':')
        return std::nullopt;
    DateTime dt;
    if (!parseNumber(text.substr(0, 4), dt.year) || !parseNumber(text.substr(5, 2), dt.month)
        || !parseNumber(text.substr(8, 2), dt.day) || !parseNumber(text.substr(11, 2), dt.hour)
        || !parseNumber(text.substr(14, 2), dt.minute))
        return std::nullopt;
    const year_month_day ymd{year{dt.year}, month{unsigned(dt.month)}, day{unsigned(dt.day)}};
    // ymd.ok() rejects impossible days such as 2023-02-29. A parsed time always has second 0.
    if (dt.year < 2000 || dt.year > 2099 || !ymd.ok() || dt.hour > 23 || dt.minute > 59)
        return std::nullopt;
    return toPlantSeconds(dt);
}

} // namespace lvk9::sim
