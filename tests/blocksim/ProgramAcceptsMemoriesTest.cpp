// The program's own decoders take the simulator's memories as a real block's.
#include "block-sim/MemoryGenerator.h"
#include "log/LogImage.h"
#include "process/ArchiveDecoder.h"

#include <gtest/gtest.h>

namespace lvk9::sim {
namespace {

// Runs the program's archive decoder and log check over every block for three seeds.
TEST(ProgramAcceptsMemories, EveryChannelDecodesAndTheLogPassesItsChecks)
{
    for (std::uint64_t seed : {1u, 2u, 99u}) {
        const PlantSeconds now = defaultNow(seed);
        for (int block = 0; block < 16; ++block) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " block " + std::to_string(block));
            const BlockMemory m = generateBlockMemory(block, seed, now);
            for (std::size_t c = 0; c < kChamberCount; ++c) {
                auto channel = std::make_unique<process::ChannelData>();
                const process::DecodeResult r = process::decodeArchive(*channel, m.channels[c]);
                EXPECT_TRUE(r.endMarkerFound);
                // Each caption is one process; the fresh channel holds at least one, and every
                // other channel at least two.
                EXPECT_GE(r.captions.size(), c == kFreshChannel ? 1u : 2u) << "channel " << c;
                EXPECT_EQ(channel->processCount, r.captions.size());
            }
            const log::LogImageCheck check = log::checkLogImage(m.log);
            ASSERT_TRUE(check.ok) << check.message;
            EXPECT_EQ(check.info.blockNumber, block);
            // The log's record index is the current hour counted modulo kLogHours.
            EXPECT_EQ(check.info.j, int((now / kHour) % PlantSeconds(kLogHours)));
        }
    }
}

} // namespace
} // namespace lvk9::sim
