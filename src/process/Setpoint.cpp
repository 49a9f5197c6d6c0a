#include "process/Setpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lvk9::process {

namespace {

// Parabola of the first five cooling hours: drop after d seconds, in 0.1 °C.
double parabolicDrop(double d) { return (d * -3.8580247e-7 + 0.0152778) * d; }

std::int16_t truncateToTenths(double w)
{
    // Truncation toward zero, kept inside the 16-bit range the curves store.
    constexpr double kLow = std::numeric_limits<std::int16_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
    if (std::isnan(w))
        return 0;
    return static_cast<std::int16_t>(std::clamp(std::trunc(w), kLow, kHigh));
}

// Step 1 and 2 of cooling: a measured temperature below T1 holds the setpoint at T1 from then
// on. Returns true when the setpoint is held.
bool holdAtT1(bool& held, int t1, int sample, bool ended)
{
    if (!ended && sample < t1)
        held = true;
    return held;
}

// Last step of cooling: never below T1, and not below the measured temperature either while
// that is already under T1.
double coolingResult(double w, int t1, int sample)
{
    if (t1 > w)
        return t1;
    if (sample != kEndedSample && t1 > sample)
        return t1;
    return w;
}

} // namespace

LayoutBSetpoint::LayoutBSetpoint(const ProcessHeader& h)
    : m_t1(h.t1())
    , m_t3(h.t3())
    , m_e1(std::uint32_t(h.time1()) * 60)
    , m_e2(m_e1 + std::uint32_t(h.time2()) * 60)
    , m_e3(m_e2 + std::uint32_t(h.time3()) * 60)
    , m_e4(m_e3 + std::uint32_t(h.time4()) * 60)
    , m_coolSec(std::uint32_t(h.time4()) * 60)
    , m_parabolic((h.modeFlags() & layout_b::kParabolicCoolingFlag) != 0)
{
    const int level = std::min<int>(h.heatMode(), layout_b::kMaxHeatMode);
    m_a = 0.2 * level;
    m_b = 1.0 - m_a;
    if (h.time2() > 0) {
        const double rise = m_t3 - m_t1;
        const double t2 = std::uint32_t(h.time2()) * 60.0;
        m_b = m_b * rise / t2;
        m_a = m_a * rise / t2 / t2;
    }
}

std::int16_t LayoutBSetpoint::at(std::uint32_t x, int sample, bool ended)
{
    if (x < m_e1)
        return truncateToTenths(m_t1);
    if (x < m_e2) {
        const double d = x - m_e1;
        return truncateToTenths((m_a * d + m_b) * d + m_t1);
    }
    if (x < m_e3)
        return truncateToTenths(m_t3);

    if (x >= m_e4)
        return truncateToTenths(m_t1);  // the programme has ended; the table stops before this

    const std::uint32_t d = x - m_e3;
    double w;
    if (holdAtT1(m_heldAtT1, m_t1, sample, ended)) {
        w = m_t1;
    } else if (m_parabolic) {
        if (d <= kParabolaSec) {
            w = m_t3 - parabolicDrop(d);
        } else {
            // Beyond the parabola a straight line to T1 at the end of the cooling stage;
            // 18000 < d < e4 - e3 here, so the divisor is positive.
            const std::int64_t span = std::int64_t(m_e4) - m_e3 - kParabolaSec;
            const std::int64_t fall
                = (std::int64_t(m_t3) - m_t1 - kParabolaDrop) * (std::int64_t(d) - kParabolaSec);
            w = static_cast<double>(std::int64_t(m_t3) - kParabolaDrop - fall / span);
        }
    } else {
        w = m_t3 - double(d) * (m_t3 - m_t1) / m_coolSec;
    }
    return truncateToTenths(coolingResult(w, m_t1, sample));
}

LayoutASetpoint::LayoutASetpoint(const ProcessHeader& h, bool coolMode54321)
    : m_t1(h.t1())
    , m_t3(h.t3())
    , m_n1(h.stage1Samples())
    , m_n23(h.stage23Samples())
    , m_period(h.periodSec())
    , m_heatRate(h.heatRate())
    , m_coolRate(h.coolRate())
    , m_coolMode54321(coolMode54321)
{
    const std::uint32_t recorded = h.stage2Samples();
    if (h.heatRate() == layout_a::kRateNotRecorded) {
        m_n2 = (recorded == layout_a::kStage2NotRecorded || recorded == 0)
            ? m_n23 / 2
            : std::min(recorded, m_n23);
        const std::int64_t riseSec = std::int64_t(m_n2) * m_period;
        const std::int64_t rate = riseSec == 0 ? 10 : (std::int64_t(m_t3) - m_t1) * 360 / riseSec;
        m_heatRate = static_cast<int>(std::clamp<std::int64_t>(rate, 1, 255));
    } else {
        // A recorded rate without a recorded rise length (or a longer one than stages 2+3)
        // would rise for the rest of the process and never reach cooling; the rise then
        // takes stages 2+3 and the setpoint, capped at T3, shows the isotherm by itself.
        m_n2 = std::min(recorded, m_n23);
    }
}

std::int16_t LayoutASetpoint::at(std::uint32_t s, int sample, bool ended)
{
    if (s < m_n1)
        return truncateToTenths(m_t1);
    if (s < m_n1 + m_n2) {
        const double w = m_t1 + double(s - m_n1 + 1) * m_period / 360.0 * m_heatRate;
        return truncateToTenths(std::min(w, double(m_t3)));
    }
    if (s < m_n1 + m_n23)
        return truncateToTenths(m_t3);

    const double d = double(s - m_n1 - m_n23 + 1) * m_period;
    double w;
    if (holdAtT1(m_heldAtT1, m_t1, sample, ended)) {
        w = m_t1;
    } else if (m_coolMode54321) {
        w = d < kParabolaSec ? m_t3 - parabolicDrop(d)
                             : (m_t3 - kParabolaDrop) - (d - kParabolaSec) / 360.0 * m_coolRate;
    } else {
        w = m_t3 - d / 360.0 * m_coolRate;
    }
    return truncateToTenths(coolingResult(w, m_t1, sample));
}

} // namespace lvk9::process
