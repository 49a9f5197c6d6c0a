/*
 * Implements the real clock with std::chrono's steady clock; the 32-bit millisecond count wraps
 * about every 49.7 days.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace lvk9::platform {

std::uint32_t SteadyClock::tickCount()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::sleepMs(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace lvk9::platform
