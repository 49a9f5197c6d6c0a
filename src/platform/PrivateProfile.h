#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lvk9::platform {

// Private-profile (INI) access in place of the Windows functions, with their behaviour as
// programs rely on it. Names and values are UTF-8 here; the file is Windows-1251 text.
//
// readString: the value of `key` in `section` of the file at `path`, or `defaultValue` when the
// key (or file, or section) is missing; std::nullopt as default means "no default", and then a
// missing key reads as std::nullopt. The result is cut to `size - 1` characters, as the Windows
// call cuts it to its buffer of `size` characters. Blanks around a value go, and then a pair
// of matching double or single quotes. A key present with an empty value reads as "".
std::optional<std::string> readProfileString(const std::string& path, const std::string& section,
    const std::string& key, const std::optional<std::string>& defaultValue, std::size_t size);

// writeString: sets the key (creating file and section as needed) or, with std::nullopt,
// deletes it. The file is replaced atomically. Returns false when the write failed.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
    const std::optional<std::string>& value);

} // namespace lvk9::platform
