#include "protocol/LinkLayer.h"

#include "platform/HostHelpers.h"
#include "serial/Comm.h"

#include <algorithm>
#include <array>
#include <string>

namespace lvk9::protocol {

using platform::LampColor;

LinkLayer::LinkLayer(serial::TThreadComm& comm, platform::Host& host, platform::Clock& clock,
                     serial::LineState& state, std::function<bool()> reopenPort)
    : m_comm(comm), m_host(host), m_clock(clock), m_state(state), m_reopenPort(std::move(reopenPort))
{
}

void LinkLayer::lamp(LampColor color)
{
    platform::SetLinkColor(m_host, m_clock, color);
}

void LinkLayer::setDirection(bool transmit)
{
    try {
        m_comm.SetRTSState(transmit);
    } catch (const serial::CommException&) {
        if (m_reopenPort)
            m_reopenPort();
        else
            m_state.PortFailed = true;
        if (m_state.PortFailed)
            return;
        m_comm.SetRTSState(transmit);
    }
    m_comm.PurgeIn();
}

void LinkLayer::SetTransmitMode()
{
    setDirection(true);
}

void LinkLayer::SetReceiveMode()
{
    setDirection(false);
}

bool LinkLayer::WaitTransmitDone()
{
    // RTS may drop only after the last stop bit has left: the adapter switches the RS-485
    // driver off with it. An output queue that never empties (a stuck adapter) must neither
    // freeze the window nor hold the line for ever: the wait is bounded by the time the queued
    // bytes need and keeps the window live.
    const int queued = std::max(m_comm.OutQueCount(), 0);
    const std::uint32_t baud = std::max<std::uint32_t>(serial::baudRateValue(m_comm.BaudRate()), 1);
    const std::uint32_t boundMs = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(queued) * kTransmitBitsPerByte * 1000u + baud - 1) / baud) + kTransmitMarginMs;
    const std::uint32_t start = m_clock.tickCount();
    bool done = true;
    for (;;) {
        const int pending = m_comm.OutQueCount();
        if (pending <= 0 || !m_comm.Enabled())
            break;
        if (m_clock.tickCount() - start > boundMs) {
            m_comm.PurgeOut();
            reportWriteError();
            done = false;
            break;
        }
        m_host.pumpMessages();
        m_clock.sleepMs(kTransmitPollMs);
    }
    platform::DelayWithMessages(m_host, m_clock, kAfterTransmitMs);
    m_comm.PurgeIn();
    return done;
}

void LinkLayer::reportWriteError()
{
    platform::MessageBoxRequest request;
    request.text = kMsgWriteError;
    request.buttons = platform::MsgButtons::Ok;
    m_host.dialogs().messageBox(request);
}

void LinkLayer::writeChecked(std::span<const std::uint8_t> bytes)
{
    if (m_comm.Write(bytes) < static_cast<int>(bytes.size()))
        reportWriteError();
}

void LinkLayer::SendBytes(std::span<const std::uint8_t> bytes)
{
    SetTransmitMode();
    m_clock.sleepMs(kSendBytesLeadMs);
    writeChecked(bytes);
    WaitTransmitDone();
    m_clock.sleepMs(kSendBytesTrailMs);
    SetReceiveMode();
    m_comm.PurgeIn();
}

bool LinkLayer::SendCommand(int blockNumber, std::span<const std::uint8_t> command, bool showProgress)
{
    if (m_state.PortFailed)
        return false;
    const auto address = blockAddressCharacter(blockNumber);
    if (!address)
        return false;
    SetReceiveMode();
    // SetReceiveMode has just emptied the input queue, so a block still sending the rest of
    // an interrupted reply would go unnoticed and the command would collide with it. Listen
    // for a moment first: at 19200 baud a busy line brings in some 35 bytes meanwhile.
    platform::DelayWithMessages(m_host, m_clock, kListenBeforeDrainMs);
    // A cancelled drain sends nothing, and neither does one on a line that never fell quiet:
    // the command would only collide with whatever is talking.
    if (!DrainInput(false, showProgress))
        return false;
    SetTransmitMode();
    platform::DelayWithMessages(m_host, m_clock, kLeadInMs);
    const std::array<std::uint8_t, 1> first{*address};
    const std::array<std::uint8_t, 1> second{static_cast<std::uint8_t>(~*address)};
    m_comm.Write(first);
    m_comm.Write(second);
    WaitTransmitDone();
    writeChecked(command);
    WaitTransmitDone();
    return true;
}

bool LinkLayer::WaitForBytes(int count, std::uint32_t timeoutMs, bool advanceProgress)
{
    std::uint32_t lastProgress = m_clock.tickCount();
    lamp(LampColor::Lime);
    int seen = 0;
    for (;;) {
        // A closed port reports -1; it counts as an empty queue.
        const int queued = std::max(m_comm.InQueCount(), 0);
        if (queued >= count)
            break;
        if (queued == seen) {
            const std::uint32_t idle = m_clock.tickCount() - lastProgress;
            if (idle > kStallLampMs)
                lamp(LampColor::Red);
            if (idle > timeoutMs)
                return false;
        } else {
            if (advanceProgress)
                m_host.setProgressPosition(m_host.progressPosition() + (queued - seen));
            seen = queued;
            lamp(LampColor::Lime);
            lastProgress = m_clock.tickCount();
        }
        if (m_state.CancelRequested)
            return false;
        m_host.pumpMessages();
        m_clock.sleepMs(kReceivePollMs);
    }
    lamp(LampColor::ButtonFace);
    return true;
}

bool LinkLayer::DrainInput(bool quiet, bool showProgress)
{
    const std::uint32_t start = m_clock.tickCount();
    const auto sinceCommand = static_cast<std::int32_t>(start - m_state.LastDownloadTick);
    const std::uint32_t from =
        sinceCommand > 0 && sinceCommand < kDrainCountdownMs ? m_state.LastDownloadTick : start;
    bool fellQuiet = true;
    while (m_comm.InQueCount() > 0) {
        m_comm.PurgeIn();
        platform::DelayWithMessages(m_host, m_clock, kDrainQuietMs);
        m_host.pumpMessages();
        if (m_state.CancelRequested) {
            fellQuiet = false;
            break;
        }
        const auto elapsed = static_cast<std::int32_t>(m_clock.tickCount() - from);
        if (elapsed > kDrainCountdownMs + static_cast<std::int32_t>(kDrainQuietMs)) {
            fellQuiet = m_comm.InQueCount() <= 0;
            break;
        }
        if (!quiet) {
            if (showProgress)
                m_host.setProgressVisible(false);
            m_host.setStatusText(1, kMsgWait + std::to_string(std::max(kDrainCountdownMs - elapsed, 0) / 1000));
            m_host.setCancelVisible(true);
        }
    }
    if (showProgress)
        m_host.setProgressVisible(true);
    return fellQuiet;
}

} // namespace lvk9::protocol
