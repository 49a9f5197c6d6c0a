#pragma once

// Builds ChannelArchive images for tests from a readable description: processes of both
// header layouts with their samples, raw words, the end marker and the remains behind it,
// placed into the 2048-word ring at any rotation.

#include "process/BlockData.h"
#include "process/PackedDateTime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace lvk9::testsupport {

using process::PackedDateTime;

// Start time in reading order: at(2016, 3, 5, 14, 7) is 5 March 2016, 14:07:00.
PackedDateTime at(unsigned year, unsigned month, unsigned day, unsigned hour = 0,
                  unsigned minute = 0, unsigned second = 0);

// Layout B: stage lengths in minutes. sampleCount defaults to the number of samples given;
// set it higher for a process that is still running (its samples end early).
struct LayoutBProcess {
    PackedDateTime start = at(2016, 3, 5, 14, 7);
    std::uint16_t time1 = 0;
    std::uint16_t time2 = 0;
    std::uint16_t time3 = 0;
    std::uint16_t time4 = 0;
    std::uint16_t periodSec = 60;
    std::uint16_t t1 = 200;
    std::uint16_t t3 = 800;
    std::uint8_t heatMode = 0;
    std::uint8_t modeFlags = 0;
    std::optional<std::uint16_t> sampleCount;
    std::vector<std::uint16_t> samples;
};

// Layout A: stage lengths in samples; heatRate 0xFF and stage2Samples 0xFFFF mean "not
// recorded".
struct LayoutAProcess {
    PackedDateTime start = at(2009, 6, 1, 8, 0);
    std::uint16_t stage1Samples = 0;
    std::uint16_t stage23Samples = 0;
    std::uint16_t stage4Samples = 0;
    std::uint16_t periodSec = 60;
    std::uint16_t t1 = 200;
    std::uint16_t t3 = 800;
    std::uint8_t heatRate = 0xFF;
    std::uint8_t coolRate = 10;
    std::uint16_t stage2Samples = 0xFFFF;
    std::vector<std::uint16_t> samples;
};

// The 32-byte header; word 15 is the first sample (or 0xF555 when there is none).
std::array<std::uint8_t, process::kProcessHeaderBytes> headerBytes(const LayoutBProcess& p);
std::array<std::uint8_t, process::kProcessHeaderBytes> headerBytes(const LayoutAProcess& p);

// The header's first 15 words followed by the samples: the process as it stands in memory.
std::vector<std::uint16_t> processWords(const LayoutBProcess& p);
std::vector<std::uint16_t> processWords(const LayoutAProcess& p);

// The index entry of the process standing at word `position` of a LinearArchive.
process::ProcessIndexEntry entryFor(const LayoutBProcess& p, std::int32_t position);
process::ProcessIndexEntry entryFor(const LayoutAProcess& p, std::int32_t position);

// `count` samples (0.1 °C) in a straight line from `from` to `to`.
std::vector<std::uint16_t> ramp(int from, int to, std::size_t count);

std::vector<std::uint8_t> toBytes(std::span<const std::uint16_t> words);

class ArchiveBuilder {
public:
    ArchiveBuilder& add(const LayoutBProcess& p);
    ArchiveBuilder& add(const LayoutAProcess& p);
    ArchiveBuilder& words(std::span<const std::uint16_t> raw);
    ArchiveBuilder& words(std::initializer_list<std::uint16_t> raw);
    ArchiveBuilder& endMarker();
    // The word that fills the ring outside the described words (not 0xF555).
    ArchiveBuilder& filler(std::uint16_t word);

    // Word offset in the described sequence where each added process's header starts.
    const std::vector<std::size_t>& processOffsets() const { return m_processOffsets; }
    std::optional<std::size_t> markerOffset() const { return m_markerOffset; }
    std::size_t size() const { return m_words.size(); }
    const std::vector<std::uint16_t>& sequence() const { return m_words; }

    // The ring with the described words from ring word `startWord` on, wrapping past word 2047.
    std::array<std::uint16_t, process::kChannelArchiveWords> ringWords(std::size_t startWord = 0) const;
    std::vector<std::uint8_t> ring(std::size_t startWord = 0) const;
    // The ring rotated so that the end marker's first word lands on ring word `markerWord`.
    std::vector<std::uint8_t> ringWithMarkerAt(std::size_t markerWord) const;

private:
    std::vector<std::uint16_t> m_words;
    std::vector<std::size_t> m_processOffsets;
    std::optional<std::size_t> m_markerOffset;
    std::uint16_t m_filler = 0xFFFF;
};

} // namespace lvk9::testsupport
