/*
 * Does the chart arithmetic without painting: automatic axis ranges from the drawn series, zoom
 * about the middle, value-to-pixel mappings, rubber-band views, tick steps and labels, and
 * nearest-point lookup. The tick functions pick a step, and ticksWithStep lays out the major and
 * minor ticks for that step.
 */
#include "widgets/chart/ChartModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lvk9::chart {
namespace {

// Tolerance for values that land on a tick within rounding.
constexpr double kTickSlack = 1e-9;

// Series with no points or a zero line width are left out of the automatic ranges.
bool drawn(const Series& s)
{
    return !s.points.empty() && s.lineWidth > 0;
}

double tidyStep(double rough)
{
    // Zero, negative or NaN input gives a step of 1.
    if (!(rough > 0))
        return 1;
    // The result is 1, 2, 5 or 10 times a power of ten, rounded up: 0.37 gives a decade of 0.1 and
    // a step of 0.5; 300 gives 500.
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= rough * (1 - kTickSlack))
            return m * decade;
    }
    return 10 * decade;
}

std::string numberLabel(double value, double step)
{
    int decimals = 0;
    if (step < 1)
        decimals = std::min(6, static_cast<int>(std::ceil(-std::log10(step) - kTickSlack)));
    if (std::fabs(value) < step * kTickSlack)
        value = 0;  // no "-0"
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

Ticks ticksWithStep(Range range, double step, bool dateTime)
{
    Ticks ticks;
    ticks.step = step;
    if (!(step > 0) || !(range.max >= range.min))
        return ticks;
    // The first and last multiples of step inside the range, with slack for bounds that lie on a
    // tick: 0.3 .. 2.1 with step 0.5 gives k 1 .. 4, so ticks 0.5 to 2.0.
    const double first = std::ceil(range.min / step - kTickSlack);
    const double last = std::floor(range.max / step + kTickSlack);
    if (last - first > 10000)
        return ticks;  // a step far too small for the range: draw nothing rather than hang
    // Starting one step early produces the minor ticks that lie before the first major tick; that
    // extra k adds no major tick.
    for (double k = first - 1; k <= last; ++k) {
        const double value = k * step;
        if (k >= first) {
            ticks.major.push_back(
                {value, dateTime ? timeLabel(value) : numberLabel(value, step)});
        }
        for (int m = 1; m <= kMinorTicks; ++m) {
            const double minor = value + step * m / (kMinorTicks + 1);
            if (minor >= range.min && minor <= range.max)
                ticks.minor.push_back(minor);
        }
    }
    return ticks;
}

} // namespace

Range zoomPercent(Range range, double percent)
{
    // With 115 the shift is 15% of the width, so 0 .. 100 becomes 15 .. 85; with 79 the shift is
    // -21, so it becomes -21 .. 121.
    const double shift = range.width() * (percent - 100) / 100;
    return {range.min + shift, range.max - shift};
}

View zoomPercent(View view, double percent)
{
    return {zoomPercent(view.x, percent), zoomPercent(view.y, percent)};
}

double Mapping::toPixel(double value) const
{
    const double w = range.width();
    // A range of zero width maps every value to from and avoids dividing by zero; toValue does the
    // same for an empty pixel span.
    if (w == 0)
        return from;
    return from + (value - range.min) / w * (to - from);
}

double Mapping::toValue(double pixel) const
{
    if (to == from)
        return range.min;
    return range.min + (pixel - from) / (to - from) * range.width();
}

std::optional<View> rubberBandView(const Mapping& xMap, const Mapping& yMap, double x0, double y0,
    double x1, double y1)
{
    constexpr double kSmallest = 3;  // pixels; less is a click
    // A drag up or to the left gives a negative difference, so it returns nothing, as does any
    // drag under 3 pixels.
    if (x1 - x0 < kSmallest || y1 - y0 < kSmallest)
        return std::nullopt;
    // On a vertical mapping with to < from, the lower pixel y1 maps to the smaller value, so it
    // becomes the minimum.
    return View{{xMap.toValue(x0), xMap.toValue(x1)}, {yMap.toValue(y1), yMap.toValue(y0)}};
}

Range automaticXRange(const std::vector<Series>& series)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Series& s : series) {
        if (!drawn(s))
            continue;
        // Points are in ascending x, so each series needs only its first and last points.
        lo = std::min(lo, s.points.front().x);
        hi = std::max(hi, s.points.back().x);
    }
    if (lo > hi)
        return {0, 1};
    // A single instant is widened by 30 minutes on each side, kMinute being one minute in days.
    if (lo == hi)
        return {lo - 30 * kMinute, hi + 30 * kMinute};
    return {lo, hi};
}

Range automaticYRange(const std::vector<Series>& series)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Series& s : series) {
        if (!drawn(s))
            continue;
        for (const ChartPoint& p : s.points) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    }
    if (lo > hi)
        return {0, 1};
    if (lo == hi) {
        lo -= 1;
        hi += 1;
    }
    // The step is a tidy tenth of the span, and the ends round out to it: values 3.2 .. 17.8 give
    // step 2 and a range of 2 .. 18.
    const double step = tidyStep((hi - lo) / 10);
    return {std::floor(lo / step + kTickSlack) * step, std::ceil(hi / step - kTickSlack) * step};
}

std::string timeLabel(double dateTime)
{
    // Days become whole minutes, and the double modulo keeps negative values in 0 .. 1439. For
    // example 1.75 days is 2520 minutes, 1080 into the day, so "18.00".
    const long long minutes = std::llround(dateTime * 1440);
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02d.%02d", static_cast<int>(ofDay / 60),
        static_cast<int>(ofDay % 60));
    return text;
}

Ticks dateTimeTicks(Range range, double pixels, double labelWidth)
{
    static constexpr std::array<double, 14> kStepsInMinutes = {
        1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440};
    const double width = range.width();
    // A step of one day is kept when the range or the axis length is not positive.
    double step = kStepsInMinutes.back() * kMinute;
    const double needed = labelWidth + kMinLabelGap;
    bool found = false;
    if (width > 0 && pixels > 0) {
        for (const double minutes : kStepsInMinutes) {
            // A step fits when its length in pixels reaches the label width plus the gap. Over 2
            // hours and 600 px with 30 px labels, 50 px are needed, and 10 minutes gives 10 / 120
            // * 600 = 50.
            if (minutes * kMinute / width * pixels >= needed - kTickSlack) {
                step = minutes * kMinute;
                found = true;
                break;
            }
        }
        // Beyond a day: whole days.
        while (!found && step / width * pixels < needed && step < 1e6)
            step *= 2;
    }
    return ticksWithStep(range, step, true);
}

Ticks valueTicks(Range range, double pixels, double labelHeight, double step)
{
    if (!(step > 0)) {
        const double width = range.width();
        const double needed = labelHeight + kMinLabelGap / 2.0;
        // The number of labels that fit is at least one, and the step is a tidy share of the range
        // for that many labels.
        const double labels = pixels > 0 ? std::max(1.0, pixels / needed) : 1.0;
        step = tidyStep(width > 0 ? width / labels : 1);
    }
    return ticksWithStep(range, step, false);
}

std::optional<std::size_t> nearestPoint(const std::vector<ChartPoint>& points, double x)
{
    if (points.empty())
        return std::nullopt;
    // A binary search for the first point whose x is not below x; it relies on the points being in
    // ascending x.
    const auto after = std::lower_bound(points.begin(), points.end(), x,
        [](const ChartPoint& p, double value) { return p.x < value; });
    if (after == points.begin())
        return 0;
    if (after == points.end())
        return points.size() - 1;
    const auto before = after - 1;
    const std::size_t i = static_cast<std::size_t>(after - points.begin());
    // An x exactly halfway between two points picks the earlier one.
    return (x - before->x <= after->x - x) ? i - 1 : i;
}

} // namespace lvk9::chart
