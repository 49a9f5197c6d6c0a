/*
 * Checks how the program's data folder is chosen. userDataFolder builds a per-user folder from an
 * injected environment lookup, so no real variables are read: it follows the XDG rules off Windows
 * and uses APPDATA on Windows. chooseDataFolder then picks between a named folder, the program
 * folder and that user folder, asking a passed-in predicate whether a folder is writable.
 * isWritableFolder is tested against real folders in a TempDir.
 */
#include "platform/DataFolder.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lvk9::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The lambda captures the map by value, so the pointers it returns stay valid as long as the
// lookup lives; an absent name yields nullptr, as getenv does.
EnvironmentLookup environmentOf(const std::map<std::string, std::string>& values)
{
    return [values](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

#ifndef _WIN32
// The window takes the same folder through the toolkit; its test compares the two.
TEST(UserDataFolder, FollowsTheXdgRules)
{
    // Each row pairs a made-up environment with the folder it must give; an empty or relative
    // XDG_DATA_HOME falls back to HOME/.local/share just like an unset one.
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        fs::path expected;
    } cases[] = {
        {"XDG_DATA_HOME set", {{"XDG_DATA_HOME", "/data/op"}, {"HOME", "/home/op"}}, "/data/op/lvk9"},
        {"not set", {{"HOME", "/home/op"}}, "/home/op/.local/share/lvk9"},
        {"set but empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/op"}}, "/home/op/.local/share/lvk9"},
        {"relative, ignored", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/op"}}, "/home/op/.local/share/lvk9"},
        {"Cyrillic home", {{"HOME", "/home/оператор"}}, fs::path(u8"/home/оператор/.local/share/lvk9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(userDataFolder(environmentOf(c.environment)), c.expected);
    }
    // Without HOME the account's home folder is taken; there is always one here.
    EXPECT_FALSE(userDataFolder(environmentOf({})).empty());
}
#else
TEST(UserDataFolder, IsInTheRoamingAppData)
{
    EXPECT_EQ(userDataFolder(environmentOf({{"APPDATA", "C:\\Users\\op\\AppData\\Roaming"}})),
        fs::path("C:\\Users\\op\\AppData\\Roaming") / "lvk9");
    // With no APPDATA the user folder is empty, the same value the ChooseDataFolder test passes
    // when no home is known.
    EXPECT_TRUE(userDataFolder(environmentOf({})).empty());
}
#endif

TEST(ChooseDataFolder, APortableCopyKeepsItsFolderAnInstalledOneUsesTheUsersFolder)
{
    // A named folder always wins. Otherwise a writable program folder keeps the data there, and a
    // read-only one sends it to the user folder; if no user folder is known, the program folder is
    // kept anyway.
    const struct {
        const char* what;
        bool named;
        bool programFolderWritable;
        bool knownUserFolder;
        const char* expected;  // "named", "program" or "user"
    } cases[] = {
        {"portable copy", false, true, true, "program"},
        {"installed", false, false, true, "user"},
        {"installed, folder named", true, false, true, "named"},
        {"portable, folder named", true, true, true, "named"},
        {"installed, no home known", false, false, false, "program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path program = dir.root() / "bin";
        const fs::path user = dir.root() / "home" / "lvk9";
        const fs::path named = dir.root() / "named";
        // Only the program folder can be reported writable, and only in the portable rows, so the
        // outcome follows the table rather than the real disk.
        const auto writable = [&](const fs::path& p) { return p == program && c.programFolderWritable; };
        const fs::path got = chooseDataFolder(c.named ? std::optional<fs::path>(named) : std::nullopt,
            program, c.knownUserFolder ? user : fs::path(), writable);
        const std::string expected = c.expected;
        EXPECT_EQ(got, expected == "named" ? named : expected == "program" ? program : user);
        // The user's folder is made only when it is used.
        EXPECT_EQ(fs::is_directory(user), expected == "user");
    }
}

TEST(IsWritableFolder, TellsAFolderFilesCanBeMadeIn)
{
    TempDir dir;
    EXPECT_TRUE(isWritableFolder(dir.root()));
    EXPECT_FALSE(isWritableFolder(dir.root() / "missing"));
#ifndef _WIN32
    const fs::path locked = dir.root() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser may write anywhere, so for it the folder stays writable.
    if (::geteuid() != 0) {
        EXPECT_FALSE(isWritableFolder(locked));
    }
    // Owner rights are put back before TempDir removes the tree.
    fs::permissions(locked, fs::perms::owner_all);
#endif
}

} // namespace
} // namespace lvk9::platform
