/*
 * Turns a recorded process header into the journal's programme text: four durations in hours
 * joined by " + ", with the first and third temperatures in brackets. Layout A durations come from
 * sample counts, the sample period and a heating rate; layout B durations come from minutes, with
 * marks for the heating mode and parabolic cooling. FormatHours prints every duration.
 */
#include "log/ProgrammeText.h"

#include "process/ProcessHeader.h"
#include "process/Setpoint.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace lvk9::log {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kMinutesPerHour = 60.0;
constexpr std::array<std::string_view, 6> kHeatMarks = {"(Л)", "(П1)", "(П2)", "(П3)", "(П4)", "(П5)"};
constexpr std::string_view kCoolMark = "(К)";

// 0.1 °C to whole °C, halves rounded up.
std::string wholeDegrees(std::uint16_t tenths)
{
    // 205 tenths becomes 21 and 204 becomes 20.
    return std::to_string((static_cast<unsigned>(tenths) + 5) / 10);
}

std::string layoutAText(const process::ProcessHeader& h, std::string_view sep)
{
    const double period = h.periodSec();
    // One sample less gives the stage's intervals; zero or one sample gives 0 hours.
    const int stage1 = h.stage1Samples() - 1;
    const double t1 = stage1 > 0 ? stage1 * period / kSecondsPerHour : 0.0;
    const double stages23 = h.stage23Samples() * period / kSecondsPerHour;
    // A block that recorded no heating rate gets the rate the process table derives, so the
    // text shows the same rise as the setpoint curve instead of one at 255 °C per hour.
    const int heatRate = h.heatRate() == process::layout_a::kRateNotRecorded
        ? process::LayoutASetpoint(h, false).heatRate()
        : h.heatRate();
    double rise = 0.0;
    // With t1 200 and t3 800 tenths and a rate of 20, the rise takes 600 / 200 = 3 hours; a rate
    // of 0 gives no rise and leaves all of stages 2 and 3 as isotherm.
    if (heatRate != 0)
        rise = std::abs(static_cast<double>(h.t3()) - h.t1()) / (heatRate * 10.0);
    double isotherm = 0.0;
    // The rise cannot outlast stages 2 and 3 together; what is left of them is the isotherm.
    if (rise >= stages23)
        rise = stages23;
    else
        isotherm = stages23 - rise;
    const double t4 = h.stage4Samples() * period / kSecondsPerHour;

    return FormatHours(t1, sep) + "(" + wholeDegrees(h.t1()) + ") + " + FormatHours(rise, sep)
        + " + " + FormatHours(isotherm, sep) + "(" + wholeDegrees(h.t3()) + ") + "
        + FormatHours(t4, sep);
}

std::string layoutBText(const process::ProcessHeader& h, std::string_view sep)
{
    // A heating mode beyond the six marks gets no mark.
    const std::string_view heatMark = h.heatMode() < kHeatMarks.size() ? kHeatMarks[h.heatMode()] : "";
    const std::string_view coolMark =
        (h.modeFlags() & process::layout_b::kParabolicCoolingFlag) != 0 ? kCoolMark : "";
    return FormatHours(h.time1() / kMinutesPerHour, sep) + "(" + wholeDegrees(h.t1()) + ") + "
        + FormatHours(h.time2() / kMinutesPerHour, sep) + std::string(heatMark) + " + "
        + FormatHours(h.time3() / kMinutesPerHour, sep) + "(" + wholeDegrees(h.t3()) + ") + "
        + FormatHours(h.time4() / kMinutesPerHour, sep) + std::string(coolMark);
}

} // namespace

std::string FormatHours(double hours, std::string_view decimalSeparator)
{
    // Rounded to tenths first: 2.25 becomes 23, shown as "2" + separator + "3"; 3.98 becomes 40,
    // shown as "4"; -0.3 becomes "-0" + separator + "3".
    const long long tenths = std::llround(hours * 10.0);
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + magnitude % 10);
    }
    return text;
}

std::string programmeText(const process::ProcessIndexEntry& entry, std::string_view decimalSeparator)
{
    const process::ProcessHeader header(entry);
    return header.isLayoutA() ? layoutAText(header, decimalSeparator)
                              : layoutBText(header, decimalSeparator);
}

} // namespace lvk9::log
