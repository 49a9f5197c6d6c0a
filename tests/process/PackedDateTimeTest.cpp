/*
 * Checks the six-byte packed date: IsInvalidPackedDate applies calendar and clock limits, the
 * genitive month table is indexed by month number, and ProcessClock advances a packed start by a
 * number of seconds, carrying into minutes, hours, days, months and years.
 */
#include "process/PackedDateTime.h"
#include "process/ProcessClock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace lvk9::process;

namespace {

struct DateCase {
    std::array<std::uint8_t, 6> bytes;  // second, minute, hour, day, month, year - 2000
    bool invalid;
};

TEST(IsInvalidPackedDate, CalendarRules)
{
    // Month lengths follow the calendar, with leap years judged from year - 2000 so that 0 (2000)
    // is a leap year. Hours must stay below 24 and minutes below 60, while the seconds byte is not
    // checked at all.
    const DateCase cases[] = {
        { { 0, 7, 14, 5, 3, 16 }, false },
        { { 0, 0, 0, 29, 2, 16 }, false },   // 2016 is a leap year
        { { 0, 0, 0, 29, 2, 15 }, true },
        { { 0, 0, 0, 29, 2, 0 }, false },    // 2000 counts as a leap year too
        { { 0, 0, 0, 30, 2, 16 }, true },
        { { 0, 0, 0, 31, 4, 16 }, true },
        { { 0, 0, 0, 31, 6, 16 }, true },
        { { 0, 0, 0, 31, 9, 16 }, true },
        { { 0, 0, 0, 31, 11, 16 }, true },
        { { 0, 0, 0, 31, 12, 16 }, false },
        { { 0, 0, 0, 30, 4, 16 }, false },
        { { 0, 0, 0, 0, 1, 16 }, true },
        { { 0, 0, 0, 32, 1, 16 }, true },
        { { 0, 0, 0, 1, 0, 16 }, true },
        { { 0, 0, 0, 1, 13, 16 }, true },
        { { 0, 0, 24, 1, 1, 16 }, true },
        { { 0, 60, 0, 1, 1, 16 }, true },
        { { 0, 59, 23, 1, 1, 16 }, false },
        { { 255, 0, 0, 1, 1, 16 }, false },  // the seconds byte is free
    };
    for (const DateCase& c : cases) {
        // The byte array is printed so a failing case can be told apart.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(IsInvalidPackedDate(std::span<const std::uint8_t, 6>(c.bytes)), c.invalid);
    }
}

TEST(MonthNamesGenitive, IndexedByMonthNumber)
{
    // Index 0 is empty so month numbers index the table directly; monthNameGenitive gives an empty
    // name for 13 instead of reading past the end.
    EXPECT_EQ(MonthNamesGenitive[0], "");
    EXPECT_EQ(MonthNamesGenitive[1], "января");
    EXPECT_EQ(MonthNamesGenitive[3], "марта");
    EXPECT_EQ(MonthNamesGenitive[12], "декабря");
    EXPECT_EQ(monthNameGenitive(13), "");
}

struct ClockCase {
    PackedDateTime start;
    std::uint32_t step;
    PackedDateTime expected;
};

// Each step is added once: 23:30 on 28 February 2015 plus 3600 s gives 00:30 on 1 March, while
// 2016 gets 29 February. A seconds byte of 200 is normalised even with a zero step, since 200 s
// are 3 minutes 20 seconds.
TEST(ProcessClock, RollsOverDaysMonthsAndYears)
{
    // PackedDateTime fields: second, minute, hour, day, month, year.
    const ClockCase cases[] = {
        { { 0, 30, 23, 28, 2, 15 }, 3600, { 0, 30, 0, 1, 3, 15 } },
        { { 0, 30, 23, 28, 2, 16 }, 3600, { 0, 30, 0, 29, 2, 16 } },
        { { 0, 30, 23, 29, 2, 16 }, 3600, { 0, 30, 0, 1, 3, 16 } },
        { { 0, 0, 23, 30, 4, 16 }, 3600, { 0, 0, 0, 1, 5, 16 } },
        { { 0, 0, 23, 30, 5, 16 }, 3600, { 0, 0, 0, 31, 5, 16 } },
        { { 0, 0, 23, 31, 12, 16 }, 3600, { 0, 0, 0, 1, 1, 17 } },
        { { 59, 59, 23, 31, 1, 16 }, 1, { 0, 0, 0, 1, 2, 16 } },
        { { 30, 10, 6, 5, 3, 16 }, 64800, { 30, 10, 0, 6, 3, 16 } },  // the longest period
        { { 200, 0, 0, 1, 1, 16 }, 0, { 20, 3, 0, 1, 1, 16 } },        // a free seconds byte
    };
    for (const ClockCase& c : cases) {
        ProcessClock clock(c.start);
        clock.advance(c.step);
        // Comparing all six fields as one array reports every wrong field in a single message.
        const std::array<unsigned, 6> got { clock.second(), clock.minute(), clock.hour(),
                                            clock.day(), clock.month(), clock.year() };
        const std::array<unsigned, 6> want { c.expected.second, c.expected.minute,
                                             c.expected.hour, c.expected.day, c.expected.month,
                                             c.expected.year };
        EXPECT_EQ(got, want) << "from day " << int(c.start.day) << "." << int(c.start.month)
                             << " step " << c.step;
    }
}

} // namespace
