/*
 * Finds the program's data folder. The user's location comes from environment variables, with the
 * password entry as a fallback for the home on POSIX. A folder is tested for writing, and the
 * choice falls between a named folder, the program's own folder and the user's folder.
 */
#include "platform/DataFolder.h"

#include "platform/Utf8Path.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace lvk9::platform {

namespace {

constexpr const char* kFolderName = "lvk9";

const char* lookUp(const EnvironmentLookup& environment, const char* name)
{
    const char* value = environment ? environment(name) : std::getenv(name);
    // A variable set to an empty string counts as not set.
    return value && *value ? value : nullptr;
}

} // namespace

std::filesystem::path userDataFolder(const EnvironmentLookup& environment)
{
#ifdef _WIN32
    if (const char* appData = lookUp(environment, "APPDATA"))
        return utf8Path(appData) / kFolderName;
    return {};
#else
    if (const char* xdg = lookUp(environment, "XDG_DATA_HOME"); xdg && *xdg == '/')
        return utf8Path(xdg) / kFolderName;
    std::filesystem::path home;
    if (const char* value = lookUp(environment, "HOME"))
        home = utf8Path(value);
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        home = utf8Path(user->pw_dir);
    if (home.empty())
        return {};
    return home / ".local" / "share" / kFolderName;
#endif
}

bool isWritableFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return false;
#ifdef _WIN32
    // The access rights of a folder are not in its attributes: try it.
    const std::filesystem::path probe = dir / ".lvk9-write-test";
    // The probe file is removed only when it was made; a failed removal does not change the
    // answer.
    bool made = false;
    {
        std::ofstream file(probe, std::ios::binary);
        made = static_cast<bool>(file);
    }
    if (made)
        std::filesystem::remove(probe, ec);
    return made;
#else
    // Write and search permission are both needed to make an entry in a directory.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

std::filesystem::path chooseDataFolder(const std::optional<std::filesystem::path>& named,
    const std::filesystem::path& programFolder, const std::filesystem::path& userData,
    const std::function<bool(const std::filesystem::path&)>& isWritable)
{
    if (named && !named->empty())
        return *named;
    // Without a user folder the program folder is used even when it is not writable.
    if (userData.empty() || isWritable(programFolder))
        return programFolder;
    std::error_code ec;
    // The user folder is returned whether or not it could be made.
    std::filesystem::create_directories(userData, ec);
    return userData;
}

} // namespace lvk9::platform
