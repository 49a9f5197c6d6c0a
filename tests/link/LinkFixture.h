#pragma once

#include "MemorySerialLine.h"
#include "RecorderHost.h"

#include "protocol/LinkLayer.h"
#include "serial/Comm.h"
#include "serial/LineState.h"

#include <cstdint>
#include <vector>

namespace lvk9::test {

// One RTS-on period of the host and the host bytes sent in it.
struct TransmitWindow {
    std::uint64_t onUs = 0;
    std::uint64_t offUs = 0;
    std::vector<platform::LineEvent> bytes;
};

inline std::vector<TransmitWindow> transmitWindows(const std::vector<platform::LineEvent>& events)
{
    using Kind = platform::LineEvent::Kind;
    std::vector<TransmitWindow> windows;
    bool on = false;
    for (const auto& e : events) {
        if (e.kind == Kind::RtsOn && !on) {
            on = true;
            windows.push_back({e.atUs, 0, {}});
        } else if (e.kind == Kind::RtsOff && on) {
            on = false;
            windows.back().offUs = e.atUs;
        } else if (e.kind == Kind::HostByte && !windows.empty()) {
            windows.back().bytes.push_back(e);
        }
    }
    return windows;
}

inline std::size_t countOf(const std::vector<platform::LineEvent>& events, platform::LineEvent::Kind kind)
{
    std::size_t n = 0;
    for (const auto& e : events)
        n += e.kind == kind;
    return n;
}

// The main window's serial component on the in-memory line, with the link layer on top.
template <class FarEnd>
struct LinkRig {
    explicit LinkRig(FarEnd& farEnd)
        : adapter(farEnd), line(clock, &adapter), comm(line.factory()), host(clock),
          link(comm, host, clock, state, [this] {
              ++reopens;
              comm.Close();
              comm.Open();
              state.PortFailed = !comm.Enabled();
              return comm.Enabled();
          })
    {
        // The link reports write failures in boxes with only an OK button; it asks nothing.
        host.script.acknowledgeOkBoxes();
        serial::applyComm1Settings(comm);
        comm.Open();
        clock.advance(1000);  // line time starts away from zero
        line.clearEvents();
    }

    platform::VirtualClock clock;
    platform::FarEndOf<FarEnd> adapter;
    platform::MemorySerialLine line;
    serial::TComm comm;
    RecorderHost host;
    serial::LineState state;
    int reopens = 0;
    protocol::LinkLayer link;
};

} // namespace lvk9::test
