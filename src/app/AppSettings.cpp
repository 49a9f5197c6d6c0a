/*
 * Maps the settings file onto typed values: the main window's start-up reads, a block's chamber
 * names, the header and archive flags, the firm name list and the shut-down writes.
 * readStartupSettings calls the single readers in a fixed order and writes back three values: the
 * port when its key is missing, a block number out of range, and the start counter. Firm names are
 * sorted by the caller's comparison or, without one, by firmNameLess, which orders code points
 * with Latin and Cyrillic case folded.
 */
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
    // Block 3, channel 2 gives place 3 and (3 - 1) * 8 + 2 = 18, so "Камера №18"; block 0 takes
    // place 16.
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
    // A missing key reads as "1". Text that does not parse returns the default and writes nothing
    // back, unlike a parsed value out of range.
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
    // A stored index past the end shows the last line: with three names, topIndex 5 gives 2.
    return std::clamp(topIndex, 0, static_cast<int>(names.size()) - 1);
}

std::string FirmList::currentName() const
{
    const int shown = shownIndex();
    return shown < 0 ? std::string() : log::trimFirmName(names[static_cast<std::size_t>(shown)]);
}

namespace {

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string codePoints(const std::string& text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. A continuation byte or any other byte gets 0 and is kept as a lone code
        // point.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text also falls back to the lone lead byte, and
        // decoding goes on at the next byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // If any following byte is not 10xxxxxx, only the lead byte is emitted, and the bytes
        // after it are decoded again on their own.
        if (!valid) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Lower case of the Latin and Cyrillic letters; with `yoAsYe` Ё and ё become е.
char32_t folded(char32_t c, bool yoAsYe)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= U'А' && c <= U'Я')
        return c + 0x20;
    if (c == U'Ё' || c == U'ё')
        return yoAsYe ? U'е' : U'ё';
    return c;
}

// The letters after the digits and the Latin letters before the Cyrillic, as the desktop
// sorts them; ё (when told apart) right after е.
int weight(char32_t c)
{
    if (c == U'ё')
        return static_cast<int>(U'е') * 2 + 1;
    // Codes are doubled so that ё can take the odd slot е * 2 + 1, between е and ж. Every other
    // character keeps the order of its code point.
    return static_cast<int>(c) * 2;
}

int compareFolded(const std::u32string& a, const std::u32string& b, bool yoAsYe)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = weight(folded(a[i], yoAsYe));
        const int wb = weight(folded(b[i], yoAsYe));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool firmNameLess(const std::string& a, const std::string& b)
{
    const std::u32string ca = codePoints(a);
    const std::u32string cb = codePoints(b);
    // The first pass folds ё into е. Only when the names tie does the second pass put ё after е,
    // so "ёж" follows "еж" but comes before "ежа".
    const int primary = compareFolded(ca, cb, true);
    if (primary != 0)
        return primary < 0;
    return compareFolded(ca, cb, false) < 0;
}

void sortFirmNames(std::vector<std::string>& names, const FirmNameLess& less)
{
    if (less)
        std::stable_sort(names.begin(), names.end(), less);
    else
        std::stable_sort(names.begin(), names.end(), firmNameLess);
}

FirmList readFirmList(const SettingsFile& settings, const FirmNameLess& less)
{
    FirmList list;
    const auto stored = settings.readNumberedList(kConfigSection, kKeyFirmName, kFirmNameFirst,
        kFirmNameLast, false, kReadLengthText);
    // Only the first stored entry's number is checked. The placeholder stands in for a missing
    // FirmName00 and is then sorted along with the stored names.
    if (stored.empty() || stored.front().first != kFirmNameFirst)
        list.names.emplace_back(kFirmNamePlaceholder);
    for (const auto& [number, name] : stored)
        list.names.push_back(name);
    sortFirmNames(list.names, less);
    // A negative stored index becomes 0. An index past the end is kept as stored, and only
    // shownIndex keeps it inside the list.
    list.topIndex = std::max(0, settings.readInt(kConfigSection, kKeyFirmName, 1, kReadLengthText));
    return list;
}

StartupSettings readStartupSettings(SettingsFile& settings, const FirmNameLess& firmOrder)
{
    StartupSettings s;

    const auto port = settings.readText(kConfigSection, kKeyComPortNumber, kReadLengthNumber);
    if (port) {
        // A value that is present but does not parse gives port 1 and is not rewritten; only a
        // missing key writes "1".
        s.comPortNumber = parseInt(*port).value_or(1);
    } else {
        s.comPortNumber = 1;
        settings.writeText(kConfigSection, kKeyComPortNumber, "1");
    }

    s.blockNumber = readStartBlockNumber(settings);

    const std::string filter = settings.readText(kConfigSection, kKeyFilterIndex, "1",
        kReadLengthNumber);
    // Only the first character counts: "1" and "12" select the first filter, while "0" or an empty
    // value do not.
    s.filterIndexOne = !filter.empty() && filter.front() == '1';

    s.chamberNames = readChamberNames(settings, s.blockNumber);

    const int uses = settings.readInt(kConfigSection, kKeyUses, 0);
    // The counter stops at the int maximum instead of wrapping, and that maximum is what gets
    // stored again.
    s.uses = uses < std::numeric_limits<int>::max() ? uses + 1 : uses;
    settings.writeInt(kConfigSection, kKeyUses, s.uses);

    s.flags = readHeaderFlags(settings);
    s.firms = readFirmList(settings, firmOrder);
    return s;
}

void writeExitSettings(SettingsFile& settings, const WindowPlacement& placement,
    int firmNameTopIndex)
{
    writeWindowPlacement(settings, mainWindowPlacementKeys(), placement);
    // A negative index, as for a list with no line shown, leaves the stored one untouched.
    if (firmNameTopIndex >= 0)
        settings.writeInt(kConfigSection, kKeyFirmName, firmNameTopIndex);
}

} // namespace lvk9::app
