/*
 * Reads and writes a window's place in the settings file and keeps it on screen.
 * readWindowPlacement starts from the window's current rectangle and replaces the size only where
 * the keys give a default. It then reads the position, passes the result through keepOnScreen and
 * finally reads the maximised state. writeWindowPlacement writes back under the same
 * PlacementKeys.
 */
#include "app/WindowPlacement.h"

namespace lvk9::app {
namespace {

constexpr int kBottomClearance = 25;

} // namespace

WindowRect keepOnScreen(WindowRect rect, ScreenSize screen)
{
    // Only the overflowing side is moved: on a 1024-wide screen, a 300-wide window at left 900
    // gets left 724.
    if (rect.left > screen.width - rect.width)
        rect.left = screen.width - rect.width;
    else if (rect.left < 0)
        rect.left = 0;
    // The clearance applies only on this branch: on a 768-high screen, a 200-high window at top
    // 700 gets top 543.
    if (rect.top > screen.height - rect.height)
        rect.top = screen.height - rect.height - kBottomClearance;
    else if (rect.top < 0)
        rect.top = 0;
    return rect;
}

WindowPlacement readWindowPlacement(const SettingsFile& settings, const PlacementKeys& keys,
    WindowRect current, WindowRect centreOn, ScreenSize screen)
{
    WindowPlacement placement;
    WindowRect& rect = placement.rect;
    rect = current;
    if (keys.defaultWidth) {
        rect.width = settings.readInt(keys.section, "Width", *keys.defaultWidth, keys.readLength);
        if (rect.width > screen.width)
            rect.width = screen.width;
    }
    if (keys.defaultHeight) {
        rect.height =
            settings.readInt(keys.section, "Height", *keys.defaultHeight, keys.readLength);
        if (rect.height > screen.height)
            rect.height = screen.height;
    }
    // The size is cut to the screen first so the centred default uses it: centred on left 0, width
    // 1024, a 300-wide window gets left 362.
    rect.left = settings.readInt(keys.section, "Left",
        centreOn.left + (centreOn.width - rect.width) / 2, keys.readLength);
    rect.top = settings.readInt(keys.section, "Top",
        centreOn.top + (centreOn.height - rect.height) / 2, keys.readLength);
    rect = keepOnScreen(rect, screen);
    if (keys.hasMaximized)
        placement.maximized = settings.readFirstCharIsOne(keys.section, "Maximized",
            keys.readLength);
    return placement;
}

void writeWindowPlacement(SettingsFile& settings, const PlacementKeys& keys,
    const WindowPlacement& placement)
{
    // Returning here leaves Left, Top, Width and Height in the file as they were last written.
    if (keys.hasMaximized && placement.maximized) {
        settings.writeText(keys.section, "Maximized", "1");
        return;
    }
    if (keys.hasMaximized)
        settings.writeText(keys.section, "Maximized", "0");
    settings.writeInt(keys.section, "Left", placement.rect.left);
    settings.writeInt(keys.section, "Top", placement.rect.top);
    if (keys.defaultWidth)
        settings.writeInt(keys.section, "Width", placement.rect.width);
    if (keys.defaultHeight)
        settings.writeInt(keys.section, "Height", placement.rect.height);
}

} // namespace lvk9::app
