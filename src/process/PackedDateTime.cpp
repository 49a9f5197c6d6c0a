/*
 * Unpacks the block's six-byte start time and checks it against the calendar, with every fourth
 * year counted as a leap year.
 */
#include "process/PackedDateTime.h"

namespace lvk9::process {

PackedDateTime PackedDateTime::fromBytes(std::span<const std::uint8_t, kPackedDateTimeBytes> bytes)
{
    return PackedDateTime { bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5] };
}

std::string_view monthNameGenitive(unsigned month)
{
    // Month 0 gives the table's empty first entry; any number above 12 gives an empty view.
    return month < MonthNamesGenitive.size() ? MonthNamesGenitive[month] : std::string_view {};
}

bool IsInvalidPackedDate(const PackedDateTime& d)
{
    if (d.hour > 23 || d.minute > 59)
        return true;
    if (d.day == 0 || d.day > 31)
        return true;
    if (d.day == 31 && (d.month == 4 || d.month == 6 || d.month == 9 || d.month == 11))
        return true;
    // Day 30 or 31 in February fails in any year; day 29 then needs a leap year, e.g. year byte 16
    // passes and 17 fails.
    if (d.day >= 30 && d.month == 2)
        return true;
    if (d.day == 29 && d.month == 2 && !isLeapYear(d.year))
        return true;
    return d.month == 0 || d.month > 12;
}

bool IsInvalidPackedDate(std::span<const std::uint8_t, kPackedDateTimeBytes> bytes)
{
    return IsInvalidPackedDate(PackedDateTime::fromBytes(bytes));
}

} // namespace lvk9::process
