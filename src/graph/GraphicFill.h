#pragma once

#include "app/HeaderFlags.h"
#include "process/BlockData.h"
#include "widgets/chart/ChartModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The graph window's arithmetic without a display: the three series of a process, its title,
// the zoom factors and the window's layout.
namespace lvk9::graph {

// Colours as the settings file keeps them: a Windows COLORREF 0x00BBGGRR; values with the top
// bit set name system colours.
constexpr std::uint32_t kGreyAfterGap = 0x808080;
constexpr std::uint32_t kBridgeColor = 0xC0C0F0;

chart::Color fromColorref(std::uint32_t colorref);
std::uint32_t toColorref(chart::Color color);
// A stored colour for drawing: system colours (top bit set) become `buttonFace`, the only one
// the window stores by default.
chart::Color resolveColor(std::int32_t stored, chart::Color buttonFace);

struct GraphOptions {
    int temperatureWidth = 1;  // 0 hides the temperature
    int setpointWidth = 1;     // 0 hides the setpoint
    int gridWidth = 1;         // 0 hides the grid
    bool points = true;
    chart::Color temperatureColor = fromColorref(255);
    chart::Color setpointColor = fromColorref(0xFF0000);
    chart::Color background{240, 240, 240};
};

// A time cell "hh:mm" or "hh:mm:ss" as a fraction of a day; seconds are taken only when
// `withSeconds` and the text is longer than 6 characters. None when the cell holds no time of
// day.
struct TimeCell {
    double day = 0;
    bool hadSeconds = false;
};
std::optional<TimeCell> parseTimeCell(std::string_view text, bool withSeconds = true);

struct GraphSeries {
    chart::Series series2;  // "Температура": the setpoint at every row
    chart::Series series1;  // "Температура задания": the setpoint on the programme clock
    chart::Series series3;  // "Копия температуры задания": the measured temperature
    // Whether the rows could be drawn: two data rows or more whose first two time cells hold
    // times of day. When not, the series are empty.
    bool drawable = false;
    double t0 = 0;
    double step = 0;
    std::size_t rows = 0;
};

// The three series of a process table: `timeCells` are the "Время" cells of the data rows,
// `curves` the channel's temperature and setpoint of the same rows. A second row earlier in
// the day than the first (a process past midnight) takes its step modulo one day.
GraphSeries GraphicFill(std::span<const std::string> timeCells, const process::ChannelCurves& curves,
    const GraphOptions& options);

// The row of the process drawn nearest the time `x`.
std::optional<std::size_t> nearestRow(const GraphSeries& graph, double x);

// The title lines by the report header flags.
std::vector<std::string> ComposeGraphTitle(const app::HeaderFlags& flags,
    const std::string& firmName, const std::string& chamberTitle, const std::string& dateText,
    const std::string& comment);

// Everything the chart shows: the series in their drawing order (Series2, Series1, Series3),
// the title, the time axis and the fixed 0..100 temperature axis.
chart::ChartContent graphContent(const GraphSeries& graph, std::vector<std::string> title,
    const GraphOptions& options);

constexpr double kZoomInFactor = 1.15;
constexpr double kZoomOutFactor = 0.79;
constexpr double kZoomInPercent = 115;
constexpr double kZoomOutPercent = 79;
constexpr double kWheelZoomInLimit = 50;
constexpr double kWheelZoomOutLimit = 0.02;

enum class WheelAction { None, ZoomIn, ZoomOut };
// The wheel zooms like the buttons, but not in beyond a ZoomFactor of 50 nor out below 0.02.
WheelAction wheelAction(double zoomFactor, int delta);

struct GraphLayout {
    int groupLeft = 0;
    std::array<int, 5> buttonLefts{};
    int chartWidth = 0;
    int chartHeight = 0;
};

// FormResize: the group box at the right edge, the buttons centred under it, the chart on
// the rest.
GraphLayout layoutGraphic(int clientWidth, int clientHeight, int groupWidth,
    const std::array<int, 5>& buttonWidths);

} // namespace lvk9::graph
