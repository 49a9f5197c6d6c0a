/*
 * Formats one traced byte as a line. Elapsed time is printed as milliseconds with three decimals,
 * so 1234567 µs shows as 1234.567, and earlier events show 0.
 */
#include "block-sim/Trace.h"

#include <cstdio>

namespace lvk9::sim {

std::string formatTraceLine(const TraceEvent& event, std::uint64_t originUs)
{
    const std::uint64_t us = event.atUs >= originUs ? event.atUs - originUs : 0;
    char head[64];
    std::snprintf(head, sizeof head, "%8llu.%03llu ms  %-5s  0x%02X  ", static_cast<unsigned long long>(us / 1000),
                  static_cast<unsigned long long>(us % 1000),
                  event.direction == TraceDirection::HostToBlock ? "host" : "block", event.byte);
    return head + event.meaning + "\n";
}

} // namespace lvk9::sim
