#pragma once

#include "process/ProcessHeader.h"

#include <cstdint>

namespace lvk9::process {

// The block does not record the setpoint it followed; these models recompute it from the
// programme in the header: hold at T1, rise to T3, hold at T3, cool back to T1. Results are in
// 0.1 °C, truncated toward zero.
//
// `sample` is the row's sample word read as a signed value, or kEndedSample from the end of
// the recorded data on (`ended`). During cooling a measured temperature below T1 (markers
// included) holds the setpoint at T1 for every later cooling row of the same fill, so a
// model object serves exactly one table fill.

constexpr int kEndedSample = -500;

// Seconds of parabolic 5-4-3-2-1 cooling: 5, 4, 3, 2 and 1 °C in the first five hours.
constexpr std::uint32_t kParabolaSec = 18000;
constexpr int kParabolaDrop = 150;  // 15.0 °C over those five hours

class LayoutBSetpoint {
public:
    explicit LayoutBSetpoint(const ProcessHeader& header);

    // End of the programme in seconds: the table stops at the first row that reaches it.
    std::uint32_t programmeEnd() const { return m_e4; }

    // x: programme seconds of the row (before its own step).
    std::int16_t at(std::uint32_t x, int sample, bool ended);

private:
    int m_t1;
    int m_t3;
    std::uint32_t m_e1;
    std::uint32_t m_e2;
    std::uint32_t m_e3;
    std::uint32_t m_e4;
    std::uint32_t m_coolSec;
    double m_a;  // rise over d seconds: (m_a * d + m_b) * d
    double m_b;
    bool m_parabolic;
    bool m_heldAtT1 = false;
};

class LayoutASetpoint {
public:
    LayoutASetpoint(const ProcessHeader& header, bool coolMode54321);

    // Heating rate in °C per hour: the recorded one, or derived from T1, T3 and the rise length.
    int heatRate() const { return m_heatRate; }
    // Rise length in samples used by the model.
    std::uint32_t riseSamples() const { return m_n2; }

    // s: programme sample number of the row.
    std::int16_t at(std::uint32_t s, int sample, bool ended);

private:
    int m_t1;
    int m_t3;
    std::uint32_t m_n1;
    std::uint32_t m_n2;
    std::uint32_t m_n23;
    std::uint32_t m_period;
    int m_heatRate;
    int m_coolRate;
    bool m_coolMode54321;
    bool m_heldAtT1 = false;
};

} // namespace lvk9::process
