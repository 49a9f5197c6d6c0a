#pragma once

#include <string>
#include <string_view>

namespace lvk9::dialogs {

// The firm name edit refuses, as they are typed, the characters that cannot stand in a folder
// name: control characters (Backspace is an editing key, not text), ! " # $ % & ' * / : ? @ \.
// Everything else, blanks and Cyrillic included, is accepted.
[[nodiscard]] bool acceptFirmNameChar(char32_t c);

// `text` (UTF-8) without the refused characters: what typing it character by character leaves,
// and what a paste leaves.
[[nodiscard]] std::string filterFirmName(std::string_view text);

} // namespace lvk9::dialogs
