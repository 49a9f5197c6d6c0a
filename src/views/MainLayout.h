#pragma once

#include "app/WindowPlacement.h"

#include <array>

namespace lvk9::views {

// Status bar panels 1 .. 4 keep their widths; panel 0 takes what is left.
inline constexpr std::array<int, 5> kStatusPanelWidths = {50, 150, 48, 20, 50};

struct LayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    int tabSheetOverhead = 0;  // page control height minus the client height of a tab sheet
    int gridTop = 62;
    int bevel8Left = 0;
};

struct MainLayout {
    std::array<int, 5> panelWidths{};
    int progressLeft = 0;
    int progressWidth = 0;
    int cancelLeft = 0;
    int cancelWidth = 0;
    int lampLeft = 0;
    int pageControlWidth = 0;
    int pageControlHeight = 0;
    int firmNameWidth = 0;
    std::array<int, 5> columnWidths{};
    int gridLeft = 15;
    int gridWidth = 0;
    int gridHeight = 0;
    int bevel8Width = 0;
};

// The arithmetic of FormResize for a window whose client area is `in`.
constexpr MainLayout computeMainLayout(const LayoutInput& in)
{
    MainLayout out;
    out.panelWidths = kStatusPanelWidths;
    out.panelWidths[0] = in.clientWidth - 20 - out.panelWidths[1] - out.panelWidths[2]
        - out.panelWidths[3];

    out.progressLeft = out.panelWidths[0] + 3;
    out.progressWidth = out.panelWidths[1] - 4;
    out.cancelLeft = out.panelWidths[0] + out.panelWidths[1] + 3;
    out.cancelWidth = out.panelWidths[2] - 4;
    out.lampLeft = out.panelWidths[0] + out.panelWidths[1] + out.panelWidths[2] + 6;

    out.pageControlWidth = in.clientWidth - 20;
    out.pageControlHeight = in.clientHeight - 85;
    out.firmNameWidth = out.pageControlWidth;

    const int r = out.pageControlWidth - 100;
    out.columnWidths[0] = 40;
    out.columnWidths[1] = 5 * r / 16;
    out.columnWidths[2] = 3 * r / 16;
    out.columnWidths[3] = 4 * r / 16 + 10;
    out.columnWidths[4] = out.columnWidths[3] - 20;

    out.gridWidth = 24;
    for (int w : out.columnWidths)
        out.gridWidth += w;
    out.gridLeft = 15;
    out.gridHeight = out.pageControlHeight - in.tabSheetOverhead - in.gridTop - 16;

    out.bevel8Width = in.clientWidth - in.bevel8Left - 165;
    return out;
}

// The first step of FormResize, for a window that is not maximised: a window larger than the
// screen shrinks to it, one whose top or left lies beyond the screen or is negative comes back.
constexpr app::WindowRect pullOntoScreen(app::WindowRect rect,
    app::ScreenSize screen)
{
    if (rect.width > screen.width)
        rect.width = screen.width;
    if (rect.height > screen.height)
        rect.height = screen.height;
    if (rect.top > screen.height)
        rect.top = screen.height - rect.height;
    else if (rect.top < 0)
        rect.top = 0;
    if (rect.left > screen.width)
        rect.left = screen.width - rect.width;
    else if (rect.left < 0)
        rect.left = 0;
    return rect;
}

} // namespace lvk9::views
