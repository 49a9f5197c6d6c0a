#pragma once

#include "app/HeaderFlags.h"
#include "app/WindowPlacement.h"
#include "platform/SettingsFile.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The program's keys in the settings file: sections, names, defaults and read lengths. Only
// the model reads and writes them.
namespace lvk9::app {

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
// "1" (the default): every download is also kept in the Archive folder.
constexpr std::string_view kKeyArchive = "Archive";
constexpr int kFirmNameFirst = 0;
constexpr int kFirmNameLast = 99;
constexpr int kBlockCount = 16;

// The firm name line before any name is stored.
inline constexpr std::string_view kFirmNamePlaceholder = "Название цеха, предприятия и т.п.";

// Section "Block3" holds the chamber names of block 3.
std::string chamberSection(int block);

// The name a chamber has until the user names it: "Камера №" and its number on the line.
// Blocks 1 .. 15 number their channels (block - 1) * 8 + channel; block 0 counts as the
// sixteenth block (121 .. 128), so every default is a positive number and no two chambers of a
// line share one. `channel` is 1 .. 8.
std::string DefaultChamberName(int block, int channel);

// The main window's placement keys: size stored, 500 x 400 by default.
PlacementKeys mainWindowPlacementKeys();

// The names of the eight chambers of `block` for the tabs, defaults filled in.
std::array<std::string, 8> readChamberNames(const platform::SettingsFile& settings, int block);

HeaderFlags readHeaderFlags(const platform::SettingsFile& settings);

// Whether downloads are archived; on unless "Archive" says 0.
bool readArchiveFlag(const platform::SettingsFile& settings);

// The block number the main window starts on. A value that is no number is taken as 1; one
// outside 0 .. 15 is taken as 1 and "1" is written back.
int readStartBlockNumber(platform::SettingsFile& settings);

// The firm names as the one-line list shows them, and the line shown: the current firm.
struct FirmList {
    std::vector<std::string> names;  // in the list's order
    int topIndex = 0;                // as stored; the line shown is kept inside the list

    // The line shown: the top index kept inside the list; -1 for an empty list.
    int shownIndex() const;
    // The trimmed text of the line shown; empty for an empty list. It heads the reports and
    // names the firm's journal folder.
    std::string currentName() const;
};

// The order of the firm names (a < b), as the list box of the desktop sorts them. The stored top
// index picks a firm by its place in this order, so every reader must sort alike.
using FirmNameLess = std::function<bool(const std::string& a, const std::string& b)>;

// The order without the toolkit: the Russian alphabet and the Latin one, case-insensitive, Ё
// with Е (after it when the names are otherwise equal); other characters by their codes.
bool firmNameLess(const std::string& a, const std::string& b);

// Sorts stably, so names that compare equal keep their order. Null `less`: firmNameLess.
void sortFirmNames(std::vector<std::string>& names, const FirmNameLess& less = {});

// "FirmName00" .. "FirmName99", sorted, with the placeholder line first unless "FirmName00"
// exists; the top index from "FirmName" (default 1). Reads only.
FirmList readFirmList(const platform::SettingsFile& settings, const FirmNameLess& less = {});

// What the main window takes from the settings file when it starts, read (and, for the port,
// the block number and the start counter, written back) in the order of its start-up.
struct StartupSettings {
    int comPortNumber = 1;
    int blockNumber = 1;
    bool filterIndexOne = true;  // open and save dialogs start on their first filter
    std::array<std::string, 8> chamberNames;
    int uses = 0;                // this start included
    HeaderFlags flags;
    FirmList firms;
};

StartupSettings readStartupSettings(platform::SettingsFile& settings,
    const FirmNameLess& firmOrder = {});

// The main window's part of the shut-down: its placement, then the firm name line's top index
// when it has one (0 or more).
void writeExitSettings(platform::SettingsFile& settings, const WindowPlacement& placement,
    int firmNameTopIndex);

} // namespace lvk9::app
