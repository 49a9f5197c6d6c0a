/*
 * Implements the serial port component. Open creates the device through the factory, applies
 * time-outs and line settings, sizes the queues and starts a watcher thread. The watcher's events
 * pass through postEvent, and the dispatcher when one is set, into HandleCommEvent and the On...
 * handlers. Close and the destructor tear this down through DestroyHandle. A recursive mutex
 * guards the device, so locked methods may call each other: Open reaches DestroyHandle, and the
 * setters reach UpdateDataControlBlock. m_open is atomic, so the closed-port fast paths test it
 * without the lock. A Session token made on each open lets events queued before Close be dropped.
 */
#include "serial/Comm.h"

#include "platform/SerialDevicePlatform.h"

#include <algorithm>

namespace lvk9::serial {

using platform::ComStat;
using platform::EscapeFunction;

namespace {
// Aborts pending transfers and empties both queues; used after every break change.
constexpr std::uint32_t kPurgeAll = platform::kPurgeTxAbort | platform::kPurgeRxAbort |
                                    platform::kPurgeTxClear | platform::kPurgeRxClear;
// Written into both the XON and the XOFF limit of the line settings on every update.
constexpr std::uint16_t kXonXoffLimit = 1024;
// Divided by the baud-rate ordinal in UpdateCommTimeouts to give the per-byte write time-out.
constexpr std::uint32_t kWriteTimeoutBase = 19200;
} // namespace

// Carries no data; only its lifetime matters, as a token that each posted event holds through a
// weak pointer.
struct TThreadComm::Session {};

// A null factory falls back to the platform's device factory; a null dispatcher makes events run
// on the watcher thread.
TThreadComm::TThreadComm(std::shared_ptr<platform::SerialDeviceFactory> factory, CommDispatcher dispatcher)
    : m_factory(factory ? std::move(factory) : platform::makePlatformSerialDeviceFactory()),
      m_dispatcher(std::move(dispatcher))
{
}

TThreadComm::~TThreadComm()
{
    // Stops the watcher thread before the members it refers to are destroyed.
    Close();
}

void TThreadComm::Open()
{
    std::unique_lock guard(m_lock);
    // Code -1 marks a refusal by the component rather than a system error.
    if (m_open)
        throw CommException(kErrPortAlreadyOpen, -1);
    CreateHandle();
    // A missing or busy device leaves the port closed without an exception; callers test
    // Enabled().
    if (!m_open)
        return;

    try {
        // Time-outs are applied before line settings; a CommException from either closes the
        // device again in the catch below.
        UpdateCommTimeouts();
        UpdateDataControlBlock();
    } catch (...) {
        // Never open without a watcher.
        DestroyHandle();
        throw;
    }
    int bufferError = 0;
    // A queue sizing failure does not stop the open: the watcher still starts, and the exception
    // is raised at the end, so the caller catches it while Enabled() is already true.
    const bool buffersFailed = !m_device->setupQueues(m_readBufSize, m_writeBufSize);
    if (buffersFailed)
        bufferError = m_device->lastError();

    // A fresh token for each open; events from an earlier session hold only weak pointers to the
    // old token.
    m_session = std::make_shared<Session>();
    // The watcher's constructor narrows the device's event mask to MonitorEvents, replacing the
    // full mask set in CreateHandle.
    m_watcher = std::make_unique<TCommEventThread>(*m_device, m_suspendTime, m_monitorEvents);
    m_watcher->SetCallback(
        [this, session = std::weak_ptr<Session>(m_session)](std::uint32_t status) { postEvent(session, status); });
    m_watcher->Start();

    guard.unlock();
    if (buffersFailed)
        throw CommException(kErrInitBuffers, bufferError);
}

void TThreadComm::Close()
{
    // Closing a closed port does nothing.
    std::lock_guard guard(m_lock);
    if (m_open)
        DestroyHandle();
}

void TThreadComm::CreateHandle()
{
    int error = 0;
    // The system error code in `error` is dropped; a failure shows only through m_open.
    auto device = m_factory->open(m_deviceName, error);
    if (!device) {
        m_open = false;
        return;
    }
    m_device = std::move(device);
    m_open = true;
    // Every event is enabled first; the watcher built in Open then sets the mask it was given.
    m_device->setEventMask(platform::kEvAll);
}

void TThreadComm::DestroyHandle()
{
    // The mutex is recursive, and it is already held when this is reached from Open or Close.
    std::lock_guard guard(m_lock);
    // Reset first, so that an event already handed to the dispatcher finds its session expired and
    // is dropped.
    m_session.reset();
    if (m_watcher) {
        // Stop joins the thread, and the watcher refers to the device, so the watcher must end
        // before m_device is released.
        m_watcher->Stop();
        m_watcher.reset();
    }
    m_device.reset();
    m_open = false;
}

// Runs on the watcher thread, while the watcher holds its callback mutex.
void TThreadComm::postEvent(const std::weak_ptr<Session>& session, std::uint32_t status)
{
    auto deliver = [this, session, status] {
        // An expired session means the port was closed, or closed and reopened, after the event
        // was posted.
        if (auto alive = session.lock())
            HandleCommEvent(*this, status);
    };
    if (m_dispatcher)
        m_dispatcher(std::move(deliver));
    else
        deliver();
}

void TThreadComm::clearErrorState()
{
    std::uint32_t errors = 0;
    ComStat status;
    // Clears the device's error condition so that later transfers are not held up; the error bits
    // and status are discarded.
    m_device->clearError(errors, status);
}

int TThreadComm::Write(const std::uint8_t* buffer, int count)
{
    // The unlocked test is a fast path; the test is repeated under the lock because the port may
    // have been closed in between.
    if (!m_open)
        return -1;
    std::lock_guard guard(m_lock);
    if (!m_open)
        return -1;
    if (count <= 0)
        return 0;
    const int written = m_device->write(buffer, static_cast<std::size_t>(count));
    // A failing device is reported as 0 bytes, like a short write, after its error state is
    // cleared.
    if (written < 0) {
        clearErrorState();
        return 0;
    }
    return written;
}

int TThreadComm::Read(std::uint8_t* buffer, int count)
{
    if (!m_open)
        return -1;
    std::lock_guard guard(m_lock);
    if (!m_open)
        return -1;
    // Cleared before reading so that a pending line error does not stop the read.
    clearErrorState();
    if (count <= 0)
        return 0;
    const int got = m_device->read(buffer, static_cast<std::size_t>(count));
    if (got < 0) {
        clearErrorState();
        return 0;
    }
    return got;
}

int TThreadComm::InQueCount()
{
    if (!m_open)
        return -1;
    std::uint32_t errors = 0;
    ComStat status;
    // clearError also fills in the queue counts; if it fails, the queue counts as empty.
    if (!m_device->clearError(errors, status))
        return 0;
    return static_cast<int>(status.inQueue);
}

int TThreadComm::OutQueCount()
{
    if (!m_open)
        return -1;
    std::uint32_t errors = 0;
    ComStat status;
    if (!m_device->clearError(errors, status))
        return 0;
    return static_cast<int>(status.outQueue);
}

void TThreadComm::PurgeIn()
{
    if (m_open)
        m_device->purge(platform::kPurgeRxClear | platform::kPurgeRxAbort);
}

void TThreadComm::PurgeOut()
{
    if (m_open)
        m_device->purge(platform::kPurgeTxClear | platform::kPurgeTxAbort);
}

void TThreadComm::CheckOpen() const
{
    // Throws when the port is open and returns quietly when it is closed.
    if (m_open)
        throw CommException(kErrPortAlreadyOpen, -1);
}

bool TThreadComm::GetModemState(int line)
{
    if (!m_open)
        return false;
    std::uint32_t bits = 0;
    // A failed status read gives false for every line; each case then tests one bit of the modem
    // status word.
    if (!m_device->modemStatus(bits))
        return false;
    switch (line) {
    case 1: return (bits & platform::kMsCtsOn) != 0;
    case 2: return (bits & platform::kMsDsrOn) != 0;
    case 3: return (bits & platform::kMsRingOn) != 0;
    case 4: return (bits & platform::kMsRlsdOn) != 0;
    default: return false;
    }
}

bool TThreadComm::GetComState(int flag)
{
    if (!m_open)
        return false;
    std::uint32_t errors = 0;
    ComStat status;
    m_device->clearError(errors, status);
    switch (flag) {
    case 2: return status.dsrHold;
    case 3: return status.rlsdHold;
    case 4: return status.xoffHold;
    case 5: return status.xoffSent;
    default: return status.ctsHold;
    }
}

void TThreadComm::SetDTRState(bool on)
{
    // Through EscapeComm, so this throws CommException when the port is closed or the device
    // refuses.
    EscapeComm(static_cast<int>(on ? EscapeFunction::SetDtr : EscapeFunction::ClrDtr));
}

void TThreadComm::SetRTSState(bool on)
{
    EscapeComm(static_cast<int>(on ? EscapeFunction::SetRts : EscapeFunction::ClrRts));
}

void TThreadComm::SetXONState(bool on)
{
    EscapeComm(static_cast<int>(on ? EscapeFunction::SetXon : EscapeFunction::SetXoff));
}

void TThreadComm::SetBREAKState(bool on)
{
    // EscapeComm throws on a closed port, so the purge below runs only while the port is open.
    EscapeComm(static_cast<int>(on ? EscapeFunction::SetBreak : EscapeFunction::ClrBreak));
    std::lock_guard guard(m_lock);
    if (m_open)
        m_device->purge(kPurgeAll);
}

void TThreadComm::EscapeComm(int function)
{
    std::lock_guard guard(m_lock);
    if (!m_open)
        throw CommException(kErrPortNotOpen, -1);
    // The device's last error becomes the exception code.
    if (!m_device->escape(static_cast<EscapeFunction>(function)))
        throw CommException(kErrEscape, m_device->lastError());
}

void TThreadComm::UpdateDataControlBlock()
{
    // On a closed port the stored properties are applied at the next Open, which calls this.
    if (!m_open)
        return;
    // The result is ignored here; Open checks its own call to the same sizing.
    m_device->setupQueues(m_readBufSize, m_writeBufSize);
    // The current settings are read first, so fields not assigned below keep the driver's values.
    m_device->getLineSettings(m_dcb);
    // Each enumeration goes through its CommTypes conversion; for example, br19200 gives 19200.
    m_dcb.baudRate = baudRateValue(m_baudRate);
    m_dcb.parity = parityValue(m_parity);
    m_dcb.stopBits = stopBitsValue(m_stopBits);
    m_dcb.dataBits = dataBitsValue(m_dataBits);
    m_dcb.xonChar = m_eventChars.XOnChar();
    m_dcb.xoffChar = m_eventChars.XOffChar();
    m_dcb.errorChar = m_eventChars.ErrorChar();
    m_dcb.eofChar = m_eventChars.EofChar();
    m_dcb.evtChar = m_eventChars.EvtChar();
    m_dcb.xonLimit = kXonXoffLimit;
    m_dcb.xoffLimit = kXonXoffLimit;
    m_dcb.parityCheck = m_options.contains(coParityCheck);
    m_dcb.dsrSensitivity = m_options.contains(coDsrSensitivity);
    m_dcb.txContinueOnXoff = m_options.contains(coIgnoreXOff);
    m_dcb.errorCharEnabled = m_options.contains(coErrorChar);
    m_dcb.nullStrip = m_options.contains(coNullStrip);
    m_dcb.flowControl = flowControlValue(m_flowControl);
    // The properties already hold the new values when this throws.
    if (!m_device->setLineSettings(m_dcb))
        throw CommException(kErrUpdateDcb, m_device->lastError());
}

void TThreadComm::UpdateDataControlBlockLock()
{
    // Used by the property setters; Open calls the unlocked variant because it already holds the
    // lock.
    std::lock_guard guard(m_lock);
    UpdateDataControlBlock();
}

void TThreadComm::UpdateCommTimeouts()
{
    if (!m_device)
        return;
    // br110 has ordinal 0, for which the rule gives no value: no write time-out then.
    const auto ordinal = static_cast<std::uint32_t>(m_baudRate);
    // Example: br19200 has ordinal 8, so the per-byte write time-out is 19200 / 8 = 2400, and
    // br9600 (ordinal 6) gives 3200; the constant part is 0.
    const std::uint32_t perByte = ordinal == 0 ? 0 : kWriteTimeoutBase / ordinal;
    // A negative ReadTimeout is clamped to 0.
    const auto readTimeout = static_cast<std::uint32_t>(std::max(m_readTimeout, 0));
    if (!m_device->setReadTimeout(readTimeout) || !m_device->setWriteTimeouts(perByte, 0))
        throw CommException(kErrUpdateTimeouts, m_device->lastError());
}

void TThreadComm::HandleCommEvent(TThreadComm& Sender, std::uint32_t Status)
{
    using namespace platform;
    std::uint32_t errors = 0;
    ComStat status;
    // One status read serves the whole event: its error bits go to OnError, and its input count
    // goes to OnRxChar and OnComStatEvent.
    if (m_open)
        m_device->clearError(errors, status);

    if ((Status & kEvBreak) && OnBreak)
        OnBreak(Sender);
    if ((Status & kEvCts) && OnCts)
        OnCts(Sender);
    if ((Status & kEvDsr) && OnDsr)
        OnDsr(Sender);
    if ((Status & kEvErr) && OnError)
        OnError(Sender, static_cast<int>(errors));
    if ((Status & kEvRing) && OnRing)
        OnRing(Sender);
    if ((Status & kEvRlsd) && OnRlsd)
        OnRlsd(Sender);
    // Fires only when bytes are actually waiting, and passes their count.
    if ((Status & kEvRxChar) && status.inQueue > 0 && OnRxChar)
        OnRxChar(Sender, status.inQueue);
    if ((Status & kEvRxFlag) && OnRxFlag)
        OnRxFlag(Sender);
    if ((Status & kEvTxEmpty) && OnTxEmpty)
        OnTxEmpty(Sender);
    // Called for every event, whatever bits it carries.
    if (OnComStatEvent)
        OnComStatEvent(Sender, Status, status);
}

void TThreadComm::SetDeviceName(const std::string& name)
{
    // The name is used only when the device is opened.
    if (!m_open)
        m_deviceName = name;
}

void TThreadComm::SetReadBufSize(std::uint16_t size)
{
    if (!m_open)
        m_readBufSize = size;
}

void TThreadComm::SetWriteBufSize(std::uint16_t size)
{
    if (!m_open)
        m_writeBufSize = size;
}

void TThreadComm::SetSuspendTime(std::uint32_t time)
{
    // SuspendTime and MonitorEvents are handed to the watcher when Open builds it.
    if (!m_open)
        m_suspendTime = time;
}

void TThreadComm::SetMonitorEvents(TCommEventTypes events)
{
    if (!m_open)
        m_monitorEvents = events;
}

void TThreadComm::SetBaudRate(TBaudRate rate)
{
    // An unchanged value returns early, without a call to the device.
    if (rate == m_baudRate)
        return;
    m_baudRate = rate;
    // On a closed port the value is only stored; on an open port it is applied at once and may
    // throw CommException.
    UpdateDataControlBlockLock();
}

void TThreadComm::SetParity(TParity parity)
{
    if (parity == m_parity)
        return;
    m_parity = parity;
    UpdateDataControlBlockLock();
}

void TThreadComm::SetStopBits(TStopBits stopBits)
{
    if (stopBits == m_stopBits)
        return;
    m_stopBits = stopBits;
    UpdateDataControlBlockLock();
}

void TThreadComm::SetDataBits(TDataBits dataBits)
{
    if (dataBits == m_dataBits)
        return;
    m_dataBits = dataBits;
    UpdateDataControlBlockLock();
}

void TThreadComm::SetOptions(TCommOptions options)
{
    if (options == m_options)
        return;
    m_options = options;
    UpdateDataControlBlockLock();
}

void TThreadComm::SetFlowControl(TFlowControl flowControl)
{
    if (flowControl == m_flowControl)
        return;
    m_flowControl = flowControl;
    UpdateDataControlBlockLock();
}

void applyComm1Settings(TComm& comm)
{
    // These setters take effect only on a closed port, so this must run before Open.
    comm.SetDeviceName("Com1");
    comm.SetReadBufSize(40960);
    comm.SetWriteBufSize(32);
    comm.SetMonitorEvents({evRxChar});
    comm.SetBaudRate(br19200);
    // Data bits and parity stay at their defaults, da8 and paNone.
    comm.SetStopBits(sb20);
    comm.SetFlowControl(fcNone);
}

} // namespace lvk9::serial
