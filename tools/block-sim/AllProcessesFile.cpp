/*
 * Checks that the file is exactly kAllProcessesFileBytes long, then copies its channel archives
 * into the block's channels in order and the remaining bytes into its log; the programmes are left
 * untouched.
 */
#include "block-sim/AllProcessesFile.h"

#include <algorithm>

namespace lvk9::sim {

LoadResult loadAllProcessesFile(std::span<const std::uint8_t> file, int block, BlockMemory& memory)
{
    if (file.size() != kAllProcessesFileBytes)
        return {false, "an all-processes file has " + std::to_string(kAllProcessesFileBytes) + " bytes, this one has "
                           + std::to_string(file.size())};
    for (std::size_t c = 0; c < kChamberCount; ++c) {
        const auto archive = file.subspan(c * process::kChannelArchiveBytes, process::kChannelArchiveBytes);
        std::copy(archive.begin(), archive.end(), memory.channels[c].begin());
    }
    const auto log = file.subspan(kChamberCount * process::kChannelArchiveBytes, process::kLogImageBytes);
    std::copy(log.begin(), log.end(), memory.log.begin());
    // Whatever the file held in the first two log bytes is replaced by this block's character and
    // its complement.
    memory.log[0] = blockCharacter(block);
    memory.log[1] = static_cast<std::uint8_t>(~memory.log[0]);
    return {};
}

} // namespace lvk9::sim
