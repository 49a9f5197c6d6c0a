/*
 * Timed waits that keep pumping host messages, and a link-lamp setter that holds a red lamp
 * briefly before changing it.
 */
#include "platform/HostHelpers.h"

#include <algorithm>

namespace lvk9::platform {

namespace {
constexpr std::uint32_t kPumpSliceMs = 5;
}

void DelayWithMessages(Host& host, Clock& clock, std::uint32_t ms)
{
    const std::uint32_t start = clock.tickCount();
    for (;;) {
        host.pumpMessages();
        // Unsigned subtraction stays right across a tick-counter wrap: start 0xFFFFFFF0 and now
        // 0x10 give 32.
        const std::uint32_t elapsed = clock.tickCount() - start;
        if (elapsed >= ms)
            break;
        clock.sleepMs(std::min(kPumpSliceMs, ms - elapsed));
    }
}

void SetLinkColor(Host& host, Clock& clock, LampColor color)
{
    if (host.linkLamp() == LampColor::Red)
        DelayWithMessages(host, clock, 20);
    host.setLinkLamp(color);
}

} // namespace lvk9::platform
