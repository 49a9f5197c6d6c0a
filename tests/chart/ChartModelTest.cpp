#include "widgets/chart/ChartModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace lvk9::chart;

namespace {

constexpr double kEps = 1e-9;

double hm(int hours, int minutes)
{
    return hours / 24.0 + minutes / 1440.0;
}

std::vector<std::string> labels(const Ticks& ticks)
{
    std::vector<std::string> out;
    for (const Tick& t : ticks.major)
        out.push_back(t.label);
    return out;
}

Series line(std::vector<std::pair<double, double>> xy, int width = 1, bool marks = false)
{
    Series s;
    for (auto [x, y] : xy)
        s.points.push_back({x, y, {}});
    s.lineWidth = width;
    s.marksVisible = marks;
    return s;
}

} // namespace

TEST(TimeLabel, HoursAndMinutesWithADotAndTheNextDayFromZero)
{
    struct Case {
        double value;
        const char* label;
    };
    const Case cases[] = {
        {hm(8, 0), "08.00"},
        {hm(16, 20), "16.20"},
        {hm(23, 59), "23.59"},
        {1 + hm(0, 5), "00.05"},   // past midnight
        {hm(7, 59) + 0.4 / 86400, "07.59"},  // rounding stays on the minute
        {hm(7, 59) + 40.0 / 86400, "08.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeLabel(c.value), c.label) << c.value;
}

TEST(DateTimeTicks, StepIsTheSmallestTidyOneThatKeepsLabelsTwentyPixelsApart)
{
    struct Case {
        Range range;
        double pixels;
        double labelWidth;
        double stepMinutes;
    };
    const Case cases[] = {
        // 2 hours on 600 px: 5 px a minute; a 30 px label needs 50 px: 10 minutes.
        {{hm(8, 0), hm(10, 0)}, 600, 30, 10},
        // Exactly 50 px for 10 minutes fits; 49 px does not.
        {{hm(8, 0), hm(10, 0)}, 588, 30, 15},
        // A short range never goes below a minute.
        {{hm(8, 0), hm(8, 3)}, 800, 30, 1},
        // A whole day on 300 px: 4 hours (50 px at 12.5 px an hour).
        {{0, 1}, 300, 30, 240},
        // Several days on a narrow axis: whole days, doubled as needed.
        {{0, 10}, 100, 30, 11520},
    };
    for (const Case& c : cases) {
        const Ticks t = dateTimeTicks(c.range, c.pixels, c.labelWidth);
        EXPECT_NEAR(t.step, c.stepMinutes * kMinute, kEps) << c.pixels;
        const double pixelsApart = t.step / c.range.width() * c.pixels;
        EXPECT_GE(pixelsApart + kEps, c.labelWidth + kMinLabelGap);
    }
}

TEST(DateTimeTicks, LabelsOnWholeStepsInsideTheRangeWithFourMinorTicksBetween)
{
    const Ticks t = dateTimeTicks({hm(8, 3), hm(8, 47)}, 400, 30);
    ASSERT_NEAR(t.step, 10 * kMinute, kEps);
    EXPECT_EQ(labels(t), (std::vector<std::string>{"08.10", "08.20", "08.30", "08.40"}));
    // Minor ticks every 2 minutes from 08.04 to 08.46, none on a label.
    ASSERT_EQ(t.minor.size(), 18u);
    EXPECT_NEAR(t.minor.front(), hm(8, 4), kEps);
    EXPECT_NEAR(t.minor.back(), hm(8, 46), kEps);
    for (const double m : t.minor)
        EXPECT_GT(std::fabs(std::fmod(m / kMinute + 1e-6, 10.0)), 1e-3);
}

TEST(DateTimeTicks, APastMidnightRangeLabelsTheNewDayFromZero)
{
    const Ticks t = dateTimeTicks({hm(23, 30), 1 + hm(0, 30)}, 300, 30);
    EXPECT_EQ(labels(t), (std::vector<std::string>{"23.30", "23.40", "23.50", "00.00", "00.10",
                             "00.20", "00.30"}));
}

TEST(ValueTicks, FixedStepAndAutomaticStep)
{
    const Ticks fixed = valueTicks({0, 100}, 300, 12, 10);
    EXPECT_EQ(labels(fixed), (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60",
                                 "70", "80", "90", "100"}));
    EXPECT_EQ(fixed.minor.size(), 40u);

    // 0..1 on 100 px with 12 px labels 10 px apart: at most 4.5 labels; 0.2 is too fine.
    const Ticks automatic = valueTicks({0, 1}, 100, 12, 0);
    EXPECT_EQ(labels(automatic), (std::vector<std::string>{"0.0", "0.5", "1.0"}));
    const Ticks taller = valueTicks({0, 1}, 150, 12, 0);  // 0.1 would be 15 px apart
    EXPECT_EQ(labels(taller), (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
    // Negative values, and no "-0".
    const Ticks negative = valueTicks({-0.05, 1.0}, 100, 12, 0);
    EXPECT_EQ(labels(negative).front(), "0.0");
}

TEST(Zoom, AboutTheMiddleByAPercentOfTheWidth)
{
    struct Case {
        Range in;
        double percent;
        Range out;
    };
    const Case cases[] = {
        {{0, 100}, 115, {15, 85}},     // loses 15 % at both ends
        {{0, 100}, 79, {-21, 121}},    // grows by 21 % at both ends
        {{20, 40}, 115, {23, 37}},
        {{20, 40}, 100, {20, 40}},
    };
    for (const Case& c : cases) {
        const Range r = zoomPercent(c.in, c.percent);
        EXPECT_NEAR(r.min, c.out.min, kEps);
        EXPECT_NEAR(r.max, c.out.max, kEps);
        EXPECT_NEAR((r.min + r.max) / 2, (c.in.min + c.in.max) / 2, kEps);  // the middle stays
    }
    const View v = zoomPercent(View{{0, 1}, {0, 100}}, 115);
    EXPECT_NEAR(v.x.min, 0.15, kEps);
    EXPECT_NEAR(v.y.max, 85, kEps);
}

TEST(Zoom, RubberBandDownRightZoomsElseNothing)
{
    const Mapping x{{0, 100}, 0, 200};     // 2 px a unit
    const Mapping y{{0, 100}, 300, 100};   // upwards: value 0 at 300 px, 100 at 100 px
    const auto band = rubberBandView(x, y, 20, 150, 120, 250);
    ASSERT_TRUE(band);
    EXPECT_NEAR(band->x.min, 10, kEps);
    EXPECT_NEAR(band->x.max, 60, kEps);
    EXPECT_NEAR(band->y.min, 25, kEps);
    EXPECT_NEAR(band->y.max, 75, kEps);
    EXPECT_FALSE(rubberBandView(x, y, 120, 250, 20, 150));  // dragged up-left: undo
    EXPECT_FALSE(rubberBandView(x, y, 20, 150, 21, 151));   // a click
    EXPECT_FALSE(rubberBandView(x, y, 20, 150, 120, 140));  // right but up

    ZoomState zoom;
    EXPECT_FALSE(zoom.zoomed());
    zoom.set(*band);
    zoom.set(zoomPercent(*band, 115));
    EXPECT_TRUE(zoom.zoomed());
    zoom.undo();  // every zoom at once
    EXPECT_FALSE(zoom.view());
}

TEST(AutomaticRanges, FollowOnlyTheSeriesThatAreDrawn)
{
    const std::vector<Series> series = {
        line({{1, 5}, {2, 7}}),
        line({{0.5, 50}, {3, 90}}, 0),        // hidden: width 0 without marks
        line({{1.5, -3}, {2.5, 12.5}}, 0, true),  // width 0 hides the marks as well
        line({{1.2, 6}, {2.2, 12.5}}),
    };
    const Range x = automaticXRange(series);
    EXPECT_DOUBLE_EQ(x.min, 1);
    EXPECT_DOUBLE_EQ(x.max, 2.2);
    const Range y = automaticYRange(series);  // 5 .. 12.5 rounded out to whole steps of 1
    EXPECT_DOUBLE_EQ(y.min, 5);
    EXPECT_DOUBLE_EQ(y.max, 13);

    // Nothing drawn, or one point: the range is never empty.
    EXPECT_GT(automaticXRange({}).width(), 0);
    EXPECT_GT(automaticXRange({line({{0.25, 1}})}).width(), 0);
    EXPECT_GT(automaticYRange({line({{0.25, 1}})}).width(), 0);
}

TEST(Mapping, ValuesAndPixelsBothWays)
{
    const Mapping m{{10, 20}, 100, 300};
    EXPECT_DOUBLE_EQ(m.toPixel(15), 200);
    EXPECT_DOUBLE_EQ(m.toValue(250), 17.5);
    const Mapping flat{{5, 5}, 0, 100};  // an empty range does not divide by zero
    EXPECT_DOUBLE_EQ(flat.toPixel(5), 0);
}

TEST(NearestPoint, PicksTheCloserNeighbour)
{
    const Series s = line({{1, 0}, {2, 0}, {4, 0}});
    struct Case {
        double x;
        std::size_t index;
    };
    const Case cases[] = {{-5, 0}, {1.4, 0}, {1.6, 1}, {3.0, 1}, {3.1, 2}, {9, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(nearestPoint(s.points, c.x), c.index) << c.x;
    EXPECT_FALSE(nearestPoint({}, 1));
}
