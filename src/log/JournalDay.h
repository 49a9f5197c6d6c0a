#pragma once

#include "log/JournalDate.h"
#include "log/MonthLog.h"
#include "platform/Host.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lvk9::log {

inline constexpr std::string_view kNoLogValue = "-";

// A log value as the journal prints it: 0 .. 175 is v - 50 whole degrees, anything above "-".
[[nodiscard]] std::string FormatLogValue(std::uint8_t value);

// What one journal page shows: StringGrid1 (column = hour, row = channel; hours 8 .. 23 of the
// journal date, 0 .. 7 of the next day), ChannelStartTimes and ChannelProgrammes.
struct JournalDay {
    std::array<std::array<std::string, 24>, 8> cells;  // [channel 0..7][hour 0..23]
    std::array<std::string, 8> ChannelStartTimes;
    std::array<std::string, 8> ChannelProgrammes;

    [[nodiscard]] const std::string& cell(int hour, int channel) const
    {
        return cells[static_cast<std::size_t>(channel)][static_cast<std::size_t>(hour)];
    }
};

// The month files one preparation of the journal reads. Each ".rlg" is loaded once, so a
// damaged month is reported once however many pages it touches.
class JournalMonths {
public:
    explicit JournalMonths(platform::Host& host) : m_host(host) {}

    // The month of `date` from `folder`, empty when its file is missing.
    const MonthLog& month(const std::filesystem::path& folder, const JournalDate& date);
    // The next preparation reads the files afresh and reports a damaged one again.
    void clear() { m_loaded.clear(); }

private:
    platform::Host& m_host;
    std::map<std::pair<int, int>, MonthLog> m_loaded;  // (year, month)
};

// Fills the page of journal date `date` from `folder` (the block's log folder; nothing when it
// cannot exist): "-" everywhere to start; the hours 8 .. 23 of the date and 0 .. 7 of the next
// day; a process listed when it started at 8:00 or later on the date or before 8:00 on the next
// day, the latter winning.
[[nodiscard]] JournalDay FillJournalDay(const JournalDate& date,
    const std::optional<std::filesystem::path>& folder, JournalMonths& months);

} // namespace lvk9::log
