#pragma once

#include "process/BlockData.h"
#include "process/PackedDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lvk9::process {

constexpr std::uint16_t kHeaderStartWord = 0xF555;  // also the end marker word
constexpr std::uint32_t kProcessHeaderMagic = 0xF0AAF555;
constexpr std::uint32_t kEndMarker = 0xF555F555;
constexpr std::uint16_t kLayoutAMark = 0xFFFF;
constexpr std::size_t kLayoutWord = 14;       // 0xFFFF: layout A, anything else: layout B
constexpr std::size_t kFirstSampleWord = 15;  // sample i of a process: header position + 15 + i

constexpr std::uint16_t kMaxPeriodSec = 64800;
constexpr std::uint16_t kMaxSamples = 2047;

// Byte offsets of the two header layouts.
namespace layout_a {
constexpr std::size_t kStage1Samples = 4;  // the start sample included
constexpr std::size_t kStage23Samples = 6;
constexpr std::size_t kStage4Samples = 8;
constexpr std::size_t kPeriodSec = 10;
constexpr std::size_t kT1 = 12;
constexpr std::size_t kT3 = 14;
constexpr std::size_t kStart = 16;
constexpr std::size_t kHeatRate = 22;  // °C per hour, kRateNotRecorded when absent
constexpr std::size_t kCoolRate = 23;
constexpr std::size_t kStage2Samples = 24;  // kStage2NotRecorded when absent
constexpr std::uint8_t kRateNotRecorded = 0xFF;
constexpr std::uint16_t kStage2NotRecorded = 0xFFFF;
} // namespace layout_a

namespace layout_b {
constexpr std::size_t kTime1 = 4;  // minutes
constexpr std::size_t kTime2 = 6;
constexpr std::size_t kTime3 = 8;
constexpr std::size_t kTime4 = 10;
constexpr std::size_t kPeriodSec = 12;
constexpr std::size_t kT1 = 14;
constexpr std::size_t kT3 = 16;
constexpr std::size_t kStart = 18;
constexpr std::size_t kHeatMode = 26;  // 0 linear rise, 1..5 accelerated, above 5 counts as 5
constexpr std::size_t kModeFlags = 27;
constexpr std::size_t kSampleCount = 28;
constexpr std::uint8_t kParabolicCoolingFlag = 0x02;
constexpr std::uint8_t kMaxHeatMode = 5;
constexpr std::uint16_t kMaxTime1 = 300;
constexpr std::uint16_t kMaxTime2 = 600;
constexpr std::uint16_t kMaxTime3 = 44640;
constexpr std::uint16_t kMaxTime4 = 600;
} // namespace layout_b

// Read-only view of a 32-byte process header (or of an index entry, whose first four bytes
// hold a position instead of the magic). Fields are read little-endian at their offsets.
class ProcessHeader {
public:
    explicit ProcessHeader(std::span<const std::uint8_t, kProcessHeaderBytes> bytes);
    explicit ProcessHeader(const ProcessIndexEntry& entry);
    static ProcessHeader fromWords(std::span<const std::uint16_t, kProcessHeaderWords> words);

    std::uint32_t magic() const { return u32(0); }
    bool isLayoutA() const { return word(kLayoutWord) == kLayoutAMark; }
    std::uint16_t word(std::size_t index) const { return u16(2 * index); }
    std::uint8_t byte(std::size_t offset) const { return m_bytes[offset]; }
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    const std::array<std::uint8_t, kProcessHeaderBytes>& bytes() const { return m_bytes; }

    // Fields that both layouts have, each read at its layout's offset.
    std::uint16_t periodSec() const;
    std::uint16_t t1() const;
    std::uint16_t t3() const;
    std::span<const std::uint8_t, kPackedDateTimeBytes> startBytes() const;
    PackedDateTime start() const { return PackedDateTime::fromBytes(startBytes()); }

    // Layout A.
    std::uint16_t stage1Samples() const { return u16(layout_a::kStage1Samples); }
    std::uint16_t stage23Samples() const { return u16(layout_a::kStage23Samples); }
    std::uint16_t stage4Samples() const { return u16(layout_a::kStage4Samples); }
    std::uint8_t heatRate() const { return m_bytes[layout_a::kHeatRate]; }
    std::uint8_t coolRate() const { return m_bytes[layout_a::kCoolRate]; }
    std::uint16_t stage2Samples() const { return u16(layout_a::kStage2Samples); }

    // Layout B.
    std::uint16_t time1() const { return u16(layout_b::kTime1); }
    std::uint16_t time2() const { return u16(layout_b::kTime2); }
    std::uint16_t time3() const { return u16(layout_b::kTime3); }
    std::uint16_t time4() const { return u16(layout_b::kTime4); }
    std::uint8_t heatMode() const { return m_bytes[layout_b::kHeatMode]; }
    std::uint8_t modeFlags() const { return m_bytes[layout_b::kModeFlags]; }
    std::uint16_t sampleCount() const { return u16(layout_b::kSampleCount); }

    // Rows of the table by the header: SampleCount (B) or the three stage counts (A).
    std::uint32_t declaredSamples() const;

private:
    ProcessHeader() = default;
    std::array<std::uint8_t, kProcessHeaderBytes> m_bytes {};
};

// True when the header passes every plausibility test of its layout.
bool IsValidProcessHeader(std::span<const std::uint8_t, kProcessHeaderBytes> header);
bool IsValidProcessHeader(const ProcessHeader& header);

} // namespace lvk9::process
