/*
 * Turns a block's channel archives and log image into the flat all-processes byte layout, and
 * splits such bytes back into per-channel archive byte arrays and a log image. Writing goes
 * channel by channel, each archive word low byte first, then appends the log image. Reading copies
 * the same ranges back by fixed offsets, so the two functions must agree on the layout constants
 * from the header.
 */
#include "files/AllProcessesFile.h"

#include <algorithm>

namespace lvk9::files {

std::vector<std::uint8_t> writeAllProcessesFile(const process::BlockData& block)
{
    std::vector<std::uint8_t> out;
    out.reserve(kAllProcessesFileSize);
    for (const process::ChannelData& channel : block.channels) {
        for (std::size_t i = 0; i < process::kChannelArchiveWords; ++i) {
            // Low byte first: the word 0x1234 is written as 0x34 then 0x12.
            out.push_back(static_cast<std::uint8_t>(channel.linearArchive[i] & 0xFF));
            out.push_back(static_cast<std::uint8_t>(channel.linearArchive[i] >> 8));
        }
    }
    out.insert(out.end(), block.logImage.begin(), block.logImage.end());
    return out;
}

FileResult<AllProcessesContent> readAllProcessesFile(std::span<const std::uint8_t> bytes)
{
    // This check is what keeps every copy below inside the span; bytes past the fixed size are
    // never looked at.
    if (bytes.size() < kAllProcessesFileSize)
        return formatError(FileErrorCode::ShortAllProcesses, bytes.size());
    AllProcessesContent content;
    for (std::size_t channel = 0; channel < process::kChannelCount; ++channel)
        std::copy_n(bytes.begin() + channel * kAllProcessesArchiveBytes, kAllProcessesArchiveBytes,
            content.archives[channel].begin());
    // The log image starts right after the eighth channel's archive bytes.
    std::copy_n(bytes.begin() + kAllProcessesLogOffset, process::kLogImageBytes, content.logImage.begin());
    return content;
}

} // namespace lvk9::files
