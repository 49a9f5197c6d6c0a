#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lvk9::log {

// The firm name as the main window shows it, without leading and trailing blanks.
[[nodiscard]] std::string trimFirmName(std::string_view name);

// True when a trimmed firm name can name one folder inside the Log folder on every system the
// program runs on: empty (no firm folder), or a single plain name - no "." or "..", no path
// separator or drive colon, no control character or character Windows refuses, not a Windows
// device name, no trailing dot, valid UTF-8.
[[nodiscard]] bool isPlainFirmName(std::string_view trimmedName);

// The folder name of a firm: trimmed, and without the trailing dots and blanks that Windows
// drops from a folder name (the program in use today files the placeholder firm name
// "... и т.п." under "... и т.п"). Nothing when the name is refused (see isPlainFirmName).
[[nodiscard]] std::optional<std::string> firmFolderName(std::string_view firmName);

// "01" .. "0F" for blocks 1 to 15, and "00" for block 0, the same for the store and the journal.
[[nodiscard]] std::string blockFolderName(int blockNumber);

// A path from UTF-8 text, on every system.
[[nodiscard]] std::filesystem::path pathFromUtf8(std::string_view text);
[[nodiscard]] std::string pathToUtf8(const std::filesystem::path& path);

// ProgramDir/Log[/firm]/block: the log folder of a block, or nothing when the firm name is
// refused. `firmName` is trimmed here.
[[nodiscard]] std::optional<std::filesystem::path> logFolderPath(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber);

// The same folder, with every missing level created one by one. Nothing when the firm name is
// refused or a level can neither be found nor created.
[[nodiscard]] std::optional<std::filesystem::path> createLogFolder(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber);

} // namespace lvk9::log
