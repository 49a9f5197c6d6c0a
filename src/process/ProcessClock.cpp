/*
 * Moves a table row clock forward by the sampling period, carrying seconds into minutes, hours and
 * days, then making one day-overflow check that rolls into the next month and year.
 */
#include "process/ProcessClock.h"

namespace lvk9::process {

ProcessClock::ProcessClock(const PackedDateTime& start)
    : m_second(start.second)
    , m_minute(start.minute)
    , m_hour(start.hour)
    , m_day(start.day)
    , m_month(start.month)
    , m_year(start.year)
{
}

void ProcessClock::advance(std::uint32_t seconds)
{
    m_second += seconds;
    m_minute += m_second / 60;
    m_second %= 60;
    m_hour += m_minute / 60;
    m_minute %= 60;
    m_day += m_hour / 24;
    m_hour %= 24;

    // One step per row is enough: a period is at most 18 hours.
    const bool shortMonth = m_month == 4 || m_month == 6 || m_month == 9 || m_month == 11;
    // A day past the month's end becomes day 1 of the next month, e.g. 31 April, or 29 February of
    // year 17.
    if (m_day > 31 || (m_day == 31 && shortMonth) || (m_day >= 30 && m_month == 2)
        || (m_day == 29 && m_month == 2 && !isLeapYear(m_year))) {
        m_day = 1;
        ++m_month;
    }
    if (m_month > 12) {
        m_month = 1;
        ++m_year;
    }
}

} // namespace lvk9::process
