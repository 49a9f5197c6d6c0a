/*
 * Gives a POSIX tty the SerialDevice behaviour the Windows serial API had. open resolves the name,
 * opens the device non-blocking, checks that it is a tty, takes a PortLock and puts the line into
 * raw mode. Each device then runs a reader thread. That thread polls the descriptor and a wake
 * pipe, copies bytes into a bounded input queue, and polls modem lines, error counters and the
 * output queue to produce Windows-style event and error bits. m_mutex guards the shared state, and
 * m_cv wakes waiting reads and waitEvent calls. An error showing the device is gone fails it for
 * good: every later call returns false or -1 with that first code in lastError.
 */
#include "platform/SerialDevicePlatform.h"

#include "platform/PortLockPosix.h"
#include "platform/SerialBaudLinux.h"
#include "platform/TermiosLine.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lvk9::platform {

namespace {

using namespace std::chrono;

// The reader also looks at the modem lines, the error counters and the output queue this
// often; everything else wakes it at once.
constexpr int kReaderPollMs = 20;
// After bytes arrive the reader lets more gather before it reads again: at 19200 baud a byte
// comes every half millisecond, and waking for each one costs more processor time than the
// whole download. The link looks at the queue only every 20 ms; the kernel holds 4095 bytes.
constexpr int kReadCoalesceMs = 5;
// One read() takes up to this many bytes; a read that fills the whole chunk skips the coalescing
// pause, since more is likely waiting.
constexpr std::size_t kReadChunk = 4096;
// Input queue capacity until setupQueues asks for another, and whenever it asks for 0.
constexpr std::size_t kDefaultInQueue = 4096;
// While the kernel's output buffer is full, write waits for writability in slices no longer than
// this, so its deadline is checked again often.
constexpr int kWritePollSliceMs = 100;
// A real UART runs at the nearest rate its clock divides to; further off than this the rate
// cannot be set.
constexpr std::uint32_t kBaudTolerancePercent = 3;

// The modem lines are read only when the event mask asks for at least one of these.
constexpr std::uint32_t kModemEventBits = kEvCts | kEvDsr | kEvRing | kEvRlsd;

struct StandardBaud {
    std::uint32_t rate;
    speed_t code;
};
// Rates listed here go through cfsetispeed and cfsetospeed; any other rate goes through termios2
// in setCustomBaudRate.
constexpr std::array<StandardBaud, 12> kStandardBauds{{
    {110, B110}, {300, B300}, {600, B600}, {1200, B1200}, {2400, B2400}, {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    {230400, B230400},
}};

// nullopt means the rate has no B-constant and needs the custom path.
std::optional<speed_t> standardBaud(std::uint32_t rate)
{
    for (const auto& entry : kStandardBauds) {
        if (entry.rate == rate)
            return entry.code;
    }
    return std::nullopt;
}

// Codes meaning the device has disappeared (adapter unplugged, descriptor invalid); fail() makes
// these permanent, while other codes only set lastError.
bool isGoneError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EBADF;
}

// One open tty, owned by the object and closed in the destructor, plus the reader thread that
// feeds m_input and raises events.
class PosixSerialDevice final : public SerialDevice {
public:
    // Takes the current counters and modem bits as a baseline, so the reader reports only changes
    // after open. If the pipe cannot be made, the wake ends stay -1 and the reader polls only the
    // descriptor, so a stop request is noticed within kReaderPollMs.
    PosixSerialDevice(int fd, PortLock lock, bool hasModemLines)
        : m_fd(fd), m_lock(std::move(lock)), m_hasModemLines(hasModemLines)
    {
        serial_icounter_struct counts{};
        m_hasCounters = ::ioctl(m_fd, TIOCGICOUNT, &counts) == 0;
        m_lastCounts = counts;
        if (m_hasModemLines) {
            int bits = 0;
            if (::ioctl(m_fd, TIOCMGET, &bits) == 0)
                m_lastModem = bits;
        }
        if (::pipe2(m_wake.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            m_wake = {-1, -1};
        m_reader = std::thread([this] { readerLoop(); });
    }

    // m_stop is set under the mutex and the reader is woken and joined before the descriptor is
    // closed, so the reader never polls or reads a closed descriptor.
    ~PosixSerialDevice() override
    {
        {
            std::lock_guard guard(m_mutex);
            m_stop = true;
        }
        wakeReader();
        m_reader.join();
        ::close(m_fd);
        for (int fd : m_wake) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    // Only the input capacity is used; the output size is ignored. A smaller capacity does not
    // drop bytes already queued, it only refuses new ones until the queue drains below it.
    bool setupQueues(std::uint32_t inSize, std::uint32_t /*outSize*/) override
    {
        std::lock_guard guard(m_mutex);
        if (failedLocked())
            return false;
        m_inCapacity = inSize > 0 ? inSize : kDefaultInQueue;
        return true;
    }

    // Starts from the last accepted settings, so fields termiosToLine does not set keep those
    // values. The baud rate is what termios2 reports the driver is running at, not what was
    // requested.
    bool getLineSettings(LineSettings& settings) override
    {
        termios tio{};
        if (::tcgetattr(m_fd, &tio) != 0)
            return fail(errno);
        std::uint32_t rate = 0;
        int error = 0;
        if (!readBaudRate(m_fd, rate, error))
            return fail(error);

        std::lock_guard guard(m_mutex);
        settings = m_settings;
        settings.baudRate = rate;
        termiosToLine(tio, settings);
        return true;
    }

    // Order matters: the other attributes and any standard speed go in first with tcsetattr. A
    // custom rate is applied after that, because tcsetattr writes the speed code held in tio. The
    // rate is then read back and checked against kBaudTolerancePercent. m_settings changes only
    // when every step succeeds.
    bool setLineSettings(const LineSettings& settings) override
    {
        termios tio{};
        if (::tcgetattr(m_fd, &tio) != 0)
            return fail(errno);
        // A zero rate or settings lineToTermios rejects are argument errors; refuse does not mark
        // the device failed.
        if (settings.baudRate == 0 || !lineToTermios(settings, tio))
            return refuse(EINVAL);

        const auto standard = standardBaud(settings.baudRate);
        if (standard) {
            ::cfsetispeed(&tio, *standard);
            ::cfsetospeed(&tio, *standard);
        }
        if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
            return fail(errno);
        int error = 0;
        if (!standard && !setCustomBaudRate(m_fd, settings.baudRate, error))
            return fail(error);

        std::uint32_t actual = 0;
        if (!readBaudRate(m_fd, actual, error))
            return fail(error);
        // The difference is taken in signed 64 bits so it cannot wrap, whichever side is larger.
        const auto diff = static_cast<std::uint64_t>(
            std::llabs(static_cast<long long>(actual) - static_cast<long long>(settings.baudRate)));
        if (diff * 100 > static_cast<std::uint64_t>(settings.baudRate) * kBaudTolerancePercent)
            return refuse(EINVAL);

        std::lock_guard guard(m_mutex);
        m_settings = settings;
        return true;
    }

    // 0 means a read returns at once with whatever is queued, possibly nothing.
    bool setReadTimeout(std::uint32_t totalMs) override
    {
        std::lock_guard guard(m_mutex);
        m_readTimeoutMs = totalMs;
        return !failedLocked();
    }

    bool setWriteTimeouts(std::uint32_t perByteMs, std::uint32_t constantMs) override
    {
        std::lock_guard guard(m_mutex);
        m_writePerByteMs = perByteMs;
        m_writeConstantMs = constantMs;
        return !failedLocked();
    }

    // Serves bytes from m_input, never from the descriptor. If the queue is empty and a time-out
    // is set, it waits for the first byte or a failure, then returns what is there: fewer than
    // asked, or 0 on time-out. Once the device is failed it returns -1 even if bytes are still
    // queued.
    int read(std::uint8_t* buffer, std::size_t count) override
    {
        std::unique_lock guard(m_mutex);
        if (failedLocked())
            return -1;
        if (count == 0)
            return 0;
        // The predicate protects against spurious wake-ups and against notifications about events
        // other than input.
        if (m_input.empty() && m_readTimeoutMs > 0) {
            m_cv.wait_for(guard, milliseconds(m_readTimeoutMs),
                          [this] { return !m_input.empty() || m_failed; });
        }
        if (m_input.empty() && failedLocked())
            return -1;
        const std::size_t n = std::min(count, m_input.size());
        std::copy_n(m_input.begin(), n, buffer);
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }

    // The descriptor is non-blocking, so a full buffer shows as EAGAIN and the loop waits for
    // POLLOUT. The limit is perByteMs * count + constantMs; for example, 10 ms per byte, 100 bytes
    // and 50 ms give 1050 ms. A limit of 0 means loop until everything is written.
    int write(const std::uint8_t* buffer, std::size_t count) override
    {
        std::uint64_t limitMs = 0;
        {
            std::lock_guard guard(m_mutex);
            if (failedLocked())
                return -1;
            limitMs = static_cast<std::uint64_t>(m_writePerByteMs) * count + m_writeConstantMs;
        }
        const auto deadline = steady_clock::now() + milliseconds(limitMs);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(m_fd, buffer + done, count - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            // A signal interrupting the write is not an error; it is retried at once.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                fail(errno);
                return -1;
            }
            int sliceMs = kWritePollSliceMs;
            if (limitMs > 0) {
                const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
                if (left <= 0)
                    break;  // time-out: what went out is the result
                sliceMs = static_cast<int>(std::min<long long>(left, kWritePollSliceMs));
            }
            pollfd pfd{m_fd, POLLOUT, 0};
            // An error or hang-up seen while waiting to write means the line is gone, so it fails
            // the device with EIO.
            if (::poll(&pfd, 1, sliceMs) > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) {
                fail(EIO);
                return -1;
            }
        }
        // Both flags let the line report that output has gone: m_txPending feeds kEvTxEmpty in the
        // reader, and m_drainNeeded makes clearError wait for the UART.
        if (done > 0) {
            std::lock_guard guard(m_mutex);
            m_txPending = true;
            m_drainNeeded = true;
        }
        return static_cast<int>(done);
    }

    // Returns and resets the error bits gathered by the reader since the last call. The hold flags
    // are always false, and inQueue counts m_input rather than the kernel's queue. The tcdrain
    // runs outside the mutex, so the reader keeps filling input while it blocks.
    bool clearError(std::uint32_t& errors, ComStat& status) override
    {
        bool drain = false;
        {
            std::lock_guard guard(m_mutex);
            if (failedLocked())
                return false;
            errors = m_errors;
            m_errors = 0;
            status = ComStat{};
            status.inQueue = static_cast<std::uint32_t>(m_input.size());
            drain = m_drainNeeded;
        }
        int pending = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0)
            return fail(errno);
        // The driver's queue empties before the UART has shifted out its last bytes; RS-485
        // RTS may drop only after that, so "empty" is reported once tcdrain has returned.
        if (pending == 0 && drain) {
            if (::tcdrain(m_fd) != 0)
                return fail(errno);
            std::lock_guard guard(m_mutex);
            m_drainNeeded = false;
        }
        status.outQueue = static_cast<std::uint32_t>(std::max(pending, 0));
        return true;
    }

    bool purge(std::uint32_t purgeBits) override
    {
        if (isFailed())
            return false;
        // Abort and clear are treated alike: the kernel input and the local queue are both
        // emptied.
        if (purgeBits & (kPurgeRxAbort | kPurgeRxClear)) {
            if (::tcflush(m_fd, TCIFLUSH) != 0)
                return fail(errno);
            std::lock_guard guard(m_mutex);
            m_input.clear();
            // A chunk the reader took from the device before the flush must not follow it.
            ++m_purgeGeneration;
        }
        // Output purge flushes only the kernel queue; bytes a concurrent write has not handed over
        // yet are not affected.
        if (purgeBits & (kPurgeTxAbort | kPurgeTxClear)) {
            if (::tcflush(m_fd, TCOFLUSH) != 0)
                return fail(errno);
        }
        return true;
    }

    // stillThere comes first, because a pseudo-terminal whose far side has closed can still accept
    // these ioctls.
    bool escape(EscapeFunction function) override
    {
        if (isFailed() || !stillThere())
            return false;
        int result = 0;
        switch (function) {
        case EscapeFunction::SetRts:
        case EscapeFunction::ClrRts:
        case EscapeFunction::SetDtr:
        case EscapeFunction::ClrDtr: {
            // A pseudo-terminal has no modem lines: switching them is a no-op.
            if (!m_hasModemLines)
                return true;
            const bool rts = function == EscapeFunction::SetRts || function == EscapeFunction::ClrRts;
            const bool on = function == EscapeFunction::SetRts || function == EscapeFunction::SetDtr;
            const int bit = rts ? TIOCM_RTS : TIOCM_DTR;
            result = ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit);
            break;
        }
        case EscapeFunction::SetBreak:
        case EscapeFunction::ClrBreak:
            result = ::ioctl(m_fd, function == EscapeFunction::SetBreak ? TIOCSBRK : TIOCCBRK);
            // A break ioctl can fail with ENOTTY or EINVAL on a device without modem lines (such
            // as a pseudo-terminal); that is treated as a no-op, like the RTS/DTR case.
            if (result != 0 && !m_hasModemLines && (errno == ENOTTY || errno == EINVAL))
                return true;
            break;
        case EscapeFunction::SetXon: result = ::tcflow(m_fd, TCOON); break;
        case EscapeFunction::SetXoff: result = ::tcflow(m_fd, TCOOFF); break;
        // Reached only for values outside the listed enumerators.
        default: return refuse(EINVAL);
        }
        // fail() always returns false, so an error records errno and returns false.
        return result == 0 || fail(errno);
    }

    // A device without modem lines reports every line off, and still succeeds.
    bool modemStatus(std::uint32_t& modemBits) override
    {
        if (isFailed())
            return false;
        modemBits = 0;
        if (!m_hasModemLines)
            return true;
        int bits = 0;
        if (::ioctl(m_fd, TIOCMGET, &bits) != 0)
            return fail(errno);
        modemBits = toModemBits(bits);
        return true;
    }

    // Pending events are cleared, so nothing raised under the old mask is reported under the new
    // one.
    bool setEventMask(std::uint32_t eventBits) override
    {
        std::lock_guard guard(m_mutex);
        m_eventMask = eventBits;
        m_pendingEvents = 0;
        return !failedLocked();
    }

    // m_cancelled is never cleared, so after cancelWait every waitEvent returns false at once with
    // ECANCELED. Cancellation is checked before failure, so a cancelled wait reports ECANCELED
    // even on a failed device.
    bool waitEvent(std::uint32_t& events) override
    {
        std::unique_lock guard(m_mutex);
        m_cv.wait(guard, [this] { return m_cancelled || m_failed || (m_pendingEvents & m_eventMask) != 0; });
        if (m_cancelled) {
            m_lastError = ECANCELED;
            return false;
        }
        if (failedLocked())
            return false;
        events = m_pendingEvents & m_eventMask;
        // Only masked bits ever enter m_pendingEvents (see raiseLocked), so clearing everything
        // loses nothing the caller asked for.
        m_pendingEvents = 0;
        return true;
    }

    void cancelWait() override
    {
        std::lock_guard guard(m_mutex);
        m_cancelled = true;
        m_cv.notify_all();
    }

    int lastError() const override { return m_lastError; }

private:
    // TIOCM_CAR, the carrier detect line, maps to the Windows RLSD bit.
    static std::uint32_t toModemBits(int bits)
    {
        std::uint32_t result = 0;
        if (bits & TIOCM_CTS)
            result |= kMsCtsOn;
        if (bits & TIOCM_DSR)
            result |= kMsDsrOn;
        if (bits & TIOCM_RNG)
            result |= kMsRingOn;
        if (bits & TIOCM_CAR)
            result |= kMsRlsdOn;
        return result;
    }

    // A failing call: notes the code; a device that is gone stays failed. Always false.
    bool fail(int error)
    {
        // m_lastError is atomic because this runs both with and without m_mutex held and from both
        // threads.
        m_lastError = error;
        if (isGoneError(error)) {
            std::lock_guard guard(m_mutex);
            markFailedLocked(error);
        }
        return false;
    }

    // For argument errors: sets lastError and leaves the device usable.
    bool refuse(int error)
    {
        m_lastError = error;
        return false;
    }

    // Only the first failure code is kept. The notify wakes any read or waitEvent so it can return
    // the failure instead of waiting.
    void markFailedLocked(int error)
    {
        if (!m_failed) {
            m_failed = true;
            m_failError = error;
        }
        m_cv.notify_all();
    }

    // Copies the original failure code into lastError, so every refused call after a failure
    // reports the first cause rather than a stale code.
    bool failedLocked()
    {
        if (m_failed)
            m_lastError = m_failError;
        return m_failed;
    }

    bool isFailed()
    {
        std::lock_guard guard(m_mutex);
        return failedLocked();
    }

    // The far side of a pseudo-terminal closing shows only as a hang-up.
    bool stillThere()
    {
        // Requests no events and does not wait; POLLHUP, POLLERR and POLLNVAL are reported even
        // when not requested.
        pollfd pfd{m_fd, 0, 0};
        if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return fail(EIO);
        return true;
    }

    // One byte into the non-blocking pipe. If the pipe is full, the write fails, but the reader
    // already has bytes to wake on, so the wake is not lost.
    void wakeReader()
    {
        if (m_wake[1] >= 0) {
            const char byte = 0;
            [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &byte, 1);
        }
    }

    // Byte by byte: NULs are dropped when nullStrip is set; a byte arriving at capacity is dropped
    // and sets kCeRxOver and kEvErr; the others are queued with kEvRxChar. A queued byte equal to
    // evtChar also raises kEvRxFlag; with evtChar 0 and nullStrip off, each 0 byte raises it.
    void pushInputLocked(const std::uint8_t* data, std::size_t count)
    {
        std::uint32_t events = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t byte = data[i];
            if (m_settings.nullStrip && byte == 0)
                continue;
            if (m_input.size() >= m_inCapacity) {
                m_errors |= kCeRxOver;
                events |= kEvErr;
                continue;
            }
            m_input.push_back(byte);
            events |= kEvRxChar;
            if (byte == m_settings.evtChar)
                events |= kEvRxFlag;
        }
        raiseLocked(events);
    }

    void raiseLocked(std::uint32_t events)
    {
        // Only masked bits become pending. Unmasked input still notifies, because read waits on
        // the same condition variable as waitEvent.
        if (events & m_eventMask) {
            m_pendingEvents |= events & m_eventMask;
            m_cv.notify_all();
        } else if (events & kEvRxChar) {
            m_cv.notify_all();  // a read may be waiting
        }
    }

    // Line state that the driver reports only when asked: modem lines, error counters, and
    // the moment the output has gone.
    void watchLineState()
    {
        std::uint32_t events = 0;
        std::uint32_t errors = 0;
        bool txPending = false;
        std::uint32_t mask = 0;
        {
            std::lock_guard guard(m_mutex);
            txPending = m_txPending;
            mask = m_eventMask;
        }
        // kEvTxEmpty is raised once the kernel's output queue is empty after a write; m_txPending
        // is then cleared, so the event is raised once per burst of writes.
        if (txPending) {
            int pending = 0;
            if (::ioctl(m_fd, TIOCOUTQ, &pending) == 0 && pending == 0)
                events |= kEvTxEmpty;
        }
        // Changes are found by XOR with the last reading. m_lastModem is updated only while modem
        // events are masked, so the first poll after they are masked reports any change since the
        // last time the lines were read.
        if (m_hasModemLines && (mask & kModemEventBits)) {
            int bits = 0;
            if (::ioctl(m_fd, TIOCMGET, &bits) != 0) {
                fail(errno);
                return;
            }
            const int changed = bits ^ m_lastModem;
            m_lastModem = bits;
            if (changed & TIOCM_CTS)
                events |= kEvCts;
            if (changed & TIOCM_DSR)
                events |= kEvDsr;
            if (changed & TIOCM_RNG)
                events |= kEvRing;
            if (changed & TIOCM_CAR)
                events |= kEvRlsd;
        }
        if (m_hasCounters) {
            serial_icounter_struct counts{};
            if (::ioctl(m_fd, TIOCGICOUNT, &counts) == 0) {
                // Any counter change since the last look sets the matching error bit. For example,
                // frame going from 3 to 5 sets kCeFrame and raises kEvErr; break raises kEvBreak
                // rather than kEvErr.
                if (counts.brk != m_lastCounts.brk) {
                    errors |= kCeBreak;
                    events |= kEvBreak;
                }
                if (counts.frame != m_lastCounts.frame)
                    errors |= kCeFrame;
                if (counts.overrun != m_lastCounts.overrun)
                    errors |= kCeOverrun;
                if (counts.parity != m_lastCounts.parity)
                    errors |= kCeRxParity;
                if (counts.buf_overrun != m_lastCounts.buf_overrun)
                    errors |= kCeRxOver;
                if (errors & ~kCeBreak)
                    events |= kEvErr;
                m_lastCounts = counts;
            }
        }
        std::lock_guard guard(m_mutex);
        if (events & kEvTxEmpty)
            m_txPending = false;
        m_errors |= errors;
        raiseLocked(events);
    }

    // Each turn: stop if asked or failed, poll the device and the wake pipe for up to
    // kReaderPollMs, empty the pipe, read one chunk, queue it unless a purge happened meanwhile,
    // pause briefly after a short read, then poll line state. The poll time-out keeps the line
    // state polled even when no bytes arrive.
    void readerLoop()
    {
        std::vector<std::uint8_t> chunk(kReadChunk);
        for (;;) {
            {
                std::lock_guard guard(m_mutex);
                if (m_stop || m_failed)
                    return;
            }
            std::array<pollfd, 2> fds{{{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}}};
            // Without a wake pipe, only the device is polled, so stop requests wait for the poll
            // time-out.
            const int ready = ::poll(fds.data(), m_wake[0] >= 0 ? 2 : 1, kReaderPollMs);
            if (ready < 0 && errno != EINTR) {
                // Any poll failure except EINTR fails the device: EBADF is kept, everything else
                // becomes EIO, so both count as gone.
                fail(errno == EBADF ? EBADF : EIO);
                return;
            }
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                char sink[16];
                // Empties the pipe completely (it is non-blocking), so one wake does not keep the
                // next poll returning at once.
                while (::read(m_wake[0], sink, sizeof sink) > 0) {
                }
            }
            if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
                // The generation is taken before the read; a purge between the read and the push
                // changes it, and the stale chunk is discarded.
                std::uint64_t generation = 0;
                {
                    std::lock_guard guard(m_mutex);
                    generation = m_purgeGeneration;
                }
                const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
                if (n > 0) {
                    {
                        std::lock_guard guard(m_mutex);
                        if (generation == m_purgeGeneration)
                            pushInputLocked(chunk.data(), static_cast<std::size_t>(n));
                    }
                    // After a short read, this waits up to kReadCoalesceMs on the wake pipe alone,
                    // so more bytes gather in the kernel before the next read.
                    if (static_cast<std::size_t>(n) < chunk.size() && m_wake[0] >= 0) {
                        pollfd wake{m_wake[0], POLLIN, 0};
                        ::poll(&wake, 1, kReadCoalesceMs);  // a stop request ends it at once
                    }
                } else {
                    // End of file on a raw tty, or a hang-up: the device is gone (USB adapter
                    // pulled out, far end of a pseudo-terminal closed).
                    const int error = n == 0 ? EIO : errno;
                    const bool hangUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
                    // A hang-up or error flag, or any read error other than EAGAIN/EINTR, fails
                    // the device; EAGAIN or EINTR together with a hang-up is recorded as EIO.
                    // EAGAIN without a hang-up was only a spurious wake-up.
                    if (hangUp || (error != EAGAIN && error != EINTR)) {
                        std::lock_guard guard(m_mutex);
                        markFailedLocked(error == EAGAIN || error == EINTR ? EIO : error);
                    }
                }
            }
            watchLineState();
        }
    }

    const int m_fd;
    PortLock m_lock;
    const bool m_hasModemLines;
    // Written only in the constructor, before the reader starts, so the reader can read it without
    // the mutex.
    bool m_hasCounters = false;
    int m_lastModem = 0;                 // reader thread only
    serial_icounter_struct m_lastCounts{};  // reader thread only
    // Read end polled by the reader, write end used by wakeReader; both are -1 if the pipe could
    // not be made.
    std::array<int, 2> m_wake{-1, -1};
    std::atomic<int> m_lastError{0};

    // Guards every field below it except m_reader, and is the mutex m_cv waits with.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::uint8_t> m_input;
    std::uint64_t m_purgeGeneration = 0;  // counts input purges; the reader drops older chunks
    std::size_t m_inCapacity = kDefaultInQueue;
    LineSettings m_settings;
    std::uint32_t m_errors = 0;
    std::uint32_t m_eventMask = 0;
    std::uint32_t m_pendingEvents = 0;
    std::uint32_t m_readTimeoutMs = 0;
    std::uint32_t m_writePerByteMs = 0;
    std::uint32_t m_writeConstantMs = 0;
    bool m_txPending = false;
    bool m_drainNeeded = false;
    bool m_cancelled = false;
    bool m_failed = false;
    int m_failError = 0;
    bool m_stop = false;

    std::thread m_reader;  // last: starts after everything above exists
};

class PosixSerialDeviceFactory final : public SerialDeviceFactory {
public:
    explicit PosixSerialDeviceFactory(PortMap portMap) : m_portMap(std::move(portMap)) {}

    // Every failure after the open closes the descriptor before returning null, so a failed open
    // leaks nothing. O_NONBLOCK keeps open and later reads and writes from blocking; O_NOCTTY
    // keeps the port from becoming the process's controlling terminal.
    std::unique_ptr<SerialDevice> open(const std::string& deviceName, int& error) override
    {
        const auto path = m_portMap.resolve(deviceName);
        // A name the port map cannot resolve is reported as a missing device.
        if (!path) {
            error = ENOENT;
            return nullptr;
        }
        const int fd = ::open(path->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        // Refuses a path that opens but is not a terminal, such as a regular file.
        if (!::isatty(fd)) {
            ::close(fd);
            error = ENOTTY;
            return nullptr;
        }
        // A held port fails here; error is left as PortLock::acquire set it.
        auto lock = PortLock::acquire(fd, *path, error);
        if (!lock) {
            ::close(fd);
            return nullptr;
        }
        termios tio{};
        if (::tcgetattr(fd, &tio) != 0) {
            error = errno;
            ::close(fd);
            return nullptr;
        }
        // Raw bytes, no flow control of the driver's own: RTS and DTR stay the program's.
        ::cfmakeraw(&tio);
        // CLOCAL makes the line ignore carrier detect; CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
            error = errno;
            ::close(fd);
            return nullptr;
        }
        int bits = 0;
        // Whether TIOCMGET works decides if the device has modem lines; when it fails, escape and
        // modemStatus treat RTS/DTR as no-ops.
        const bool hasModemLines = ::ioctl(fd, TIOCMGET, &bits) == 0;
        return std::make_unique<PosixSerialDevice>(fd, std::move(*lock), hasModemLines);
    }

private:
    PortMap m_portMap;
};

} // namespace

// The factory keeps its own copy of the port map and resolves each open through it.
std::shared_ptr<SerialDeviceFactory> makePlatformSerialDeviceFactory(PortMap portMap)
{
    return std::make_shared<PosixSerialDeviceFactory>(std::move(portMap));
}

} // namespace lvk9::platform
