#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lvk9::platform {

// Names are UTF-8 in the program; a path built from a plain std::string would take the
// Windows ANSI code page there.
inline std::filesystem::path utf8Path(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string pathUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace lvk9::platform
