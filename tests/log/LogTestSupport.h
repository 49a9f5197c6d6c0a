#pragma once

#include "log/LogImage.h"
#include "platform/Host.h"
#include "process/BlockData.h"

#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lvk9::log::test {

// Records what the store shows and answers questions from a script. A question without a
// scripted answer fails the test and is answered No.
class RecorderHost final : public platform::Host {
public:
    std::vector<platform::MessageBoxRequest> boxes;
    std::vector<std::string> statusTexts;  // panel 0
    std::deque<platform::MsgResult> answers;

    void pumpMessages() override {}
    void setLinkLamp(platform::LampColor color) override { m_lamp = color; }
    platform::LampColor linkLamp() const override { return m_lamp; }
    void setStatusText(int panel, const std::string& text) override
    {
        EXPECT_EQ(panel, 0);
        statusTexts.push_back(text);
    }
    void setProgressVisible(bool) override {}
    bool progressVisible() const override { return false; }
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    int progressPosition() const override { return 0; }
    void setCancelVisible(bool) override {}

    platform::MsgResult messageBox(const platform::MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        if (request.buttons == platform::MsgButtons::Ok)
            return platform::MsgResult::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << request.text;
            return platform::MsgResult::No;
        }
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes)
            texts.push_back(b.text);
        return texts;
    }

private:
    platform::LampColor m_lamp = platform::LampColor::ButtonFace;
};

using TempDir = testsupport::TempDir;

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A log image with every hour empty. `pointer` is the raw write pointer (0x0800 + E).
inline process::LogImage makeImage(char blockChar, LogHour t0, std::uint16_t pointer)
{
    process::LogImage image;
    image.fill(kEmptyLogValue);
    image[kImageBlockChar] = static_cast<std::uint8_t>(blockChar);
    image[kImageBlockComplement] = static_cast<std::uint8_t>(~static_cast<std::uint8_t>(blockChar));
    image[2] = image[3] = 0;
    image[kImageHour] = static_cast<std::uint8_t>(t0.hour);
    image[kImageDay] = static_cast<std::uint8_t>(t0.day);
    image[kImageMonth] = static_cast<std::uint8_t>(t0.month);
    image[kImageYear] = static_cast<std::uint8_t>(t0.year - 2000);
    image[kImageWritePointer] = static_cast<std::uint8_t>(pointer & 0xFF);
    image[kImageWritePointer + 1] = static_cast<std::uint8_t>(pointer >> 8);
    return image;
}

// Pointer whose newest record is record k.
constexpr std::uint16_t pointerToRecord(std::size_t k)
{
    return static_cast<std::uint16_t>(kWritePointerBase + recordOffset(k));
}

inline void setRecord(process::LogImage& image, std::size_t k, const std::array<std::uint8_t, 8>& values)
{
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
    e.bytes[offset] = static_cast<std::uint8_t>(v & 0xFF);
    e.bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct Start {
    int year, month, day, hour, minute;
};

inline void putStart(process::ProcessIndexEntry& e, std::size_t offset, Start s)
{
    e.bytes[offset] = 0;
    e.bytes[offset + 1] = static_cast<std::uint8_t>(s.minute);
    e.bytes[offset + 2] = static_cast<std::uint8_t>(s.hour);
    e.bytes[offset + 3] = static_cast<std::uint8_t>(s.day);
    e.bytes[offset + 4] = static_cast<std::uint8_t>(s.month);
    e.bytes[offset + 5] = static_cast<std::uint8_t>(s.year - 2000);
}

struct LayoutB {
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
    std::uint16_t stage1 = 61, stage23 = 300, stage4 = 120, period = 60;
    std::uint16_t t1 = 200, t3 = 800;
    std::uint8_t heatRate = 20;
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
    e.bytes[23] = 10;
    put16(e, 24, p.stage2);
    put16(e, 28, 0xFFFF);
    return e;
}

} // namespace lvk9::log::test
