#pragma once

#include "log/MonthLog.h"
#include "platform/Host.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace lvk9::log {

// Layout of a monthly ".rlg" file: a 32-byte text header, then the month's data.
constexpr std::string_view kRlgSignature = "Log File of LVK-9 V";  // bytes 0 .. 18
constexpr std::string_view kRlgVersion = "01.00 ";                 // bytes 19 .. 24, not checked
constexpr std::size_t kRlgYearOffset = 25;
constexpr std::size_t kRlgDotOffset = 27;
constexpr std::size_t kRlgMonthOffset = 28;
constexpr std::size_t kRlgHeaderSize = 32;
constexpr std::size_t kRlgMaxFileSize = kRlgHeaderSize + kMaxMonthLogBytes;

// "yymm": the stem of a month's ".rlg" and ".ini" files.
[[nodiscard]] std::string monthFileStem(int yy, int month);

// Applies the bytes of a month file to `log` (whose month says the expected size). Returns true
// when the file is damaged: a bad header leaves the log untouched, short data keeps what was
// there and sets the year.
[[nodiscard]] bool readMonthLogFile(std::span<const std::uint8_t> file, int yy, MonthLog& log);

// The whole file for a month log holding a year.
[[nodiscard]] std::vector<std::uint8_t> encodeMonthLogFile(const MonthLog& log);

enum class MonthFileLoad {
    Missing,     // no file: an empty month
    Loaded,
    Damaged,     // kept under another name, reported; what could be read is in the month
    Unreadable,  // there but not readable (or a damaged one could not be kept): write nothing
};

// Loads a month file into the month's log. False when the file is missing, was loaded or
// cannot be read; true when it is damaged: it is first kept byte for byte beside itself (as
// "1703.rlg.damaged", numbered when taken), then the integrity message names that copy. The
// month is not reset first. `result` tells the four cases apart.
bool LoadMonthLog(LogMonths& months, const std::filesystem::path& path, int month, int yy,
    platform::Host& host, MonthFileLoad* result = nullptr);

// Where a damaged month file is kept: `path` + ".damaged", or ".damaged1", ".damaged2"...
// when taken by another content; an earlier copy of the same bytes is used again. Empty when
// no copy could be made.
[[nodiscard]] std::filesystem::path keepDamagedFile(const std::filesystem::path& path);

// Writes the month's file in `folder` when its changed flag is set; the old file is replaced
// only once the new one is complete. False on failure (the old file stays).
[[nodiscard]] bool SaveMonthLog(LogMonths& months, const std::filesystem::path& folder, int month);

} // namespace lvk9::log
