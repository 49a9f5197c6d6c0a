#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lvk9::platform {

constexpr std::string_view kSettingsFileName = "LVK-9.ini";

// How many characters a read returns at most; a longer value is cut.
constexpr std::size_t kReadLengthShort = 9;
constexpr std::size_t kReadLengthNumber = 24;
constexpr std::size_t kReadLengthText = 254;

// The settings file of `programDir`.
std::string settingsFilePath(const std::string& programDir);

// Decimal integer text with an optional sign; anything else (blanks, hex, overflow) is not a
// number.
std::optional<int> parseInt(std::string_view text);

// "FirmName" + 7 gives "FirmName07".
std::string numberedKey(std::string_view prefix, int number);

// One key at a time on the file, nothing cached: a value written by one window is seen by the
// next read of any other.
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }

    // std::nullopt when the key is missing or its value is empty.
    std::optional<std::string> readText(std::string_view section, std::string_view key,
        std::size_t readLength = kReadLengthText) const;
    std::string readText(std::string_view section, std::string_view key,
        const std::string& defaultValue, std::size_t readLength = kReadLengthText) const;

    // A missing key, or a value that is not a number, gives `defaultValue`.
    int readInt(std::string_view section, std::string_view key, int defaultValue,
        std::size_t readLength = kReadLengthNumber) const;
    // Flags are numbers; true when not 0.
    bool readFlag(std::string_view section, std::string_view key, bool defaultValue,
        std::size_t readLength = kReadLengthNumber) const;
    // Keys like "Maximized" count only their first character.
    bool readFirstCharIsOne(std::string_view section, std::string_view key,
        std::size_t readLength = kReadLengthNumber) const;

    // A failed write is not reported to the user; the setting is simply not kept.
    bool writeText(std::string_view section, std::string_view key, const std::string& value);
    bool writeInt(std::string_view section, std::string_view key, int value);
    bool deleteKey(std::string_view section, std::string_view key);

    // Keys prefix + first .. prefix + last that exist, with their numbers, in order. With
    // `stopAtGap` the reading ends at the first missing number.
    std::vector<std::pair<int, std::string>> readNumberedList(std::string_view section,
        std::string_view prefix, int first, int last, bool stopAtGap,
        std::size_t readLength = kReadLengthText) const;
    // Rewrites the list whole: the items under consecutive numbers from `first`, then every
    // higher number up to `last` deleted, so a shorter list leaves no stale entries.
    bool writeNumberedList(std::string_view section, std::string_view prefix, int first,
        int last, const std::vector<std::string>& items);

private:
    std::string m_path;
};

} // namespace lvk9::platform
