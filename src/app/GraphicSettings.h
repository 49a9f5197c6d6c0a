#pragma once

#include "app/WindowPlacement.h"
#include "platform/SettingsFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// The graph window's keys in section "frmGraphic": placement, curve options and print
// settings. Colours are the decimal value of a Windows COLORREF (0x00BBGGRR), so a settings
// file moves between this program and the Windows one.
namespace lvk9::app {

class ProgramModel;

constexpr std::string_view kGraphicSection = "frmGraphic";
constexpr std::int32_t kButtonFaceColor = -2147483633;  // the system colour 0x8000000F
constexpr int kGraphicWidthMax = 5;

struct GraphicOptions {
    int OnT = 1;
    int OnContr = 1;
    int Grid = 1;
    std::int32_t ColorT = 255;
    std::int32_t ColorContr = 16711680;
    std::int32_t BackColor = kButtonFaceColor;
    bool Points = true;
};

enum class GraphicOption { OnT, OnContr, Grid, ColorT, ColorContr, BackColor, Points };

struct GraphicPrintSettings {
    int PrintTopMargin = 0;
    int PrintBottomMargin = 0;
    int PrintLeftMargin = 0;
    int PrintRightMargin = 0;
    int PrintResolution = -100;
};

// Stored size 500 x 400 by default; keys read 9 characters long.
PlacementKeys graphicPlacementKeys();

// The options as the window opens with them; widths outside 0 .. 5 are brought inside, and
// "Points" ticks only for exactly 1.
GraphicOptions readGraphicOptions(const platform::SettingsFile& settings);
void writeGraphicOption(platform::SettingsFile& settings, GraphicOption option, std::int32_t value);
GraphicPrintSettings readGraphicPrintSettings(const platform::SettingsFile& settings);
void writeGraphicPrintSettings(platform::SettingsFile& settings, const GraphicPrintSettings& print);

// The settings file of the running program, for one graph window.
class GraphicSettings {
public:
    explicit GraphicSettings(const ProgramModel& model);

    WindowPlacement readPlacement(WindowRect current, WindowRect mainWindow, ScreenSize screen) const;
    void writePlacement(const WindowPlacement& placement);
    GraphicOptions readOptions() const { return readGraphicOptions(m_settings); }
    void write(GraphicOption option, std::int32_t value) { writeGraphicOption(m_settings, option, value); }
    GraphicPrintSettings readPrint() const { return readGraphicPrintSettings(m_settings); }
    void writePrint(const GraphicPrintSettings& print) { writeGraphicPrintSettings(m_settings, print); }

private:
    platform::SettingsFile m_settings;
};

} // namespace lvk9::app
