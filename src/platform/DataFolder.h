#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace lvk9::platform {

// Reads an environment variable; null when it is not set. Tests give their own.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The user's data folder of the program, the same for the window and lvk9-cli:
// $XDG_DATA_HOME/lvk9, else $HOME/.local/share/lvk9 (a relative XDG_DATA_HOME is ignored, as
// the XDG rules say); on Windows %APPDATA%\lvk9. Empty when no home is known.
std::filesystem::path userDataFolder(const EnvironmentLookup& environment = {});

// Whether files can be made in `dir` by this user.
bool isWritableFolder(const std::filesystem::path& dir);

// The folder of the settings file, the Log and Archive folders and the ports map. A named
// folder (--program-dir, LVK9_PROGRAM_DIR) wins. Otherwise the program's own folder, as a
// portable copy has always had it; an installed program's folder is not writable, and then
// the user's data folder is used, made when missing.
std::filesystem::path chooseDataFolder(const std::optional<std::filesystem::path>& named,
    const std::filesystem::path& programFolder, const std::filesystem::path& userData,
    const std::function<bool(const std::filesystem::path&)>& isWritable = isWritableFolder);

} // namespace lvk9::platform
