#pragma once

#include "platform/SerialDevice.h"
#include "serial/CommEventChars.h"
#include "serial/CommEventThread.h"
#include "serial/CommException.h"
#include "serial/CommTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace lvk9::serial {

// One serial port: opens the device, configures the line from its properties, writes and
// reads blocks of bytes, reports queue fill levels, drives and reads the modem lines, and
// runs a watcher thread whose events reach the handlers on the owner's thread.
//
// Every operation is meant for the owner's thread. Failures raise CommException with the
// texts of CommException.h; a device that is missing or held by another program only leaves
// the port closed (test Enabled()).
class TThreadComm {
public:
    // `factory` opens devices by name (null: the platform's, which finds "COM<n>" names in
    // the system's serial devices). `dispatcher` posts the event handlers to the owner's
    // thread; without one they run on the watcher thread (and must not close the port).
    explicit TThreadComm(std::shared_ptr<platform::SerialDeviceFactory> factory = nullptr,
                         CommDispatcher dispatcher = nullptr);
    virtual ~TThreadComm();
    TThreadComm(const TThreadComm&) = delete;
    TThreadComm& operator=(const TThreadComm&) = delete;

    void Open();
    void Close();
    bool Enabled() const { return m_open; }

    // -1 when closed; otherwise the number of bytes transferred (0 when the device failed).
    int Write(const std::uint8_t* buffer, int count);
    int Read(std::uint8_t* buffer, int count);
    int Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), static_cast<int>(bytes.size())); }
    int Read(std::span<std::uint8_t> bytes) { return Read(bytes.data(), static_cast<int>(bytes.size())); }

    // -1 when closed; 0 when the device no longer answers.
    int InQueCount();
    int OutQueCount();
    void PurgeIn();
    void PurgeOut();

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    void CheckOpen() const;

    virtual void CreateHandle();
    void DestroyHandle();

    // line: 1 CTS, 2 DSR, 3 ring, 4 RLSD; anything else tests nothing.
    bool GetModemState(int line);
    // flag: 2 DSR hold, 3 RLSD hold, 4 XOFF hold, 5 XOFF sent, anything else CTS hold.
    bool GetComState(int flag);

    void SetDTRState(bool on);
    void SetRTSState(bool on);
    void SetXONState(bool on);
    void SetBREAKState(bool on);
    // `function` as the Windows escape codes (platform::EscapeFunction).
    void EscapeComm(int function);

    void UpdateDataControlBlock();
    void UpdateDataControlBlockLock();
    void UpdateCommTimeouts();

    // The watcher's event, on the owner's thread.
    void HandleCommEvent(TThreadComm& Sender, std::uint32_t Status);

    // Properties. Setters of DeviceName, the buffer sizes, SuspendTime and MonitorEvents are
    // ignored while the port is open; the line settings apply at once when open.
    const std::string& DeviceName() const { return m_deviceName; }
    void SetDeviceName(const std::string& name);
    int ReadTimeout() const { return m_readTimeout; }
    void SetReadTimeout(int ms) { m_readTimeout = ms; }
    int WriteTimeout() const { return m_writeTimeout; }
    void SetWriteTimeout(int ms) { m_writeTimeout = ms; }
    std::uint16_t ReadBufSize() const { return m_readBufSize; }
    void SetReadBufSize(std::uint16_t size);
    std::uint16_t WriteBufSize() const { return m_writeBufSize; }
    void SetWriteBufSize(std::uint16_t size);
    std::uint32_t SuspendTime() const { return m_suspendTime; }
    void SetSuspendTime(std::uint32_t time);
    TCommEventTypes MonitorEvents() const { return m_monitorEvents; }
    void SetMonitorEvents(TCommEventTypes events);
    TBaudRate BaudRate() const { return m_baudRate; }
    void SetBaudRate(TBaudRate rate);
    TParity Parity() const { return m_parity; }
    void SetParity(TParity parity);
    TStopBits StopBits() const { return m_stopBits; }
    void SetStopBits(TStopBits stopBits);
    TDataBits DataBits() const { return m_dataBits; }
    void SetDataBits(TDataBits dataBits);
    TCommOptions Options() const { return m_options; }
    void SetOptions(TCommOptions options);
    TFlowControl FlowControl() const { return m_flowControl; }
    void SetFlowControl(TFlowControl flowControl);
    TCommEventChars& EventChars() { return m_eventChars; }
    const TCommEventChars& EventChars() const { return m_eventChars; }
    void SetEventChars(const TCommEventChars& chars) { m_eventChars.Assign(chars); }

    // Events; none of them is needed by a caller that polls the queues.
    TNotifyEvent OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty;
    TCommErrorEvent OnError;
    TCommRxCharEvent OnRxChar;
    TCommStatEvent OnComStatEvent;

private:
    struct Session;

    void openLocked();
    void closeDevice();
    void postEvent(const std::weak_ptr<Session>& session, std::uint32_t status);
    void clearErrorState();

    std::shared_ptr<platform::SerialDeviceFactory> m_factory;
    CommDispatcher m_dispatcher;
    std::recursive_mutex m_lock;

    std::unique_ptr<platform::SerialDevice> m_device;
    platform::LineSettings m_dcb{};
    std::atomic<bool> m_open{false};
    std::unique_ptr<TCommEventThread> m_watcher;
    // Alive while the port is open; an event posted before Close finds it gone and is dropped.
    std::shared_ptr<Session> m_session;

    std::string m_deviceName = "Com2";
    int m_readTimeout = 1000;
    int m_writeTimeout = 1000;
    std::uint16_t m_readBufSize = 4096;
    std::uint16_t m_writeBufSize = 2048;
    std::uint32_t m_suspendTime = 5;
    TCommEventTypes m_monitorEvents = kAllCommEvents;
    TBaudRate m_baudRate = br9600;
    TParity m_parity = paNone;
    TStopBits m_stopBits = sb10;
    TDataBits m_dataBits = da8;
    TCommEventChars m_eventChars{this};
    TCommOptions m_options;
    TFlowControl m_flowControl = fcDefault;
};

// Publishes the properties so that a window can carry an instance with stored settings.
class TComm : public TThreadComm {
public:
    using TThreadComm::TThreadComm;
    ~TComm() override = default;
};

// The stored settings of the main window's Comm1: "Com1", input queue 40960, output queue
// 32, only received characters watched, 19200 baud, 8 data bits, no parity, 2 stop bits,
// no flow control.
void applyComm1Settings(TComm& comm);

} // namespace lvk9::serial
