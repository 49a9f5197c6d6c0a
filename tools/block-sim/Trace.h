#pragma once

#include "block-sim/Line.h"

#include <string>

namespace lvk9::sim {

// One line of the trace file: milliseconds since the simulator started, who sent the byte,
// the byte and what it means, e.g.
//     1234.567 ms  host   0x31  address "1"
[[nodiscard]] std::string formatTraceLine(const TraceEvent& event, std::uint64_t originUs);

} // namespace lvk9::sim
