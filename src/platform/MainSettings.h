#pragma once

#include "platform/HeaderFlags.h"
#include "platform/SettingsFile.h"
#include "platform/WindowPlacement.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::platform {

constexpr std::string_view kConfigSection = "Config";
constexpr std::string_view kKeyComPortNumber = "COMPortNumber";
constexpr std::string_view kKeyNumRS485 = "NumRS485";
constexpr std::string_view kKeyFilterIndex = "FilterIndex";
constexpr std::string_view kKeyUses = "Uses";
constexpr std::string_view kKeyFirmName = "FirmName";  // also the prefix of FirmName00 .. 99
constexpr std::string_view kKeyFlagFirmNameToHeader = "FlagFirmNameToHeader";
constexpr std::string_view kKeyFlagChamberNumToHeader = "FlagChamberNumToHeader";
constexpr std::string_view kKeyFlagDateToHeader = "FlagDateToHeader";
constexpr std::string_view kKeyFlagCommentToHeader = "FlagCommentToHeader";
constexpr std::string_view kKeyCoolMode54321 = "CoolMode54321";
constexpr int kFirmNameFirst = 0;
constexpr int kFirmNameLast = 99;
constexpr int kBlockCount = 16;

// The main window's placement keys: size stored, 500 x 400 by default.
PlacementKeys mainWindowPlacementKeys();

// The names of the eight chambers of `block` for the tabs, defaults filled in.
std::array<std::string, 8> readChamberNames(const SettingsFile& settings, int block);

HeaderFlags readHeaderFlags(const SettingsFile& settings);

// The block number the main window starts on. A value that is no number is taken as 1; one
// outside 0 .. 15 is taken as 1 and "1" is written back.
int readStartBlockNumber(SettingsFile& settings);

// What the main window takes from the settings file when it starts, read (and, for the port,
// the block number and the start counter, written back) in the order of its start-up.
struct StartupSettings {
    int comPortNumber = 1;
    int blockNumber = 1;
    bool filterIndexOne = true;  // open and save dialogs start on their first filter
    std::array<std::string, 8> chamberNames;
    int uses = 0;                // this start included
    HeaderFlags flags;
    bool hasFirstFirmName = false;  // "FirmName00" exists: the placeholder line goes
    std::vector<std::string> firmNames;
    int firmNameTopIndex = 1;
};

StartupSettings readStartupSettings(SettingsFile& settings);

// The main window's part of the shut-down: its placement, then the firm name line's top index
// when it has one (0 or more).
void writeExitSettings(SettingsFile& settings, const WindowPlacement& placement,
    int firmNameTopIndex);

} // namespace lvk9::platform
