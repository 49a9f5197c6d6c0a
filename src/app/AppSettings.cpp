#include "app/AppSettings.h"

#include "log/LogFolder.h"

#include <algorithm>
#include <limits>

namespace lvk9::app {
namespace {

using platform::kReadLengthNumber;
using platform::kReadLengthText;
using platform::parseInt;
using platform::SettingsFile;

constexpr std::string_view kFormMainSection = "FormMain";
constexpr int kDefaultMainWidth = 500;
constexpr int kDefaultMainHeight = 400;
constexpr int kDefaultBlock = 1;
constexpr int kLastBlock = kBlockCount - 1;
constexpr int kChannelsPerBlock = 8;
constexpr int kBlockZeroPlace = 16;  // block 0 numbers its chambers after block F

} // namespace

std::string chamberSection(int block)
{
    return "Block" + std::to_string(block);
}

std::string DefaultChamberName(int block, int channel)
{
    const int place = block == 0 ? kBlockZeroPlace : block;
    return "Камера №" + std::to_string((place - 1) * kChannelsPerBlock + channel);
}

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
    for (int k = 1; k <= 8; ++k) {
        names[static_cast<std::size_t>(k - 1)] = settings.readText(section,
            "Ch" + std::to_string(k), DefaultChamberName(block, k), kReadLengthText);
    }
    return names;
}

HeaderFlags readHeaderFlags(const SettingsFile& settings)
{
    HeaderFlags flags;
    flags.FlagFirmNameToHeader = settings.readFlag(kConfigSection, kKeyFlagFirmNameToHeader, true);
    flags.FlagChamberNumToHeader =
        settings.readFlag(kConfigSection, kKeyFlagChamberNumToHeader, true);
    flags.FlagDateToHeader = settings.readFlag(kConfigSection, kKeyFlagDateToHeader, true);
    flags.FlagCommentToHeader = settings.readFlag(kConfigSection, kKeyFlagCommentToHeader, true);
    flags.CoolMode54321 = settings.readFlag(kConfigSection, kKeyCoolMode54321, true);
    return flags;
}

bool readArchiveFlag(const SettingsFile& settings)
{
    return settings.readFlag(kConfigSection, kKeyArchive, true);
}

int readStartBlockNumber(SettingsFile& settings)
{
    const auto text = settings.readText(kConfigSection, kKeyNumRS485, kReadLengthNumber);
    const auto number = parseInt(text.value_or("1"));
    if (!number)
        return kDefaultBlock;
    // A negative number would leave the block selector without a block, so it is put right
    // like one above 15.
    if (*number > kLastBlock || *number < 0) {
        settings.writeInt(kConfigSection, kKeyNumRS485, kDefaultBlock);
        return kDefaultBlock;
    }
    return *number;
}

int FirmList::shownIndex() const
{
    if (names.empty())
        return -1;
    return std::clamp(topIndex, 0, static_cast<int>(names.size()) - 1);
}

std::string FirmList::currentName() const
{
    const int shown = shownIndex();
    return shown < 0 ? std::string() : log::trimFirmName(names[static_cast<std::size_t>(shown)]);
}

void sortFirmNames(std::vector<std::string>& names)
{
    std::stable_sort(names.begin(), names.end());
}

FirmList readFirmList(const SettingsFile& settings)
{
    FirmList list;
    const auto stored = settings.readNumberedList(kConfigSection, kKeyFirmName, kFirmNameFirst,
        kFirmNameLast, false, kReadLengthText);
    if (stored.empty() || stored.front().first != kFirmNameFirst)
        list.names.emplace_back(kFirmNamePlaceholder);
    for (const auto& [number, name] : stored)
        list.names.push_back(name);
    sortFirmNames(list.names);
    list.topIndex = std::max(0, settings.readInt(kConfigSection, kKeyFirmName, 1, kReadLengthText));
    return list;
}

StartupSettings readStartupSettings(SettingsFile& settings)
{
    StartupSettings s;

    const auto port = settings.readText(kConfigSection, kKeyComPortNumber, kReadLengthNumber);
    if (port) {
        s.comPortNumber = parseInt(*port).value_or(1);
    } else {
        s.comPortNumber = 1;
        settings.writeText(kConfigSection, kKeyComPortNumber, "1");
    }

    s.blockNumber = readStartBlockNumber(settings);

    const std::string filter = settings.readText(kConfigSection, kKeyFilterIndex, "1",
        kReadLengthNumber);
    s.filterIndexOne = !filter.empty() && filter.front() == '1';

    s.chamberNames = readChamberNames(settings, s.blockNumber);

    const int uses = settings.readInt(kConfigSection, kKeyUses, 0);
    s.uses = uses < std::numeric_limits<int>::max() ? uses + 1 : uses;
    settings.writeInt(kConfigSection, kKeyUses, s.uses);

    s.flags = readHeaderFlags(settings);
    s.firms = readFirmList(settings);
    return s;
}

void writeExitSettings(SettingsFile& settings, const WindowPlacement& placement,
    int firmNameTopIndex)
{
    writeWindowPlacement(settings, mainWindowPlacementKeys(), placement);
    if (firmNameTopIndex >= 0)
        settings.writeInt(kConfigSection, kKeyFirmName, firmNameTopIndex);
}

} // namespace lvk9::app
