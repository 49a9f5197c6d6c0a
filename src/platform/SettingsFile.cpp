/*
 * Typed access to an INI-style settings file through readProfileString and writeProfileString.
 * Each call goes to the file by path, and text is parsed into numbers and flags here. Keys
 * numbered prefix01 upward are read and rewritten as whole lists.
 */
#include "platform/SettingsFile.h"
#include "platform/Utf8Path.h"

#include "platform/PrivateProfile.h"

#include <charconv>
#include <filesystem>

namespace lvk9::platform {

std::string settingsFilePath(const std::string& programDir)
{
    // Both halves go through UTF-8 paths, so a non-ASCII program folder joins without code-page
    // conversion.
    return pathUtf8(utf8Path(programDir) / utf8Path(kSettingsFileName));
}

std::optional<int> parseInt(std::string_view text)
{
    // std::from_chars accepts no leading '+', so one is dropped first. "+-5" keeps its '+' and
    // fails, and a lone "+" is kept and fails too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // end must reach the end of the text, so "12 " and "0x1F" are refused rather than read as 12
    // and 0.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string numberedKey(std::string_view prefix, int number)
{
    std::string key(prefix);
    // Only 0 to 9 get a leading zero: 12 gives "FirmName12", and -1 gives "FirmName-1".
    if (number >= 0 && number < 10)
        key += '0';
    key += std::to_string(number);
    return key;
}

std::optional<std::string> SettingsFile::readText(std::string_view section, std::string_view key,
    std::size_t readLength) const
{
    // Without a default a returned length of 0 is what tells a missing key: "Key=" is none.
    auto text = readProfileString(m_path, std::string(section), std::string(key), std::nullopt,
        readLength + 1);
    // An empty value maps to nullopt, so callers treat "Key=" the same as no key at all.
    if (text && text->empty())
        return std::nullopt;
    return text;
}

std::string SettingsFile::readText(std::string_view section, std::string_view key,
    const std::string& defaultValue, std::size_t readLength) const
{
    // A failed read gives an empty string rather than defaultValue.
    return readProfileString(m_path, std::string(section), std::string(key), defaultValue,
        readLength + 1)
        .value_or(std::string());
}

int SettingsFile::readInt(std::string_view section, std::string_view key, int defaultValue,
    std::size_t readLength) const
{
    const auto text = readText(section, key, readLength);
    if (!text)
        return defaultValue;
    // Values such as "abc", or an empty value, give defaultValue.
    return parseInt(*text).value_or(defaultValue);
}

bool SettingsFile::readFlag(std::string_view section, std::string_view key, bool defaultValue,
    std::size_t readLength) const
{
    // For example, "2" and "-1" read as true, "0" as false, and "yes" as the default.
    return readInt(section, key, defaultValue ? 1 : 0, readLength) != 0;
}

bool SettingsFile::readFirstCharIsOne(std::string_view section, std::string_view key,
    std::size_t readLength) const
{
    const std::string text = readText(section, key, "0", readLength);
    // "10" reads as true and "01" as false; a missing key reads as "0", so false.
    return !text.empty() && text.front() == '1';
}

bool SettingsFile::writeText(std::string_view section, std::string_view key,
    const std::string& value)
{
    return writeProfileString(m_path, std::string(section), std::string(key), value);
}

bool SettingsFile::writeInt(std::string_view section, std::string_view key, int value)
{
    return writeText(section, key, std::to_string(value));
}

bool SettingsFile::deleteKey(std::string_view section, std::string_view key)
{
    // A nullopt value is what makes the call delete the key.
    return writeProfileString(m_path, std::string(section), std::string(key), std::nullopt);
}

std::vector<std::pair<int, std::string>> SettingsFile::readNumberedList(std::string_view section,
    std::string_view prefix, int first, int last, bool stopAtGap, std::size_t readLength) const
{
    std::vector<std::pair<int, std::string>> items;
    // For example, with keys 1, 2 and 4 present out of 1 to 5, stopAtGap gives [1, 2] and without
    // it [1, 2, 4]. An empty value counts as a gap.
    for (int n = first; n <= last; ++n) {
        auto text = readText(section, numberedKey(prefix, n), readLength);
        if (text)
            items.emplace_back(n, std::move(*text));
        else if (stopAtGap)
            break;
    }
    return items;
}

bool SettingsFile::writeNumberedList(std::string_view section, std::string_view prefix,
    int first, int last, const std::vector<std::string>& items)
{
    bool ok = true;
    int n = first;
    for (const std::string& item : items) {
        if (n > last)
            break;
        // The write sits before "&& ok" so every item is still written after an earlier failure;
        // items numbered past last are dropped.
        ok = writeText(section, numberedKey(prefix, n++), item) && ok;
    }
    // For example, first 1, last 5 and two items write keys 01 and 02 and delete 03 to 05.
    for (; n <= last; ++n)
        ok = deleteKey(section, numberedKey(prefix, n)) && ok;
    return ok;
}

} // namespace lvk9::platform
