#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lvk9::log {

// A calendar date of the journal: one production day runs from 8:00 of it to 7:00 of the next.
struct JournalDate {
    int year = 2000;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31

    friend bool operator==(const JournalDate&, const JournalDate&) = default;
    friend auto operator<=>(const JournalDate&, const JournalDate&) = default;
};

// Days since 30 December 1899: the date serial the settings file keeps dates in, so the files
// move between this program and the one in use at the plants.
[[nodiscard]] int dateSerial(const JournalDate& date);
[[nodiscard]] JournalDate dateFromSerial(int serial);
[[nodiscard]] JournalDate addDays(const JournalDate& date, int days);

// "dd.mm.yyyy"
[[nodiscard]] std::string formatJournalDate(const JournalDate& date);
// "YYYY-MM-DD", a real calendar date, or nothing.
[[nodiscard]] std::optional<JournalDate> parseIsoDate(std::string_view text);

// The period of the journal dialog: its two pickers always leave at least one journal date.
struct JournalPeriod {
    JournalDate start;
    JournalDate stop;
};
// The start date was changed: on or after the stop date, the stop date follows a day later.
[[nodiscard]] JournalPeriod startDateChanged(JournalPeriod period);
// The stop date was changed: on or before the start date, the start date goes a day earlier.
[[nodiscard]] JournalPeriod stopDateChanged(JournalPeriod period);

} // namespace lvk9::log
