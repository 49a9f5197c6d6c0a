/*
 * Converts journal dates to and from the day serial kept in the settings file. It does this
 * through std::chrono day counts since 1970, offset by a constant. Adding days, text formatting
 * and ISO parsing are built on these conversions, and two helpers keep the dialog's period at
 * least one day long.
 */
#include "log/JournalDate.h"

#include "log/LogHour.h"

#include <chrono>

namespace lvk9::log {
namespace {

// 1 January 1970 in the date serial.
constexpr int kUnixEpochSerial = 25569;

// Left-pads with zeros up to `width` but never cuts, so 7 at width 2 gives "07".
void appendDigits(std::string& text, int value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        text.append(static_cast<std::size_t>(width) - digits.size(), '0');
    text += digits;
}

} // namespace

int dateSerial(const JournalDate& date)
{
    const std::chrono::sys_days days{std::chrono::year{date.year}
        / std::chrono::month{static_cast<unsigned>(date.month)}
        / std::chrono::day{static_cast<unsigned>(date.day)}};
    // 1 January 1970 counts 0 days since the epoch, which gives 25569.
    return static_cast<int>(days.time_since_epoch().count()) + kUnixEpochSerial;
}

JournalDate dateFromSerial(int serial)
{
    const std::chrono::year_month_day ymd{
        std::chrono::sys_days{std::chrono::days{serial - kUnixEpochSerial}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
        static_cast<int>(unsigned(ymd.day()))};
}

JournalDate addDays(const JournalDate& date, int days)
{
    // Working on the serial makes month, year and leap-day boundaries come out right.
    return dateFromSerial(dateSerial(date) + days);
}

std::string formatJournalDate(const JournalDate& date)
{
    std::string text;
    appendDigits(text, date.day, 2);
    text += '.';
    appendDigits(text, date.month, 2);
    text += '.';
    appendDigits(text, date.year, 4);
    return text;
}

std::optional<JournalDate> parseIsoDate(std::string_view text)
{
    // The length and dash checks run first, so the digit reader never indexes past the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    // A well-formed but impossible date, such as month 13, is refused here.
    if (!year || !month || !day || !isCalendarDate(*year, *month, *day))
        return std::nullopt;
    return JournalDate{*year, *month, *day};
}

JournalPeriod startDateChanged(JournalPeriod period)
{
    // The defaulted comparison orders year, then month, then day, which is calendar order.
    if (period.start >= period.stop)
        period.stop = addDays(period.start, 1);
    return period;
}

JournalPeriod stopDateChanged(JournalPeriod period)
{
    // Mirror of startDateChanged: a stop on or before the start pulls the start to the day before
    // the stop.
    if (period.stop <= period.start)
        period.start = addDays(period.stop, -1);
    return period;
}

} // namespace lvk9::log
