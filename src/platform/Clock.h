#pragma once

#include <cstdint>

namespace lvk9::platform {

// Millisecond tick count and sleeps. The link layer and the download read time only through
// this, so unit tests run them on a virtual clock where a 12-second time-out costs nothing.
class Clock {
public:
    virtual ~Clock() = default;
    // Wraps around like the Windows tick count; compare with unsigned differences.
    virtual std::uint32_t tickCount() = 0;
    // A blocking pause: the caller's thread does nothing else meanwhile.
    virtual void sleepMs(std::uint32_t ms) = 0;
};

class SteadyClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    void sleepMs(std::uint32_t ms) override;
};

// Time moves only when someone sleeps or advances it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t start = 1000) : m_now(start) {}
    std::uint32_t tickCount() override { return m_now; }
    void sleepMs(std::uint32_t ms) override { m_now += ms; }
    void advance(std::uint32_t ms) { m_now += ms; }

private:
    std::uint32_t m_now;
};

} // namespace lvk9::platform
