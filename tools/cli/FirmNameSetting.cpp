/*
 * Rebuilds the main window's firm name list from the settings and picks the line that the stored
 * top index selects. This gives the console the same firm the window would show.
 */
#include "cli/FirmNameSetting.h"

#include "log/LogFolder.h"
#include "platform/MainSettings.h"

#include <algorithm>
#include <vector>

namespace lvk9::cli {

std::string firmNameShownByWindow(const platform::SettingsFile& settings)
{
    using namespace platform;
    const auto stored = settings.readNumberedList(kConfigSection, kKeyFirmName, kFirmNameFirst,
        kFirmNameLast, false, kReadLengthText);
    std::vector<std::string> names;
    // Without the first numbered name, the placeholder joins the list and is sorted together with
    // the stored names.
    if (stored.empty() || stored.front().first != kFirmNameFirst)
        names.emplace_back(kFirmNamePlaceholder);
    for (const auto& [number, name] : stored)
        names.push_back(name);
    // The window's list sorts by character codes, which for UTF-8 is the order of the bytes.
    std::sort(names.begin(), names.end());
    const int top = settings.readInt(kConfigSection, kKeyFirmName, 1, kReadLengthText);
    const int last = static_cast<int>(names.size()) - 1;
    // An index outside the list is pulled to the nearest end: a top index of 7 with three names
    // picks index 2, and a negative one picks 0.
    const int index = std::clamp(top, 0, last);
    return log::trimFirmName(names[static_cast<std::size_t>(index)]);
}

} // namespace lvk9::cli
