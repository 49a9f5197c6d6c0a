/*
 * Sets up and clears the in-memory month logs. Every byte is filled with 0xFF, the empty-hour
 * value, and each month's number is set once at construction.
 */
#include "log/MonthLog.h"

namespace lvk9::log {

void MonthLog::reset()
{
    year = kNoYear;
    changed = false;
    storage.fill(0xFF);
}

LogMonths::LogMonths()
{
    for (int m = 1; m <= 12; ++m)
        month(m).month = m;
    reset();
}

void LogMonths::reset()
{
    for (auto& m : months)
        m.reset();
    NewHourCount = 0;
}

} // namespace lvk9::log
