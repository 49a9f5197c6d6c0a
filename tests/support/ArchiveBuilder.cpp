/*
 * Turns readable process descriptions into the exact little-endian words and bytes a
 * ChannelArchive holds, then lays them into the ring. headerBytes fills a zeroed header for either
 * layout through put16 and putStart. processWords keeps the header's first kFirstSampleWord words
 * and appends the samples, and entryFor wraps the same header in an index entry. ArchiveBuilder
 * appends such words in call order and records where each process and the end marker begin.
 * ringWords and ring copy that sequence into a filler-initialised ring from any start word,
 * wrapping modulo kChannelArchiveWords.
 */
#include "ArchiveBuilder.h"

#include "process/ProcessHeader.h"

#include <algorithm>
#include <stdexcept>

namespace lvk9::testsupport {

using namespace lvk9::process;

namespace {

using HeaderBytes = std::array<std::uint8_t, kProcessHeaderBytes>;

// Low byte first, at a byte offset, so word n goes at offset 2*n: 0x1234 at offset 4 puts 0x34 in
// byte 4 and 0x12 in byte 5.
void put16(HeaderBytes& b, std::size_t offset, std::uint16_t v)
{
    b[offset] = static_cast<std::uint8_t>(v & 0xFF);
    b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Six consecutive bytes, seconds first and year last, the reverse of the order at() takes its
// arguments in.
void putStart(HeaderBytes& b, std::size_t offset, const PackedDateTime& d)
{
    const std::uint8_t bytes[] = { d.second, d.minute, d.hour, d.day, d.month, d.year };
    std::copy(std::begin(bytes), std::end(bytes), b.begin() + offset);
}

// Fields both layouts share; only the high 16 bits of the magic are stored. The first sample also
// occupies the header's word kFirstSampleWord, so a process without samples shows kEndOfData
// there.
void putCommon(HeaderBytes& b, const std::vector<std::uint16_t>& samples)
{
    put16(b, 0, kHeaderStartWord);
    put16(b, 2, static_cast<std::uint16_t>(kProcessHeaderMagic >> 16));
    put16(b, 2 * kFirstSampleWord, samples.empty() ? kEndOfData : samples.front());
}

// Rebuilds words 0 to kFirstSampleWord-1 from their byte pairs and leaves out the header's sample
// slot, so the first sample appears once, taken from samples itself.
std::vector<std::uint16_t> wordsOf(const HeaderBytes& b, const std::vector<std::uint16_t>& samples)
{
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < kFirstSampleWord; ++i)
        out.push_back(static_cast<std::uint16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

ProcessIndexEntry entryOf(const HeaderBytes& b, std::int32_t position)
{
    ProcessIndexEntry entry;
    entry.bytes = b;
    // The position is set after the header bytes are copied into the entry.
    entry.setPosition(position);
    return entry;
}

} // namespace

// The year is kept in one byte as an offset from 2000, so at(2016, ...) stores 16; years outside
// 2000 to 2255 wrap.
PackedDateTime at(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                  unsigned second)
{
    return PackedDateTime { static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(minute),
                            static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(day),
                            static_cast<std::uint8_t>(month),
                            static_cast<std::uint8_t>(year - 2000) };
}

HeaderBytes headerBytes(const LayoutBProcess& p)
{
    HeaderBytes b {};
    putCommon(b, p.samples);
    put16(b, layout_b::kTime1, p.time1);
    put16(b, layout_b::kTime2, p.time2);
    put16(b, layout_b::kTime3, p.time3);
    put16(b, layout_b::kTime4, p.time4);
    put16(b, layout_b::kPeriodSec, p.periodSec);
    put16(b, layout_b::kT1, p.t1);
    put16(b, layout_b::kT3, p.t3);
    putStart(b, layout_b::kStart, p.start);
    b[layout_b::kHeatMode] = p.heatMode;
    b[layout_b::kModeFlags] = p.modeFlags;
    // Unless sampleCount is set, the count is the number of samples given, truncated to 16 bits.
    put16(b, layout_b::kSampleCount,
          p.sampleCount.value_or(static_cast<std::uint16_t>(p.samples.size())));
    return b;
}

HeaderBytes headerBytes(const LayoutAProcess& p)
{
    HeaderBytes b {};
    putCommon(b, p.samples);
    put16(b, layout_a::kStage1Samples, p.stage1Samples);
    put16(b, layout_a::kStage23Samples, p.stage23Samples);
    put16(b, layout_a::kStage4Samples, p.stage4Samples);
    put16(b, layout_a::kPeriodSec, p.periodSec);
    put16(b, layout_a::kT1, p.t1);
    put16(b, layout_a::kT3, p.t3);
    putStart(b, layout_a::kStart, p.start);
    b[layout_a::kHeatRate] = p.heatRate;
    b[layout_a::kCoolRate] = p.coolRate;
    put16(b, layout_a::kStage2Samples, p.stage2Samples);
    // Only layout A writes kLayoutAMark into word kLayoutWord; layout B's header gets no such
    // mark.
    put16(b, 2 * kLayoutWord, kLayoutAMark);
    return b;
}

std::vector<std::uint16_t> processWords(const LayoutBProcess& p)
{
    return wordsOf(headerBytes(p), p.samples);
}

std::vector<std::uint16_t> processWords(const LayoutAProcess& p)
{
    return wordsOf(headerBytes(p), p.samples);
}

ProcessIndexEntry entryFor(const LayoutBProcess& p, std::int32_t position)
{
    return entryOf(headerBytes(p), position);
}

ProcessIndexEntry entryFor(const LayoutAProcess& p, std::int32_t position)
{
    return entryOf(headerBytes(p), position);
}

// Integer interpolation truncating toward zero: ramp(200, 210, 4) gives 200, 203, 206, 210. A
// count of 0 gives nothing, a count of 1 gives just from, and negative values wrap in the 16-bit
// cast.
std::vector<std::uint16_t> ramp(int from, int to, std::size_t count)
{
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const int v = count == 1 ? from
                                 : from + (to - from) * static_cast<int>(i) / static_cast<int>(count - 1);
        out.push_back(static_cast<std::uint16_t>(v));
    }
    return out;
}

// Same low-byte-first order as put16, two bytes per word.
std::vector<std::uint8_t> toBytes(std::span<const std::uint16_t> words)
{
    std::vector<std::uint8_t> out;
    out.reserve(2 * words.size());
    for (const std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

ArchiveBuilder& ArchiveBuilder::add(const LayoutBProcess& p)
{
    // The offset is taken before appending, so it is the index of the header's first word.
    m_processOffsets.push_back(m_words.size());
    return words(processWords(p));
}

ArchiveBuilder& ArchiveBuilder::add(const LayoutAProcess& p)
{
    m_processOffsets.push_back(m_words.size());
    return words(processWords(p));
}

ArchiveBuilder& ArchiveBuilder::words(std::span<const std::uint16_t> raw)
{
    // A sequence longer than the ring would overwrite its own start when wrapped, so it is refused
    // before anything is appended.
    if (m_words.size() + raw.size() > kChannelArchiveWords)
        throw std::length_error("the described words do not fit into one ChannelArchive");
    m_words.insert(m_words.end(), raw.begin(), raw.end());
    return *this;
}

ArchiveBuilder& ArchiveBuilder::words(std::initializer_list<std::uint16_t> raw)
{
    return words(std::span<const std::uint16_t>(raw.begin(), raw.size()));
}

ArchiveBuilder& ArchiveBuilder::endMarker()
{
    // Points to the first of the two kEndOfData words; a second call moves it to the later marker.
    m_markerOffset = m_words.size();
    return words({ kEndOfData, kEndOfData });
}

ArchiveBuilder& ArchiveBuilder::filler(std::uint16_t word)
{
    // Only kHeaderStartWord is refused; any other word, kEndOfData included if it differs, is
    // accepted.
    if (word == kHeaderStartWord)
        throw std::invalid_argument("0xF555 would read as a header or the end marker");
    m_filler = word;
    return *this;
}

std::array<std::uint16_t, kChannelArchiveWords> ArchiveBuilder::ringWords(std::size_t startWord) const
{
    std::array<std::uint16_t, kChannelArchiveWords> ring;
    ring.fill(m_filler);
    // Positions past the last ring word wrap: start 2040 with 10 words fills 2040 to 2047 and then
    // 0 and 1. A startWord beyond the ring is reduced modulo its size.
    for (std::size_t k = 0; k < m_words.size(); ++k)
        ring[(startWord + k) % kChannelArchiveWords] = m_words[k];
    return ring;
}

std::vector<std::uint8_t> ArchiveBuilder::ring(std::size_t startWord) const
{
    const auto words = ringWords(startWord);
    return toBytes(words);
}

std::vector<std::uint8_t> ArchiveBuilder::ringWithMarkerAt(std::size_t markerWord) const
{
    if (!m_markerOffset)
        throw std::logic_error("no end marker described");
    // Picks the start word that puts the marker on markerWord: with the marker at sequence offset
    // 100 and markerWord 50, the start is (50+2048-100)%2048 = 1998, and 1998+100 wraps to 50.
    return ring((markerWord + kChannelArchiveWords - *m_markerOffset % kChannelArchiveWords)
                % kChannelArchiveWords);
}

} // namespace lvk9::testsupport
