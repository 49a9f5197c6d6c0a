/*
 * Builds the Russian texts the user sees for the steam-curing log. These are the damaged
 * month-file message, the place and status line of a conflict, and the status bar text after a
 * store.
 */
#include "log/LogMessages.h"

#include <array>
#include <cstdio>

namespace lvk9::log {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"январь", "февраль", "март", "апрель",
    "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь"};

constexpr int kHoursShownAsHours = 48;
constexpr int kHoursPerDay = 24;

} // namespace

std::string monthFileDamagedMessage(int month, int fullYear)
{
    std::string text = "Структура данных файла журнала пропарки (";
    // A month outside 1..12 leaves the month name out instead of indexing past the table.
    if (month >= 1 && month <= 12)
        text += kMonthNames[static_cast<std::size_t>(month - 1)];
    text += ' ';
    text += std::to_string(fullYear);
    text += ") нарушена\nВозможна потеря ранее сохраненных данных";
    return text;
}

std::string conflictPlace(const LogConflict& conflict)
{
    char text[64];
    // The date and hour go into a fixed 64-byte buffer, and snprintf truncates to that size.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:00, ", conflict.hour.day, conflict.hour.month,
        conflict.hour.year, conflict.hour.hour);
    return text + std::string("канал ") + std::to_string(conflict.channel);
}

std::string notUpdatedStatusText(const LogConflict& conflict)
{
    return std::string(kStatusNotUpdated) + "с " + conflictPlace(conflict);
}

std::string storeStatusText(int newHourCount)
{
    if (newHourCount <= 0)
        return std::string(kStatusNothingAdded);
    std::string text(kStatusAddedPrefix);
    // Up to 48 new hours are reported in hours. Above that, whole days are reported, truncated: 50
    // hours reports 2.
    if (newHourCount > kHoursShownAsHours) {
        text += kStatusAddedDays;
        text += std::to_string(newHourCount / kHoursPerDay);
    } else {
        text += kStatusAddedHours;
        text += std::to_string(newHourCount);
    }
    return text;
}

} // namespace lvk9::log
