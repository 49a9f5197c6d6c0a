#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lvk9::log {

constexpr std::size_t kChannelsPerRecord = 8;
constexpr std::size_t kHoursPerDay = 24;
constexpr std::size_t kBytesPerDay = kHoursPerDay * kChannelsPerRecord;  // 192
constexpr std::size_t kMaxMonthDays = 31;
constexpr std::size_t kMaxMonthLogBytes = kMaxMonthDays * kBytesPerDay;  // 5952
constexpr std::uint8_t kNoYear = 0xFF;

// Days a month's log holds: February always has room for the 29th.
[[nodiscard]] constexpr int monthLogDays(int month)
{
    switch (month) {
    case 2: return 29;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

// One calendar month of one block's log in memory.
struct MonthLog {
    int month = 1;                  // 1 .. 12, fixed for the object's life
    std::uint8_t year = kNoYear;    // year - 2000 of the data held, kNoYear for none
    bool changed = false;           // the data differs from the month's file
    std::array<std::uint8_t, kMaxMonthLogBytes> storage{};

    [[nodiscard]] int days() const { return monthLogDays(month); }
    [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(days()) * kBytesPerDay; }
    [[nodiscard]] std::span<std::uint8_t> data() { return {storage.data(), size()}; }
    [[nodiscard]] std::span<const std::uint8_t> data() const { return {storage.data(), size()}; }

    // Index of channel (1 .. 8) at hour (0 .. 23) of day (1 .. days()).
    [[nodiscard]] static constexpr std::size_t index(int day, int hour, int channel)
    {
        return static_cast<std::size_t>(day - 1) * kBytesPerDay
            + static_cast<std::size_t>(hour) * kChannelsPerRecord + static_cast<std::size_t>(channel - 1);
    }

    void reset();
};

// The twelve months of a block's log and the count of the current merge; shared by the store
// and the journal, owned by the main window (or the console host).
struct LogMonths {
    LogMonths();

    std::array<MonthLog, 12> months;
    int NewHourCount = 0;

    [[nodiscard]] MonthLog& month(int m) { return months[static_cast<std::size_t>(m - 1)]; }
    [[nodiscard]] const MonthLog& month(int m) const { return months[static_cast<std::size_t>(m - 1)]; }

    void reset();  // every month empty, NewHourCount 0
};

} // namespace lvk9::log
