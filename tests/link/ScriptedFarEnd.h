#pragma once

#include "MemorySerialLine.h"

#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace lvk9::test {

// A far end that sends bytes at fixed line times and only listens.
class ScriptedFarEnd final : public platform::LineFarEnd {
public:
    // `count` bytes of value `byte`, one every `spacingUs` from `fromUs` on.
    void send(std::uint64_t fromUs, std::size_t count, std::uint64_t spacingUs = 573, std::uint8_t byte = 0x55)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_script.emplace_back(fromUs + i * spacingUs, byte);
    }

    void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs) override
    {
        for (std::uint8_t b : bytes)
            heard.emplace_back(atUs, b);
    }
    void takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out) override
    {
        while (!m_script.empty() && m_script.front().first <= untilUs) {
            out.push_back(m_script.front().second);
            m_script.pop_front();
        }
    }

    std::vector<std::pair<std::uint64_t, std::uint8_t>> heard;

private:
    std::deque<std::pair<std::uint64_t, std::uint8_t>> m_script;
};

} // namespace lvk9::test
