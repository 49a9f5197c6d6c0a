#pragma once

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lvk9::platform {

// What sits on the far end of the in-memory line: a block model that hears the host's bytes
// and answers on its own time. Times are microseconds of line time.
class LineFarEnd {
public:
    virtual ~LineFarEnd() = default;
    // Bytes from the host; the last of them has fully crossed the line at `atUs`.
    virtual void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs) = 0;
    // Appends the bytes the far end has completely sent up to `untilUs`.
    virtual void takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out) = 0;
};

// Adapts any time-driven model with the same two calls (the simulator's block line).
template <class Model>
class FarEndOf final : public LineFarEnd {
public:
    explicit FarEndOf(Model& model) : m_model(model) {}
    void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs) override
    {
        m_model.hostBytes(bytes, atUs);
    }
    void takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out) override
    {
        m_model.takeBytes(untilUs, out);
    }

private:
    Model& m_model;
};

// Everything that happened on the wire, in order, with its line time.
struct LineEvent {
    enum class Kind {
        RtsOn,
        RtsOff,
        DtrOn,
        DtrOff,
        HostByte,      // a host byte that reached the far end
        HostByteLost,  // a host byte written with the driver off or cut short by RTS dropping
        BlockByte,     // a far-end byte that entered the input queue
        BlockByteLost, // a far-end byte that found the input queue full
        PurgeIn,       // `byte` unused; `count` bytes discarded
        PurgeOut,
    };
    Kind kind;
    std::uint64_t atUs = 0;    // for host bytes: when the stop bit ended
    std::uint64_t startUs = 0; // for host bytes: when the start bit began
    std::uint8_t byte = 0;
    std::size_t count = 0;
};

// An in-memory serial line on a virtual clock, with a far end driven by line time. A device
// opened on it behaves like a port with an RS-485 adapter: host bytes leave one after another
// at the configured baud rate and reach the far end only while RTS stays on for their whole
// length; far-end bytes enter the input queue when their time has come. Nothing happens
// between calls: every call brings the line up to the clock's current time first.
class MemorySerialLine {
public:
    MemorySerialLine(VirtualClock& clock, LineFarEnd* farEnd);
    ~MemorySerialLine();
    MemorySerialLine(const MemorySerialLine&) = delete;
    MemorySerialLine& operator=(const MemorySerialLine&) = delete;

    // Opens devices on this line; any name is accepted while the line is present. The line
    // must outlive the factory's users.
    std::shared_ptr<SerialDeviceFactory> factory();
    void setPresent(bool present);
    // Makes every RTS/DTR switch fail like a vanished adapter (ERROR_GEN_FAILURE).
    void setEscapeFails(bool fails);
    // Makes every write accept nothing, like a device that stopped answering.
    void setWritesFail(bool fails);
    // The device fails while open, like an adapter that went bad: every call on it that can
    // fail does (settings, time-outs, RTS/DTR, writes), so opening it raises.
    void setDeviceFails(bool fails);
    // A line that never falls quiet: a byte of noise arrives every byte time while it is on.
    void setNoise(bool on);
    // The transmitter stalls: written bytes stay in the output queue until it is released.
    void setOutputStuck(bool stuck);

    std::uint64_t nowUs() const;
    std::uint64_t byteUs() const;  // time of one byte at the current line settings
    bool rts() const;
    bool isOpen() const;
    LineSettings lineSettings() const;

    std::vector<LineEvent> events();
    // The host bytes that reached the far end, in order.
    std::vector<std::uint8_t> deliveredHostBytes();
    void clearEvents();

private:
    class Device;
    class Factory;
    friend class Device;
    friend class Factory;

    struct PendingByte {
        std::uint8_t byte;
        std::uint64_t startUs;
        std::uint64_t endUs;
    };

    void syncLocked();
    std::uint64_t nowUsLocked() const;
    std::uint64_t byteUsLocked() const;
    void loseInFlightLocked();
    bool rtsAtLocked(std::uint64_t atUs) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    VirtualClock& m_clock;
    std::uint32_t m_startTick;
    LineFarEnd* m_farEnd;
    std::shared_ptr<Factory> m_factory;

    bool m_present = true;
    bool m_open = false;
    bool m_escapeFails = false;
    bool m_writesFail = false;
    bool m_deviceFails = false;
    bool m_noise = false;
    std::uint64_t m_noiseUntilUs = 0;  // noise has arrived up to here
    bool m_outputStuck = false;
    bool m_waitCancelled = false;
    bool m_rts = false;
    std::uint32_t m_inSize = 4096;
    std::uint32_t m_errors = 0;
    LineSettings m_settings;
    std::uint32_t m_readTimeoutMs = 0;
    std::uint32_t m_eventMask = 0;
    std::deque<std::uint8_t> m_inQueue;
    std::deque<PendingByte> m_outQueue;
    std::uint64_t m_txFreeUs = 0;  // when the transmitter finishes what it has
    std::vector<std::pair<std::uint64_t, bool>> m_rtsSwitches;
    std::vector<std::uint8_t> m_rxScratch;
    std::vector<LineEvent> m_events;
};

} // namespace lvk9::platform
