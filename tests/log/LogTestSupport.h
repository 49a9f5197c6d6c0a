/*
 * Builders shared by the log tests: a host that acknowledges OK boxes, binary file reading and
 * writing, a log image built from a block character, T0 and the raw write pointer, and writers for
 * the eight channel bytes of one record. entryA and entryB pack a process index entry in two byte
 * layouts, with little-endian 16-bit fields and a six-byte start time, for programmeText and
 * StoreLogPages to read. Layout defaults give the worked programme texts the ProgrammeText tests
 * expect.
 */
#pragma once

#include "RecorderHost.h"
#include "TempDir.h"

#include "log/LogImage.h"
#include "process/BlockData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lvk9::log::test {

using RecorderHost = lvk9::test::RecorderHost;

// The store's host: boxes with only an OK button are acknowledged; a question needs a
// scripted answer.
inline RecorderHost storeHost()
{
    RecorderHost host;
    host.script.acknowledgeOkBoxes();
    return host;
}

// What the store wrote on the status bar; it has panel 0 only.
inline std::vector<std::string> statusTexts(const RecorderHost& host)
{
    // A text on any other panel fails the calling test, but the panel-0 texts are still returned.
    for (const auto& t : host.texts)
        EXPECT_EQ(t.panel, 0) << t.text;
    return host.textsOf(0);
}

using TempDir = testsupport::TempDir;

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened yields an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // trunc makes a shorter write replace a longer file completely, with no old tail left behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A log image with every hour empty. `pointer` is the raw write pointer (0x0800 + E).
inline process::LogImage makeImage(char blockChar, LogHour t0, std::uint16_t pointer)
{
    process::LogImage image;
    // Every record starts with the empty value, so only records a test sets carry data.
    image.fill(kEmptyLogValue);
    image[kImageBlockChar] = static_cast<std::uint8_t>(blockChar);
    // The complement is taken after the cast, so only its low eight bits are kept; checkLogImage
    // refuses the image when this byte does not match.
    image[kImageBlockComplement] = static_cast<std::uint8_t>(~static_cast<std::uint8_t>(blockChar));
    image[2] = image[3] = 0;
    image[kImageHour] = static_cast<std::uint8_t>(t0.hour);
    image[kImageDay] = static_cast<std::uint8_t>(t0.day);
    image[kImageMonth] = static_cast<std::uint8_t>(t0.month);
    // The year is stored as its offset from 2000, so 2017 is stored as 17.
    image[kImageYear] = static_cast<std::uint8_t>(t0.year - 2000);
    // The pointer is stored low byte first.
    image[kImageWritePointer] = static_cast<std::uint8_t>(pointer & 0xFF);
    image[kImageWritePointer + 1] = static_cast<std::uint8_t>(pointer >> 8);
    return image;
}

// Pointer whose newest record is record k.
constexpr std::uint16_t pointerToRecord(std::size_t k)
{
    // E then equals record k's own offset, which makes record k the newest record (j = k) in
    // checkLogImage.
    return static_cast<std::uint16_t>(kWritePointerBase + recordOffset(k));
}

inline void setRecord(process::LogImage& image, std::size_t k, const std::array<std::uint8_t, 8>& values)
{
    // Channel c + 1 of record k sits at byte recordOffset(k) + c; the tests count channels from 1.
    for (std::size_t c = 0; c < 8; ++c)
        image[recordOffset(k) + c] = values[c];
}

// Every channel of record k holds `value`.
inline void fillRecord(process::LogImage& image, std::size_t k, std::uint8_t value)
{
    for (std::size_t c = 0; c < 8; ++c)
        image[recordOffset(k) + c] = value;
}

inline void put16(process::ProcessIndexEntry& e, std::size_t offset, std::uint16_t v)
{
    // Little-endian: the low byte is stored first.
    e.bytes[offset] = static_cast<std::uint8_t>(v & 0xFF);
    e.bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct Start {
    int year, month, day, hour, minute;
};

inline void putStart(process::ProcessIndexEntry& e, std::size_t offset, Start s)
{
    // Six bytes: a zero byte, then the minute, hour, day, month and the year less 2000.
    e.bytes[offset] = 0;
    e.bytes[offset + 1] = static_cast<std::uint8_t>(s.minute);
    e.bytes[offset + 2] = static_cast<std::uint8_t>(s.hour);
    e.bytes[offset + 3] = static_cast<std::uint8_t>(s.day);
    e.bytes[offset + 4] = static_cast<std::uint8_t>(s.month);
    e.bytes[offset + 5] = static_cast<std::uint8_t>(s.year - 2000);
}

struct LayoutB {
    // The times are in minutes and the temperatures in tenths of a degree: 120, 180, 420 and 90
    // render as 2, 3, 7 and 1.5 hours, and 200 and 800 as 20 and 80 degrees.
    std::uint16_t time1 = 120, time2 = 180, time3 = 420, time4 = 90;
    std::uint16_t t1 = 200, t3 = 800;
    std::uint8_t heatMode = 0, modeFlags = 0;
    Start start{2017, 3, 5, 14, 7};
};

inline process::ProcessIndexEntry entryB(const LayoutB& p)
{
    process::ProcessIndexEntry e;
    put16(e, 4, p.time1);
    put16(e, 6, p.time2);
    put16(e, 8, p.time3);
    put16(e, 10, p.time4);
    // Offset 12 is fixed at 60 and offset 28 at 100; neither can be set through LayoutB.
    put16(e, 12, 60);
    put16(e, 14, p.t1);
    put16(e, 16, p.t3);
    putStart(e, 18, p.start);
    e.bytes[26] = p.heatMode;
    e.bytes[27] = p.modeFlags;
    put16(e, 28, 100);
    return e;
}

struct LayoutA {
    // Stage lengths count samples taken every period seconds. With 60 s, 61 samples make 1 h
    // because the first sample takes no time, 300 samples make 5 h and 120 samples make 2 h.
    std::uint16_t stage1 = 61, stage23 = 300, stage4 = 120, period = 60;
    std::uint16_t t1 = 200, t3 = 800;
    std::uint8_t heatRate = 20;
    // 0xFFFF is the value the ProgrammeText tests use for a rise length that was not recorded.
    std::uint16_t stage2 = 0xFFFF;
    Start start{2017, 3, 5, 14, 7};
};

inline process::ProcessIndexEntry entryA(const LayoutA& p)
{
    process::ProcessIndexEntry e;
    put16(e, 4, p.stage1);
    put16(e, 6, p.stage23);
    put16(e, 8, p.stage4);
    put16(e, 10, p.period);
    put16(e, 12, p.t1);
    put16(e, 14, p.t3);
    putStart(e, 16, p.start);
    e.bytes[22] = p.heatRate;
    // Byte 23 is fixed at 10, and offset 28 at 0xFFFF, where entryB puts 100.
    e.bytes[23] = 10;
    put16(e, 24, p.stage2);
    put16(e, 28, 0xFFFF);
    return e;
}

} // namespace lvk9::log::test
