#pragma once

#include "process/BlockData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lvk9::process {

using ChannelRing = std::array<std::uint16_t, kChannelArchiveWords>;

// The ring of a ChannelArchive from its first 4096 bytes (little-endian words); nothing when
// fewer bytes are given.
std::optional<ChannelRing> ringFromBytes(std::span<const std::uint8_t> archive);

// Word position of the end marker: the first pair of a run of 0xF555 words, the ring read
// cyclically. Nothing when no two neighbouring words are 0xF555.
std::optional<std::size_t> findEndMarker(const ChannelRing& ring);

struct DecodeResult {
    // False: the archive has no end marker (or is shorter than a ChannelArchive); only the
    // ProcessCount was reset, and the selector should keep its items.
    bool endMarkerFound = false;
    std::vector<std::string> captions;  // selector items, oldest process first
    int selected = -1;                  // the newest process; -1 when there is none
};

// Rotates the ring into the channel's LinearArchive (words 0..2047; the rest keeps what it
// had), indexes its valid headers and returns the selector items. Only the channel changes.
[[nodiscard]] DecodeResult decodeArchive(ChannelData& channel, std::span<const std::uint8_t> archive);

} // namespace lvk9::process
