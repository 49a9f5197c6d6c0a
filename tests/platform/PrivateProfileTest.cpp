/*
 * Exercises readProfileString and writeProfileString, which read and edit INI files by the Windows
 * private-profile rules. Names match case-insensitively with blanks trimmed, the first matching
 * section and key win, matching quotes are stripped, and a read is cut to one less than the buffer
 * size. Values cross the API as UTF-8 while the file holds Windows-1251 bytes. A write keeps every
 * untouched line with its line ends and replaces the file whole. Each test builds its file in its
 * own TempDir.
 */
#include "platform/PrivateProfile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace lvk9::platform;
using lvk9::test::TempDir;

namespace {

// A hand-written file in Windows-1251 with CRLF ends: "[Камеры]", "Имя", "Цех №1".
const std::string kFixture =
    "; settings of the plant\r\n"
    "[Config]\r\n"
    "  COMPortNumber  =  3  \r\n"
    "comportnumber=7\r\n"
    ";NumRS485=9\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "HalfQuoted=\"open\r\n"
    "Empty=\r\n"
    "Single=  'in single quotes'  \r\n"
    "Mixed='open\"\r\n"
    "OneQuote='\r\n"
    "EmptyQuotes=''\r\n"
    "Inner=a 'b' c\r\n"
    "\r\n"
    "[\xCA\xC0\xCC\xC5\xD0\xDB]\r\n"
    "\xC8\xEC\xFF=\xD6\xE5\xF5 \xB9" "1\r\n"
    "[config]\r\n"
    "NumRS485=5\r\n"
    "Later=only here\r\n";

} // namespace

TEST(PrivateProfile, ReadsByWindowsRules)
{
    TempDir dir;
    const std::string path = dir.write("a.ini", kFixture);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> defaultValue;
        std::optional<std::string> expected;
    };
    // Every row reads with a buffer of 255, so nothing is cut; a nullopt default makes a missing
    // key read as nullopt, while a given default comes back in its place.
    const Case cases[] = {
        {"Config", "COMPortNumber", std::nullopt, "3"},      // blanks dropped, first key wins
        {"CONFIG", "ComPortNumber", std::nullopt, "3"},      // case-insensitive names
        {" Config ", " COMPortNumber ", std::nullopt, "3"},  // blanks around the names
        {"Config", "NumRS485", "1", "1"},        // a comment is no key; first section wins
        {"Config", "Later", std::nullopt, std::nullopt},  // not in the first section
        {"Config", "Quoted", std::nullopt, "  spaced  "},
        {"Config", "HalfQuoted", std::nullopt, "\"open"},
        {"Config", "Empty", "x", ""},            // present but empty is not missing
        {"Config", "Single", std::nullopt, "in single quotes"},  // like double quotes
        {"Config", "Mixed", std::nullopt, "'open\""},  // quotes must match
        {"Config", "OneQuote", std::nullopt, "'"},
        {"Config", "EmptyQuotes", "x", ""},
        {"Config", "Inner", std::nullopt, "a 'b' c"},
        {"Config", "Missing", "dflt", "dflt"},
        {"Missing", "Key", std::nullopt, std::nullopt},
        {"камеры", "ИМЯ", std::nullopt, "Цех №1"},  // Cyrillic folds like Latin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(readProfileString(path, c.section, c.key, c.defaultValue, 255), c.expected);
    }
}

TEST(PrivateProfile, MissingFileReadsDefaults)
{
    TempDir dir;
    const std::string path = dir.path("none.ini");
    // A missing file reads exactly like a missing key, and reading never creates it.
    EXPECT_EQ(readProfileString(path, "Config", "Uses", "0", 25), "0");
    EXPECT_EQ(readProfileString(path, "Config", "Uses", std::nullopt, 25), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrivateProfile, ReadIsCutToOneLessThanTheBuffer)
{
    TempDir dir;
    const std::string longLatin(300, 'x');
    const std::string path = dir.write("a.ini",
        "[Config]\r\nFirmName00=" + longLatin + "\r\nName=\xC0\xC1\xC2\xC3\r\n");
    // A buffer of 255 leaves room for 254 characters, so the 300 x's come back as 254.
    EXPECT_EQ(readProfileString(path, "Config", "FirmName00", std::nullopt, 255),
        std::string(254, 'x'));
    // Characters, not UTF-8 bytes: the file holds one byte per Cyrillic letter.
    EXPECT_EQ(readProfileString(path, "Config", "Name", std::nullopt, 3), "АБ");
    // The default is cut the same way: a buffer of 3 keeps two characters of 12345, and buffers of
    // 1 and 0 leave room for none.
    EXPECT_EQ(readProfileString(path, "Config", "Missing", "12345", 3), "12");
    EXPECT_EQ(readProfileString(path, "Config", "Name", std::nullopt, 1), "");
    EXPECT_EQ(readProfileString(path, "Config", "Name", std::nullopt, 0), "");
}

TEST(PrivateProfile, FirstWriteCreatesTheFileInWindows1251WithCrLf)
{
    TempDir dir;
    const std::string path = dir.path("LVK-9.ini");
    // A missing file is created on the first write; a new section is appended after the existing
    // ones, and every new line ends in CRLF.
    ASSERT_TRUE(writeProfileString(path, "Config", "COMPortNumber", "1"));
    ASSERT_TRUE(writeProfileString(path, "Block1", "Ch1", "Камера сушки"));
    EXPECT_EQ(dir.read("LVK-9.ini"),
        "[Config]\r\nCOMPortNumber=1\r\n[Block1]\r\nCh1=\xCA\xE0\xEC\xE5\xF0\xE0 "
        "\xF1\xF3\xF8\xEA\xE8\r\n");
    EXPECT_EQ(readProfileString(path, "block1", "CH1", std::nullopt, 255), "Камера сушки");
}

TEST(PrivateProfile, WriteKeepsEveryOtherLineInPlace)
{
    TempDir dir;
    const std::string path = dir.write("a.ini", kFixture);
    // Only the first COMPortNumber line is rewritten, with its blanks dropped and the file's own
    // spelling of the key kept; the later lowercase duplicate and the second [config] section stay
    // as they were.
    ASSERT_TRUE(writeProfileString(path, "CONFIG", "comPortNumber", "4"));  // first match only
    // A new key goes at the end of the first matching section, ahead of the blank line that closes
    // it; a new section goes at the end of the file.
    ASSERT_TRUE(writeProfileString(path, "Config", "Uses", "1"));  // before the blank separator
    ASSERT_TRUE(writeProfileString(path, "FormMain", "Width", "640"));
    EXPECT_EQ(dir.read("a.ini"),
        "; settings of the plant\r\n"
        "[Config]\r\n"
        "COMPortNumber=4\r\n"
        "comportnumber=7\r\n"
        ";NumRS485=9\r\n"
        "Quoted=\"  spaced  \"\r\n"
        "HalfQuoted=\"open\r\n"
        "Empty=\r\n"
    "Single=  'in single quotes'  \r\n"
    "Mixed='open\"\r\n"
    "OneQuote='\r\n"
    "EmptyQuotes=''\r\n"
    "Inner=a 'b' c\r\n"
        "Uses=1\r\n"
        "\r\n"
        "[\xCA\xC0\xCC\xC5\xD0\xDB]\r\n"
        "\xC8\xEC\xFF=\xD6\xE5\xF5 \xB9" "1\r\n"
        "[config]\r\n"
        "NumRS485=5\r\n"
        "Later=only here\r\n"
        "[FormMain]\r\n"
        "Width=640\r\n");
}

TEST(PrivateProfile, NullValueDeletesTheFirstMatchingKey)
{
    TempDir dir;
    const std::string path = dir.write("a.ini", "[Log]\nSubscript1_01=A\nSubscript1_02=B\n");
    ASSERT_TRUE(writeProfileString(path, "log", "SUBSCRIPT1_01", std::nullopt));
    // Deleting a key or section that is not there changes nothing and still reports success.
    ASSERT_TRUE(writeProfileString(path, "Log", "Subscript1_09", std::nullopt));
    ASSERT_TRUE(writeProfileString(path, "Nowhere", "Key", std::nullopt));
    // The file's own line ends are kept.
    EXPECT_EQ(dir.read("a.ini"), "[Log]\nSubscript1_02=B\n");

    const std::string none = dir.path("none.ini");
    // Deleting from a missing file succeeds without creating it.
    ASSERT_TRUE(writeProfileString(none, "Log", "Key", std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(PrivateProfile, LastLineWithoutLineEndGetsOne)
{
    TempDir dir;
    const std::string path = dir.write("a.ini", "[Config]\r\nUses=1");
    // The rewritten last line gets a CRLF, so the key added after it starts on a line of its own.
    ASSERT_TRUE(writeProfileString(path, "Config", "Uses", "2"));
    ASSERT_TRUE(writeProfileString(path, "Config", "NumRS485", "3"));
    EXPECT_EQ(dir.read("a.ini"), "[Config]\r\nUses=2\r\nNumRS485=3\r\n");
}

TEST(PrivateProfile, LineBreakInValueCannotAddKeys)
{
    TempDir dir;
    const std::string path = dir.path("a.ini");
    ASSERT_TRUE(writeProfileString(path, "Config", "FirmName00", "Цех\r\n[Config]\nUses=99"));
    EXPECT_EQ(readProfileString(path, "Config", "Uses", std::nullopt, 25), std::nullopt);
    // Each CR and LF in a written value becomes a space, so the CRLF gives two spaces and the LF
    // gives one, and the embedded section header never reaches the file as a line.
    EXPECT_EQ(readProfileString(path, "Config", "FirmName00", std::nullopt, 255),
        "Цех  [Config] Uses=99");
}

TEST(PrivateProfile, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.write("LVK-9.ini", "[Config]\r\nUses=1\r\n");
    ASSERT_TRUE(writeProfileString(path, "Config", "Uses", "2"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.root()))
        ++entries;
    // Only the file itself is left: the replacement leaves no temporary file beside it.
    EXPECT_EQ(entries, 1);

    // A target that cannot be replaced reports the failure and leaves nothing behind.
    std::filesystem::create_directory(dir.root() / "blocked.ini");
    // The child keeps the folder non-empty, so it cannot be removed to make way for the file.
    std::filesystem::create_directory(dir.root() / "blocked.ini" / "child");
    EXPECT_FALSE(writeProfileString(dir.path("blocked.ini"), "Config", "Uses", "1"));
    EXPECT_FALSE(writeProfileString(dir.path("no-folder/a.ini"), "Config", "Uses", "1"));
    entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.root()))
        ++entries;
    // Only LVK-9.ini and blocked.ini remain, so neither failed write left a file behind, and the
    // earlier value is intact.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(readProfileString(path, "Config", "Uses", std::nullopt, 25), "2");
}
