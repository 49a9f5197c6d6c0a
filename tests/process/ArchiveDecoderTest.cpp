/*
 * Checks how a channel's ring of archive words becomes a linear copy. findEndMarker finds the
 * first pair of end-marker words, reading the ring cyclically. decodeArchive copies the ring
 * starting after that pair and checks each process header. It fills the channel's process index,
 * count and linear archive, and returns captions, the selected entry and whether a marker was
 * found. ArchiveBuilder lays out processes and markers and can rotate them so the marker sits at a
 * chosen word. The tests compare positions in the linear copy with the offsets the builder
 * recorded.
 */
#include "ArchiveBuilder.h"

#include "process/ArchiveDecoder.h"
#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

constexpr std::uint16_t kMark = kEndOfData;

// Builds a ring of filler words, none of them kMark, then sets the listed positions; a later pair
// for the same position overwrites an earlier one.
ChannelRing ringWith(std::initializer_list<std::pair<std::size_t, std::uint16_t>> words)
{
    ChannelRing ring;
    ring.fill(0x0123);
    for (const auto& [pos, word] : words)
        ring[pos] = word;
    return ring;
}

struct MarkerCase {
    const char* name;
    ChannelRing ring;
    std::optional<std::size_t> expected;
};

TEST(FindEndMarker, FirstPairOfARunReadCyclically)
{
    ChannelRing allMarks;
    allMarks.fill(kMark);
    // A marker needs two kMark words in a row, so a single one is skipped. In a longer run the
    // result is the run's first word read cyclically, so the run 2046, 2047, 0, 1 gives 2046 and
    // not 0. When every word is kMark the expected start is 0.
    const MarkerCase cases[] = {
        { "inside the ring", ringWith({ { 100, kMark }, { 101, kMark } }), 100 },
        { "a lone header word is no marker", ringWith({ { 7, kMark }, { 100, kMark }, { 101, kMark } }), 100 },
        { "straddling the boundary", ringWith({ { 2047, kMark }, { 0, kMark } }), 2047 },
        // The literal search would take words 0/1 and lose the header at word 1.
        { "run across the boundary", ringWith({ { 2047, kMark }, { 0, kMark }, { 1, kMark } }), 2047 },
        { "longer run across the boundary",
          ringWith({ { 2046, kMark }, { 2047, kMark }, { 0, kMark }, { 1, kMark } }), 2046 },
        { "three in a row", ringWith({ { 500, kMark }, { 501, kMark }, { 502, kMark } }), 500 },
        { "first of two markers", ringWith({ { 9, kMark }, { 10, kMark }, { 900, kMark }, { 901, kMark } }), 9 },
        { "at the start", ringWith({ { 0, kMark }, { 1, kMark } }), 0 },
        { "last word only", ringWith({ { 2047, kMark } }), std::nullopt },
        { "none", ringWith({}), std::nullopt },
        { "every word", allMarks, 0 },
    };
    // Streaming the case name makes a failure show which layout broke.
    for (const MarkerCase& c : cases)
        EXPECT_EQ(findEndMarker(c.ring), c.expected) << c.name;
}

// A layout B process on the given day of March 2016 at 08:00, with stages of 60, 60, 120 and 60
// minutes and a ramp of readings from 200 to 800; as the positions below show, each such process
// takes its sample count plus 15 words.
LayoutBProcess processB(unsigned day, std::size_t samples)
{
    LayoutBProcess p;
    p.start = at(2016, 3, day, 8, 0);
    p.time1 = 60;
    p.time2 = 60;
    p.time3 = 120;
    p.time4 = 60;
    p.samples = ramp(200, 800, samples);
    return p;
}

// decodeArchive takes bytes, so a hand-made word ring is converted first.
std::vector<std::uint8_t> bytesOf(const ChannelRing& ring) { return toBytes(ring); }

TEST(DecodeArchive, RunAcrossTheBoundaryKeepsTheOldestProcess)
{
    // A full ring: the marker on words 2047/0 and the oldest header right behind it at word 1.
    const LayoutBProcess oldest = processB(1, 1000);
    // 1000 + 15 words for the oldest process and 1016 + 15 for the newest leave exactly words 2046
    // and 2047 for the marker, so the ring is full.
    const LayoutBProcess newest = processB(2, 1016);
    ArchiveBuilder b;
    b.add(oldest).add(newest).endMarker();
    ASSERT_EQ(b.size(), kChannelArchiveWords);
    const auto ring = b.ringWithMarkerAt(2047);
    ASSERT_EQ(ring[2], 0x55);  // word 1 is 0xF555 as well
    ASSERT_EQ(ring[3], 0xF5);

    ChannelData channel;
    const DecodeResult r = decodeArchive(channel, ring);
    ASSERT_TRUE(r.endMarkerFound);
    EXPECT_EQ(channel.processCount, 2);
    ASSERT_EQ(r.captions.size(), 2u);
    EXPECT_EQ(r.captions[0], FormatProcessCaption(entryFor(oldest, 0)));
    EXPECT_EQ(r.captions[1], FormatProcessCaption(entryFor(newest, 1015)));
    EXPECT_EQ(r.selected, 1);
    // The oldest process starts the linear copy at word 0 and the newest follows at 1015, the
    // oldest one's length.
    EXPECT_EQ(channel.processIndex[0].position(), 0);
    EXPECT_EQ(channel.processIndex[1].position(), 1015);
    EXPECT_EQ(channel.linearArchive[2046], kMark);
    EXPECT_EQ(channel.linearArchive[2047], kMark);
}

TEST(DecodeArchive, MarkerStraddlingTheBoundaryStartsTheCopyAfterIt)
{
    ArchiveBuilder b;
    // After rotation the three trailing words sit at ring words 1..3, between the marker's second
    // word at 0 and the oldest header.
    b.add(processB(1, 20)).add(processB(2, 10)).endMarker().words({ 555, 556, 557 });
    const auto archive = b.ringWithMarkerAt(2047);
    ChannelData channel;
    const DecodeResult r = decodeArchive(channel, archive);
    ASSERT_TRUE(r.endMarkerFound);
    EXPECT_EQ(channel.processCount, 2);
    // The remains at words 1..3 are skipped; the copy starts at the oldest header.
    const auto expected = processWords(processB(1, 20));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), channel.linearArchive.begin()));
    // 35 is 20 samples plus 15 words; the marker follows the second process at 35 + 10 + 15 = 60.
    EXPECT_EQ(channel.processIndex[1].position(), 35);
    EXPECT_EQ(channel.linearArchive[60], kMark);
    EXPECT_EQ(channel.linearArchive[61], kMark);
}

TEST(DecodeArchive, ThreeMarkerWordsInARowTakeTheFirstPair)
{
    // Hand-made ring with the marker at 500/501, one process at 502 and filler everywhere else.
    ChannelRing ring;
    ring.fill(0x0123);
    ring[500] = kMark;
    ring[501] = kMark;
    const auto words = processWords(processB(3, 5));
    for (std::size_t k = 0; k < words.size(); ++k)
        ring[502 + k] = words[k];

    ChannelData channel;
    const DecodeResult r = decodeArchive(channel, bytesOf(ring));
    EXPECT_EQ(channel.processCount, 1);
    EXPECT_EQ(r.captions.size(), 1u);
    // The copy starts at ring word 502, so ring word r lands at (r - 502) mod 2048 and the marker
    // words 500 and 501 become 2046 and 2047.
    EXPECT_TRUE(std::equal(words.begin(), words.end(), channel.linearArchive.begin()));
    // The ring read on from there: the marker closes the linear copy.
    EXPECT_EQ(channel.linearArchive[2046], kMark);
    EXPECT_EQ(channel.linearArchive[2047], kMark);
}

TEST(DecodeArchive, OnlyTheMarkerYieldsNoProcess)
{
    ArchiveBuilder b;
    b.endMarker();
    ChannelData channel;
    // A stale count must be cleared even when no process follows the marker; with no entries
    // selected is -1.
    channel.processCount = 3;
    const DecodeResult r = decodeArchive(channel, b.ring(700));
    EXPECT_TRUE(r.endMarkerFound);
    EXPECT_EQ(channel.processCount, 0);
    EXPECT_TRUE(r.captions.empty());
    EXPECT_EQ(r.selected, -1);
}

TEST(DecodeArchive, WithoutMarkerOnlyTheCountIsReset)
{
    ArchiveBuilder good;
    good.add(processB(1, 10)).endMarker();
    ChannelData channel;
    ASSERT_EQ(decodeArchive(channel, good.ring()).captions.size(), 1u);
    // Snapshot of a good decode, used to show that a failed decode changes only processCount.
    const ChannelData before = channel;

    ArchiveBuilder noMarker;
    noMarker.add(processB(5, 10)).add(processB(6, 10));
    const DecodeResult r = decodeArchive(channel, noMarker.ring());
    EXPECT_FALSE(r.endMarkerFound);
    EXPECT_EQ(channel.processCount, 0);
    EXPECT_EQ(channel.linearArchive, before.linearArchive);
    EXPECT_EQ(channel.processIndex[0].bytes, before.processIndex[0].bytes);

    // A page one byte short of the ring also counts as having no marker and leaves the linear copy
    // as it was.
    const std::vector<std::uint8_t> shortPage(kChannelArchiveBytes - 1, 0x55);
    EXPECT_FALSE(decodeArchive(channel, shortPage).endMarkerFound);
    EXPECT_EQ(channel.linearArchive, before.linearArchive);
}

TEST(DecodeArchive, RejectedHeadersAreSkippedAndTheirSlotReused)
{
    // badDate fails on 29 February of a non-leap year and badTime on a third stage over 44640
    // minutes; neither takes an index slot.
    LayoutBProcess badDate = processB(4, 8);
    badDate.start = at(2015, 2, 29);
    LayoutBProcess badTime = processB(5, 8);
    badTime.time3 = 44641;
    ArchiveBuilder b;
    b.add(processB(1, 10)).add(badDate).add(processB(2, 10)).add(badTime).add(processB(3, 10));
    b.words({ kMark, 0x1234 });  // a lone header word with a wrong magic
    b.endMarker();

    ChannelData channel;
    const DecodeResult r = decodeArchive(channel, b.ring(1000));
    ASSERT_EQ(channel.processCount, 3);
    ASSERT_EQ(r.captions.size(), 3u);
    // selected points at the last accepted process, here the third one.
    EXPECT_EQ(r.selected, 2);
    const auto& offsets = b.processOffsets();
    EXPECT_EQ(channel.processIndex[0].position(), std::int32_t(offsets[0]));
    EXPECT_EQ(channel.processIndex[1].position(), std::int32_t(offsets[2]));
    EXPECT_EQ(channel.processIndex[2].position(), std::int32_t(offsets[4]));
    // The entry keeps the header's own bytes 4..31.
    const auto header = headerBytes(processB(3, 10));
    EXPECT_TRUE(std::equal(header.begin() + 4, header.end(), channel.processIndex[2].bytes.begin() + 4));
    // The end marker's copy took the next slot.
    EXPECT_EQ(channel.processIndex[3].position(), std::int32_t(*b.markerOffset()));
}

TEST(DecodeArchive, LeavesTheWordsBeyondTheRingAlone)
{
    ChannelData channel;
    // The linear buffer is longer than the ring; each word past kChannelArchiveWords holds its own
    // index, so any write by decodeArchive would show.
    for (std::size_t k = kChannelArchiveWords; k < kLinearArchiveWords; ++k)
        channel.linearArchive[k] = static_cast<std::uint16_t>(k);
    ArchiveBuilder b;
    b.add(processB(1, 10)).endMarker();
    (void)decodeArchive(channel, b.ring(2040));
    for (std::size_t k = kChannelArchiveWords; k < kLinearArchiveWords; ++k)
        ASSERT_EQ(channel.linearArchive[k], k);
}

TEST(DecodeArchive, AcceptsAPageBufferWithItsChecksumBehind)
{
    ArchiveBuilder b;
    b.add(processB(1, 10)).endMarker();
    // The two extra bytes behind the ring stand for a trailing checksum; input longer than the
    // ring is still decoded.
    auto page = b.ring();
    page.push_back(0xAB);
    page.push_back(0xCD);
    ChannelData channel;
    EXPECT_EQ(decodeArchive(channel, page).captions.size(), 1u);
}

} // namespace
