/*
 * Reads and writes the little-endian fields of a ProcessIndexEntry's raw bytes: the signed word
 * position in bytes 0..3 and any 16-bit header word.
 */
#include "process/BlockData.h"

namespace lvk9::process {

std::int32_t ProcessIndexEntry::position() const
{
    const std::uint32_t v = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8)
        | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    // A stored 0xFFFFFFFF comes back as -1, since the cast keeps the bit pattern.
    return static_cast<std::int32_t>(v);
}

void ProcessIndexEntry::setPosition(std::int32_t position)
{
    const auto v = static_cast<std::uint32_t>(position);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t ProcessIndexEntry::word(std::size_t index) const
{
    return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

} // namespace lvk9::process
