#pragma once

#include <cstdint>

namespace lvk9::sim {

// 19200 baud, one start bit, eight data bits, two stop bits.
constexpr std::uint64_t kLineBaud = 19200;
constexpr std::uint64_t kBitsPerByte = 11;

// Time the line needs to carry `bytes` back to back, rounded up to whole microseconds.
// Computed from the byte count each time so that long bursts do not gather rounding drift.
constexpr std::uint64_t lineTimeUs(std::uint64_t bytes)
{
    return (bytes * kBitsPerByte * 1'000'000 + kLineBaud - 1) / kLineBaud;
}

static_assert(lineTimeUs(1) == 573);
static_assert(lineTimeUs(19200) == 11'000'000);

} // namespace lvk9::sim
