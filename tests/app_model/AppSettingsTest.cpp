/*
 * Checks how the settings file is read and written at startup, for window placement and on exit.
 * Each case writes an INI text into a fresh TempDir and opens it with SettingsFile. It then calls
 * one reader or writer and compares either the returned values or the exact file bytes afterwards.
 * The byte comparisons pin down section order, key order and the CRLF line ends. They also show
 * which keys a reader writes back, such as the start counter and a corrected port number.
 */
#include "app/AppSettings.h"
#include "app/WindowPlacement.h"
#include "platform/SettingsFile.h"

#include "../platform/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace lvk9::platform;
using namespace lvk9::app;
using lvk9::test::TempDir;

TEST(SettingsFile, DefaultChamberNamesArePositiveAndUniqueOnTheLine)
{
    // Names are numbered across the line as (block - 1) * 8 + channel: block 2, channel 1 gives 8
    // + 1 = 9. Block 0 counts as the sixteenth block, so (16 - 1) * 8 + 1 = 121.
    EXPECT_EQ(DefaultChamberName(1, 1), "Камера №1");
    EXPECT_EQ(DefaultChamberName(1, 8), "Камера №8");
    EXPECT_EQ(DefaultChamberName(2, 1), "Камера №9");
    EXPECT_EQ(DefaultChamberName(15, 1), "Камера №113");
    EXPECT_EQ(DefaultChamberName(15, 8), "Камера №120");
    EXPECT_EQ(DefaultChamberName(0, 1), "Камера №121");
    EXPECT_EQ(DefaultChamberName(0, 8), "Камера №128");
    // Sixteen blocks of eight channels must give 128 different names; a set drops duplicates, so a
    // smaller size would reveal a collision.
    std::set<std::string> all;
    for (int block = 0; block < 16; ++block)
        for (int channel = 1; channel <= 8; ++channel)
            all.insert(DefaultChamberName(block, channel));
    EXPECT_EQ(all.size(), 128u);
}

TEST(WindowPlacement, StoredPlacesArePulledBackOntoTheScreen)
{
    // With this screen the default 500 x 400 window centres at ((1280 - 500) / 2, (1024 - 400) /
    // 2) = (390, 312). The other cases change only the keys they name.
    const ScreenSize screen{1280, 1024};
    struct Case {
        const char* name;
        std::string file;
        WindowRect expected;
        bool maximized;
    };
    // A width of 3000 is cut to the screen's 1280. Left=1000 would end at 1500, so the window is
    // moved to 1280 - 500 = 780. Top=900 becomes 1024 - 400 - 25 = 599. Maximized is judged by its
    // first character, so "01" reads as not maximised. Width 640 recentres to (1280 - 640) / 2 =
    // 320.
    const Case cases[] = {
        {"no section: 500 x 400 centred", "", {390, 312, 500, 400}, false},
        {"too wide for the screen", "[FormMain]\r\nWidth=3000\r\nLeft=0\r\n",
            {0, 312, 1280, 400}, false},
        {"beyond the right edge: flush right", "[FormMain]\r\nLeft=1000\r\n",
            {780, 312, 500, 400}, false},
        {"beyond the bottom: 25 above flush", "[FormMain]\r\nTop=900\r\n",
            {390, 599, 500, 400}, false},
        {"negative places become 0", "[FormMain]\r\nLeft=-40\r\nTop=-1\r\n",
            {0, 0, 500, 400}, false},
        {"maximised by the first character", "[FormMain]\r\nMaximized=1\r\nWidth=640\r\n",
            {320, 312, 640, 400}, true},
        {"not numbers: defaults", "[FormMain]\r\nWidth=abc\r\nTop=?\r\nMaximized=01\r\n",
            {390, 312, 500, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SettingsFile settings(dir.write("LVK-9.ini", c.file));
        // The work area equals the whole screen here, so only the screen limits move the window.
        const WindowPlacement p = readWindowPlacement(settings, mainWindowPlacementKeys(),
            {}, {0, 0, screen.width, screen.height}, screen);
        EXPECT_EQ(p.rect.left, c.expected.left);
        EXPECT_EQ(p.rect.top, c.expected.top);
        EXPECT_EQ(p.rect.width, c.expected.width);
        EXPECT_EQ(p.rect.height, c.expected.height);
        EXPECT_EQ(p.maximized, c.maximized);
    }
}

TEST(WindowPlacement, DialogWithoutStoredSizeCentresOnItsOwner)
{
    TempDir dir;
    SettingsFile settings(dir.path("LVK-9.ini"));
    // These keys name the dialog's own section. Only Left and Top come back from the write below.
    PlacementKeys keys{"frmConfig", kReadLengthShort, std::nullopt, std::nullopt, false};
    // With no stored place, the 300 x 200 default is centred on the owner at (100 + (600 - 300) /
    // 2, 50 + (400 - 200) / 2) = (250, 150).
    const WindowPlacement p = readWindowPlacement(settings, keys, {0, 0, 300, 200},
        {100, 50, 600, 400}, {1280, 1024});
    EXPECT_EQ(p.rect.left, 250);
    EXPECT_EQ(p.rect.top, 150);
    writeWindowPlacement(settings, keys, p);
    EXPECT_EQ(dir.read("LVK-9.ini"), "[frmConfig]\r\nLeft=250\r\nTop=150\r\n");
}

TEST(MainSettings, AnEmptyPortNumberIsRewrittenAsOne)
{
    TempDir dir;
    // An empty port value reads as 1 and is written back. The start counter goes from 1 to 2 in
    // the same pass.
    dir.write("LVK-9.ini", "[Config]\r\nCOMPortNumber=\r\nUses=1\r\n");
    SettingsFile settings(settingsFilePath(dir.root().string()));
    const StartupSettings s = readStartupSettings(settings);
    EXPECT_EQ(s.comPortNumber, 1);
    EXPECT_EQ(dir.read("LVK-9.ini"), "[Config]\r\nCOMPortNumber=1\r\nUses=2\r\n");
}

TEST(MainSettings, FirstStartWritesPortAndStartCounter)
{
    TempDir dir;
    SettingsFile settings(settingsFilePath(dir.root().string()));
    const StartupSettings s = readStartupSettings(settings);
    // With no file at all, reading creates the Config section with port 1 and a counter of 1.
    // Nothing else is written.
    EXPECT_EQ(dir.read("LVK-9.ini"), "[Config]\r\nCOMPortNumber=1\r\nUses=1\r\n");
    EXPECT_EQ(s.comPortNumber, 1);
    EXPECT_EQ(s.blockNumber, 1);
    EXPECT_TRUE(s.filterIndexOne);
    EXPECT_EQ(s.chamberNames[0], "Камера №1");
    EXPECT_EQ(s.chamberNames[7], "Камера №8");
    EXPECT_EQ(s.uses, 1);
    EXPECT_TRUE(s.flags.CoolMode54321);  // the file's default, unlike the value before reading
    EXPECT_EQ(s.firms.names, std::vector<std::string>{std::string(kFirmNamePlaceholder)});
    EXPECT_EQ(s.firms.topIndex, 1);

    // Each read counts one more start, so a second read on the same file gives 2.
    EXPECT_EQ(readStartupSettings(settings).uses, 2);
}

TEST(MainSettings, BlockNumberIsPutRightWhenOutOfRange)
{
    struct Case {
        const char* stored;
        int block;
        const char* storedAfter;
    };
    // Numbers outside 0..15 read as block 1 and are stored back as "1". Text that is not a number
    // also reads as 1 but stays in the file untouched. 0 and 15 are kept as they are.
    const Case cases[] = {
        {"16", 1, "1"}, {"x", 1, "x"}, {"-3", 1, "1"}, {"15", 15, "15"}, {"0", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        SettingsFile settings(dir.write("LVK-9.ini",
            std::string("[Config]\r\nCOMPortNumber=2\r\nNumRS485=") + c.stored + "\r\n"));
        EXPECT_EQ(readStartupSettings(settings).blockNumber, c.block);
        EXPECT_EQ(settings.readText("Config", "NumRS485"), c.storedAfter);
    }
}

TEST(MainSettings, StoredValuesFromAHandWrittenFile)
{
    TempDir dir;
    // Windows-1251: "Ковш" and "Цех" as chamber and firm names.
    SettingsFile settings(dir.write("LVK-9.ini",
        "[Config]\r\nCOMPortNumber=4\r\nNumRS485=3\r\nFilterIndex=2\r\nUses=41\r\n"
        "FlagDateToHeader=0\r\nCoolMode54321=0\r\nFlagCommentToHeader=no\r\n"
        "FirmName01=\xD6\xE5\xF5 1\r\nFirmName07=Z\r\nFirmName=0\r\n"
        "[Block3]\r\nCh2=\xCA\xEE\xE2\xF8\r\n"));
    const StartupSettings s = readStartupSettings(settings);
    // FilterIndex=2 clears filterIndexOne. Uses=41 comes back incremented to 42. Block 3 names its
    // chambers from (3 - 1) * 8 + 1 = 17, and only Ch2 of [Block3] overrides one of them.
    EXPECT_EQ(s.comPortNumber, 4);
    EXPECT_EQ(s.blockNumber, 3);
    EXPECT_FALSE(s.filterIndexOne);
    EXPECT_EQ(s.uses, 42);
    EXPECT_EQ(s.chamberNames, (std::array<std::string, 8>{"Камера №17", "Ковш", "Камера №19",
        "Камера №20", "Камера №21", "Камера №22", "Камера №23", "Камера №24"}));
    EXPECT_TRUE(s.flags.FlagFirmNameToHeader);
    EXPECT_FALSE(s.flags.FlagDateToHeader);
    EXPECT_TRUE(s.flags.FlagCommentToHeader);  // not a number: the default
    EXPECT_FALSE(s.flags.CoolMode54321);
    // Only 01 stored: the placeholder stays, sorted in with the others.
    EXPECT_EQ(s.firms.names,
        (std::vector<std::string>{"Z", std::string(kFirmNamePlaceholder), "Цех 1"}));
    // FirmName=0 in the file becomes the top index.
    EXPECT_EQ(s.firms.topIndex, 0);
}

TEST(MainSettings, ExitStoresPlacementOrOnlyTheMaximisedState)
{
    TempDir dir;
    SettingsFile settings(dir.path("LVK-9.ini"));
    // A window that is not maximised stores its rectangle and Maximized=0, followed by the firm
    // index under Config.
    writeExitSettings(settings, {{10, 20, 640, 480}, false}, 2);
    EXPECT_EQ(dir.read("LVK-9.ini"),
        "[FormMain]\r\nMaximized=0\r\nLeft=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n"
        "[Config]\r\nFirmName=2\r\n");
    // A maximised window writes only Maximized=1 and keeps the last normal rectangle. A firm index
    // of -1 leaves the stored FirmName=2 unchanged.
    writeExitSettings(settings, {{0, 0, 1280, 1024}, true}, -1);
    EXPECT_EQ(dir.read("LVK-9.ini"),
        "[FormMain]\r\nMaximized=1\r\nLeft=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n"
        "[Config]\r\nFirmName=2\r\n");
}
