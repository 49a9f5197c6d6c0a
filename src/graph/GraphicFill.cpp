/*
 * Turns a process table into the graph's three chart series and supplies the graph window's
 * display-free helpers. GraphicFill parses the first two time cells to get the start time and the
 * row step. It then walks the rows once, filling the setpoint in real time, the setpoint on a
 * programme clock that advances only on usable rows, and the measured temperature with bridge
 * points around gaps. nearestRow inverts the same start and step, and graphContent packs the
 * series together with ComposeGraphTitle's lines for the chart.
 */
#include "graph/GraphicFill.h"

#include <algorithm>
#include <cmath>

namespace lvk9::graph {
namespace {

constexpr int kInvalidBelow = -500;  // this and below: PauseSample, NoReading, EndOfData
constexpr double kBridgeBefore = 0.0001;
constexpr double kBridgeAfter = 0.9999;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of the two decimal digits starting at `at`, or none when the text is too short or
// either character is not a digit; "07:45" at 3 gives 45.
std::optional<int> twoDigits(std::string_view text, std::size_t at)
{
    if (text.size() < at + 2 || !isDigit(text[at]) || !isDigit(text[at + 1]))
        return std::nullopt;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

chart::Series makeSeries(const char* title, std::size_t capacity)
{
    chart::Series s;
    s.title = title;
    s.points.reserve(capacity);
    return s;
}

} // namespace

// The low byte is red, the next green, the next blue, and the top byte is dropped; 255 gives pure
// red.
chart::Color fromColorref(std::uint32_t colorref)
{
    return {static_cast<std::uint8_t>(colorref & 0xFF), static_cast<std::uint8_t>((colorref >> 8) & 0xFF),
        static_cast<std::uint8_t>((colorref >> 16) & 0xFF)};
}

std::uint32_t toColorref(chart::Color color)
{
    return std::uint32_t(color.r) | (std::uint32_t(color.g) << 8) | (std::uint32_t(color.b) << 16);
}

chart::Color resolveColor(std::int32_t stored, chart::Color buttonFace)
{
    // A negative int32 is a stored value with its top bit set, which marks a system colour.
    if (stored < 0)
        return buttonFace;
    return fromColorref(static_cast<std::uint32_t>(stored));
}

std::optional<TimeCell> parseTimeCell(std::string_view text, bool withSeconds)
{
    const auto hours = twoDigits(text, 0);
    const auto minutes = twoDigits(text, 3);
    // text[2] is safe to read here, because twoDigits at 3 has already proved the text is at least
    // 5 characters long.
    if (!hours || !minutes || text[2] != ':' || *hours > 23 || *minutes > 59)
        return std::nullopt;
    TimeCell cell;
    int seconds = 0;
    // A 7-character text fails in twoDigits, so "hh:mm:s" yields none rather than a time without
    // seconds.
    if (text.size() > 6 && withSeconds) {
        const auto s = twoDigits(text, 6);
        if (!s || text[5] != ':' || *s > 59)
            return std::nullopt;
        seconds = *s;
        cell.hadSeconds = true;
    }
    // "01:30:15" gives 1/24 + 30/1440 + 15/86400 ≈ 0.06267 day.
    cell.day = *hours / 24.0 + *minutes / 1440.0 + seconds / 86400.0;
    return cell;
}

GraphSeries GraphicFill(std::span<const std::string> timeCells, const process::ChannelCurves& curves,
    const GraphOptions& options)
{
    // Rows beyond the shortest of the three inputs are ignored.
    const std::size_t n = std::min({timeCells.size(), curves.temperature.size(), curves.setpoint.size()});
    GraphSeries g;
    g.series2 = makeSeries("Температура", n);
    g.series1 = makeSeries("Температура задания", n);
    // The temperature series gets extra room for the bridge points added around gaps.
    g.series3 = makeSeries("Копия температуры задания", n + n / 2);

    g.series1.lineWidth = options.setpointWidth > 0 ? 1 : 0;
    g.series2.lineWidth = options.setpointWidth;
    g.series3.lineWidth = options.temperatureWidth;
    g.series2.marksVisible = options.points;
    g.series2.markSize = options.setpointWidth + 2;
    g.series2.markBrush = options.setpointColor;
    g.series3.marksVisible = options.points;
    g.series3.markSize = options.temperatureWidth + 2;
    g.series3.markBrush = options.temperatureColor;

    // With fewer than two rows there is no step, so the styled but empty series come back with
    // drawable false.
    if (n < 2)
        return g;
    const auto first = parseTimeCell(timeCells[0]);
    if (!first)
        return g;
    // The second cell is read with seconds only if the first had them, so both cells give the step
    // at the same precision.
    const auto second = parseTimeCell(timeCells[1], first->hadSeconds);
    if (!second)
        return g;
    g.drawable = true;
    g.rows = n;
    g.t0 = first->day;
    // First 23:50 and second 00:00 give −1430/1440, plus 1 = 10/1440, a ten-minute step.
    g.step = second->day - first->day;
    if (g.step < 0)
        g.step += 1;  // the second row is on the next day

    const chart::Color grey = fromColorref(kGreyAfterGap);
    const chart::Color bridge = fromColorref(kBridgeColor);
    double t = g.t0;
    double u = g.t0;
    bool ended = false;
    std::size_t lastGood = 0;
    std::size_t lastBad = 0;
    bool seenGood = false;
    double lastTemp = 0;
    // `t` advances on every row, while `u` advances only on usable rows and after the end mark, so
    // the programme setpoint closes up over gaps.
    for (std::size_t i = 0; i < n; ++i, t += g.step) {
        // Temperature and setpoint are kept in tenths of a degree.
        const int temp = curves.temperature[i];
        const double sp = curves.setpoint[i] / 10.0;
        if (options.setpointWidth > 0)
            g.series2.points.push_back({t, sp, options.setpointColor});
        if (options.temperatureWidth <= 0)
            continue;
        if (static_cast<std::uint16_t>(temp) == process::kEndOfData)
            ended = true;
        // Once any bad row after row 0 has been seen, every later programme point is grey; a bad
        // row 0 leaves lastBad at 0.
        const chart::Color programme = lastBad != 0 ? grey : options.setpointColor;
        if (!ended && temp > kInvalidBelow) {
            lastGood = i;
            seenGood = true;
            lastTemp = temp / 10.0;
            // The first usable row after a bad run gets an extra bridge point a hair before it.
            if (lastBad != 0 && i == lastBad + 1)
                g.series3.points.push_back({t - kBridgeBefore * g.step, lastTemp, bridge});
            g.series3.points.push_back({t, lastTemp, options.temperatureColor});
            g.series1.points.push_back({u, sp, programme});
            u += g.step;
        } else if (ended) {
            g.series1.points.push_back({u, sp, programme});
            u += g.step;
        } else {
            lastBad = i;
            // A bad row right after a usable one adds a bridge point just after that row, holding
            // its last temperature; with a one-minute step, a good row at minute 4 gives a point
            // at minute 4.0001.
            if (seenGood && i == lastGood + 1)
                g.series3.points.push_back({t - kBridgeAfter * g.step, lastTemp, bridge});
        }
    }
    return g;
}

std::optional<std::size_t> nearestRow(const GraphSeries& graph, double x)
{
    if (!graph.drawable || graph.rows == 0)
        return std::nullopt;
    if (graph.step <= 0)
        return 0;
    // t0 0.5, step 0.01 and x 0.534 give 3.4, which rounds to row 3; the result is clamped to the
    // range 0 .. rows − 1.
    const double k = std::round((x - graph.t0) / graph.step);
    if (k <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(k), graph.rows - 1);
}

std::vector<std::string> ComposeGraphTitle(const app::HeaderFlags& flags,
    const std::string& firmName, const std::string& chamberTitle, const std::string& dateText,
    const std::string& comment)
{
    std::vector<std::string> lines;
    std::string line = firmName;
    if (flags.FlagFirmNameToHeader && !line.empty())
        lines.push_back(line);
    // The chamber title replaces the firm name in the working line, and the firm line has already
    // been pushed if it was wanted.
    if (flags.FlagChamberNumToHeader)
        line = chamberTitle;
    if (flags.FlagDateToHeader) {
        // With the date but no chamber, the line is cleared so that only the date remains.
        if (flags.FlagChamberNumToHeader)
            line += ", ";
        else
            line.clear();
        line += dateText;
    }
    if (flags.FlagChamberNumToHeader || flags.FlagDateToHeader)
        lines.push_back(line);
    if (flags.FlagCommentToHeader && !comment.empty())
        lines.push_back(comment);
    // With no flag producing text, the fixed default title is used.
    if (lines.empty())
        lines.emplace_back("Процесс терморегулирования");
    return lines;
}

chart::ChartContent graphContent(const GraphSeries& graph, std::vector<std::string> title,
    const GraphOptions& options)
{
    chart::ChartContent c;
    // Series2, Series1 and Series3 are given in the order they are drawn, and each is copied in.
    c.series = {graph.series2, graph.series1, graph.series3};
    c.titleLines = std::move(title);
    c.titleColor = {0, 0, 255};
    c.background = options.background;
    c.showAxes = true;
    c.bottomDateTime = true;
    c.bottomTitle = "Время";
    c.leftTitle = "Температура, °C";
    c.leftFixed = chart::Range{0, 100};
    c.leftStep = 10;
    c.gridWidth = options.gridWidth;
    return c;
}

WheelAction wheelAction(double zoomFactor, int delta)
{
    // The limits are strict, so a factor of exactly 50 can still zoom in and exactly 0.02 can
    // still zoom out.
    if (delta < 0)
        return zoomFactor < kWheelZoomOutLimit ? WheelAction::None : WheelAction::ZoomOut;
    if (delta > 0)
        return zoomFactor > kWheelZoomInLimit ? WheelAction::None : WheelAction::ZoomIn;
    return WheelAction::None;
}

GraphLayout layoutGraphic(int clientWidth, int clientHeight, int groupWidth,
    const std::array<int, 5>& buttonWidths)
{
    GraphLayout l;
    // With a client width of 800 and a group width of 150, the group starts at 648; a button 100
    // wide goes to 648 + 25 = 673, and the chart gets 800 − 150 − 5 = 645. Integer division floors
    // odd differences.
    l.groupLeft = clientWidth - groupWidth - 2;
    for (std::size_t k = 0; k < buttonWidths.size(); ++k)
        l.buttonLefts[k] = l.groupLeft + (groupWidth - buttonWidths[k]) / 2;
    l.chartWidth = clientWidth - groupWidth - 5;
    l.chartHeight = clientHeight;
    return l;
}

} // namespace lvk9::graph
