#pragma once

#include "protocol/LinkChecksum.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace lvk9::protocol {

// A channel page as it crosses the line: the 4096-byte channel archive and its checksum word.
constexpr std::size_t kArchiveDataBytes = 4096;
constexpr std::size_t kArchivePageBytes = kArchiveDataBytes + 2;

// Folds the page's data into the running checksum (which the caller has started) and compares
// the result with the little-endian word behind the data. The running value is left holding the
// computed checksum. A buffer of any other size is refused.
[[nodiscard]] constexpr bool VerifyArchivePage(std::span<const std::uint8_t> page, std::uint16_t& running)
{
    if (page.size() != kArchivePageBytes)
        return false;
    running = linkChecksum(page.first(kArchiveDataBytes), running);
    const auto stored = static_cast<std::uint16_t>(page[kArchiveDataBytes] | (page[kArchiveDataBytes + 1] << 8));
    return running == stored;
}

} // namespace lvk9::protocol
