#pragma once

#include "protocol/ArchiveDownload.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lvk9::test {

// The channel pages a download handed over, in the order they came.
struct ChannelPageRecorder {
    std::vector<int> decoded;
    std::array<std::vector<std::uint8_t>, 8> pages;

    protocol::ChannelPageHandler handler()
    {
        return [this](int channel, std::span<const std::uint8_t> archive) {
            decoded.push_back(channel);
            pages.at(static_cast<std::size_t>(channel)).assign(archive.begin(), archive.end());
        };
    }
};

} // namespace lvk9::test
