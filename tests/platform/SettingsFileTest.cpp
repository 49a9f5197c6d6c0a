/*
 * Tests SettingsFile, the typed layer over the profile file. It covers strict decimal parsing and
 * integer and flag reads that fall back to their defaults. It also covers text reads that treat an
 * empty value as a missing key, and numbered lists read over an index range and written back
 * whole.
 */
#include "platform/SettingsFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace lvk9::platform;
using lvk9::test::TempDir;

TEST(SettingsFile, ParsesOnlyDecimalIntegers)
{
    // A single leading sign and leading zeros are accepted. Anything else around the digits, hex,
    // and 2147483648 (one past the int maximum) give nullopt.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0}, {"15", 15}, {"-2147483633", -2147483633}, {"+7", 7}, {"007", 7},
        {"", std::nullopt}, {"x", std::nullopt}, {"1x", std::nullopt}, {"1 2", std::nullopt},
        {"0x10", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt},
        {"2147483648", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseInt(text), expected) << text;
}

TEST(SettingsFile, NumbersThatDoNotConvertTakeTheirDefault)
{
    TempDir dir;
    SettingsFile settings(dir.write("LVK-9.ini",
        "[frmGraphic]\r\nWidth=wide\r\nOnT=\r\nGrid=3\r\nPoints=2\r\nMaximized=1yes\r\n"));
    // Width=wide and the empty OnT fail parseInt, so their defaults come back; Points=2 still
    // reads as a set flag.
    EXPECT_EQ(settings.readInt("frmGraphic", "Width", 500), 500);
    EXPECT_EQ(settings.readInt("frmGraphic", "OnT", 1), 1);
    EXPECT_EQ(settings.readInt("frmGraphic", "Grid", 1), 3);
    EXPECT_EQ(settings.readInt("frmGraphic", "Missing", -100), -100);
    EXPECT_TRUE(settings.readFlag("frmGraphic", "Points", false));
    // Only the first character is looked at, so 1yes is true even though it is no integer.
    EXPECT_TRUE(settings.readFirstCharIsOne("frmGraphic", "Maximized"));
    EXPECT_FALSE(settings.readFirstCharIsOne("frmGraphic", "Missing"));
}

TEST(SettingsFile, AnEmptyValueReadsAsAMissingKey)
{
    TempDir dir;
    SettingsFile settings(dir.write("LVK-9.ini",
        "[Config]\r\nCOMPortNumber=\r\nBlank=   \r\nQuotedEmpty=\"\"\r\nSpace=\" \"\r\n"
        "Zero=0\r\nFirmName00=\r\nFirmName01=A\r\nFirmName02=\r\nFirmName03=B\r\n"));
    // Blanks and an empty pair of quotes leave an empty value, which reads as missing; a quoted
    // space and 0 are real values.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"COMPortNumber", std::nullopt}, {"Blank", std::nullopt}, {"QuotedEmpty", std::nullopt},
        {"Space", " "}, {"Zero", "0"}, {"Missing", std::nullopt},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(settings.readText("Config", key), expected) << key;
    // A read with a default gets the empty text, as the platform's call returns it.
    EXPECT_EQ(settings.readText("Config", "COMPortNumber", std::string("1")), "");
    // Numbered lists skip the empty entries.
    const auto list = settings.readNumberedList("Config", "FirmName", 0, 99, false, kReadLengthText);
    EXPECT_EQ(list, (std::vector<std::pair<int, std::string>>{{1, "A"}, {3, "B"}}));
    // When stopping at the first gap from index 1, FirmName01 is read and FirmName02 is empty, so
    // the list ends there.
    const auto untilGap = settings.readNumberedList("Config", "FirmName", 1, 99, true, kReadLengthText);
    EXPECT_EQ(untilGap, (std::vector<std::pair<int, std::string>>{{1, "A"}}));
}

TEST(SettingsFile, NumberedListIsRewrittenWhole)
{
    TempDir dir;
    SettingsFile settings(dir.write("LVK-9.ini",
        "[Config]\r\nFirmName00=A\r\nFirmName01=B\r\nFirmName05=E\r\nFirmName99=Z\r\n"
        "FirmName=2\r\n"));
    const auto gaps = settings.readNumberedList("Config", "FirmName", 0, 99, false);
    ASSERT_EQ(gaps.size(), 4u);
    EXPECT_EQ(gaps[2], (std::pair<int, std::string>{5, "E"}));
    // Stopping at gaps gives only 00 and 01, since 02 is absent; the FirmName key without a number
    // is never an entry.
    EXPECT_EQ(settings.readNumberedList("Config", "FirmName", 0, 99, true).size(), 2u);

    // The two values become FirmName00 and FirmName01 in Windows-1251. FirmName05 and FirmName99
    // are removed, and the unnumbered FirmName line stays.
    ASSERT_TRUE(settings.writeNumberedList("Config", "FirmName", 0, 99, {"Цех 1", "Цех 2"}));
    EXPECT_EQ(dir.read("LVK-9.ini"),
        "[Config]\r\nFirmName00=\xD6\xE5\xF5 1\r\nFirmName01=\xD6\xE5\xF5 2\r\nFirmName=2\r\n");
}
