/*
 * Simulates a serial line in memory whose time comes from a VirtualClock, for code that talks
 * through SerialDevice. The Factory hands out one Device at a time, and each Device call locks the
 * line's mutex. The calls that move data or change the line first run syncLocked, which advances
 * the line to the clock's current time. Host bytes whose transmit window has passed reach the far
 * end, or are logged lost when RTS was off at their start. Noise and far-end bytes enter the input
 * queue up to its size. Every transfer, purge and control change is appended to the event log that
 * tests read through events().
 */
#include "MemorySerialLine.h"

#include <algorithm>

namespace lvk9::platform {

namespace {
// Error codes reported through open's error argument and the device's lastError().
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorGenFailure = 31;

// Frame length is a start bit, the data bits, an optional parity bit and the stop bits: 8 data
// bits, no parity and two stop bits give 1+8+0+2 = 11.
unsigned bitsPerByte(const LineSettings& s)
{
    const unsigned parity = s.parity == Parity::None ? 0 : 1;
    // One and a half stop bits are rounded up; only the whole-bit settings matter here.
    const unsigned stop = s.stopBits == StopBits::One ? 1 : 2;
    return 1 + s.dataBits + parity + stop;
}
} // namespace

class MemorySerialLine::Device final : public SerialDevice {
public:
    explicit Device(MemorySerialLine& line) : m_line(line) {}
    // Closing first settles the bytes whose time has passed, then logs everything still queued as
    // lost. It also releases a blocked waitEvent so the watching thread can leave.
    ~Device() override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.syncLocked();
        m_line.loseInFlightLocked();
        m_line.m_open = false;
        m_line.m_waitCancelled = true;
        m_line.m_wake.notify_all();
    }

    bool setupQueues(std::uint32_t inSize, std::uint32_t /*outSize*/) override
    {
        std::lock_guard lock(m_line.m_mutex);
        // Only the input size is kept; it caps the input queue in syncLocked, while output queues
        // without limit.
        m_line.m_inSize = inSize;
        return true;
    }
    bool getLineSettings(LineSettings& settings) override
    {
        std::lock_guard lock(m_line.m_mutex);
        if (m_line.m_deviceFails) {
            m_lastError = kErrorGenFailure;
            return false;
        }
        settings = m_line.m_settings;
        return true;
    }
    bool setLineSettings(const LineSettings& settings) override
    {
        std::lock_guard lock(m_line.m_mutex);
        if (m_line.m_deviceFails) {
            m_lastError = kErrorGenFailure;
            return false;
        }
        // Bytes whose time has passed are settled at the old speed; bytes still queued keep the
        // windows computed when they were written.
        m_line.syncLocked();
        m_line.m_settings = settings;
        return true;
    }
    bool setReadTimeout(std::uint32_t totalMs) override
    {
        std::lock_guard lock(m_line.m_mutex);
        if (m_line.m_deviceFails) {
            m_lastError = kErrorGenFailure;
            return false;
        }
        // Stored only; read never waits.
        m_line.m_readTimeoutMs = totalMs;
        return true;
    }

    // Returns what is queued at once: the link reads only after it has seen the bytes
    // queued, so a read that would have to wait shows up as a short read.
    int read(std::uint8_t* buffer, std::size_t count) override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.syncLocked();
        // Takes at most count bytes from the front and returns 0 when nothing is queued.
        const std::size_t n = std::min(count, m_line.m_inQueue.size());
        std::copy_n(m_line.m_inQueue.begin(), n, buffer);
        m_line.m_inQueue.erase(m_line.m_inQueue.begin(), m_line.m_inQueue.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }

    int write(const std::uint8_t* buffer, std::size_t count) override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.syncLocked();
        if (m_line.m_writesFail || m_line.m_deviceFails) {
            m_lastError = kErrorGenFailure;
            return 0;
        }
        // Each byte occupies byteUs of line time, back to back after anything still being sent. At
        // 19200 baud with 11-bit frames a byte takes 573 us, so two bytes written at 1000 us on an
        // idle line span 1000–1573 and 1573–2146. They reach the far end only at a later sync.
        const std::uint64_t now = m_line.nowUsLocked();
        const std::uint64_t len = m_line.byteUsLocked();
        std::uint64_t start = std::max(now, m_line.m_txFreeUs);
        for (std::size_t i = 0; i < count; ++i) {
            m_line.m_outQueue.push_back({buffer[i], start, start + len});
            start += len;
        }
        m_line.m_txFreeUs = start;
        return static_cast<int>(count);
    }

    bool clearError(std::uint32_t& errors, ComStat& status) override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.syncLocked();
        // Errors are handed out once and then cleared; the status only carries the two queue
        // lengths.
        errors = m_line.m_errors;
        m_line.m_errors = 0;
        status = ComStat{};
        status.inQueue = static_cast<std::uint32_t>(m_line.m_inQueue.size());
        status.outQueue = static_cast<std::uint32_t>(m_line.m_outQueue.size());
        return true;
    }

    bool purge(std::uint32_t purgeBits) override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.syncLocked();
        const std::uint64_t now = m_line.nowUsLocked();
        if (purgeBits & (kPurgeRxClear | kPurgeRxAbort)) {
            // Each purge event records how many bytes were dropped. Purging output logs every
            // queued byte as HostByteLost after the PurgeOut event.
            m_line.m_events.push_back({LineEvent::Kind::PurgeIn, now, now, 0, m_line.m_inQueue.size()});
            m_line.m_inQueue.clear();
        }
        if (purgeBits & (kPurgeTxClear | kPurgeTxAbort)) {
            m_line.m_events.push_back({LineEvent::Kind::PurgeOut, now, now, 0, m_line.m_outQueue.size()});
            m_line.loseInFlightLocked();
        }
        return true;
    }

    bool escape(EscapeFunction function) override
    {
        std::lock_guard lock(m_line.m_mutex);
        // A failing device is refused before syncing, while escapeFails is checked only after the
        // line has been settled.
        if (m_line.m_deviceFails) {
            m_lastError = kErrorGenFailure;
            return false;
        }
        m_line.syncLocked();
        if (m_line.m_escapeFails) {
            m_lastError = kErrorGenFailure;
            return false;
        }
        const std::uint64_t now = m_line.nowUsLocked();
        switch (function) {
        case EscapeFunction::SetRts:
            m_line.m_rts = true;
            // The timed switch history, not m_rts, decides in syncLocked whether a byte started
            // while the driver was on.
            m_line.m_rtsSwitches.emplace_back(now, true);
            m_line.m_events.push_back({LineEvent::Kind::RtsOn, now});
            break;
        case EscapeFunction::ClrRts:
            // The adapter switches its driver off with RTS: whatever is still being shifted
            // out never reaches the line whole.
            m_line.loseInFlightLocked();
            m_line.m_rts = false;
            m_line.m_rtsSwitches.emplace_back(now, false);
            m_line.m_events.push_back({LineEvent::Kind::RtsOff, now});
            break;
        case EscapeFunction::SetDtr:
            // DTR changes are only logged and affect nothing else.
            m_line.m_events.push_back({LineEvent::Kind::DtrOn, now});
            break;
        case EscapeFunction::ClrDtr:
            m_line.m_events.push_back({LineEvent::Kind::DtrOff, now});
            break;
        default:
            break;
        }
        return true;
    }

    bool modemStatus(std::uint32_t& modemBits) override
    {
        // No modem lines are ever reported as active.
        modemBits = 0;
        return true;
    }

    bool setEventMask(std::uint32_t eventBits) override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.m_eventMask = eventBits;
        return true;
    }

    // Line time moves only with the clock of the thread that polls, so there is no event to
    // report here; the watcher simply waits until it is stopped.
    bool waitEvent(std::uint32_t& events) override
    {
        std::unique_lock lock(m_line.m_mutex);
        // Blocks until cancelled and always reports failure with no events. The flag is re-armed
        // only while the line is still open, so waits after closing return at once.
        m_line.m_wake.wait(lock, [this] { return m_line.m_waitCancelled; });
        m_line.m_waitCancelled = !m_line.m_open;
        events = 0;
        return false;
    }

    void cancelWait() override
    {
        std::lock_guard lock(m_line.m_mutex);
        m_line.m_waitCancelled = true;
        m_line.m_wake.notify_all();
    }

    int lastError() const override { return m_lastError; }

private:
    MemorySerialLine& m_line;
    int m_lastError = 0;
};

class MemorySerialLine::Factory final : public SerialDeviceFactory {
public:
    explicit Factory(MemorySerialLine& line) : m_line(line) {}
    std::unique_ptr<SerialDevice> open(const std::string& /*deviceName*/, int& error) override
    {
        std::lock_guard lock(m_line.m_mutex);
        // A missing line gives file-not-found and a second open gives access-denied. A successful
        // open empties the input queue and re-arms waitEvent.
        if (!m_line.m_present) {
            error = kErrorFileNotFound;
            return nullptr;
        }
        if (m_line.m_open) {
            error = kErrorAccessDenied;
            return nullptr;
        }
        m_line.syncLocked();
        m_line.m_open = true;
        m_line.m_waitCancelled = false;
        m_line.m_inQueue.clear();
        error = 0;
        // The device holds the line by reference, so the line must outlive every device it opens.
        return std::make_unique<Device>(m_line);
    }

private:
    MemorySerialLine& m_line;
};

MemorySerialLine::MemorySerialLine(VirtualClock& clock, LineFarEnd* farEnd)
    : m_clock(clock), m_startTick(clock.tickCount()), m_farEnd(farEnd), m_factory(std::make_shared<Factory>(*this))
{
    // A new line runs at 19200 baud with two stop bits, and its time counts from the clock tick at
    // construction.
    m_settings.baudRate = 19200;
    m_settings.stopBits = StopBits::Two;
}

MemorySerialLine::~MemorySerialLine() = default;

std::shared_ptr<SerialDeviceFactory> MemorySerialLine::factory() { return m_factory; }

void MemorySerialLine::setPresent(bool present)
{
    std::lock_guard lock(m_mutex);
    m_present = present;
}

void MemorySerialLine::setWritesFail(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_writesFail = fails;
}

void MemorySerialLine::setDeviceFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_deviceFails = fails;
}

void MemorySerialLine::setNoise(bool on)
{
    std::lock_guard lock(m_mutex);
    syncLocked();
    m_noise = on;
    // Noise counting restarts from now, so switching it on does not back-fill bytes for time
    // already passed.
    m_noiseUntilUs = nowUsLocked();
}

void MemorySerialLine::setOutputStuck(bool stuck)
{
    std::lock_guard lock(m_mutex);
    syncLocked();
    m_outputStuck = stuck;
    // While stuck, syncLocked delivers nothing. On release, queued bytes are rescheduled back to
    // back from now, as if sent at that moment.
    if (!stuck) {
        // What waited leaves from now on.
        std::uint64_t start = nowUsLocked();
        for (PendingByte& p : m_outQueue) {
            p.startUs = start;
            p.endUs = start + byteUsLocked();
            start = p.endUs;
        }
        m_txFreeUs = start;
    }
}

void MemorySerialLine::setEscapeFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_escapeFails = fails;
}

std::uint64_t MemorySerialLine::nowUs() const
{
    std::lock_guard lock(m_mutex);
    return nowUsLocked();
}

std::uint64_t MemorySerialLine::byteUs() const
{
    std::lock_guard lock(m_mutex);
    return byteUsLocked();
}

bool MemorySerialLine::rts() const
{
    std::lock_guard lock(m_mutex);
    return m_rts;
}

bool MemorySerialLine::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

LineSettings MemorySerialLine::lineSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

std::vector<LineEvent> MemorySerialLine::events()
{
    std::lock_guard lock(m_mutex);
    syncLocked();
    return m_events;
}

std::vector<std::uint8_t> MemorySerialLine::deliveredHostBytes()
{
    // Only bytes that reached the far end, in delivery order.
    std::vector<std::uint8_t> out;
    for (const LineEvent& e : events())
        if (e.kind == LineEvent::Kind::HostByte)
            out.push_back(e.byte);
    return out;
}

void MemorySerialLine::clearEvents()
{
    std::lock_guard lock(m_mutex);
    syncLocked();
    m_events.clear();
}

std::uint64_t MemorySerialLine::nowUsLocked() const
{
    // Ticks since construction times 1000, so line time advances in whole-tick steps.
    return static_cast<std::uint64_t>(m_clock.tickCount() - m_startTick) * 1000u;
}

std::uint64_t MemorySerialLine::byteUsLocked() const
{
    // Rounded up, with a baud rate of 0 taken as 1: 11 bits at 19200 baud is 572.9 us, which gives
    // 573.
    const std::uint32_t baud = m_settings.baudRate ? m_settings.baudRate : 1;
    return (static_cast<std::uint64_t>(bitsPerByte(m_settings)) * 1'000'000u + baud - 1) / baud;
}

void MemorySerialLine::loseInFlightLocked()
{
    // Lost bytes are logged with their end and start times. The line is then free at now at the
    // latest, so the next write starts at once.
    for (const PendingByte& p : m_outQueue)
        m_events.push_back({LineEvent::Kind::HostByteLost, p.endUs, p.startUs, p.byte});
    m_outQueue.clear();
    m_txFreeUs = std::min(m_txFreeUs, nowUsLocked());
}

bool MemorySerialLine::rtsAtLocked(std::uint64_t atUs) const
{
    // The latest switch at or before atUs wins; before any switch RTS counts as off, so bytes
    // written before the first SetRts are lost.
    for (auto it = m_rtsSwitches.rbegin(); it != m_rtsSwitches.rend(); ++it)
        if (it->first <= atUs)
            return it->second;
    return false;
}

void MemorySerialLine::syncLocked()
{
    const std::uint64_t now = nowUsLocked();
    // Host bytes that have left completely by now reach the far end, unless the driver was
    // off when they started (RTS dropping mid-byte loses them where it drops).
    while (!m_outputStuck && !m_outQueue.empty() && m_outQueue.front().endUs <= now) {
        const PendingByte p = m_outQueue.front();
        m_outQueue.pop_front();
        if (rtsAtLocked(p.startUs)) {
            m_events.push_back({LineEvent::Kind::HostByte, p.endUs, p.startUs, p.byte});
            if (m_farEnd)
                m_farEnd->hostBytes(std::span<const std::uint8_t>(&p.byte, 1), p.endUs);
        } else {
            m_events.push_back({LineEvent::Kind::HostByteLost, p.endUs, p.startUs, p.byte});
        }
    }
    // With nothing left to send, the line is free no later than now.
    if (m_outQueue.empty())
        m_txFreeUs = std::min(m_txFreeUs, now);
    // One 0xFF for each whole byte time elapsed since the last noise byte. It is kept only while
    // open and the queue has room, and otherwise dropped without raising an error.
    if (m_noise) {
        const std::uint64_t byte = byteUsLocked();
        for (; m_noiseUntilUs + byte <= now; m_noiseUntilUs += byte)
            if (m_open && m_inQueue.size() < m_inSize)
                m_inQueue.push_back(0xFF);
    }
    if (!m_farEnd)
        return;
    m_rxScratch.clear();
    // Far-end bytes are stamped with the current time. Overflow sets kCeRxOver only while open,
    // and refused bytes are logged as BlockByteLost either way.
    m_farEnd->takeBytes(now, m_rxScratch);
    for (std::uint8_t b : m_rxScratch) {
        if (m_open && m_inQueue.size() < m_inSize) {
            m_inQueue.push_back(b);
            m_events.push_back({LineEvent::Kind::BlockByte, now, now, b});
        } else {
            if (m_open)
                m_errors |= kCeRxOver;
            m_events.push_back({LineEvent::Kind::BlockByteLost, now, now, b});
        }
    }
}

} // namespace lvk9::platform
