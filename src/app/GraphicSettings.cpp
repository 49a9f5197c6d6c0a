/*
 * Reads and writes the graphic window's entries in the graphic section of the settings file: line
 * widths, colours, the points switch, print margins and resolution, and the window placement.
 * Widths are clamped to 0 .. kGraphicWidthMax when read, and Points is kept as 0 or 1 when
 * written. GraphicSettings holds its own SettingsFile, built from the settings path of the program
 * folder.
 */
#include "app/GraphicSettings.h"

#include "app/ProgramModel.h"

#include <algorithm>

namespace lvk9::app {
namespace {

constexpr std::size_t kReadLengthGraphic = 9;
constexpr std::size_t kReadLengthColor = 19;
constexpr std::size_t kReadLengthPrint = 23;

// Each option names its own key; a value outside the enum yields an empty key.
std::string_view keyOf(GraphicOption option)
{
    switch (option) {
    case GraphicOption::OnT: return "OnT";
    case GraphicOption::OnContr: return "OnContr";
    case GraphicOption::Grid: return "Grid";
    case GraphicOption::ColorT: return "ColorT";
    case GraphicOption::ColorContr: return "ColorContr";
    case GraphicOption::BackColor: return "BackColor";
    case GraphicOption::Points: return "Points";
    }
    return "";
}

int readWidth(const platform::SettingsFile& s, GraphicOption option)
{
    // A missing width reads as 1. A stored -3 becomes 0, and anything above kGraphicWidthMax
    // becomes that maximum.
    return std::clamp(s.readInt(kGraphicSection, keyOf(option), 1, kReadLengthGraphic), 0,
        kGraphicWidthMax);
}

} // namespace

PlacementKeys graphicPlacementKeys()
{
    PlacementKeys keys;
    keys.section = std::string(kGraphicSection);
    keys.readLength = kReadLengthGraphic;
    keys.defaultWidth = 500;
    keys.defaultHeight = 400;
    keys.hasMaximized = true;
    return keys;
}

GraphicOptions readGraphicOptions(const platform::SettingsFile& s)
{
    GraphicOptions o;
    o.OnT = readWidth(s, GraphicOption::OnT);
    o.OnContr = readWidth(s, GraphicOption::OnContr);
    o.ColorT = s.readInt(kGraphicSection, "ColorT", 255, kReadLengthColor);
    o.ColorContr = s.readInt(kGraphicSection, "ColorContr", 16711680, kReadLengthColor);
    o.Grid = readWidth(s, GraphicOption::Grid);
    o.BackColor = s.readInt(kGraphicSection, "BackColor", kButtonFaceColor, kReadLengthColor);
    // Only the value 1 turns points on, and a missing key reads as 1; a stored 0 or 2 turns them
    // off.
    o.Points = s.readInt(kGraphicSection, "Points", 1, kReadLengthGraphic) == 1;
    return o;
}

void writeGraphicOption(platform::SettingsFile& s, GraphicOption option, std::int32_t value)
{
    // Any non-zero value is stored as 1, so 5 becomes 1, which matches the reader that accepts
    // only 1.
    if (option == GraphicOption::Points)
        value = value != 0 ? 1 : 0;
    s.writeInt(kGraphicSection, keyOf(option), value);
}

GraphicPrintSettings readGraphicPrintSettings(const platform::SettingsFile& s)
{
    GraphicPrintSettings p;
    p.PrintTopMargin = s.readInt(kGraphicSection, "PrintTopMargin", 0, kReadLengthPrint);
    p.PrintBottomMargin = s.readInt(kGraphicSection, "PrintBottomMargin", 0, kReadLengthPrint);
    p.PrintLeftMargin = s.readInt(kGraphicSection, "PrintLeftMargin", 0, kReadLengthPrint);
    p.PrintRightMargin = s.readInt(kGraphicSection, "PrintRightMargin", 0, kReadLengthPrint);
    p.PrintResolution = s.readInt(kGraphicSection, "PrintResolution", -100, kReadLengthPrint);
    return p;
}

void writeGraphicPrintSettings(platform::SettingsFile& s, const GraphicPrintSettings& p)
{
    s.writeInt(kGraphicSection, "PrintTopMargin", p.PrintTopMargin);
    s.writeInt(kGraphicSection, "PrintBottomMargin", p.PrintBottomMargin);
    s.writeInt(kGraphicSection, "PrintLeftMargin", p.PrintLeftMargin);
    s.writeInt(kGraphicSection, "PrintRightMargin", p.PrintRightMargin);
    s.writeInt(kGraphicSection, "PrintResolution", p.PrintResolution);
}

GraphicSettings::GraphicSettings(const ProgramModel& model)
    : m_settings(platform::settingsFilePath(model.programDir()))
{
}

WindowPlacement GraphicSettings::readPlacement(WindowRect current, WindowRect mainWindow,
    ScreenSize screen) const
{
    // The current rect, the main window rect and the screen size go to readWindowPlacement
    // unchanged, with the graphic keys: 500 x 400 by default and a stored maximized flag.
    return readWindowPlacement(m_settings, graphicPlacementKeys(), current, mainWindow, screen);
}

void GraphicSettings::writePlacement(const WindowPlacement& placement)
{
    writeWindowPlacement(m_settings, graphicPlacementKeys(), placement);
}

} // namespace lvk9::app
