/*
 * Merges one block's hour record into the in-memory month of that record's date and reports
 * whether a stored value was replaced by a different one. Months are kept by calendar month alone,
 * so a record from another year clears that month first. Each record that fills at least one empty
 * value adds one to the shared NewHourCount.
 */
#include "log/MergeHourRecord.h"

#include "log/LogImage.h"

namespace lvk9::log {

bool MergeHourRecord(LogMonths& months, std::span<const std::uint8_t, kChannelsPerRecord> record,
    const LogHour& hour)
{
    if (hour.year < kFirstLogYear || hour.year > kLastLogYear || hour.hour < 0 || hour.hour > 23
        || !isCalendarDate(hour.year, hour.month, hour.day))
        return false;
    MonthLog& log = months.month(hour.month);
    const auto yy = static_cast<std::uint8_t>(hour.year - kFirstLogYear);
    if (log.year != yy) {
        // Values of another year belong to that year's file: the month starts afresh.
        if (log.year != kNoYear)
            log.storage.fill(0xFF);
        log.year = yy;
        log.changed = true;
    }

    bool conflict = false;
    bool added = false;
    const auto data = log.data();
    for (int channel = 1; channel <= static_cast<int>(kChannelsPerRecord); ++channel) {
        const std::uint8_t b = record[static_cast<std::size_t>(channel - 1)];
        if (b > kMaxLogTemperature)
            continue;  // an empty hour in the block never erases a stored value
        std::uint8_t& stored = data[MonthLog::index(hour.day, hour.hour, channel)];
        if (stored != b) {
            log.changed = true;
            // A stored value above kMaxLogTemperature is an empty hour, so filling it is added
            // data, while replacing a real value is a conflict. For example, stored 0xFF with
            // block 70 counts as added; stored 70 with block 72 is a conflict, and 72 is kept.
            if (stored <= kMaxLogTemperature)
                conflict = true;
            else
                added = true;
        }
        stored = b;
    }
    if (added)
        ++months.NewHourCount;
    return conflict;
}

} // namespace lvk9::log
