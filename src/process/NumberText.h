#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lvk9::process {

// printf's "%u", "%2u" and "%02u": the decimal digits, padded on the left to `width` with
// `pad` (a blank or '0').
void appendUnsigned(std::string& out, std::uint64_t value, unsigned width = 0, char pad = ' ');

// A count of 0.1 °C shown with the pattern "0.0": one decimal, the given separator.
void appendTenths(std::string& out, std::int64_t tenths, std::string_view decimalSeparator);
std::string formatTenths(std::int64_t tenths, std::string_view decimalSeparator);

} // namespace lvk9::process
