/*
 * Splits a "caption|pattern|..." file filter on '|' and pairs the parts; "a|*.a|b" gives one item
 * and drops "b", and an empty filter gives none.
 */
#include "platform/Dialogs.h"

namespace lvk9::platform {

std::vector<FileFilterItem> splitFileFilter(std::string_view filter)
{
    std::vector<std::string_view> parts;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        parts.push_back(filter.substr(0, bar));
        filter = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
    }
    std::vector<FileFilterItem> items;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        items.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    return items;
}

} // namespace lvk9::platform
