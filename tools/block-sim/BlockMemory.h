#pragma once

#include "process/BlockData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lvk9::sim {

constexpr std::size_t kBlockCount = 16;
constexpr std::size_t kChamberCount = process::kChannelCount;
constexpr std::size_t kParamBlockBytes = 25;

using ChannelArchive = std::array<std::uint8_t, process::kChannelArchiveBytes>;
using ParamBlock = std::array<std::uint8_t, kParamBlockBytes>;

// Everything a block holds that the line can reach: the ring memory of its eight channels,
// its steam-curing log memory and the programme of each chamber.
struct BlockMemory {
    std::array<ChannelArchive, kChamberCount> channels{};
    process::LogImage log{};
    std::array<ParamBlock, kChamberCount> programmes{};
};

// "0".."9", "A".."F" for blocks 0..15.
constexpr std::uint8_t blockCharacter(int block)
{
    return static_cast<std::uint8_t>(block < 10 ? '0' + block : 'A' + (block - 10));
}

// The block a line character addresses; upper-case hexadecimal digits only.
constexpr std::optional<int> blockFromCharacter(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

static_assert(blockCharacter(11) == 'B' && blockFromCharacter('B') == 11);

} // namespace lvk9::sim
