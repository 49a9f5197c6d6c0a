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
constexpr std::uint32_t kTransmitMarginMs = 100;     // beyond the time the queued bytes need
constexpr std::uint32_t kTransmitBitsPerByte = 12;   // start, 8 data, parity, 2 stop: the most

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
    // False when the output queue did not empty in the time its bytes need: the write failed
    // (reported like a short write) and what was queued is discarded.
    bool WaitTransmitDone();
    void SendBytes(std::span<const std::uint8_t> bytes);
    // Leaves the line in transmit direction; the caller switches to receive. False when nothing
    // was sent: port failed, cancelled, or the line never fell quiet.
    bool SendCommand(int blockNumber, std::span<const std::uint8_t> command, bool showProgress);
    // False on time-out (inactivity) or cancel; the lamp then keeps its last colour.
    [[nodiscard]] bool WaitForBytes(int count, std::uint32_t timeoutMs, bool advanceProgress);
    // Discards input until the line has been quiet for 250 ms. False on cancel, or when the line
    // is still busy after the longest a block may go on sending: 49 s from the last download
    // command while that is recent, else from the start of the drain. "Отмена" stays usable.
    [[nodiscard]] bool DrainInput(bool quiet, bool showProgress);

    serial::TThreadComm& comm() { return m_comm; }
    platform::Host& host() { return m_host; }
    platform::Clock& clock() { return m_clock; }
    serial::LineState& state() { return m_state; }

private:
    void setDirection(bool transmit);
    void writeChecked(std::span<const std::uint8_t> bytes);
    void reportWriteError();
    void lamp(platform::LampColor color);

    serial::TThreadComm& m_comm;
    platform::Host& m_host;
    platform::Clock& m_clock;
    serial::LineState& m_state;
    std::function<bool()> m_reopenPort;
};

} // namespace lvk9::protocol
