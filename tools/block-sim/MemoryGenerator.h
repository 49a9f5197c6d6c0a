#pragma once

#include "block-sim/BlockMemory.h"
#include "block-sim/PlantTime.h"

#include <cstddef>
#include <cstdint>

namespace lvk9::sim {

// Where the generated memories keep their special cases, so tests and users can find them.
constexpr std::size_t kBoundaryMarkerChannel = 2;  // end marker in words 2047 and 0
constexpr std::size_t kFirstLayoutAChannel = 6;    // channels 6 and 7 hold layout-A headers
constexpr std::size_t kFreshChannel = 7;           // short history, ring not yet wrapped
constexpr std::size_t kLogHours = 254;

// The line's present moment for a seed: a date in 2024 or 2025, the same on every run.
PlantSeconds defaultNow(std::uint64_t seed);

// A block's memories as they stand at `now`, a deterministic function of its arguments:
// processes that follow their programme with noise, pause and no-reading rows, the newest
// process still running, wrapped rings, and a log memory whose hourly values are taken
// from the same recordings.
BlockMemory generateBlockMemory(int block, std::uint64_t seed, PlantSeconds now);

} // namespace lvk9::sim
