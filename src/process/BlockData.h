#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lvk9::process {

constexpr std::size_t kChannelCount = 8;
constexpr std::size_t kChannelArchiveBytes = 4096;
constexpr std::size_t kChannelArchiveWords = kChannelArchiveBytes / 2;
constexpr std::size_t kLinearArchiveWords = 2304;
constexpr std::size_t kMaxProcesses = 200;
constexpr std::size_t kProcessHeaderBytes = 32;
constexpr std::size_t kProcessHeaderWords = kProcessHeaderBytes / 2;
constexpr std::size_t kLogImageBytes = 2048;
constexpr std::size_t kLogPageBytes = 256;
constexpr std::size_t kLogPageCount = kLogImageBytes / kLogPageBytes;
// Data rows a table and its curves are laid out for; pause rows may add rows beyond it.
constexpr std::size_t kTableRows = 2048;

constexpr std::uint16_t kEndOfData = 0xF555;
constexpr std::uint16_t kPauseSample = 0xFE0C;
constexpr std::uint16_t kNoReading = 0xAAAA;

// The 32-byte header copy of one indexed process: bytes 0..3 hold its word position in the
// LinearArchive (signed 32-bit, little-endian) in place of the magic, bytes 4..31 are the
// header's own bytes.
struct ProcessIndexEntry {
    std::array<std::uint8_t, kProcessHeaderBytes> bytes{};

    std::int32_t position() const;
    void setPosition(std::int32_t position);
    std::uint16_t word(std::size_t index) const;  // header word 0 .. 15
};

// Measured temperature and computed setpoint of every table row of the process filled last,
// in 0.1 °C; row r is table row r + 1. The temperature is the sample word as recorded,
// markers included (kNoReading, kPauseSample); rows after the recorded data hold kEndOfData.
// Both vectors have one element per data row of the table.
struct ChannelCurves {
    std::vector<std::int16_t> temperature;
    std::vector<std::int16_t> setpoint;
};

struct ChannelData {
    std::array<std::uint16_t, kLinearArchiveWords> linearArchive{};
    std::array<ProcessIndexEntry, kMaxProcesses> processIndex{};
    std::uint8_t processCount = 0;  // 0: the channel has no data
    ChannelCurves curves;
};

using LogImage = std::array<std::uint8_t, kLogImageBytes>;

// The data of the last downloaded or opened block; one set for the whole program, owned by
// the main window (or the console host) and passed by reference.
struct BlockData {
    std::array<ChannelData, kChannelCount> channels{};
    LogImage logImage{};
    std::string currentChamberTitle;  // caption of the tab whose table was filled last
};

} // namespace lvk9::process
