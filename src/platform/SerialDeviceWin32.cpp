/*
 * Serial ports on Windows behind the SerialDevice interface. The factory opens a character-device
 * name for exclusive overlapped I/O and hands the handle to a device object that owns it. Each
 * read, write and comm-event wait is issued overlapped and then waited out on its own manual-reset
 * event, so callers see blocking calls, while cancelWait on another thread can end a pending wait.
 * The device caches the last DCB and timeouts, so partial setters change only their own fields. It
 * also keeps a private input queue that clearError fills from the driver and read drains before
 * going back to the driver.
 */
#include "platform/SerialDevicePlatform.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace lvk9::platform {

namespace {

// The DCB's flow-control fields from the component's choice; DriverDefault keeps them. Without
// this, a port left in RTS toggle or handshake by another program refuses EscapeCommFunction.
void applyFlowControl(FlowControl flow, DCB& dcb)
{
    // DriverDefault returns before any field is written, so the port keeps the flow control held
    // in the DCB it started from.
    if (flow == FlowControl::DriverDefault)
        return;
    dcb.fOutxCtsFlow = flow == FlowControl::Cts;
    // For example, Cts turns on CTS output flow and RTS handshake, and turns off DSR flow and
    // XON/XOFF, with DTR held on; None turns every handshake off, with RTS disabled and DTR
    // enabled.
    dcb.fRtsControl = flow == FlowControl::Cts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
    dcb.fOutxDsrFlow = flow == FlowControl::Dtr;
    dcb.fDtrControl = flow == FlowControl::Dtr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    dcb.fOutX = flow == FlowControl::Software;
    dcb.fInX = flow == FlowControl::Software;
}

// Only the four RTS/DTR switches count here, so any other escape function keeps its
// ERROR_NOT_SUPPORTED failure.
bool isModemLineFunction(EscapeFunction function)
{
    return function == EscapeFunction::SetRts || function == EscapeFunction::ClrRts ||
           function == EscapeFunction::SetDtr || function == EscapeFunction::ClrDtr;
}

// The Win32 serial API, which the component was designed on: the driver keeps the queues,
// so this is a thin layer of overlapped calls.
class Win32SerialDevice final : public SerialDevice {
public:
    // The events are manual-reset and start unsignalled. There is one each for reads, writes and
    // event waits, so a wait pending on one thread never shares an event with a read or write.
    explicit Win32SerialDevice(HANDLE handle)
        : m_handle(handle),
          m_readEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_writeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_waitEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
    }

    // The device owns the port handle and its three events; copying is deleted below so none of
    // them is closed twice.
    ~Win32SerialDevice() override
    {
        CloseHandle(m_handle);
        CloseHandle(m_readEvent);
        CloseHandle(m_writeEvent);
        CloseHandle(m_waitEvent);
    }

    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

    // The driver gets inSize as asked, but the private input queue holds at least kDefaultInQueue:
    // inSize 1024 gives 4096, inSize 8192 gives 8192.
    bool setupQueues(std::uint32_t inSize, std::uint32_t outSize) override
    {
        {
            std::lock_guard guard(m_inputMutex);
            m_inCapacity = std::max<std::uint32_t>(inSize, kDefaultInQueue);
        }
        return check(SetupComm(m_handle, inSize, outSize));
    }

    // The DCB read here is cached in m_dcb for setLineSettings to start from; settings.flowControl
    // is left untouched.
    bool getLineSettings(LineSettings& settings) override
    {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!check(GetCommState(m_handle, &dcb)))
            return false;
        m_dcb = dcb;
        settings.baudRate = dcb.BaudRate;
        settings.dataBits = dcb.ByteSize;
        // The casts take the DCB's parity and stop-bit numbers as the enum values unchanged, and
        // setLineSettings casts them back the same way.
        settings.parity = static_cast<Parity>(dcb.Parity);
        settings.stopBits = static_cast<StopBits>(dcb.StopBits);
        settings.parityCheck = dcb.fParity;
        settings.dsrSensitivity = dcb.fDsrSensitivity;
        settings.txContinueOnXoff = dcb.fTXContinueOnXoff;
        settings.errorCharEnabled = dcb.fErrorChar;
        settings.nullStrip = dcb.fNull;
        settings.xonChar = static_cast<std::uint8_t>(dcb.XonChar);
        settings.xoffChar = static_cast<std::uint8_t>(dcb.XoffChar);
        settings.errorChar = static_cast<std::uint8_t>(dcb.ErrorChar);
        settings.eofChar = static_cast<std::uint8_t>(dcb.EofChar);
        settings.evtChar = static_cast<std::uint8_t>(dcb.EvtChar);
        settings.xonLimit = dcb.XonLim;
        settings.xoffLimit = dcb.XoffLim;
        return true;
    }

    bool setLineSettings(const LineSettings& settings) override
    {
        DCB dcb = m_dcb;  // the fields the settings do not carry stay as the driver had them
        dcb.DCBlength = sizeof dcb;
        dcb.BaudRate = settings.baudRate;
        dcb.ByteSize = settings.dataBits;
        dcb.Parity = static_cast<BYTE>(settings.parity);
        dcb.StopBits = static_cast<BYTE>(settings.stopBits);
        dcb.fParity = settings.parityCheck;
        dcb.fDsrSensitivity = settings.dsrSensitivity;
        dcb.fTXContinueOnXoff = settings.txContinueOnXoff;
        dcb.fErrorChar = settings.errorCharEnabled;
        dcb.fNull = settings.nullStrip;
        dcb.XonChar = static_cast<char>(settings.xonChar);
        dcb.XoffChar = static_cast<char>(settings.xoffChar);
        dcb.ErrorChar = static_cast<char>(settings.errorChar);
        dcb.EofChar = static_cast<char>(settings.eofChar);
        dcb.EvtChar = static_cast<char>(settings.evtChar);
        dcb.XonLim = settings.xonLimit;
        dcb.XoffLim = settings.xoffLimit;
        applyFlowControl(settings.flowControl, dcb);
        // m_dcb changes only after SetCommState accepts the DCB, so a refused setting leaves the
        // cache at the last accepted state.
        if (!check(SetCommState(m_handle, &dcb)))
            return false;
        m_dcb = dcb;
        return true;
    }

    // Both timeout setters write into the shared m_timeouts and send it whole, so each keeps the
    // fields the other set. With MAXDWORD as the interval and no multiplier, totalMs 0 makes a
    // read return at once with what the driver holds.
    bool setReadTimeout(std::uint32_t totalMs) override
    {
        m_timeouts.ReadIntervalTimeout = MAXDWORD;
        m_timeouts.ReadTotalTimeoutMultiplier = 0;
        m_timeouts.ReadTotalTimeoutConstant = totalMs;
        return check(SetCommTimeouts(m_handle, &m_timeouts));
    }

    // The write limit is perByteMs times the byte count plus constantMs: 2 and 100 give 200 ms for
    // a 50-byte write. Both at 0 means writes have no time limit.
    bool setWriteTimeouts(std::uint32_t perByteMs, std::uint32_t constantMs) override
    {
        m_timeouts.WriteTotalTimeoutMultiplier = perByteMs;
        m_timeouts.WriteTotalTimeoutConstant = constantMs;
        return check(SetCommTimeouts(m_handle, &m_timeouts));
    }

    // Bytes that clearError moved into the private queue are returned first, oldest first.
    int read(std::uint8_t* buffer, std::size_t count) override
    {
        std::size_t n = 0;
        {
            std::lock_guard guard(m_inputMutex);
            n = std::min(count, m_input.size());
            std::copy_n(m_input.begin(), n, buffer);
            m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
        }
        // Only an empty private queue leads to a plain driver read, which waits under the read
        // timeouts and can return -1.
        if (n == 0)
            return transfer(false, buffer, count, m_readEvent);
        // The rest from the driver, only as far as it has bytes already: never wait here.
        DWORD word = 0;
        COMSTAT stat{};
        // For example, count 100 with 30 queued and 50 in the driver reads 50 more and returns 80.
        // A failed top-up still returns the 30.
        if (n < count && ClearCommError(m_handle, &word, &stat) && stat.cbInQue > 0) {
            const std::size_t more = std::min<std::size_t>(count - n, stat.cbInQue);
            const int got = transfer(false, buffer + n, more, m_readEvent);
            if (got > 0)
                n += static_cast<std::size_t>(got);
        }
        return static_cast<int>(n);
    }

    int write(const std::uint8_t* buffer, std::size_t count) override
    {
        // WriteFile only reads the buffer; the cast lets one transfer routine serve both
        // directions.
        return transfer(true, const_cast<std::uint8_t*>(buffer), count, m_writeEvent);
    }

    // errors receives the driver's error bits, which ClearCommError clears as it reports them.
    bool clearError(std::uint32_t& errors, ComStat& status) override
    {
        DWORD word = 0;
        COMSTAT stat{};
        if (!check(ClearCommError(m_handle, &word, &stat)))
            return false;
        errors = word;
        // Taking the driver's bytes here is what fills the private queue, so inQueue counts that
        // queue plus what stayed in the driver, not the driver's count alone.
        const std::uint32_t queued = takeIntoInput(stat.cbInQue);
        status.ctsHold = stat.fCtsHold;
        status.dsrHold = stat.fDsrHold;
        status.rlsdHold = stat.fRlsdHold;
        status.xoffHold = stat.fXoffHold;
        status.xoffSent = stat.fXoffSent;
        status.inQueue = queued;
        status.outQueue = stat.cbOutQue;
        return true;
    }

    bool purge(std::uint32_t purgeBits) override
    {
        // Receive purges empty the private queue too, since its bytes came from the driver's
        // receive queue and would otherwise still be read after the purge.
        if (purgeBits & (kPurgeRxClear | kPurgeRxAbort)) {
            std::lock_guard guard(m_inputMutex);
            m_input.clear();
        }
        return check(PurgeComm(m_handle, purgeBits));
    }

    // A device without modem lines (a pseudo-terminal under Wine) answers the modem-line calls
    // with ERROR_NOT_SUPPORTED: switching them is a no-op there and they read off, as on a
    // pseudo-terminal of the POSIX layer. Every other failure stays one.
    bool escape(EscapeFunction function) override
    {
        // On a genuine failure the error goes to m_lastError directly; a tolerated
        // ERROR_NOT_SUPPORTED leaves m_lastError as it was.
        if (EscapeCommFunction(m_handle, static_cast<DWORD>(function)))
            return true;
        const DWORD error = GetLastError();
        if (isModemLineFunction(function) && error == ERROR_NOT_SUPPORTED)
            return true;
        m_lastError = static_cast<int>(error);
        return false;
    }

    // Without modem lines the status reads 0, every line off, and the call still succeeds.
    bool modemStatus(std::uint32_t& modemBits) override
    {
        DWORD bits = 0;
        if (!GetCommModemStatus(m_handle, &bits)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NOT_SUPPORTED) {
                m_lastError = static_cast<int>(error);
                return false;
            }
            bits = 0;
        }
        modemBits = bits;
        return true;
    }

    bool setEventMask(std::uint32_t eventBits) override { return check(SetCommMask(m_handle, eventBits)); }

    bool waitEvent(std::uint32_t& events) override
    {
        // m_cancelled is never cleared in this class, so after cancelWait this returns false at
        // once, and a wait already pending returns false even when it received an event.
        if (m_cancelled)
            return false;
        OVERLAPPED overlapped{};
        overlapped.hEvent = m_waitEvent;
        // Resetting first keeps a signal left over from an earlier wait from ending this one at
        // once.
        ResetEvent(m_waitEvent);
        DWORD mask = 0;
        // When WaitCommEvent completes at once, mask is already filled; when it is pending, the
        // overlapped completion writes mask before GetOverlappedResult returns.
        if (!WaitCommEvent(m_handle, &mask, &overlapped)) {
            if (GetLastError() != ERROR_IO_PENDING)
                return check(FALSE);
            DWORD ignored = 0;
            // cancelWait() sets the event mask anew, which completes the pending wait.
            if (!check(GetOverlappedResult(m_handle, &overlapped, &ignored, TRUE)))
                return false;
        }
        events = mask;
        return !m_cancelled;
    }

    void cancelWait() override
    {
        // The flag is set before the mask is cleared, so the woken wait sees it at its final
        // check.
        m_cancelled = true;
        SetCommMask(m_handle, 0);
    }

    int lastError() const override { return m_lastError; }

private:
    // The Win32 error is recorded only on failure; success leaves m_lastError at its earlier
    // value.
    bool check(BOOL ok)
    {
        if (!ok)
            m_lastError = static_cast<int>(GetLastError());
        return ok != FALSE;
    }

    // A driver queue smaller than the one asked for (Wine on a pseudo-terminal holds 4095
    // bytes, whatever SetupComm asked) would never show a whole page queued: what the driver
    // holds moves into our own queue of the requested size each time the queue is looked at.
    // Returns the bytes queued in all.
    std::uint32_t takeIntoInput(DWORD driverQueued)
    {
        // The mutex is held across the driver read, so read cannot drain the queue while bytes are
        // being added to it.
        std::lock_guard guard(m_inputMutex);
        // For example, with capacity 8192, 1000 queued and 4095 in the driver, room is 7192, all
        // 4095 are read and 5095 is returned. A full queue reads nothing and reports its size plus
        // the driver's count.
        const std::size_t room = m_inCapacity > m_input.size() ? m_inCapacity - m_input.size() : 0;
        const std::size_t wanted = std::min<std::size_t>(driverQueued, room);
        if (wanted > 0) {
            std::vector<std::uint8_t> chunk(wanted);
            const int got = transfer(false, chunk.data(), chunk.size(), m_readEvent);
            if (got > 0)
                m_input.insert(m_input.end(), chunk.begin(), chunk.begin() + got);
            else
                return static_cast<std::uint32_t>(m_input.size()) + driverQueued;
            driverQueued -= static_cast<DWORD>(got);
        }
        return static_cast<std::uint32_t>(m_input.size()) + driverQueued;
    }

    // The handle is opened overlapped, so every ReadFile and WriteFile needs an OVERLAPPED. A
    // pending one is waited out by GetOverlappedResult with TRUE, which makes the call blocking.
    // The result is the bytes moved, or -1 with m_lastError set.
    int transfer(bool writing, std::uint8_t* buffer, std::size_t count, HANDLE event)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        // Resetting first ensures the wait below cannot end on an earlier operation's signal.
        ResetEvent(event);
        DWORD done = 0;
        const DWORD size = static_cast<DWORD>(count);
        const BOOL ok = writing ? WriteFile(m_handle, buffer, size, &done, &overlapped)
                                : ReadFile(m_handle, buffer, size, &done, &overlapped);
        if (!ok) {
            if (GetLastError() != ERROR_IO_PENDING) {
                check(FALSE);
                return -1;
            }
            if (!check(GetOverlappedResult(m_handle, &overlapped, &done, TRUE)))
                return -1;
        }
        return static_cast<int>(done);
    }

    HANDLE m_handle;
    HANDLE m_readEvent;
    HANDLE m_writeEvent;
    HANDLE m_waitEvent;
    static constexpr std::uint32_t kDefaultInQueue = 4096;
    std::mutex m_inputMutex;
    std::deque<std::uint8_t> m_input;
    std::uint32_t m_inCapacity = kDefaultInQueue;
    DCB m_dcb{};
    COMMTIMEOUTS m_timeouts{};
    // This flag is written by cancelWait's caller while another thread sits in waitEvent, hence
    // atomic.
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_lastError{0};
};

class Win32SerialDeviceFactory final : public SerialDeviceFactory {
public:
    std::unique_ptr<SerialDevice> open(const std::string& deviceName, int& error) override
    {
        // Share mode 0 opens the port exclusively, so a port already in use fails with its Win32
        // error. Overlapped mode is what transfer and waitEvent rely on.
        HANDLE handle = CreateFileA(deviceName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = static_cast<int>(GetLastError());
            return nullptr;
        }
        // A name that opens but is not a character device, such as a disk file, is closed and
        // refused.
        if (GetFileType(handle) != FILE_TYPE_CHAR) {
            error = ERROR_INVALID_HANDLE;
            CloseHandle(handle);
            return nullptr;
        }
        return std::make_unique<Win32SerialDevice>(handle);
    }
};

} // namespace

// Windows opens "\\.\COM<n>" names as they stand; the port map is a Linux matter.
std::shared_ptr<SerialDeviceFactory> makePlatformSerialDeviceFactory(PortMap /*portMap*/)
{
    return std::make_shared<Win32SerialDeviceFactory>();
}

} // namespace lvk9::platform
