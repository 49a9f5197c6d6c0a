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

void LinkLayer::WaitTransmitDone()
{
    // RTS may drop only after the last stop bit has left: the adapter switches the RS-485
    // driver off with it. The queue is polled without pumping messages, with a short sleep so
    // that the wait costs no processor.
    for (;;) {
        const int pending = m_comm.OutQueCount();
        if (pending <= 0 || !m_comm.Enabled())
            break;
        m_clock.sleepMs(kTransmitPollMs);
    }
    platform::DelayWithMessages(m_host, m_clock, kAfterTransmitMs);
    m_comm.PurgeIn();
}

void LinkLayer::writeChecked(std::span<const std::uint8_t> bytes)
{
    if (m_comm.Write(bytes) < static_cast<int>(bytes.size())) {
        platform::MessageBoxRequest request;
        request.text = kMsgWriteError;
        request.buttons = platform::MsgButtons::Ok;
        m_host.dialogs().messageBox(request);
    }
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

void LinkLayer::SendCommand(int blockNumber, std::span<const std::uint8_t> command, bool showProgress)
{
    if (m_state.PortFailed)
        return;
    const auto address = blockAddressCharacter(blockNumber);
    if (!address)
        return;
    SetReceiveMode();
    // SetReceiveMode has just emptied the input queue, so a block still sending the rest of
    // an interrupted reply would go unnoticed and the command would collide with it. Listen
    // for a moment first: at 19200 baud a busy line brings in some 35 bytes meanwhile.
    platform::DelayWithMessages(m_host, m_clock, kListenBeforeDrainMs);
    DrainInput(false, showProgress);
    SetTransmitMode();
    platform::DelayWithMessages(m_host, m_clock, kLeadInMs);
    const std::array<std::uint8_t, 1> first{*address};
    const std::array<std::uint8_t, 1> second{static_cast<std::uint8_t>(~*address)};
    m_comm.Write(first);
    m_comm.Write(second);
    WaitTransmitDone();
    writeChecked(command);
    WaitTransmitDone();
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

void LinkLayer::DrainInput(bool quiet, bool showProgress)
{
    while (m_comm.InQueCount() > 0) {
        m_comm.PurgeIn();
        platform::DelayWithMessages(m_host, m_clock, kDrainQuietMs);
        m_host.pumpMessages();
        if (m_state.CancelRequested)
            break;
        if (!quiet) {
            const auto elapsed = static_cast<std::int32_t>(m_clock.tickCount() - m_state.LastDownloadTick);
            if (elapsed > 0 && elapsed < kDrainCountdownMs) {
                if (showProgress)
                    m_host.setProgressVisible(false);
                m_host.setStatusText(1, kMsgWait + std::to_string((kDrainCountdownMs - elapsed) / 1000));
                m_host.setCancelVisible(false);
            }
        }
    }
    if (showProgress)
        m_host.setProgressVisible(true);
}

} // namespace lvk9::protocol
