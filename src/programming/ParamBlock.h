#pragma once

#include "process/PackedDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The programme of one chamber as a block keeps it: 25 bytes, little-endian.
namespace lvk9::programming {

constexpr std::size_t kParamBlockBytes = 25;

// Offsets and widths of the fields in the record.
constexpr std::size_t kTime1Offset = 0;        // 2, minutes
constexpr std::size_t kTime2Offset = 2;        // 2, minutes
constexpr std::size_t kTime3Offset = 4;        // 4, minutes
constexpr std::size_t kTime4Offset = 8;        // 2, minutes
constexpr std::size_t kT1Offset = 10;          // 2, 0.1 °C
constexpr std::size_t kT3Offset = 12;          // 2, 0.1 °C
constexpr std::size_t kStartOffset = 14;       // 6, PackedDateTime
constexpr std::size_t kScheduleOffset = 20;
constexpr std::size_t kHeatModeOffset = 21;
constexpr std::size_t kModeFlagsOffset = 22;
constexpr std::size_t kHysteresisOffset = 23;  // 0.1 °C
constexpr std::size_t kSamplePeriodOffset = 24;
static_assert(kSamplePeriodOffset + 1 == kParamBlockBytes);

// The record goes to the port in these pieces, field by field (the start moment as one).
constexpr std::array<std::size_t, 12> kWritePieces = {2, 2, 4, 2, 2, 2, 6, 1, 1, 1, 1, 1};

// ModeFlags
constexpr std::uint8_t kHeatingInCooling = 0x01;
constexpr std::uint8_t kParabolicCooling = 0x02;

// SamplePeriod: value in bits 0..5, unit in bits 6..7.
constexpr std::uint8_t kPeriodValueMask = 0x3F;
constexpr int kPeriodUnitShift = 6;
enum class PeriodUnit : std::uint8_t { Seconds = 0, Minutes = 1, Hours = 2 };

struct ParamBlock {
    std::uint16_t Time1 = 0;
    std::uint16_t Time2 = 0;
    std::uint32_t Time3 = 0;
    std::uint16_t Time4 = 0;
    std::uint16_t T1 = 0;
    std::uint16_t T3 = 0;
    process::PackedDateTime Start;
    std::uint8_t Schedule = 0;
    std::uint8_t HeatMode = 0;
    std::uint8_t ModeFlags = 0;
    std::uint8_t Hysteresis = 0;
    std::uint8_t SamplePeriod = 0;

    friend bool operator==(const ParamBlock&, const ParamBlock&) = default;
};

using ParamBytes = std::array<std::uint8_t, kParamBlockBytes>;

// The start moment's second is always written 0.
ParamBytes encodeParamBlock(const ParamBlock& params);
// The fields as they come, the second included; no correction.
ParamBlock decodeParamBlock(std::span<const std::uint8_t, kParamBlockBytes> bytes);

// What a block may send as its start moment, made usable, in this order: hour above 23 -> 0,
// minute above 59 -> 59, year above 99 -> 0, month above 12 -> 12, day above 31 -> 31.
// Day and month 0 pass unchanged.
void correctStartMoment(process::PackedDateTime& start);

// --- Schedule: weekday flags Monday (bit 0) .. Sunday (bit 6), periodicity over the top bits.
enum class Periodicity { Once = 0, Daily = 1, Continuous = 2, Weekdays = 3 };

constexpr std::uint8_t kWeekdayMask = 0x7F;

std::uint8_t encodeSchedule(Periodicity periodicity, std::uint8_t weekdays);

struct ScheduleFields {
    Periodicity periodicity = Periodicity::Once;
    std::uint8_t weekdays = 0;  // bits 0..6, whatever the periodicity
};
ScheduleFields decodeSchedule(std::uint8_t schedule);

// --- The bounds the programming window holds the editable fields to.
struct Limit {
    int lower = 0;
    int upper = 0;
    int clamp(int value) const { return value < lower ? lower : value > upper ? upper : value; }
    bool contains(long long value) const { return value >= lower && value <= upper; }
};

struct ProgrammeLimits {
    static constexpr Limit Time1{0, 300};
    static constexpr Limit Time2{0, 600};
    static constexpr Limit Time3{0, 44640};
    static constexpr Limit Time4{0, 600};
    static constexpr Limit Temperature{0, 1250};  // T1, T3
    static constexpr Limit Hysteresis{1, 50};
    static constexpr Limit SamplePeriodValue{1, 59};
};

constexpr int kHeatModeCount = 6;  // 0 linear, 1..5 with acceleration

} // namespace lvk9::programming
