#pragma once

#include "dialogs/AboutTexts.h"

#include <optional>
#include <string>

namespace lvk9::dialogs {

// The compiler's date of this build, "Feb  6 2017".
[[nodiscard]] std::string buildDate();

// The program's version resource: on Windows read from the executable (nothing when it has
// none); elsewhere what the build put in, the same strings the Windows resource carries.
[[nodiscard]] std::optional<VersionResource> programVersionResource();

// The project version, "0.1.0".
[[nodiscard]] std::string buildFileVersion();

// The copyright line the box shows at design, before the resource is read.
[[nodiscard]] std::string designCopyright();

} // namespace lvk9::dialogs
