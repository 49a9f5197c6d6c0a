#pragma once

#include "platform/Utf8Path.h"

#include "process/BlockData.h"

#include "../support/TempDir.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lvk9::files::test {

using Bytes = std::vector<std::uint8_t>;

// Layout B: started 5 March 2016 14:07:00; Time1..4 = 60, 120, 240, 60 min; period 600 s;
// T1 20.0 °C, T3 80.0 °C; 4 samples, the third a pause row.
inline constexpr std::array<std::uint16_t, 15> kHeaderB = {
    0xF555, 0xF0AA, 60, 120, 240, 60, 600, 200, 800,
    0x0700, 0x050E, 0x1003,  // s 0, min 7, h 14, day 5, month 3, year 16
    0, 0, 4,
};
inline constexpr std::array<std::uint16_t, 4> kSamplesB = {200, 250, 0xFE0C, 300};

// Layout A: started 29 February 2016 08:30:00; 2 + 3 + 1 samples of 1800 s; T1 20.0 °C,
// T3 70.0 °C; heat rate 20, cool rate 15, 1 rise sample.
inline constexpr std::array<std::uint16_t, 15> kHeaderA = {
    0xF555, 0xF0AA, 2, 3, 1, 1800, 200, 700,
    0x1E00, 0x1D08, 0x1002,  // s 0, min 30, h 8, day 29, month 2, year 16
    0x0F14, 1, 0, 0xFFFF,
};
inline constexpr std::array<std::uint16_t, 6> kSamplesA = {200, 450, 700, 0xAAAA, 700, 500};

// The same headers as they stand in a file, written out byte by byte.
inline const Bytes kHeaderBBytes = {
    0x55, 0xF5, 0xAA, 0xF0, 0x3C, 0x00, 0x78, 0x00, 0xF0, 0x00, 0x3C, 0x00, 0x58, 0x02, 0xC8, 0x00,
    0x20, 0x03, 0x00, 0x07, 0x0E, 0x05, 0x03, 0x10, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
};
inline const Bytes kSamplesBBytes = {0xC8, 0x00, 0xFA, 0x00, 0x0C, 0xFE, 0x2C, 0x01};
inline const Bytes kHeaderABytesWithoutMark = {  // bytes 0..27; 28..29 hold the channel
    0x55, 0xF5, 0xAA, 0xF0, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x08, 0x07, 0xC8, 0x00,
    0xBC, 0x02, 0x00, 0x1E, 0x08, 0x1D, 0x02, 0x10, 0x14, 0x0F, 0x01, 0x00, 0x00, 0x00,
};
inline const Bytes kSamplesABytes = {0xC8, 0x00, 0xC2, 0x01, 0xBC, 0x02, 0xAA, 0xAA, 0xBC, 0x02, 0xF4, 0x01};

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Places header and samples at `position` of a LinearArchive whose other words are `fill`.
template <std::size_t H, std::size_t S>
void placeProcess(process::ChannelData& channel, std::size_t position,
    const std::array<std::uint16_t, H>& header, const std::array<std::uint16_t, S>& samples)
{
    std::copy(header.begin(), header.end(), channel.linearArchive.begin() + position);
    std::copy(samples.begin(), samples.end(), channel.linearArchive.begin() + position + H);
}

// A ChannelArchive ring (4096 bytes) holding one process from word `start` on, the end marker
// right behind it, zeros elsewhere.
template <std::size_t H, std::size_t S>
Bytes ringWithProcess(std::size_t start, const std::array<std::uint16_t, H>& header,
    const std::array<std::uint16_t, S>& samples)
{
    std::array<std::uint16_t, process::kChannelArchiveWords> words{};
    std::size_t at = start;
    for (std::uint16_t w : header)
        words[at++ % words.size()] = w;
    for (std::uint16_t w : samples)
        words[at++ % words.size()] = w;
    words[at++ % words.size()] = 0xF555;
    words[at % words.size()] = 0xF555;
    Bytes out;
    for (std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

// The shared temporary folder, with binary files written and read whole.
class TempDir : public testsupport::TempDir {
public:
    void write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(root() / platform::utf8Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Bytes read(const std::string& name) const
    {
        std::ifstream in(root() / platform::utf8Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root()))
            out.push_back(platform::pathUtf8(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace lvk9::files::test
