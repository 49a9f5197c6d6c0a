#pragma once

#include "process/PackedDateTime.h"

#include <cstdint>

namespace lvk9::process {

// The wall clock of a process table: starts at the header's start time and steps by the
// sampling period, rolling over days, months and years the way the block's calendar does
// (every fourth year a leap year).
class ProcessClock {
public:
    explicit ProcessClock(const PackedDateTime& start);

    void advance(std::uint32_t seconds);

    unsigned second() const { return m_second; }
    unsigned minute() const { return m_minute; }
    unsigned hour() const { return m_hour; }
    unsigned day() const { return m_day; }
    unsigned month() const { return m_month; }
    unsigned year() const { return m_year; }  // year - 2000

private:
    unsigned m_second;
    unsigned m_minute;
    unsigned m_hour;
    unsigned m_day;
    unsigned m_month;
    unsigned m_year;
};

} // namespace lvk9::process
