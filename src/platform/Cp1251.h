#pragma once

#include <string>
#include <string_view>

namespace lvk9::platform {

// Windows-1251 exists only at file boundaries; the program works in UTF-8.

// Every byte maps to a character (0x98, unassigned, becomes U+FFFD).
std::string cp1251ToUtf8(std::string_view cp1251);

// Characters with no Windows-1251 form become '?'; malformed UTF-8 bytes become '?'.
std::string utf8ToCp1251(std::string_view utf8);

} // namespace lvk9::platform
