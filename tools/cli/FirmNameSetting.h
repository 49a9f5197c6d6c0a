#pragma once

#include "platform/SettingsFile.h"

#include <string>
#include <string_view>

namespace lvk9::cli {

// The main window's firm name line before any name is stored.
inline constexpr std::string_view kFirmNamePlaceholder = "Название цеха, предприятия и т.п.";

// The firm name the main window would show for these settings: the names "FirmName00" ..
// "FirmName99" in its sorted list (the placeholder stays unless "FirmName00" exists), the
// line at the stored top index "FirmName" (default 1, kept inside the list), trimmed.
std::string firmNameShownByWindow(const platform::SettingsFile& settings);

} // namespace lvk9::cli
