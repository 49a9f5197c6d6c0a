/*
 * Converts a chamber programme between the ParamBlock fields and the 25-byte little-endian record,
 * clamps a received start moment into usable ranges, and packs or unpacks the schedule byte.
 * encodeParamBlock and decodeParamBlock place each field at its offset from ParamBlock.h through
 * the little-endian put/get helpers below. In the schedule byte the periodicity shares the top
 * bits with the Saturday and Sunday flags, so encodeSchedule and decodeSchedule restore the
 * periodicity exactly but the weekday bits only in part.
 */
#include "programming/ParamBlock.h"

namespace lvk9::programming {
namespace {

// Low byte first: 0x1234 becomes 0x34 at `at` and 0x12 at `at + 1`.
void put16(ParamBytes& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(ParamBytes& out, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

std::uint16_t get16(std::span<const std::uint8_t, kParamBlockBytes> in, std::size_t at)
{
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t get32(std::span<const std::uint8_t, kParamBlockBytes> in, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return value;
}

// Periodicity patterns in bits 5..7, tested from the top bit down; with bit 7 clear the byte
// carries weekday flags only.
constexpr std::uint8_t kOnceBits = 0x80;
constexpr std::uint8_t kDailyBits = 0xC0;
constexpr std::uint8_t kContinuousBits = 0xE0;

} // namespace

ParamBytes encodeParamBlock(const ParamBlock& p)
{
    ParamBytes out{};
    put16(out, kTime1Offset, p.Time1);
    put16(out, kTime2Offset, p.Time2);
    put32(out, kTime3Offset, p.Time3);
    put16(out, kTime4Offset, p.Time4);
    put16(out, kT1Offset, p.T1);
    put16(out, kT3Offset, p.T3);
    // The start moment is laid out from kStartOffset as second, minute, hour, day, month, year.
    out[kStartOffset + 0] = 0;
    out[kStartOffset + 1] = p.Start.minute;
    out[kStartOffset + 2] = p.Start.hour;
    out[kStartOffset + 3] = p.Start.day;
    out[kStartOffset + 4] = p.Start.month;
    out[kStartOffset + 5] = p.Start.year;
    out[kScheduleOffset] = p.Schedule;
    out[kHeatModeOffset] = p.HeatMode;
    out[kModeFlagsOffset] = p.ModeFlags;
    out[kHysteresisOffset] = p.Hysteresis;
    out[kSamplePeriodOffset] = p.SamplePeriod;
    return out;
}

ParamBlock decodeParamBlock(std::span<const std::uint8_t, kParamBlockBytes> in)
{
    ParamBlock p;
    p.Time1 = get16(in, kTime1Offset);
    p.Time2 = get16(in, kTime2Offset);
    p.Time3 = get32(in, kTime3Offset);
    p.Time4 = get16(in, kTime4Offset);
    p.T1 = get16(in, kT1Offset);
    p.T3 = get16(in, kT3Offset);
    p.Start = process::PackedDateTime::fromBytes(in.subspan<kStartOffset, process::kPackedDateTimeBytes>());
    p.Schedule = in[kScheduleOffset];
    p.HeatMode = in[kHeatModeOffset];
    p.ModeFlags = in[kModeFlagsOffset];
    p.Hysteresis = in[kHysteresisOffset];
    p.SamplePeriod = in[kSamplePeriodOffset];
    return p;
}

void correctStartMoment(process::PackedDateTime& s)
{
    if (s.hour > 23)
        s.hour = 0;
    if (s.minute > 59)
        s.minute = 59;
    if (s.year > 99)
        s.year = 0;
    if (s.month > 12)
        s.month = 12;
    if (s.day > 31)
        s.day = 31;
}

std::uint8_t encodeSchedule(Periodicity periodicity, std::uint8_t weekdays)
{
    const auto w = static_cast<std::uint8_t>(weekdays & kWeekdayMask);
    switch (periodicity) {
    case Periodicity::Once:
        // Once clears bit 6 so that the decoder, seeing bit 7 set and bit 6 clear, stops at Once;
        // Sunday's flag is therefore not kept.
        return static_cast<std::uint8_t>((w & 0xBF) | kOnceBits);
    case Periodicity::Daily:
        // Daily sets bit 6 and clears bit 5 (Saturday) so that (byte & 0xE0) is exactly 0xC0:
        // weekdays 0x7F give 0x5F | 0xC0 = 0xDF, which decodes as Daily with weekdays 0x5F.
        return static_cast<std::uint8_t>((w & 0xDF) | kDailyBits);
    case Periodicity::Continuous:
        return static_cast<std::uint8_t>(w | kContinuousBits);
    case Periodicity::Weekdays:
        break;
    }
    // Weekdays leaves bit 7 clear, and that alone marks this periodicity.
    return w;
}

ScheduleFields decodeSchedule(std::uint8_t schedule)
{
    ScheduleFields f;
    f.weekdays = static_cast<std::uint8_t>(schedule & kWeekdayMask);
    // Bit 7 clear means Weekdays; otherwise bit 6 clear means Once, then bit 5 clear means Daily,
    // and bits 5..7 all set mean Continuous.
    if ((schedule & 0x80) == 0)
        f.periodicity = Periodicity::Weekdays;
    else if ((schedule & 0xC0) == kOnceBits)
        f.periodicity = Periodicity::Once;
    else if ((schedule & 0xE0) == kDailyBits)
        f.periodicity = Periodicity::Daily;
    else
        f.periodicity = Periodicity::Continuous;
    return f;
}

} // namespace lvk9::programming
