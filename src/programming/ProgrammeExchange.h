#pragma once

#include "platform/Dialogs.h"
#include "programming/ParamBlock.h"
#include "protocol/LinkLayer.h"

#include <cstdint>
#include <optional>

namespace lvk9::programming {

constexpr std::uint8_t kReadProgrammeCommand[] = {0x03, 0xFC};
constexpr std::uint8_t kWriteProgrammeCommand[] = {0x04, 0xFB};
constexpr std::uint8_t kWriteConfirmed = 0xA5;
constexpr std::size_t kProgrammeReplyBytes = kParamBlockBytes + 2;
constexpr std::uint32_t kReadReplyTimeoutMs = 300;
constexpr std::uint32_t kWriteConfirmTimeoutMs = 3000;
constexpr int kChamberCount = 8;

inline constexpr const char* kMsgNoLink = "Нет связи с прибором";
inline constexpr const char* kMsgReadError = "Ошибка чтения параметров из прибора";
inline constexpr const char* kMsgNotConfirmed = "Нет подтверждения записи в прибор";
// The port's short write uses the link layer's kMsgWriteError.

enum class ProgrammeOutcome {
    Done,
    NoLink,        // no complete reply in time
    BadChecksum,   // the reply did not add up
    WriteError,    // the port took fewer bytes than given, or nothing could be sent
    NotConfirmed,  // no 0xA5 in time after a write
    Cancelled,     // "Отмена" while waiting; nothing shown
    LineBusy,      // another exchange holds the line; nothing sent, nothing shown
};

struct ReadResult {
    ProgrammeOutcome outcome = ProgrammeOutcome::NoLink;
    std::optional<ParamBlock> params;  // only when Done, with the start moment corrected
};

// The checksum of both frames: the chamber byte, then the 25 record bytes.
std::uint16_t programmeChecksum(int chamber, std::span<const std::uint8_t, kParamBlockBytes> record);

// Reads the programme of chamber 0..7 of block 0..15. On failure the message has been shown
// (modal to `parent`) and nothing is returned.
ReadResult ReadProgramme(protocol::LinkLayer& link, int block, int chamber,
    platform::DialogParent parent = {});

// Sends `params` to chamber 0..7 of block 0..15; Done when the block confirmed with 0xA5.
// On failure the message has been shown.
ProgrammeOutcome WriteProgramme(protocol::LinkLayer& link, int block, int chamber,
    const ParamBlock& params, platform::DialogParent parent = {});

} // namespace lvk9::programming
