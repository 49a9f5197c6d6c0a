/*
 * Wraps a 32-byte process header or index entry copy for little-endian reads. It takes each shared
 * field's offset from layout word 14, and tests a header for plausibility in a fixed order: magic,
 * period, start date, then the layout's own limits. Testing stops at the first failure.
 */
#include "process/ProcessHeader.h"

#include <algorithm>

namespace lvk9::process {

ProcessHeader::ProcessHeader(std::span<const std::uint8_t, kProcessHeaderBytes> bytes)
{
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
}

ProcessHeader::ProcessHeader(const ProcessIndexEntry& entry)
    : m_bytes(entry.bytes)
{
}

ProcessHeader ProcessHeader::fromWords(std::span<const std::uint16_t, kProcessHeaderWords> words)
{
    ProcessHeader header;
    for (std::size_t i = 0; i < kProcessHeaderWords; ++i) {
        // Each word is split low byte first, so u16 at offset 2i gives word i back.
        header.m_bytes[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        header.m_bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    return header;
}

std::uint16_t ProcessHeader::u16(std::size_t offset) const
{
    return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

std::uint32_t ProcessHeader::u32(std::size_t offset) const
{
    // The word at offset + 2 is the high half, e.g. bytes 55 F5 AA F0 read as the magic
    // 0xF0AAF555.
    return std::uint32_t(u16(offset)) | (std::uint32_t(u16(offset + 2)) << 16);
}

std::uint16_t ProcessHeader::periodSec() const
{
    return u16(isLayoutA() ? layout_a::kPeriodSec : layout_b::kPeriodSec);
}

std::uint16_t ProcessHeader::t1() const
{
    return u16(isLayoutA() ? layout_a::kT1 : layout_b::kT1);
}

std::uint16_t ProcessHeader::t3() const
{
    return u16(isLayoutA() ? layout_a::kT3 : layout_b::kT3);
}

std::span<const std::uint8_t, kPackedDateTimeBytes> ProcessHeader::startBytes() const
{
    const std::size_t offset = isLayoutA() ? layout_a::kStart : layout_b::kStart;
    return std::span<const std::uint8_t, kPackedDateTimeBytes>(m_bytes.data() + offset,
                                                              kPackedDateTimeBytes);
}

std::uint32_t ProcessHeader::declaredSamples() const
{
    // The three stage counts are summed in 32 bits, so even 3 × 0xFFFF cannot wrap before
    // validation compares the sum with kMaxSamples.
    if (isLayoutA())
        return std::uint32_t(stage1Samples()) + stage23Samples() + stage4Samples();
    return sampleCount();
}

bool IsValidProcessHeader(const ProcessHeader& h)
{
    if (h.magic() != kProcessHeaderMagic)
        return false;
    // Period 0 fails here, and so does anything above 64800 s, the 18 hours that ProcessClock
    // needs for its single day step.
    if (h.periodSec() < 1 || h.periodSec() > kMaxPeriodSec)
        return false;
    if (IsInvalidPackedDate(h.startBytes()))
        return false;
    if (h.isLayoutA()) {
        // Each stage count is checked on its own as well as in the sum.
        return h.stage1Samples() <= kMaxSamples && h.stage23Samples() <= kMaxSamples
            && h.stage4Samples() <= kMaxSamples && h.declaredSamples() <= kMaxSamples;
    }
    return h.time1() <= layout_b::kMaxTime1 && h.time2() <= layout_b::kMaxTime2
        && h.time3() <= layout_b::kMaxTime3 && h.time4() <= layout_b::kMaxTime4
        && h.sampleCount() <= kMaxSamples;
}

bool IsValidProcessHeader(std::span<const std::uint8_t, kProcessHeaderBytes> header)
{
    return IsValidProcessHeader(ProcessHeader(header));
}

} // namespace lvk9::process
