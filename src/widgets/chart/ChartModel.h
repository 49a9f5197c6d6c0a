#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The chart's data and arithmetic without a toolkit: series with per-point colours, axis
// ranges and labels, zoom. The painting widget (ChartWidget) draws what these compute.
namespace lvk9::chart {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct ChartPoint {
    double x = 0;  // date-time: days (the fraction is the time of day)
    double y = 0;
    Color color;   // the segment that leads to this point takes this colour
};

struct Series {
    std::string title;
    std::vector<ChartPoint> points;  // x ascending
    int lineWidth = 1;               // 0 hides the series, marks included
    bool marksVisible = false;       // circle marks at the points
    int markSize = 2;                // radius in pixels, horizontal and vertical
    Color markBrush;
};

struct Range {
    double min = 0;
    double max = 1;
    double width() const { return max - min; }
    friend bool operator==(const Range&, const Range&) = default;
};

struct View {
    Range x;
    Range y;
    friend bool operator==(const View&, const View&) = default;
};

// Zooms a range about its middle by `percent` (115 zooms in, 79 out): each end moves by
// (percent - 100) % of the width, in for a zoom in, out for a zoom out.
Range zoomPercent(Range range, double percent);
View zoomPercent(View view, double percent);

// Maps values onto pixels: value `range.min` at `from`, `range.max` at `to` (to < from for a
// vertical axis that grows upwards).
struct Mapping {
    Range range;
    double from = 0;
    double to = 1;
    double toPixel(double value) const;
    double toValue(double pixel) const;
};

// The view a rubber band from pixel (x0, y0) to (x1, y1) selects, or nothing when it was
// dragged up or to the left (which undoes the zoom instead) or is too small to mean anything.
std::optional<View> rubberBandView(const Mapping& xMap, const Mapping& yMap, double x0, double y0,
    double x1, double y1);

// The x range that holds every point of the series that are drawn (line width above 0); a
// single value or none is widened so that the range is never empty.
Range automaticXRange(const std::vector<Series>& series);
// The same for y, rounded out to whole steps of a tidy size.
Range automaticYRange(const std::vector<Series>& series);

struct Tick {
    double value = 0;
    std::string label;  // empty for minor ticks
};

struct Ticks {
    std::vector<Tick> major;
    std::vector<double> minor;
    double step = 0;
};

constexpr double kMinute = 1.0 / 1440.0;
constexpr int kMinorTicks = 4;
constexpr int kMinLabelGap = 20;  // pixels between neighbouring labels

// "hh.mm" of a date-time; the hours of a later day count from 00 again.
std::string timeLabel(double dateTime);

// Labels for a date-time axis of `pixels` length showing `range`: the smallest tidy step of a
// minute or more whose labels, each `labelWidth` pixels wide, stand at least kMinLabelGap
// apart; kMinorTicks minor ticks between neighbours.
Ticks dateTimeTicks(Range range, double pixels, double labelWidth);

// Labels for a value axis with a fixed step (step > 0) or a tidy step chosen so that labels of
// `labelHeight` pixels stand at least kMinLabelGap / 2 apart (step <= 0).
Ticks valueTicks(Range range, double pixels, double labelHeight, double step);

// The index of the point of `points` whose x lies nearest to `x`; none for an empty list.
std::optional<std::size_t> nearestPoint(const std::vector<ChartPoint>& points, double x);

// Everything a chart shows, so that a window can build it, and a test check it, without a
// display.
struct ChartContent {
    std::vector<Series> series;          // in drawing order
    std::vector<std::string> titleLines;
    Color titleColor{0, 0, 255};
    Color background{240, 240, 240};
    bool showAxes = true;
    bool bottomDateTime = true;          // "hh.mm" labels; plain numbers otherwise
    std::string bottomTitle;
    std::string leftTitle;
    std::optional<Range> leftFixed;      // automatic when not set
    double leftStep = 0;                 // with leftFixed: the label step
    int gridWidth = 1;                   // 0 hides the grid
};

// Zoom state: the axes are automatic until zoomed; undo returns to them in one go.
class ZoomState {
public:
    bool zoomed() const { return m_view.has_value(); }
    const std::optional<View>& view() const { return m_view; }
    void set(View view) { m_view = view; }
    void undo() { m_view.reset(); }

private:
    std::optional<View> m_view;
};

} // namespace lvk9::chart
