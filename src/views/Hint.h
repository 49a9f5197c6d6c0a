#pragma once

#include <string_view>

namespace lvk9::views {

// A hint "short|long": the short part is the tool tip, the long part goes to status panel 0.
// A hint without "|" is both.
constexpr std::string_view hintShortPart(std::string_view hint)
{
    return hint.substr(0, hint.find('|'));
}

constexpr std::string_view hintLongPart(std::string_view hint)
{
    const auto bar = hint.find('|');
    return bar == std::string_view::npos ? hint : hint.substr(bar + 1);
}

} // namespace lvk9::views
