#pragma once

#include "block-sim/BlockMemory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lvk9::sim {

// Eight channel archives, then the log image.
constexpr std::size_t kAllProcessesFileBytes = kChamberCount * process::kChannelArchiveBytes + process::kLogImageBytes;
static_assert(kAllProcessesFileBytes == 34816);

struct LoadResult {
    bool ok = true;
    std::string message;
};

// Puts the memories stored in an all-processes file into a block. The log image gets the
// block's own character and its complement, as the block's log memory has them.
[[nodiscard]] LoadResult loadAllProcessesFile(std::span<const std::uint8_t> file, int block, BlockMemory& memory);

} // namespace lvk9::sim
