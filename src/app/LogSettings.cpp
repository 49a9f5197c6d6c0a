/*
 * Reads and writes the journal dialog's state in section "Log" of the settings file. Firm name,
 * numbers, picker dates and two signature lists are read over the design defaults of
 * LogDialogState and all written back on close. Dates are stored as date serials; reading parses
 * them with either decimal separator and clamps them to the picker range. Each name list is kept
 * as numbered keys from 1 to 99 plus a key for its edit text.
 */
#include "app/LogSettings.h"

#include <algorithm>

namespace lvk9::app {
namespace {

// Numbered list keys run from prefix1 to prefix99.
constexpr int kLastListKey = 99;

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<log::JournalDate> readPickerDate(const platform::SettingsFile& settings,
    std::string_view key)
{
    // Read with the number length limit; an absent key leaves the default date.
    const auto text = settings.readText(kLogSection, key, platform::kReadLengthNumber);
    if (!text)
        return std::nullopt;
    // Both separators are read: a file may come from a machine of the other convention.
    auto serial = parseDateSerial(*text, ",");
    if (!serial)
        serial = parseDateSerial(*text, ".");
    if (!serial)
        return std::nullopt;
    const int low = log::dateSerial(kFirstPickerDate);
    const int high = log::dateSerial(kLastPickerDate);
    // A stored serial outside the pickers' range is moved to the nearest end rather than rejected.
    return log::dateFromSerial(std::clamp(*serial, low, high));
}

void readNameList(const platform::SettingsFile& settings, std::string_view prefix,
    std::string_view textKey, NameList& list)
{
    // When any numbered item is stored, the stored items replace the defaults; with none, the
    // defaults stay.
    const auto stored = settings.readNumberedList(kLogSection, prefix, 1, kLastListKey, true);
    if (!stored.empty())
        list.items.clear();
    for (const auto& item : stored)
        list.items.push_back(item.second);
    if (auto text = settings.readText(kLogSection, textKey))
        list.text = *text;
}

void writeNameList(platform::SettingsFile& settings, std::string_view prefix,
    std::string_view textKey, const NameList& list)
{
    // Example: items {"A", "B"} and text "C" write keys 1 = A and 2 = B, store "C" as key 3
    // because it is no item, and delete keys 4 to 99. With text "B", key 3 is deleted instead.
    const int n = static_cast<int>(list.items.size());
    bool known = false;
    const std::string text = trimmed(list.text);
    for (int i = 1; i <= n; ++i) {
        const std::string item = trimmed(list.items[static_cast<std::size_t>(i - 1)]);
        // An item that is empty after trimming is not written, so its number is left as the file
        // had it.
        if (!item.empty())
            settings.writeText(kLogSection, platform::numberedKey(prefix, i), item);
        known = known || item == text;
    }
    if (text.empty() || known) {
        settings.deleteKey(kLogSection, platform::numberedKey(prefix, n + 1));
    } else {
        settings.writeText(kLogSection, platform::numberedKey(prefix, n + 1), text);
    }
    // An empty edit text is not written, so the stored text stays.
    if (!text.empty())
        settings.writeText(kLogSection, textKey, text);
    // Deleting every key above n + 1 drops items left over from a longer earlier list.
    for (int k = n + 2; k <= kLastListKey; ++k)
        settings.deleteKey(kLogSection, platform::numberedKey(prefix, k));
}

} // namespace

std::string formatDateSerial(int serial)
{
    return std::to_string(serial);
}

std::optional<int> parseDateSerial(std::string_view text, std::string_view decimalSeparator)
{
    const std::string t = trimmed(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < t.size() && (t[pos] == '-' || t[pos] == '+'))
        negative = t[pos++] == '-';
    long long whole = 0;
    std::size_t digits = 0;
    // At most 9 digits are taken; a tenth digit is then neither separator nor end, so the text is
    // refused, which keeps the value inside int.
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9' && digits < 9) {
        whole = whole * 10 + (t[pos++] - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    bool fraction = false;
    // With an empty separator no fraction is accepted, and any separator must be followed by at
    // least one digit, so "12," is refused.
    if (!decimalSeparator.empty() && t.compare(pos, decimalSeparator.size(), decimalSeparator) == 0) {
        pos += decimalSeparator.size();
        std::size_t fractionDigits = 0;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            fraction = fraction || t[pos] != '0';
            ++pos;
            ++fractionDigits;
        }
        if (fractionDigits == 0)
            return std::nullopt;
    }
    // Trailing characters of any kind, such as the other separator, make the text no number.
    if (pos != t.size())
        return std::nullopt;
    // The date part of a date-time: toward minus infinity, as the platform truncates dates.
    return static_cast<int>(negative ? -whole - (fraction ? 1 : 0) : whole);
}

LogDialogState readLogDialogSettings(const platform::SettingsFile& settings,
    std::string_view currentFirmName)
{
    LogDialogState s;
    // The check box counts as ticked unless a stored value reads as 0.
    s.copyFirmName = settings.readInt(kLogSection, kKeyCheckBoxCopyFirmName, 1) != 0;
    // The stored firm name is read only when the box is unticked; when it is ticked, an empty
    // current name leaves the design value.
    if (!s.copyFirmName) {
        if (auto firm = readLogFirmName(settings))
            s.firmName = *firm;
    }
    if (auto v = settings.readText(kLogSection, kKeySectionNum))
        s.sectionNum = *v;
    if (auto v = settings.readText(kLogSection, kKeySpanNum))
        s.spanNum = *v;
    if (auto v = settings.readText(kLogSection, kKeyLineNum))
        s.lineNum = *v;
    if (auto d = readPickerDate(settings, kKeyStartDate))
        s.startDate = *d;
    if (auto d = readPickerDate(settings, kKeyStopDate))
        s.stopDate = *d;
    readNameList(settings, kKeySubscript1, kKeySubscript1Text, s.subscript1);
    readNameList(settings, kKeySubscript2, kKeySubscript2Text, s.subscript2);
    const std::string firm = trimmed(currentFirmName);
    if (s.copyFirmName && !firm.empty()) {
        s.firmName = firm;
        s.firmNameEnabled = false;
    }
    return s;
}

std::optional<std::string> readLogFirmName(const platform::SettingsFile& settings)
{
    return settings.readText(kLogSection, kKeyLogFirmName);
}

void writeLogFirmName(platform::SettingsFile& settings, const std::string& name)
{
    settings.writeText(kLogSection, kKeyLogFirmName, name);
}

void writeLogDialogSettings(platform::SettingsFile& settings, const LogDialogState& state)
{
    settings.writeText(kLogSection, kKeyCheckBoxCopyFirmName, state.copyFirmName ? "1" : "0");
    settings.writeText(kLogSection, kKeyLogFirmName, state.firmName);
    settings.writeText(kLogSection, kKeySectionNum, state.sectionNum);
    settings.writeText(kLogSection, kKeySpanNum, state.spanNum);
    settings.writeText(kLogSection, kKeyLineNum, state.lineNum);
    // Dates are written as whole serials, so the stored text never has a separator.
    settings.writeText(kLogSection, kKeyStartDate, formatDateSerial(log::dateSerial(state.startDate)));
    settings.writeText(kLogSection, kKeyStopDate, formatDateSerial(log::dateSerial(state.stopDate)));
    writeNameList(settings, kKeySubscript1, kKeySubscript1Text, state.subscript1);
    writeNameList(settings, kKeySubscript2, kKeySubscript2Text, state.subscript2);
}

} // namespace lvk9::app
