/*
 * Tests reading and writing the graph window's settings in the frmGraphic section of an INI file.
 * Options and print settings round-trip through one SettingsFile, and missing or odd stored values
 * fall back to defaults or are clamped. Window placement defaults to a size centred on the main
 * window and is pulled back onto the screen.
 */
#include "app/GraphicSettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace lvk9;
using app::GraphicOption;
using test::TempDir;

namespace {

// dir is declared before file, so it is built first and file can take a path inside it.
struct Ini {
    TempDir dir;
    platform::SettingsFile file{dir.path("LVK-9.ini")};
    explicit Ini(const std::string& text = {})
    {
        // Without text no file is written, which gives the defaults test its missing file.
        if (!text.empty())
            dir.write("LVK-9.ini", text);
    }
    std::string text() const { return dir.read("LVK-9.ini"); }
};

} // namespace

TEST(GraphicSettings, DefaultsWithoutAFile)
{
    Ini ini;
    const app::GraphicOptions o = app::readGraphicOptions(ini.file);
    EXPECT_EQ(o.OnT, 1);
    EXPECT_EQ(o.OnContr, 1);
    EXPECT_EQ(o.Grid, 1);
    EXPECT_EQ(o.ColorT, 255);
    EXPECT_EQ(o.ColorContr, 16711680);
    EXPECT_EQ(o.BackColor, -2147483633);
    EXPECT_TRUE(o.Points);
    const app::GraphicPrintSettings p = app::readGraphicPrintSettings(ini.file);
    EXPECT_EQ(p.PrintTopMargin, 0);
    EXPECT_EQ(p.PrintRightMargin, 0);
    EXPECT_EQ(p.PrintResolution, -100);
}

TEST(GraphicSettings, WrittenOptionsReadBackAsTheWindowsProgramWritesThem)
{
    Ini ini;
    app::writeGraphicOption(ini.file, GraphicOption::OnT, 3);
    app::writeGraphicOption(ini.file, GraphicOption::OnContr, 0);
    app::writeGraphicOption(ini.file, GraphicOption::Grid, 5);
    app::writeGraphicOption(ini.file, GraphicOption::ColorT, 0x00C0FF);  // orange: R FF, G C0
    app::writeGraphicOption(ini.file, GraphicOption::ColorContr, 32768);
    app::writeGraphicOption(ini.file, GraphicOption::BackColor, -2147483633);
    app::writeGraphicOption(ini.file, GraphicOption::Points, 0);
    const std::string text = ini.text();
    // Colours are written in decimal: 0x00C0FF goes out as 49407.
    for (const char* line : {"[frmGraphic]", "OnT=3", "OnContr=0", "Grid=5", "ColorT=49407",
             "ColorContr=32768", "BackColor=-2147483633", "Points=0"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    const app::GraphicOptions o = app::readGraphicOptions(ini.file);
    EXPECT_EQ(o.OnT, 3);
    EXPECT_EQ(o.OnContr, 0);
    EXPECT_EQ(o.Grid, 5);
    EXPECT_EQ(o.ColorT, 49407);
    EXPECT_EQ(o.ColorContr, 32768);
    EXPECT_EQ(o.BackColor, -2147483633);
    EXPECT_FALSE(o.Points);

    // Aggregate order is top, bottom, left and right margin, then resolution, as the read-back
    // checks show.
    app::GraphicPrintSettings p{5, 10, 15, 20, -50};
    app::writeGraphicPrintSettings(ini.file, p);
    const app::GraphicPrintSettings back = app::readGraphicPrintSettings(ini.file);
    EXPECT_EQ(back.PrintTopMargin, 5);
    EXPECT_EQ(back.PrintBottomMargin, 10);
    EXPECT_EQ(back.PrintLeftMargin, 15);
    EXPECT_EQ(back.PrintRightMargin, 20);
    EXPECT_EQ(back.PrintResolution, -50);
}

TEST(GraphicSettings, OddStoredValues)
{
    // "Points" ticks only for exactly 1; widths outside the spin edits' 0..5 come inside;
    // a value that is no number takes the default.
    Ini ini("[frmGraphic]\r\nPoints=2\r\nOnT=9\r\nOnContr=-1\r\nGrid=x\r\nColorT=junk\r\n");
    const app::GraphicOptions o = app::readGraphicOptions(ini.file);
    EXPECT_FALSE(o.Points);
    EXPECT_EQ(o.OnT, 5);
    EXPECT_EQ(o.OnContr, 0);
    EXPECT_EQ(o.Grid, 1);
    EXPECT_EQ(o.ColorT, 255);
}

TEST(GraphicSettings, PlacementKeysOfTheSection)
{
    const app::PlacementKeys keys = app::graphicPlacementKeys();
    EXPECT_EQ(keys.section, "frmGraphic");
    EXPECT_EQ(keys.defaultWidth, 500);
    EXPECT_EQ(keys.defaultHeight, 400);
    EXPECT_TRUE(keys.hasMaximized);
    EXPECT_EQ(keys.readLength, 9u);

    // Centred on the main window by default; a stored place off the screen comes back.
    Ini ini;
    // 500 × 400 centred on a main window at left 100, width 700, top 50, height 500: left 200, top
    // 100.
    const app::WindowPlacement fresh = app::readWindowPlacement(ini.file, keys, {0, 0, 550, 350},
        {100, 50, 700, 500}, {1024, 768});
    EXPECT_EQ(fresh.rect.width, 500);
    EXPECT_EQ(fresh.rect.left, 100 + (700 - 500) / 2);
    EXPECT_EQ(fresh.rect.top, 50 + (500 - 400) / 2);
    // A width of 2000 is cut to the 1024 screen, and left 900 and top −5 are moved to 0 so the
    // window fits.
    Ini stored("[frmGraphic]\r\nWidth=2000\r\nHeight=300\r\nLeft=900\r\nTop=-5\r\nMaximized=0\r\n");
    const app::WindowPlacement fixed = app::readWindowPlacement(stored.file, keys,
        {0, 0, 550, 350}, {0, 0, 600, 400}, {1024, 768});
    EXPECT_EQ(fixed.rect.width, 1024);
    EXPECT_EQ(fixed.rect.left, 0);
    EXPECT_EQ(fixed.rect.top, 0);
}
