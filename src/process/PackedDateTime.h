#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lvk9::process {

constexpr std::size_t kPackedDateTimeBytes = 6;

// Start time of a process or programme as the block stores it: one byte each, in this order.
struct PackedDateTime {
    std::uint8_t second = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;  // year - 2000

    static PackedDateTime fromBytes(std::span<const std::uint8_t, kPackedDateTimeBytes> bytes);
    friend bool operator==(const PackedDateTime&, const PackedDateTime&) = default;
};

// Index 0 is empty so that a month number 1..12 indexes its name directly.
inline constexpr std::array<std::string_view, 13> MonthNamesGenitive = {
    "",
    "января",
    "февраля",
    "марта",
    "апреля",
    "мая",
    "июня",
    "июля",
    "августа",
    "сентября",
    "октября",
    "ноября",
    "декабря",
};

// The genitive name of a month 1..12; empty for any other number.
std::string_view monthNameGenitive(unsigned month);

// Every fourth year counts as a leap year: the block's years run from 2000 on.
constexpr bool isLeapYear(unsigned yearSince2000) { return yearSince2000 % 4 == 0; }

// True when the bytes are not a real calendar date and time. The seconds byte is not checked:
// the block leaves it free.
bool IsInvalidPackedDate(std::span<const std::uint8_t, kPackedDateTimeBytes> bytes);
bool IsInvalidPackedDate(const PackedDateTime& date);

} // namespace lvk9::process
