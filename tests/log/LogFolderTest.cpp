/*
 * Tests how a log folder path is formed from the program folder, the firm name and the block
 * number. The path is Log, then the trimmed firm name as a folder of its own unless it is empty,
 * then the block as two hex digits. Names that are not one plain folder yield no path and create
 * nothing. Trailing dots and blanks are dropped rather than refused.
 */
#include "log/LogFolder.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

namespace lvk9::log::test {
namespace {

const std::filesystem::path kProgramDir = "/opt/lvk9";

TEST(LogFolder, FirmFolderThenBlockFolder)
{
    EXPECT_EQ(logFolderPath(kProgramDir, "Цех 2", 11), kProgramDir / "Log" / pathFromUtf8("Цех 2") / "0B");
    // Blanks and tabs at either end are trimmed, and block 1 becomes 01.
    EXPECT_EQ(logFolderPath(kProgramDir, "  Цех 2 \t", 1), kProgramDir / "Log" / pathFromUtf8("Цех 2") / "01");
    // An empty or all-blank firm name puts the block folder directly under Log.
    EXPECT_EQ(logFolderPath(kProgramDir, "", 15), kProgramDir / "Log" / "0F");
    EXPECT_EQ(logFolderPath(kProgramDir, "   ", 3), kProgramDir / "Log" / "03");
}

TEST(LogFolder, BlockZeroHasAFolderOfItsOwn)
{
    EXPECT_EQ(blockFolderName(0), "00");
    EXPECT_EQ(blockFolderName(10), "0A");
    EXPECT_NE(logFolderPath(kProgramDir, "Цех", 0), logFolderPath(kProgramDir, "Цех", 10));
}

TEST(LogFolder, RefusesNamesThatAreNotOnePlainFolder)
{
    // These are refused: dot-only names, path separators, drive colons, control characters,
    // characters Windows forbids in names, reserved device names even with an extension or a
    // trailing blank, and the raw byte strings at the end.
    for (const char* name : {".", "..", " .. ", "a/b", "../x", "a\\b", "C:", "C:x", "a:b", "Цех\t2",
             "x\x01y", "del\x7F", "a<b", "a>b", "a|b", "a?b", "a*b", "a\"b", "...", " . .", "NUL", "nul.txt",
             "Com1", "LPT9.log", "CON ", "\xFF\xFE", "\xD0", "\xC0\xAF", "\xED\xA0\x80"}) {
        EXPECT_FALSE(isPlainFirmName(trimFirmName(name))) << name;
        EXPECT_FALSE(logFolderPath(kProgramDir, name, 1)) << name;
    }
}

// Windows drops trailing dots and blanks from a folder name, so the program in use today
// files the placeholder firm name under the name without its last dot; so do we, on every
// system, rather than refusing the name every new installation starts with.
TEST(LogFolder, TrailingDotsAreDroppedAsWindowsDropsThem)
{
    EXPECT_FALSE(isPlainFirmName("Цех."));
    EXPECT_EQ(firmFolderName("Название цеха, предприятия и т.п."),
        std::optional<std::string>("Название цеха, предприятия и т.п"));
    EXPECT_EQ(logFolderPath(kProgramDir, " Цех. . ", 2),
        kProgramDir / "Log" / pathFromUtf8("Цех") / "02");
    // Only trailing dots are dropped; leading dots stay, so ...a.. becomes ...a.
    EXPECT_EQ(firmFolderName("...a.."), std::optional<std::string>("...a"));
}

TEST(LogFolder, AcceptsOrdinaryNames)
{
    // Names that only resemble reserved ones, such as Console, COM10 and LPT0, are accepted, and
    // so is a run of leading dots followed by a letter.
    for (const char* name : {"", "Цех 2", "ООО «Бетон»", "a.b", "..a", "Console", "COM10", "LPT0",
             "Пролет №3 (линия 1)", "x&y", "100%"}) {
        EXPECT_TRUE(isPlainFirmName(name)) << name;
    }
}

TEST(LogFolder, CreatesEveryMissingLevel)
{
    TempDir dir;
    const auto folder = createLogFolder(dir.path(), "Цех 2", 11);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Log" / pathFromUtf8("Цех 2") / "0B"));
    EXPECT_EQ(*folder, dir.path() / "Log" / pathFromUtf8("Цех 2") / "0B");
    // A second call with every level already present still returns the path.
    EXPECT_TRUE(createLogFolder(dir.path(), "Цех 2", 11));  // all levels already there
}

TEST(LogFolder, CreationFailsWhereAFileStandsInTheWay)
{
    TempDir dir;
    writeFile(dir.path() / "Log", {1});
    // A file named Log in the way, or a program folder that does not exist, gives no path.
    EXPECT_FALSE(createLogFolder(dir.path(), "", 1));
    EXPECT_FALSE(createLogFolder(dir.path() / "missing", "", 1));
}

TEST(LogFolder, ARefusedNameCreatesNothing)
{
    TempDir dir;
    EXPECT_FALSE(createLogFolder(dir.path(), "..", 1));
    EXPECT_FALSE(createLogFolder(dir.path(), "a/b", 1));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace lvk9::log::test
