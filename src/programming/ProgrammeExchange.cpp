/*
 * Reads and writes one chamber's programme over the link. Each exchange sends a three-byte command
 * (two code bytes and the chamber number) to a block, then either waits for the 25-byte record
 * followed by a checksum word, or sends the record piece by piece followed by its checksum and
 * waits for a one-byte confirmation. Both directions seed the checksum with the chamber byte, so
 * the chamber number is covered along with the record. Failures are shown in a message box and
 * returned as a ProgrammeOutcome, while a cancel request that arrives during a wait ends the
 * exchange with no message.
 */
#include "programming/ProgrammeExchange.h"

#include "platform/HostHelpers.h"
#include "protocol/LinkChecksum.h"
#include "serial/Comm.h"

#include <array>
#include <vector>

namespace lvk9::programming {
namespace {

void show(protocol::LinkLayer& link, const char* text, platform::DialogParent parent)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.buttons = platform::MsgButtons::Ok;
    request.parent = parent;
    link.host().dialogs().messageBox(request);
}

// Returns the link lamp to the button-face colour once a wait has ended without a usable reply.
void lampIdle(protocol::LinkLayer& link)
{
    platform::SetLinkColor(link.host(), link.clock(), platform::LampColor::ButtonFace);
}

// Reading chamber 3, for example, sends {0x03, 0xFC, 0x03}.
std::array<std::uint8_t, 3> commandFrame(const std::uint8_t (&code)[2], int chamber)
{
    return {code[0], code[1], static_cast<std::uint8_t>(chamber)};
}

// Out of range, the exchange sends nothing and shows nothing: a read returns its default NoLink
// and a write returns WriteError.
bool validTarget(int block, int chamber)
{
    return block >= 0 && block <= 15 && chamber >= 0 && chamber < kChamberCount;
}

} // namespace

// The seed is the checksum of the chamber byte alone; linkChecksum then continues it over the
// record.
std::uint16_t programmeChecksum(int chamber, std::span<const std::uint8_t, kParamBlockBytes> record)
{
    return protocol::linkChecksum(record, protocol::ChecksumUpdate(0, static_cast<std::uint8_t>(chamber)));
}

ReadResult ReadProgramme(protocol::LinkLayer& link, int block, int chamber, platform::DialogParent parent)
{
    ReadResult result;
    if (!validTarget(block, chamber))
        return result;
    // A cancelled download leaves the flag set; it must not end this exchange before it starts.
    link.state().CancelRequested = false;
    std::uint16_t sum = protocol::ChecksumUpdate(0, static_cast<std::uint8_t>(chamber));
    const auto command = commandFrame(kReadProgrammeCommand, chamber);
    link.SendCommand(block, command, false);
    // The line is turned to receive before the wait so that the block's reply can be taken.
    link.SetReceiveMode();
    // Waits for all 27 bytes at once, the 25 record bytes and then the checksum word.
    if (!link.WaitForBytes(static_cast<int>(kProgrammeReplyBytes), kReadReplyTimeoutMs, false)) {
        if (link.state().CancelRequested) {
            lampIdle(link);
            result.outcome = ProgrammeOutcome::Cancelled;
            return result;
        }
        show(link, kMsgNoLink, parent);
        lampIdle(link);
        result.outcome = ProgrammeOutcome::NoLink;
        return result;
    }
    std::array<std::uint8_t, kProgrammeReplyBytes> reply{};
    const int got = link.comm().Read(reply);
    if (got < static_cast<int>(reply.size())) {
        // The queue was counted full; a port that closed meanwhile gives less.
        show(link, kMsgNoLink, parent);
        lampIdle(link);
        result.outcome = ProgrammeOutcome::NoLink;
        return result;
    }
    // The sum runs over the chamber byte and then the 25 record bytes in order; the last two reply
    // bytes carry the block's sum, low byte first.
    for (std::size_t i = 0; i < kParamBlockBytes; ++i)
        sum = protocol::ChecksumUpdate(sum, reply[i]);
    const auto received = static_cast<std::uint16_t>(reply[kParamBlockBytes] | (reply[kParamBlockBytes + 1] << 8));
    // On a mismatch the lamp is left as it is and no params are returned.
    if (received != sum) {
        show(link, kMsgReadError, parent);
        result.outcome = ProgrammeOutcome::BadChecksum;
        return result;
    }
    ParamBlock params = decodeParamBlock(std::span<const std::uint8_t, kParamBlockBytes>(reply.data(), kParamBlockBytes));
    // Start-moment fields out of range are clamped here, so a Done result always carries a usable
    // start moment.
    correctStartMoment(params.Start);
    result.outcome = ProgrammeOutcome::Done;
    result.params = params;
    return result;
}

ProgrammeOutcome WriteProgramme(protocol::LinkLayer& link, int block, int chamber, const ParamBlock& params,
    platform::DialogParent parent)
{
    if (!validTarget(block, chamber))
        return ProgrammeOutcome::WriteError;
    link.state().CancelRequested = false;
    const ParamBytes record = encodeParamBlock(params);
    const auto command = commandFrame(kWriteProgrammeCommand, chamber);
    // Nothing was addressed (the port failed, or the line never fell quiet): the record must
    // not follow on its own, it would only talk over whatever holds the line.
    if (!link.SendCommand(block, command, false)) {
        link.SetReceiveMode();
        show(link, protocol::kMsgWriteError, parent);
        return ProgrammeOutcome::WriteError;
    }
    // Same seed as for reading; each piece continues the running sum left by the previous one.
    std::uint16_t sum = protocol::ChecksumUpdate(0, static_cast<std::uint8_t>(chamber));
    bool complete = true;
    std::size_t at = 0;
    // Every piece is written even after a short write, and the failure is reported only after the
    // checksum word has also gone; the pieces add up to 25 bytes.
    for (std::size_t size : kWritePieces) {
        const std::span<const std::uint8_t> piece(record.data() + at, size);
        if (link.comm().Write(piece) != static_cast<int>(size))
            complete = false;
        sum = protocol::linkChecksum(piece, sum);
        at += size;
    }
    const std::array<std::uint8_t, 2> word{static_cast<std::uint8_t>(sum & 0xFF), static_cast<std::uint8_t>(sum >> 8)};
    // The checksum word goes low byte first, as in the read reply.
    if (link.comm().Write(word) != static_cast<int>(word.size()))
        complete = false;
    if (!complete) {
        link.SetReceiveMode();
        show(link, protocol::kMsgWriteError, parent);
        return ProgrammeOutcome::WriteError;
    }
    // A transmitter that never empties has reported the write error itself.
    const bool sent = link.WaitTransmitDone();
    // The line returns to receive whether or not the transmitter emptied.
    link.SetReceiveMode();
    if (!sent)
        return ProgrammeOutcome::WriteError;
    // Anything but a single 0xA5 in time (another byte, a short read or silence) ends as
    // NotConfirmed with its message, unless a cancel arrived during the wait.
    if (link.WaitForBytes(1, kWriteConfirmTimeoutMs, false)) {
        std::array<std::uint8_t, 1> ack{};
        if (link.comm().Read(ack) == 1 && ack[0] == kWriteConfirmed)
            return ProgrammeOutcome::Done;
    } else if (link.state().CancelRequested) {
        lampIdle(link);
        return ProgrammeOutcome::Cancelled;
    }
    show(link, kMsgNotConfirmed, parent);
    lampIdle(link);
    return ProgrammeOutcome::NotConfirmed;
}

} // namespace lvk9::programming
