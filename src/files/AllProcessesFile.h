#pragma once

#include "files/FileError.h"
#include "process/BlockData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lvk9::files {

// All-processes file (".lvka"): words 0..2047 of the LinearArchive of channels 1..8, then the
// LogImage; exactly 34816 bytes.
constexpr std::size_t kAllProcessesArchiveBytes = process::kChannelArchiveBytes;
constexpr std::size_t kAllProcessesLogOffset = process::kChannelCount * kAllProcessesArchiveBytes;
constexpr std::size_t kAllProcessesFileSize = kAllProcessesLogOffset + process::kLogImageBytes;
static_assert(kAllProcessesFileSize == 0x8800);

using ChannelArchiveBytes = std::array<std::uint8_t, process::kChannelArchiveBytes>;

struct AllProcessesContent {
    std::array<ChannelArchiveBytes, process::kChannelCount> archives{};  // as DecodeChannelArchive takes them
    process::LogImage logImage{};
};

std::vector<std::uint8_t> writeAllProcessesFile(const process::BlockData& block);

// Takes the first 34816 bytes; a longer file reads the same, a shorter one is refused (its
// archives and log image would be incomplete).
FileResult<AllProcessesContent> readAllProcessesFile(std::span<const std::uint8_t> bytes);

} // namespace lvk9::files
