#pragma once

#include <cstdint>
#include <span>

namespace lvk9::protocol {

// One byte into the 16-bit shift-register checksum of the line: data bits enter from bit 0
// up, the feedback taps are bits 15, 11, 8 and 6.
constexpr std::uint16_t ChecksumUpdate(std::uint16_t reg, std::uint8_t byte)
{
    for (int bit = 0; bit < 8; ++bit) {
        const unsigned feedback = ((byte >> bit) ^ (reg >> 15) ^ (reg >> 11) ^ (reg >> 8) ^ (reg >> 6)) & 1u;
        reg = static_cast<std::uint16_t>((reg << 1) | feedback);
    }
    return reg;
}

constexpr std::uint16_t linkChecksum(std::span<const std::uint8_t> bytes, std::uint16_t start = 0)
{
    for (std::uint8_t b : bytes)
        start = ChecksumUpdate(start, b);
    return start;
}

static_assert(ChecksumUpdate(0, 0x61) == 0x0087);
static_assert(ChecksumUpdate(0, 0xFF) == 0x00FE);
static_assert(ChecksumUpdate(0, 1) == 0x0081);
static_assert(ChecksumUpdate(0, 7) == 0x00E1);
static_assert(ChecksumUpdate(ChecksumUpdate(ChecksumUpdate(0, 'a'), 'b'), 'c') == 0x03B7);

} // namespace lvk9::protocol
