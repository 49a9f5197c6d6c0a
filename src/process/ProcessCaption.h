#pragma once

#include "process/BlockData.h"
#include "process/ProcessHeader.h"

#include <cstdint>
#include <string>

namespace lvk9::process {

// Programme durations in minutes as the selector shows them.
struct StageMinutes {
    std::uint32_t cycle = 0;  // stages 1 to 3; cooling is not part of the cycle
    std::uint16_t t1 = 0;
    std::uint16_t t2 = 0;
    std::uint16_t t3 = 0;
    std::uint16_t t4 = 0;
};

StageMinutes stageMinutes(const ProcessHeader& header);

// The selector text of one indexed process, e.g.
// " 5 марта 2016 г, 14:07: цикл 12:00, 2:00(20) + 3:00 + 7:00(80) + 2:00".
std::string FormatProcessCaption(const ProcessIndexEntry& entry);

} // namespace lvk9::process
