/*
 * Reads and writes the main window's entries in the settings file: placement keys, chamber names,
 * header flags, start block and counters. readStartupSettings gathers them in a fixed order and
 * corrects some entries in the file as it goes. writeExitSettings stores the placement and the
 * firm-name top index at shut-down.
 */
#include "platform/MainSettings.h"

#include <limits>

namespace lvk9::platform {
namespace {

constexpr std::string_view kFormMainSection = "FormMain";
constexpr int kDefaultMainWidth = 500;
constexpr int kDefaultMainHeight = 400;
constexpr int kDefaultBlock = 1;
constexpr int kLastBlock = kBlockCount - 1;

} // namespace

PlacementKeys mainWindowPlacementKeys()
{
    PlacementKeys keys;
    keys.section = std::string(kFormMainSection);
    keys.readLength = kReadLengthNumber;
    keys.defaultWidth = kDefaultMainWidth;
    keys.defaultHeight = kDefaultMainHeight;
    keys.hasMaximized = true;
    return keys;
}

std::array<std::string, 8> readChamberNames(const SettingsFile& settings, int block)
{
    std::array<std::string, 8> names;
    const std::string section = chamberSection(block);
    // Keys Ch1 .. Ch8 fill slots 0 .. 7; each missing key takes DefaultChamberName for that block
    // and chamber.
    for (int k = 1; k <= 8; ++k) {
        names[static_cast<std::size_t>(k - 1)] = settings.readText(section,
            "Ch" + std::to_string(k), DefaultChamberName(block, k), kReadLengthText);
    }
    return names;
}

HeaderFlags readHeaderFlags(const SettingsFile& settings)
{
    HeaderFlags flags;
    // Every flag reads as true when its key is absent.
    flags.FlagFirmNameToHeader = settings.readFlag(kConfigSection, kKeyFlagFirmNameToHeader, true);
    flags.FlagChamberNumToHeader =
        settings.readFlag(kConfigSection, kKeyFlagChamberNumToHeader, true);
    flags.FlagDateToHeader = settings.readFlag(kConfigSection, kKeyFlagDateToHeader, true);
    flags.FlagCommentToHeader = settings.readFlag(kConfigSection, kKeyFlagCommentToHeader, true);
    flags.CoolMode54321 = settings.readFlag(kConfigSection, kKeyCoolMode54321, true);
    return flags;
}

int readStartBlockNumber(SettingsFile& settings)
{
    const auto text = settings.readText(kConfigSection, kKeyNumRS485, kReadLengthNumber);
    // A missing key reads as "1"; text that parses to no number returns the default without
    // touching the file.
    const auto number = parseInt(text.value_or("1"));
    if (!number)
        return kDefaultBlock;
    // A negative number would leave the block selector without a block, so it is put right
    // like one above 15.
    if (*number > kLastBlock || *number < 0) {
        // Example: "16" or "-2" is replaced by 1 in the file and 1 is returned; "0" to "15" pass
        // through.
        settings.writeInt(kConfigSection, kKeyNumRS485, kDefaultBlock);
        return kDefaultBlock;
    }
    return *number;
}

StartupSettings readStartupSettings(SettingsFile& settings)
{
    StartupSettings s;

    const auto port = settings.readText(kConfigSection, kKeyComPortNumber, kReadLengthNumber);
    if (port) {
        // A present but unparsable port reads as 1 without being rewritten; only a missing key
        // writes "1".
        s.comPortNumber = parseInt(*port).value_or(1);
    } else {
        s.comPortNumber = 1;
        settings.writeText(kConfigSection, kKeyComPortNumber, "1");
    }

    s.blockNumber = readStartBlockNumber(settings);

    const std::string filter = settings.readText(kConfigSection, kKeyFilterIndex, "1",
        kReadLengthNumber);
    // Only the first character counts: "1" and "12" give true, "" and "0" give false.
    s.filterIndexOne = !filter.empty() && filter.front() == '1';

    // Uses the block number read above, so these two reads must stay in this order.
    s.chamberNames = readChamberNames(settings, s.blockNumber);

    const int uses = settings.readInt(kConfigSection, kKeyUses, 0);
    // Counts this start and stops at INT_MAX instead of overflowing; the new count is written back
    // at once.
    s.uses = uses < std::numeric_limits<int>::max() ? uses + 1 : uses;
    settings.writeInt(kConfigSection, kKeyUses, s.uses);

    s.flags = readHeaderFlags(settings);

    const auto firms = settings.readNumberedList(kConfigSection, kKeyFirmName, kFirmNameFirst,
        kFirmNameLast, false, kReadLengthText);
    // True only when the first listed entry has number kFirmNameFirst.
    s.hasFirstFirmName = !firms.empty() && firms.front().first == kFirmNameFirst;
    for (const auto& [number, name] : firms)
        s.firmNames.push_back(name);
    s.firmNameTopIndex = settings.readInt(kConfigSection, kKeyFirmName, 1, kReadLengthText);
    return s;
}

void writeExitSettings(SettingsFile& settings, const WindowPlacement& placement,
    int firmNameTopIndex)
{
    writeWindowPlacement(settings, mainWindowPlacementKeys(), placement);
    // A negative index leaves the stored value as it was.
    if (firmNameTopIndex >= 0)
        settings.writeInt(kConfigSection, kKeyFirmName, firmNameTopIndex);
}

} // namespace lvk9::platform
