#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lvk9::platform {

// The operations the Windows serial API gave the serial component, with the same results.
// Implementations: POSIX termios (real ports and pseudo-terminals), Win32 where built there,
// and the in-memory line of the unit tests. Calls return false / -1 on failure and leave the
// system error code in lastError().

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class StopBits : std::uint8_t { One = 0, OnePointFive = 1, Two = 2 };
// The driver's own flow control. None leaves RTS and DTR to escape(); DriverDefault keeps
// whatever the driver reports.
enum class FlowControl : std::uint8_t { None, Cts, Dtr, Software, DriverDefault };

struct LineSettings {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;  // 4 .. 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool parityCheck = false;      // fParity
    bool dsrSensitivity = false;   // fDsrSensitivity
    bool txContinueOnXoff = false; // fTXContinueOnXoff
    bool errorCharEnabled = false; // fErrorChar
    bool nullStrip = false;        // fNull
    std::uint8_t xonChar = 17;
    std::uint8_t xoffChar = 19;
    std::uint8_t errorChar = 0;
    std::uint8_t eofChar = 0;
    std::uint8_t evtChar = 0;
    std::uint16_t xonLimit = 1024;
    std::uint16_t xoffLimit = 1024;
    FlowControl flowControl = FlowControl::DriverDefault;
};

// Communication event bits, as the Windows event mask has them.
enum CommEventBits : std::uint32_t {
    kEvRxChar = 0x0001,
    kEvRxFlag = 0x0002,
    kEvTxEmpty = 0x0004,
    kEvCts = 0x0008,
    kEvDsr = 0x0010,
    kEvRlsd = 0x0020,
    kEvBreak = 0x0040,
    kEvErr = 0x0080,
    kEvRing = 0x0100,
    kEvAll = 0x01FF,
};

// Modem status bits.
enum ModemStatusBits : std::uint32_t {
    kMsCtsOn = 0x0010,
    kMsDsrOn = 0x0020,
    kMsRingOn = 0x0040,
    kMsRlsdOn = 0x0080,
};

// Purge flags.
enum PurgeBits : std::uint32_t {
    kPurgeTxAbort = 0x0001,
    kPurgeRxAbort = 0x0002,
    kPurgeTxClear = 0x0004,
    kPurgeRxClear = 0x0008,
};

enum class EscapeFunction { SetXoff = 1, SetXon = 2, SetRts = 3, ClrRts = 4, SetDtr = 5, ClrDtr = 6, SetBreak = 8, ClrBreak = 9 };

// Error word bits of clearError().
enum CommErrorBits : std::uint32_t {
    kCeRxOver = 0x0001,   // input queue overflow
    kCeOverrun = 0x0002,  // hardware overrun
    kCeRxParity = 0x0004,
    kCeFrame = 0x0008,
    kCeBreak = 0x0010,
};

struct ComStat {
    bool ctsHold = false;
    bool dsrHold = false;
    bool rlsdHold = false;
    bool xoffHold = false;
    bool xoffSent = false;
    std::uint32_t inQueue = 0;   // cbInQue
    std::uint32_t outQueue = 0;  // cbOutQue
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    virtual bool setupQueues(std::uint32_t inSize, std::uint32_t outSize) = 0;
    virtual bool getLineSettings(LineSettings& settings) = 0;
    virtual bool setLineSettings(const LineSettings& settings) = 0;
    // Total read time-out: a read returns what is queued at once, or waits up to this long
    // for the first bytes.
    virtual bool setReadTimeout(std::uint32_t totalMs) = 0;
    // Write time-out of count * perByteMs + constantMs; 0 and 0 mean no limit.
    virtual bool setWriteTimeouts(std::uint32_t perByteMs, std::uint32_t constantMs)
    {
        (void)perByteMs;
        (void)constantMs;
        return true;
    }

    // Number of bytes transferred, or -1 on failure.
    virtual int read(std::uint8_t* buffer, std::size_t count) = 0;
    virtual int write(const std::uint8_t* buffer, std::size_t count) = 0;

    // ClearCommError: the error word and the queue state; clears the device's error state.
    virtual bool clearError(std::uint32_t& errors, ComStat& status) = 0;
    virtual bool purge(std::uint32_t purgeBits) = 0;
    virtual bool escape(EscapeFunction function) = 0;
    virtual bool modemStatus(std::uint32_t& modemBits) = 0;

    virtual bool setEventMask(std::uint32_t eventBits) = 0;
    // Blocks until one of the masked events happens (true, bits in `events`) or until
    // cancelWait() is called or the device fails (false).
    virtual bool waitEvent(std::uint32_t& events) = 0;
    // Safe to call from any thread.
    virtual void cancelWait() = 0;

    virtual int lastError() const = 0;
};

// Opens a device by name; a null result means it does not exist or is held by another
// program, with the system code in `error`.
class SerialDeviceFactory {
public:
    virtual ~SerialDeviceFactory() = default;
    virtual std::unique_ptr<SerialDevice> open(const std::string& deviceName, int& error) = 0;
};

} // namespace lvk9::platform
