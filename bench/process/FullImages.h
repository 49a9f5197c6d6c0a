#pragma once

// Eight full channel images for the decoding benchmarks.

#include "ArchiveBuilder.h"

#include "process/BlockData.h"

#include <cstdint>
#include <vector>

namespace lvk9::bench {

// A full ring: one short old process and a newest one of 2002 recorded samples out of 2047
// declared (the largest table a channel gives without pause rows), wrapped at a different
// place on every channel.
inline std::vector<std::vector<std::uint8_t>> eightFullImages()
{
    std::vector<std::vector<std::uint8_t>> images;
    for (std::size_t channel = 0; channel < process::kChannelCount; ++channel) {
        testsupport::LayoutAProcess old;
        old.stage1Samples = 4;
        old.stage23Samples = 6;
        old.stage4Samples = 4;
        old.samples = testsupport::ramp(200, 700, 14);

        testsupport::LayoutBProcess newest;
        newest.start = testsupport::at(2016, 2, 27, 22, 0);
        newest.time1 = 120;
        newest.time2 = 180;
        newest.time3 = 1200;
        newest.time4 = 600;
        newest.modeFlags = channel % 2 ? 0x02 : 0x00;
        newest.heatMode = static_cast<std::uint8_t>(channel % 6);
        newest.samples = testsupport::ramp(200, 800, 2002);
        newest.sampleCount = 2047;

        testsupport::ArchiveBuilder b;
        b.add(old).add(newest).endMarker();
        images.push_back(b.ring(channel * 250));
    }
    return images;
}

} // namespace lvk9::bench
