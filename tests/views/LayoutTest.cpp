/*
 * Checks three view helpers: the main window layout computed from the client size and fixed
 * heights and widths, the pulling of a window rectangle onto the screen, and the splitting of
 * '|'-separated hints.
 */
#include "views/Hint.h"
#include "views/MainLayout.h"

#include <gtest/gtest.h>

using namespace lvk9::views;
using lvk9::app::ScreenSize;
using lvk9::app::WindowRect;

TEST(MainLayout, DesignWindowGivesTheDesignColumns)
{
    const MainLayout l = computeMainLayout({585, 342, 25, 62, 280});
    // The page control is 20 narrower than the 585 client width, and the grid height takes the
    // third and fourth inputs (25 and 62) plus 16 from the 257 page height.
    EXPECT_EQ(l.pageControlWidth, 565);
    EXPECT_EQ(l.pageControlHeight, 257);
    EXPECT_EQ(l.firmNameWidth, 565);
    EXPECT_EQ(l.columnWidths, (std::array<int, 5>{40, 145, 87, 126, 106}));
    EXPECT_EQ(l.gridWidth, 528);
    EXPECT_EQ(l.gridLeft, 15);
    EXPECT_EQ(l.gridHeight, 257 - 25 - 62 - 16);
    EXPECT_EQ(l.panelWidths, (std::array<int, 5>{347, 150, 48, 20, 50}));
    EXPECT_EQ(l.progressLeft, 350);
    EXPECT_EQ(l.progressWidth, 146);
    EXPECT_EQ(l.cancelLeft, 500);
    EXPECT_EQ(l.cancelWidth, 44);
    EXPECT_EQ(l.lampLeft, 551);
    EXPECT_EQ(l.bevel8Width, 585 - 280 - 165);
}

TEST(MainLayout, NarrowestWindowKeepsEveryColumnVisible)
{
    // 458 is the narrowest width tried; at each width every column and the first status panel stay
    // positive and the grid fits in the page control.
    for (int clientWidth : {458, 474, 1000}) {
        const MainLayout l = computeMainLayout({clientWidth, 360, 25, 62, 280});
        for (int w : l.columnWidths)
            EXPECT_GT(w, 0) << clientWidth;
        EXPECT_LE(l.gridWidth, l.pageControlWidth) << clientWidth;
        EXPECT_GT(l.panelWidths[0], 0) << clientWidth;
    }
}

TEST(MainLayout, PullOntoScreen)
{
    const ScreenSize screen{1024, 768};
    struct Case {
        WindowRect in;
        WindowRect out;
    };
    // A negative left or top goes to 0; a left past the screen becomes 1024 − 500 = 524 and a top
    // of 800 becomes 768 − 400 = 368; a window only partly off the right is kept; one larger than
    // the screen is cut to it.
    const Case cases[] = {
        {{10, 10, 500, 400}, {10, 10, 500, 400}},
        {{-30, 10, 500, 400}, {0, 10, 500, 400}},       // dragged off the left edge
        {{10, -5, 500, 400}, {10, 0, 500, 400}},
        {{1100, 10, 500, 400}, {524, 10, 500, 400}},    // left beyond the screen
        {{900, 10, 500, 400}, {900, 10, 500, 400}},     // partly off the right: kept
        {{10, 800, 500, 400}, {10, 368, 500, 400}},
        {{0, 0, 2000, 1000}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        const WindowRect r = pullOntoScreen(c.in, screen);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.width, c.out.width);
        EXPECT_EQ(r.height, c.out.height);
    }
}

TEST(Hint, ShortAndLongParts)
{
    // Without '|' both parts are the whole text; an empty side of the '|' gives an empty part.
    EXPECT_EQ(hintShortPart("Считать|Считывание данных из прибора"), "Считать");
    EXPECT_EQ(hintLongPart("Считать|Считывание данных из прибора"), "Считывание данных из прибора");
    EXPECT_EQ(hintShortPart("Помощь (hlp)..."), "Помощь (hlp)...");
    EXPECT_EQ(hintLongPart("Помощь (hlp)..."), "Помощь (hlp)...");
    EXPECT_EQ(hintShortPart("|Выбор процесса из имеющегося списка"), "");
    EXPECT_EQ(hintLongPart("Выход|"), "");
}
