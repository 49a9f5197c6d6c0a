/*
 * Builds one journal page from a block's log folder: hour cells come from the month's ".rlg" log,
 * held in a JournalMonths cache, and each chamber's start time and programme from the month's
 * ".ini" profile. A page spans a production day, hours 8 to 23 of its date and 0 to 7 of the next,
 * so FillJournalDay reads two dates, which may fall in different months or years. Cells start as
 * "-" and stay so for any missing folder, file or value.
 */
#include "log/JournalDay.h"

#include "log/LogFolder.h"
#include "log/MonthLogFile.h"
#include "platform/PrivateProfile.h"

#include <system_error>

namespace lvk9::log {
namespace {

constexpr std::uint8_t kLastValue = 175;
constexpr int kValueOffset = 50;
constexpr int kYearBase = 2000;
constexpr int kFirstDayHour = 8;  // the production day starts at 8:00
// Read lengths of the entries: at most 9 and 39 characters.
constexpr std::size_t kStartTimeRead = 10;
constexpr std::size_t kProgrammeRead = 40;

std::string twoDigits(int value)
{
    std::string text;
    text += static_cast<char>('0' + value / 10 % 10);
    text += static_cast<char>('0' + value % 10);
    return text;
}

// The number the leading decimal digits of `text` give; nothing without one.
std::optional<int> leadingNumber(std::string_view text)
{
    int value = 0;
    std::size_t n = 0;
    // Stops at nine digits so the value stays below 1,000,000,000 and cannot overflow int; "08:30"
    // gives 8.
    while (n < text.size() && text[n] >= '0' && text[n] <= '9' && n < 9) {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    return value;
}

std::filesystem::path monthFile(const std::filesystem::path& folder, const JournalDate& date,
    const char* extension)
{
    return folder / (monthFileStem(date.year - kYearBase, date.month) + extension);
}

template <class Accept>
void takeStarts(JournalDay& page, const std::filesystem::path& folder, const JournalDate& date,
    const Accept& accept)
{
    const std::string file = pathToUtf8(monthFile(folder, date, ".ini"));
    const std::string dd = twoDigits(date.day);
    // Chamber c reads section "Channel<c+1>", key "B<dd>" for the start and "Z<dd>" for the
    // programme; a start that is missing, has no leading hour or is refused by `accept` leaves
    // both fields as they were.
    for (int c = 0; c < 8; ++c) {
        const std::string section = "Channel" + std::to_string(c + 1);
        const auto start =
            platform::readProfileString(file, section, "B" + dd, std::nullopt, kStartTimeRead);
        if (!start)
            continue;
        const auto hour = leadingNumber(*start);
        if (!hour || !accept(*hour))
            continue;
        page.ChannelStartTimes[static_cast<std::size_t>(c)] = *start;
        page.ChannelProgrammes[static_cast<std::size_t>(c)] =
            platform::readProfileString(file, section, "Z" + dd, std::string(), kProgrammeRead)
                .value_or(std::string());
    }
}

void takeHours(JournalDay& page, const MonthLog& month, int day, int firstHour, int lastHour)
{
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        for (int c = 1; c <= 8; ++c) {
            page.cells[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(hour)] =
                FormatLogValue(month.storage[MonthLog::index(day, hour, c)]);
        }
    }
}

} // namespace

std::string FormatLogValue(std::uint8_t value)
{
    if (value > kLastValue)
        return std::string(kNoLogValue);
    return std::to_string(static_cast<int>(value) - kValueOffset);
}

const MonthLog& JournalMonths::month(const std::filesystem::path& folder, const JournalDate& date)
{
    const auto key = std::make_pair(date.year, date.month);
    if (auto found = m_loaded.find(key); found != m_loaded.end())
        return found->second;
    // The month of the store's own buffers, loaded alone: reset, then the file if any.
    LogMonths scratch;
    MonthLog& log = scratch.month(date.month);
    log.reset();
    const int yy = date.year - kYearBase;
    // The file stem takes a two-digit year, so years outside 2000 .. 2099 keep the reset, empty
    // month.
    if (yy >= 0 && yy <= 99)
        LoadMonthLog(scratch, monthFile(folder, date, ".rlg"), date.month, yy, m_host);
    // The month is copied into the map before `scratch` goes; std::map keeps references stable
    // across later insertions, so the result lives until clear().
    return m_loaded.emplace(key, log).first->second;
}

JournalDay FillJournalDay(const JournalDate& date,
    const std::optional<std::filesystem::path>& folder, JournalMonths& months)
{
    JournalDay page;
    for (auto& row : page.cells)
        row.fill(std::string(kNoLogValue));
    std::error_code ec;
    // An error while checking counts as no folder.
    if (!folder || !std::filesystem::is_directory(*folder, ec))
        return page;

    takeHours(page, months.month(*folder, date), date.day, kFirstDayHour, 23);
    takeStarts(page, *folder, date, [](int hour) { return hour >= kFirstDayHour; });

    const JournalDate next = addDays(date, 1);
    // Runs after the date's starts, so a chamber started before 8:00 on the next day replaces one
    // started on the date. On 31 December `next` is 1 January of the following year, read from its
    // own month file.
    takeHours(page, months.month(*folder, next), next.day, 0, kFirstDayHour - 1);
    takeStarts(page, *folder, next, [](int hour) { return hour < kFirstDayHour; });
    return page;
}

} // namespace lvk9::log
