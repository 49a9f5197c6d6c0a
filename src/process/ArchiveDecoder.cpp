#include "process/ArchiveDecoder.h"

#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <algorithm>

namespace lvk9::process {

namespace {

constexpr std::size_t kRingWords = kChannelArchiveWords;

std::size_t ringNext(std::size_t i) { return (i + 1) % kRingWords; }
std::size_t ringPrevious(std::size_t i) { return (i + kRingWords - 1) % kRingWords; }

} // namespace

std::optional<ChannelRing> ringFromBytes(std::span<const std::uint8_t> archive)
{
    if (archive.size() < kChannelArchiveBytes)
        return std::nullopt;
    ChannelRing ring;
    for (std::size_t i = 0; i < kRingWords; ++i)
        ring[i] = static_cast<std::uint16_t>(archive[2 * i] | (archive[2 * i + 1] << 8));
    return ring;
}

std::optional<std::size_t> findEndMarker(const ChannelRing& ring)
{
    std::optional<std::size_t> marker;
    for (std::size_t i = 0; i < kRingWords; ++i) {
        if (ring[i] == kHeaderStartWord && ring[ringNext(i)] == kHeaderStartWord) {
            marker = i;
            break;
        }
    }
    if (!marker)
        return std::nullopt;

    // A pair found at word 0 may continue a run that began before the ring boundary (marker on
    // words 2047/0, oldest header at word 1); the marker is where the run begins. Anywhere else
    // the literal search already stops at the start of its run.
    std::size_t start = *marker;
    for (std::size_t steps = 0; steps < kRingWords; ++steps) {
        const std::size_t before = ringPrevious(start);
        if (ring[before] != kHeaderStartWord)
            return start;
        start = before;
    }
    return marker;  // every word is 0xF555
}

DecodeResult decodeArchive(ChannelData& channel, std::span<const std::uint8_t> archive)
{
    DecodeResult result;
    channel.processCount = 0;

    const std::optional<ChannelRing> ring = ringFromBytes(archive);
    if (!ring)
        return result;
    const std::optional<std::size_t> marker = findEndMarker(*ring);
    if (!marker)
        return result;
    result.endMarkerFound = true;

    // Skip the partly overwritten remains behind the write position up to the oldest complete
    // header (or round to the marker itself when the ring holds nothing else).
    std::size_t first = (*marker + 2) % kRingWords;
    for (std::size_t steps = 0; steps < kRingWords && (*ring)[first] != kHeaderStartWord; ++steps)
        first = ringNext(first);

    for (std::size_t k = 0; k < kRingWords; ++k)
        channel.linearArchive[k] = (*ring)[(first + k) % kRingWords];

    std::size_t idx = 0;
    for (std::size_t pos = 0; pos < kRingWords && idx < kMaxProcesses;) {
        if (channel.linearArchive[pos] != kHeaderStartWord) {
            ++pos;
            continue;
        }
        const ProcessHeader header = ProcessHeader::fromWords(
            std::span<const std::uint16_t, kProcessHeaderWords>(channel.linearArchive.data() + pos,
                                                                kProcessHeaderWords));
        // A rejected header's copy stays in slot idx until the next header takes the slot.
        channel.processIndex[idx].bytes = header.bytes();
        channel.processIndex[idx].setPosition(static_cast<std::int32_t>(pos));
        if (header.magic() == kEndMarker)
            break;
        if (!IsValidProcessHeader(header)) {  // the magic is one of its tests
            ++pos;
            continue;
        }
        result.captions.push_back(FormatProcessCaption(channel.processIndex[idx]));
        pos += kProcessHeaderWords;
        ++idx;
    }

    channel.processCount = static_cast<std::uint8_t>(idx);
    result.selected = static_cast<int>(idx) - 1;
    return result;
}

} // namespace lvk9::process
