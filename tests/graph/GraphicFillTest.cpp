/*
 * Tests for the code that turns a process table into three chart series: each row has an "hh:mm"
 * time cell plus temperature and setpoint readings in tenths of a degree. series3 is the measured
 * temperature, series2 the setpoint on the row clock, and series1 the setpoint on a programme
 * clock that leaves out invalid rows. The Process helper builds such tables, fill runs GraphicFill
 * on them, and expectPoints compares a series point by point. The remaining tests cover time-cell
 * parsing, nearestRow, title lines, wheel zoom limits, layout, COLORREF conversion and chart
 * content.
 */
#include "graph/GraphicFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace lvk9;
using graph::GraphicFill;
using graph::GraphOptions;
using graph::GraphSeries;

namespace {

// Tolerance for x and y positions; x is measured in fractions of a day.
constexpr double kEps = 1e-9;
// One minute as a fraction of a day, 1/1440, because the x axis counts days.
constexpr double kMin = 1.0 / 1440;
// The markers are narrowed to the curves' int16_t cell type so they can sit among ordinary
// readings.
constexpr std::int16_t kNoReading = static_cast<std::int16_t>(process::kNoReading);
constexpr std::int16_t kPause = static_cast<std::int16_t>(process::kPauseSample);
constexpr std::int16_t kEnd = static_cast<std::int16_t>(process::kEndOfData);

// 255 and 0xFF0000 are COLORREF values, with red in the low byte and blue in the high byte, hence
// kRed and kBlue.
const chart::Color kRed = graph::fromColorref(255);
const chart::Color kBlue = graph::fromColorref(0xFF0000);
const chart::Color kGrey = graph::fromColorref(graph::kGreyAfterGap);
const chart::Color kBridge = graph::fromColorref(graph::kBridgeColor);

// A process table of `temps.size()` rows every `stepMinutes` from hh:mm, the setpoint rising
// by 1.0 °C a row from 10.0 °C.
struct Process {
    std::vector<std::string> times;
    process::ChannelCurves curves;

    Process(int hour, int minute, int stepMinutes, std::vector<std::int16_t> temps)
    {
        int m = hour * 60 + minute;
        for (std::size_t i = 0; i < temps.size(); ++i, m += stepMinutes) {
            char text[8];
            // Hours wrap modulo 24, so a table running past midnight gets "00:.." cells; text[8]
            // holds five characters and the terminator.
            std::snprintf(text, sizeof text, "%02d:%02d", (m / 60) % 24, m % 60);
            times.emplace_back(text);
            curves.temperature.push_back(temps[i]);
            // Setpoint in tenths of a degree: row 0 is 100 (10.0 °C) and row 3 is 130 (13.0 °C),
            // which the series1 expectations read back.
            curves.setpoint.push_back(static_cast<std::int16_t>(100 + 10 * i));
        }
    }

    GraphSeries fill(GraphOptions o = {}) const { return GraphicFill(times, curves, o); }
};

struct Pt {
    double x;
    double y;
    chart::Color color;
};

// The size is asserted first so the loop never indexes past the real points; each message carries
// the title to tell series apart.
void expectPoints(const chart::Series& s, const std::vector<Pt>& expected)
{
    ASSERT_EQ(s.points.size(), expected.size()) << s.title;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(s.points[i].x, expected[i].x, kEps) << s.title << " point " << i;
        EXPECT_NEAR(s.points[i].y, expected[i].y, kEps) << s.title << " point " << i;
        EXPECT_EQ(s.points[i].color, expected[i].color) << s.title << " point " << i;
    }
}

std::vector<std::int16_t> steady(std::size_t n, std::int16_t value)
{
    return std::vector<std::int16_t>(n, value);
}

} // namespace

TEST(GraphicFill, RowsAt0800And0805DrawRow100At1620)
{
    // 150 rows five minutes apart from 08:00, so row 100 is 500 minutes (8 h 20 min) later, at
    // 16:20, which timeLabel writes with a dot.
    const Process p(8, 0, 5, steady(150, 200));
    const GraphSeries g = p.fill();
    ASSERT_TRUE(g.drawable);
    // t0 is the first row's time of day and step is the gap between the first two rows, both in
    // days.
    EXPECT_NEAR(g.t0, 8.0 / 24, kEps);
    EXPECT_NEAR(g.step, 5.0 / 1440, kEps);
    ASSERT_EQ(g.series2.points.size(), 150u);
    EXPECT_NEAR(g.series2.points[100].x, 16 / 24.0 + 20 * kMin, 1e-9);
    EXPECT_EQ(chart::timeLabel(g.series2.points[100].x), "16.20");
    EXPECT_EQ(chart::timeLabel(g.series3.points[100].x), "16.20");
    // Without gaps the programme clock is the row clock.
    EXPECT_NEAR(g.series1.points[100].x, g.series2.points[100].x, kEps);
}

TEST(GraphicFill, GapIsBridgedAndTheProgrammeClockLagsInGreyFromTheRowAfterIt)
{
    // Rows 4..7: 200, NoReading, NoReading, 230.
    const Process p(8, 0, 1, {180, 185, 190, 195, 200, kNoReading, kNoReading, 230, 240});
    // Two of the nine rows are invalid, so series1 ends with seven points: row 7's setpoint 17.0
    // is drawn at t(5) and row 8's 18.0 at t(6).
    const GraphSeries g = p.fill();
    const double t0 = 8.0 / 24;
    const auto t = [&](double row) { return t0 + row * kMin; };
    // Seven valid temperatures plus two bridge points a ten-thousandth of a minute inside the gap,
    // holding row 4's and row 7's readings.
    expectPoints(g.series3, {
        {t(0), 18.0, kRed}, {t(1), 18.5, kRed}, {t(2), 19.0, kRed}, {t(3), 19.5, kRed},
        {t(4), 20.0, kRed},
        {t(5) - 0.9999 * kMin, 20.0, kBridge},  // just after row 4's point
        {t(7) - 0.0001 * kMin, 23.0, kBridge},  // just before row 7's
        {t(7), 23.0, kRed}, {t(8), 24.0, kRed},
    });
    // The programme stood still for the two rows: from row 7 on it runs two steps behind,
    // in grey.
    expectPoints(g.series1, {
        {t(0), 10.0, kBlue}, {t(1), 11.0, kBlue}, {t(2), 12.0, kBlue}, {t(3), 13.0, kBlue},
        {t(4), 14.0, kBlue}, {t(5), 17.0, kGrey}, {t(6), 18.0, kGrey},
    });
    // The row-clock setpoint keeps all nine rows, invalid ones included, at their own times in
    // blue.
    ASSERT_EQ(g.series2.points.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(g.series2.points[i].x, t(double(i)), kEps);
        EXPECT_EQ(g.series2.points[i].color, kBlue);
    }
}

TEST(GraphicFill, PauseRowsAreInvalidRowsLikeNoReading)
{
    // A pause at row 1 yields two bridge points between rows 0 and 2, four points in all, and puts
    // series1's last point in grey.
    const Process p(8, 0, 1, {200, kPause, 210});
    const GraphSeries g = p.fill();
    ASSERT_EQ(g.series3.points.size(), 4u);
    EXPECT_EQ(g.series3.points[1].color, kBridge);
    EXPECT_EQ(g.series3.points[2].color, kBridge);
    EXPECT_EQ(g.series1.points.back().color, kGrey);
}

TEST(GraphicFill, EndOfDataStopsTheTemperatureForGoodAndTheProgrammeCarriesOn)
{
    // End of data at row 2: temperature keeps only rows 0 and 1, while series1 keeps all five
    // setpoints in blue because there was no gap.
    const Process p(8, 0, 1, {200, 210, kEnd, 220, 230});
    const GraphSeries g = p.fill();
    const double t0 = 8.0 / 24;
    expectPoints(g.series3, {{t0, 20.0, kRed}, {t0 + kMin, 21.0, kRed}});
    expectPoints(g.series1, {
        {t0, 10.0, kBlue}, {t0 + kMin, 11.0, kBlue}, {t0 + 2 * kMin, 12.0, kBlue},
        {t0 + 3 * kMin, 13.0, kBlue}, {t0 + 4 * kMin, 14.0, kBlue},
    });
}

TEST(GraphicFill, AfterAGapTheProgrammeAfterTheEndStaysGrey)
{
    // Row 1 is a gap and row 3 ends the data: rows 2 to 4 draw at t(1) to t(3) in grey, and the
    // end does not turn them back to blue.
    const Process p(8, 0, 1, {200, kNoReading, 210, kEnd, kEnd});
    const GraphSeries g = p.fill();
    ASSERT_EQ(g.series1.points.size(), 4u);
    EXPECT_EQ(g.series1.points[0].color, kBlue);
    EXPECT_EQ(g.series1.points[1].color, kGrey);
    EXPECT_EQ(g.series1.points[3].color, kGrey);
    EXPECT_NEAR(g.series1.points[3].x, 8.0 / 24 + 3 * kMin, kEps);
}

TEST(GraphicFill, WidthZeroHidesACurve)
{
    // Three rows with one gap. A zero temperature width empties series3 and series1, and a zero
    // setpoint width empties only series2.
    const Process p(8, 0, 1, {200, kNoReading, 210});
    GraphOptions noTemperature;
    noTemperature.temperatureWidth = 0;
    const GraphSeries a = p.fill(noTemperature);
    EXPECT_TRUE(a.series3.points.empty());
    EXPECT_TRUE(a.series1.points.empty());
    EXPECT_EQ(a.series2.points.size(), 3u);
    EXPECT_EQ(a.series3.lineWidth, 0);

    GraphOptions noSetpoint;
    noSetpoint.setpointWidth = 0;
    const GraphSeries b = p.fill(noSetpoint);
    EXPECT_TRUE(b.series2.points.empty());
    EXPECT_EQ(b.series1.points.size(), 2u);
    EXPECT_EQ(b.series1.lineWidth, 0);  // drawn with a pen of width 0: not at all
    EXPECT_EQ(b.series3.points.size(), 4u);
}

TEST(GraphicFill, WidthsAndPointMarks)
{
    // The expected mark sizes are two more than the line widths (2 gives 4, 3 gives 5), and the
    // marks take the curve colours.
    const Process p(8, 0, 1, {200, 210});
    GraphOptions o;
    o.temperatureWidth = 3;
    o.setpointWidth = 2;
    o.temperatureColor = {1, 2, 3};
    o.setpointColor = {4, 5, 6};
    const GraphSeries g = p.fill(o);
    EXPECT_EQ(g.series1.lineWidth, 1);
    EXPECT_EQ(g.series2.lineWidth, 2);
    EXPECT_EQ(g.series3.lineWidth, 3);
    EXPECT_TRUE(g.series2.marksVisible);
    EXPECT_EQ(g.series2.markSize, 4);
    EXPECT_EQ(g.series2.markBrush, (chart::Color{4, 5, 6}));
    EXPECT_TRUE(g.series3.marksVisible);
    EXPECT_EQ(g.series3.markSize, 5);
    EXPECT_EQ(g.series3.markBrush, (chart::Color{1, 2, 3}));
    EXPECT_FALSE(g.series1.marksVisible);

    o.points = false;
    const GraphSeries plain = p.fill(o);
    EXPECT_FALSE(plain.series2.marksVisible);
    EXPECT_FALSE(plain.series3.marksVisible);
}

TEST(GraphicFill, AProcessPastMidnightDrawsOnToTheRight)
{
    // x keeps growing past one day instead of wrapping: row 2 is 23:50 plus 10 minutes, exactly x
    // = 1.0, labelled "00.00".
    const Process p(23, 50, 5, steady(5, 200));  // 23:50 .. 00:10
    const GraphSeries g = p.fill();
    ASSERT_TRUE(g.drawable);
    EXPECT_NEAR(g.step, 5 * kMin, kEps);
    const auto& pts = g.series3.points;
    ASSERT_EQ(pts.size(), 5u);
    for (std::size_t i = 1; i < pts.size(); ++i)
        EXPECT_GT(pts[i].x, pts[i - 1].x);
    EXPECT_EQ(chart::timeLabel(pts[2].x), "00.00");
    EXPECT_EQ(chart::timeLabel(pts[4].x), "00.10");

    // The second row itself after midnight: the step is taken modulo one day.
    const Process q(23, 58, 5, steady(3, 200));  // 23:58, 00:03, 00:08
    const GraphSeries h = q.fill();
    EXPECT_NEAR(h.step, 5 * kMin, kEps);
    EXPECT_GT(h.series3.points[1].x, h.series3.points[0].x);
}

TEST(GraphicFill, TablesThatCannotBeDrawnGiveEmptySeries)
{
    struct Case {
        const char* what;
        std::vector<std::string> times;
    };
    // Fewer than two rows, an empty or unreadable time in either of the first two cells, hour 25,
    // or letters.
    const Case cases[] = {
        {"no rows", {}},
        {"one row", {"08:00"}},
        {"first cell no time", {"   -", "08:05"}},
        {"second cell no time", {"08:00", ""}},
        {"hours out of range", {"25:00", "25:05"}},
        {"letters", {"ab:cd", "08:05"}},
    };
    for (const Case& c : cases) {
        process::ChannelCurves curves;
        curves.temperature.assign(c.times.size(), 200);
        curves.setpoint.assign(c.times.size(), 200);
        const GraphSeries g = GraphicFill(c.times, curves, {});
        EXPECT_FALSE(g.drawable) << c.what;
        EXPECT_TRUE(g.series1.points.empty() && g.series2.points.empty() && g.series3.points.empty())
            << c.what;
    }
}

TEST(GraphicFill, CurvesShorterThanTheTableBoundTheRows)
{
    process::ChannelCurves curves;
    curves.temperature = {200, 210};
    curves.setpoint = {100, 100};
    // Four time rows but only two curve samples, so the points stop at two.
    const std::vector<std::string> times = {"08:00", "08:01", "08:02", "08:03"};
    const GraphSeries g = GraphicFill(times, curves, {});
    EXPECT_EQ(g.series2.points.size(), 2u);
}

TEST(TimeCell, SecondsOnlyWhenLongerThanSixAndTheFirstRowHadThem)
{
    struct Case {
        std::vector<std::string> times;
        double stepSeconds;
    };
    // 08:00:30 to 08:01:00 gives 30 s, while 08:00 to 08:01:30 reads as 60 s.
    const Case cases[] = {
        {{"08:00:30", "08:01:00"}, 30},
        {{"08:00", "08:01:30"}, 60},     // row 1 without seconds: row 2's are not read
        {{"08:00:00", "08:00:59"}, 59},
    };
    for (const Case& c : cases) {
        process::ChannelCurves curves;
        curves.temperature = {200, 200};
        curves.setpoint = {200, 200};
        const GraphSeries g = GraphicFill(c.times, curves, {});
        ASSERT_TRUE(g.drawable);
        // step is in days, hence seconds over 86400.
        EXPECT_NEAR(g.step, c.stepSeconds / 86400, kEps) << c.times[0];
    }
    EXPECT_NEAR(graph::parseTimeCell("08:00:30")->day, 8.0 / 24 + 30.0 / 86400, kEps);
}

TEST(NearestRow, RoundsToTheRowAndStaysInTheTable)
{
    // Ten rows five minutes apart: +7 min is 1.4 steps and rounds to row 1, +8 min is 1.6 and
    // rounds to 2, and a day either side clamps to rows 0 and 9.
    const Process p(8, 0, 5, steady(10, 200));
    const GraphSeries g = p.fill();
    const double t0 = 8.0 / 24;
    EXPECT_EQ(graph::nearestRow(g, t0 - 1), 0u);
    EXPECT_EQ(graph::nearestRow(g, t0 + 7 * kMin), 1u);
    EXPECT_EQ(graph::nearestRow(g, t0 + 8 * kMin), 2u);
    EXPECT_EQ(graph::nearestRow(g, t0 + 1), 9u);
    // A default GraphSeries yields no row.
    EXPECT_FALSE(graph::nearestRow(GraphSeries{}, t0));
}

TEST(ComposeGraphTitle, LinesByTheHeaderFlags)
{
    struct Case {
        bool firm, chamber, date, comment;
        std::string firmName, commentText;
        std::vector<std::string> lines;
    };
    const std::string date = " 5 марта 2016";
    // With no flag set, or every flagged part empty, the fallback line is returned; chamber and
    // date share one line joined by ", ".
    const Case cases[] = {
        {false, false, false, false, "Завод", "Партия 7", {"Процесс терморегулирования"}},
        {false, false, true, false, "Завод", "Партия 7", {date}},
        {true, true, true, true, "Завод", "Партия 7", {"Завод", "Камера №3, " + date, "Партия 7"}},
        {false, true, false, false, "Завод", "", {"Камера №3"}},
        // The firm line is left out when there is no firm; the comment when empty.
        {true, false, false, true, "", "", {"Процесс терморегулирования"}},
        // Without the chamber flag the date line starts afresh, not from the firm name.
        {true, false, true, false, "Завод", "", {"Завод", date}},
        {false, false, false, true, "", "Партия 7", {"Партия 7"}},
    };
    for (const Case& c : cases) {
        app::HeaderFlags flags;
        flags.FlagFirmNameToHeader = c.firm;
        flags.FlagChamberNumToHeader = c.chamber;
        flags.FlagDateToHeader = c.date;
        flags.FlagCommentToHeader = c.comment;
        EXPECT_EQ(graph::ComposeGraphTitle(flags, c.firmName, "Камера №3", date, c.commentText), c.lines);
    }
}

TEST(WheelZoom, LimitsOnlyTheWheel)
{
    using graph::WheelAction;
    struct Case {
        double factor;
        int delta;
        WheelAction action;
    };
    // Zoom in is refused above 50 and zoom out below 0.02, the other direction stays allowed, and
    // a delta of 0 does nothing.
    const Case cases[] = {
        {1.0, 120, WheelAction::ZoomIn},
        {1.0, -120, WheelAction::ZoomOut},
        {50.0, 120, WheelAction::ZoomIn},     // not past 50 yet
        {50.01, 120, WheelAction::None},
        {50.01, -120, WheelAction::ZoomOut},  // out is still allowed
        {0.02, -120, WheelAction::ZoomOut},
        {0.0199, -120, WheelAction::None},
        {0.0199, 120, WheelAction::ZoomIn},
        {1.0, 0, WheelAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph::wheelAction(c.factor, c.delta), c.action) << c.factor << " " << c.delta;

    // 28 turns in cross 50; the 29th is refused.
    double factor = 1;
    int turns = 0;
    // Counts accepted zoom-ins from 1, so the expected 28 pins the size of kZoomInFactor.
    while (graph::wheelAction(factor, 120) == WheelAction::ZoomIn) {
        factor *= graph::kZoomInFactor;
        ++turns;
    }
    EXPECT_EQ(turns, 28);
    EXPECT_GT(factor, 50);
}

TEST(GraphLayout, GroupBoxAtTheRightButtonsCentredUnderItChartOnTheRest)
{
    // 542 − 154 − 2 = 386 for the group box; buttons are offset by half the width difference, (154
    // − 75) / 2 = 39 and (154 − 81) / 2 = 36, and the chart gets 542 − 154 − 5 = 383.
    const graph::GraphLayout l = graph::layoutGraphic(542, 316, 154, {75, 75, 75, 80, 81});
    EXPECT_EQ(l.groupLeft, 542 - 154 - 2);
    EXPECT_EQ(l.buttonLefts[0], 386 + 39);
    EXPECT_EQ(l.buttonLefts[3], 386 + 37);
    EXPECT_EQ(l.buttonLefts[4], 386 + 36);  // halves toward zero
    EXPECT_EQ(l.chartWidth, 542 - 154 - 5);
    EXPECT_EQ(l.chartHeight, 316);
}

TEST(Colors, StoredAsWindowsColorref)
{
    // {0x12, 0x34, 0x56} packs to 0x563412, red in the low byte.
    EXPECT_EQ(graph::fromColorref(255), (chart::Color{255, 0, 0}));
    EXPECT_EQ(graph::fromColorref(16711680), (chart::Color{0, 0, 255}));
    EXPECT_EQ(graph::fromColorref(0xC0C0F0), (chart::Color{0xF0, 0xC0, 0xC0}));  // light red
    EXPECT_EQ(graph::toColorref({0x12, 0x34, 0x56}), 0x563412u);
    const chart::Color face{212, 208, 200};
    // A negative stored value resolves to the face colour passed in, while 65280 decodes to green.
    EXPECT_EQ(graph::resolveColor(-2147483633, face), face);
    EXPECT_EQ(graph::resolveColor(65280, face), (chart::Color{0, 255, 0}));
}

TEST(GraphContent, SeriesInDrawingOrderOnAFixedTemperatureAxis)
{
    const Process p(8, 0, 1, {200, 210});
    GraphOptions o;
    o.gridWidth = 3;
    o.background = {1, 1, 1};
    const chart::ChartContent c = graph::graphContent(p.fill(o), {"A"}, o);
    // Series come in drawing order: temperature, setpoint, then setpoint copy.
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.series[0].title, "Температура");
    EXPECT_EQ(c.series[1].title, "Температура задания");
    EXPECT_EQ(c.series[2].title, "Копия температуры задания");
    ASSERT_TRUE(c.leftFixed);
    EXPECT_EQ(*c.leftFixed, (chart::Range{0, 100}));
    EXPECT_EQ(c.leftStep, 10);
    EXPECT_EQ(c.bottomTitle, "Время");
    EXPECT_EQ(c.leftTitle, "Температура, °C");
    EXPECT_EQ(c.gridWidth, 3);
    EXPECT_EQ(c.background, (chart::Color{1, 1, 1}));
    EXPECT_EQ(c.titleColor, (chart::Color{0, 0, 255}));
}
