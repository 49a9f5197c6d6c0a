/*
 * Decides which characters a firm name may hold and strips the refused ones from UTF-8 text,
 * checking single bytes and passing whole multi-byte sequences.
 */
#include "dialogs/FirmNameFilter.h"

#include <algorithm>

namespace lvk9::dialogs {
namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kDelete = 127;
constexpr std::u32string_view kRefused = U"!\"#$%&'*/:?@\\";

} // namespace

bool acceptFirmNameChar(char32_t c)
{
    if (c == kBackspace)
        return true;
    if (c < kFirstPrintable || c == kDelete)
        return false;
    return kRefused.find(c) == std::u32string_view::npos;
}

std::string filterFirmName(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        // The length comes from the lead byte alone; a stray continuation byte (0x80 to 0xBF)
        // counts as one byte and is kept.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, text.size() - i);
        // Only ASCII is ever refused, so a multi-byte sequence passes as it stands.
        if (length > 1 || (acceptFirmNameChar(lead) && lead != kBackspace))
            kept.append(text.substr(i, length));
        i += length;
    }
    return kept;
}

} // namespace lvk9::dialogs
