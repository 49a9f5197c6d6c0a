/*
 * Appends unsigned and tenth-of-degree numbers as text built from std::to_chars digits and a
 * separator the caller gives, independent of the C locale.
 */
#include "process/NumberText.h"

#include <charconv>

namespace lvk9::process {

void appendUnsigned(std::string& out, std::uint64_t value, unsigned width, char pad)
{
    // 24 chars hold the 20 digits of the largest 64-bit value.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width)
        out.append(width - length, pad);
    out.append(digits, length);
}

void appendTenths(std::string& out, std::int64_t tenths, std::string_view decimalSeparator)
{
    // Whole integers keep the digit exact: tenths / 10 never rounds the way a float could.
    std::uint64_t magnitude = tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths)
                                         : static_cast<std::uint64_t>(tenths);
    // The magnitude is negated in unsigned arithmetic, so the most negative int64 does not
    // overflow; e.g. -5 gives '-', then 0, the separator and 5: "-0.5".
    if (tenths < 0)
        out.push_back('-');
    appendUnsigned(out, magnitude / 10);
    out.append(decimalSeparator);
    out.push_back(static_cast<char>('0' + magnitude % 10));
}

std::string formatTenths(std::int64_t tenths, std::string_view decimalSeparator)
{
    std::string text;
    appendTenths(text, tenths, decimalSeparator);
    return text;
}

} // namespace lvk9::process
