#pragma once

#include "platform/Clock.h"
#include "platform/Host.h"
#include "serial/LineState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace lvk9::serial {
class TThreadComm;
}

namespace lvk9::protocol {

// Pauses and time-outs of the half-duplex exchange, in milliseconds.
constexpr std::uint32_t kLeadInMs = 20;              // idle line with RTS on before the address
constexpr std::uint32_t kAfterTransmitMs = 10;       // RTS stays on this long after the last byte
constexpr std::uint32_t kSendBytesLeadMs = 70;       // blocking, before raw bytes
constexpr std::uint32_t kSendBytesTrailMs = 40;      // blocking, after raw bytes
constexpr std::uint32_t kReceivePollMs = 20;         // blocking, between input queue polls
constexpr std::uint32_t kTransmitPollMs = 1;         // between output queue polls
constexpr std::uint32_t kStallLampMs = 200;          // no byte this long: red lamp
constexpr std::uint32_t kListenBeforeDrainMs = 20;   // receive direction, before the drain
constexpr std::uint32_t kDrainQuietMs = 250;         // the line counts as quiet after this
constexpr std::int32_t kDrainCountdownMs = 49000;    // a block may go on sending this long

inline constexpr const char* kMsgWriteError = "Ошибка записи в COM-порт.";
inline constexpr const char* kMsgWait = "Ждите...";

// "0".."9", "A".."F" for blocks 0 .. 15; none for anything else.
constexpr std::optional<std::uint8_t> blockAddressCharacter(int blockNumber)
{
    if (blockNumber < 0 || blockNumber > 15)
        return std::nullopt;
    return static_cast<std::uint8_t>(blockNumber < 10 ? '0' + blockNumber : 'A' + (blockNumber - 10));
}

// The half-duplex RS-485 exchange on the main window's serial component: direction switching
// by RTS, addressing, raw sends, waits for reply bytes with time-outs and cancel, draining of
// stale input. Everything runs on the caller's thread; the waits keep the window live through
// the host and sleep between polls.
class LinkLayer {
public:
    // `reopenPort` closes and reopens the port and updates PortFailed (the port selection's
    // ReopenPort); it returns whether the port is open.
    LinkLayer(serial::TThreadComm& comm, platform::Host& host, platform::Clock& clock,
              serial::LineState& state, std::function<bool()> reopenPort);

    void SetTransmitMode();
    void SetReceiveMode();
    void WaitTransmitDone();
    void SendBytes(std::span<const std::uint8_t> bytes);
    // Leaves the line in transmit direction; the caller switches to receive.
    void SendCommand(int blockNumber, std::span<const std::uint8_t> command, bool showProgress);
    // False on time-out (inactivity) or cancel; the lamp then keeps its last colour.
    [[nodiscard]] bool WaitForBytes(int count, std::uint32_t timeoutMs, bool advanceProgress);
    void DrainInput(bool quiet, bool showProgress);

    serial::TThreadComm& comm() { return m_comm; }
    platform::Host& host() { return m_host; }
    platform::Clock& clock() { return m_clock; }
    serial::LineState& state() { return m_state; }

private:
    void setDirection(bool transmit);
    void writeChecked(std::span<const std::uint8_t> bytes);
    void lamp(platform::LampColor color);

    serial::TThreadComm& m_comm;
    platform::Host& m_host;
    platform::Clock& m_clock;
    serial::LineState& m_state;
    std::function<bool()> m_reopenPort;
};

} // namespace lvk9::protocol
