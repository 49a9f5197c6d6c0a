#pragma once

#include "platform/SettingsFile.h"

#include <optional>
#include <string>

namespace lvk9::app {

using platform::SettingsFile;
using platform::kReadLengthNumber;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct WindowPlacement {
    WindowRect rect;
    bool maximized = false;
};

// Where a placed window keeps its place in the settings file and what it reads when a key is
// missing.
struct PlacementKeys {
    std::string section;
    std::size_t readLength = kReadLengthNumber;
    // Set for windows that store their size; the window's own size is used otherwise.
    std::optional<int> defaultWidth;
    std::optional<int> defaultHeight;
    bool hasMaximized = true;
};

// A stored place that would put the window off the screen is pulled back: flush right, or 25
// pixels above flush bottom (clear of the task bar), or to 0 when negative.
WindowRect keepOnScreen(WindowRect rect, ScreenSize screen);

// Reads size (where stored, cut to the screen), then left and top with the default of being
// centred on `centreOn` (the screen, or the main window for dialogs), then the state.
WindowPlacement readWindowPlacement(const SettingsFile& settings, const PlacementKeys& keys,
    WindowRect current, WindowRect centreOn, ScreenSize screen);

// A maximised window stores only "Maximized" = "1"; otherwise "0" and its place (and its size
// where it keeps one).
void writeWindowPlacement(SettingsFile& settings, const PlacementKeys& keys,
    const WindowPlacement& placement);

} // namespace lvk9::app
