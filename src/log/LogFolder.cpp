/*
 * Turns a firm name and block number into the log folder ProgramDir/Log[/firm]/0X, refusing names
 * that cannot be a single folder on Windows or elsewhere. firmFolderName trims and strips,
 * isPlainFirmName checks what is left; logFolderPath only builds the path, while createLogFolder
 * creates each missing level in turn.
 */
#include "log/LogFolder.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

namespace lvk9::log {
namespace {

constexpr std::string_view kLogFolderName = "Log";
constexpr std::string_view kRefusedCharacters = "<>:\"/\\|?*";
constexpr std::array<std::string_view, 4> kDeviceNames = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kNumberedDeviceNames = {"COM", "LPT"};

bool isBlank(char c)
{
    // Every control byte and the space count as blank; bytes from 0x80 up never do, so UTF-8
    // letters at the ends stay.
    return static_cast<unsigned char>(c) <= ' ';
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<std::uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // Three- and four-byte forms that decode below their smallest value, UTF-16 surrogates and
        // values past 0x10FFFF are refused.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return upper;
}

// Windows opens the device, not a folder, for these names, with or without an extension.
bool isDeviceName(std::string_view name)
{
    // The part before the first dot, with trailing spaces dropped and letters upper-cased:
    // "com1.txt" gives "COM1", a device; "COM0" and "COM10" are not.
    std::string base = upperAscii(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end())
        return true;
    return base.size() == 4 && base[3] >= '1' && base[3] <= '9'
        && std::find(kNumberedDeviceNames.begin(), kNumberedDeviceNames.end(),
               std::string_view(base).substr(0, 3))
        != kNumberedDeviceNames.end();
}

bool ensureFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    // Success is judged by a directory being there afterwards, so one that already exists counts
    // and a failed create returns false.
    std::filesystem::create_directory(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

} // namespace

std::string trimFirmName(std::string_view name)
{
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

bool isPlainFirmName(std::string_view name)
{
    // An empty name means no firm folder and is accepted.
    if (name.empty())
        return true;
    if (name == "." || name == ".." || name.back() == '.')
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Separators, the drive colon and the other refused characters come from
        // kRefusedCharacters.
        if (u < 0x20 || u == 0x7F || kRefusedCharacters.find(c) != std::string_view::npos)
            return false;
    }
    return isValidUtf8(name) && !isDeviceName(name);
}

std::optional<std::string> firmFolderName(std::string_view firmName)
{
    std::string name = trimFirmName(firmName);
    // An empty firm gives an empty name, not nothing: the path then has no firm level.
    if (name.empty())
        return name;
    if (name == "." || name == "..")
        return std::nullopt;
    // Stripping runs after the "." and ".." test; "..." strips to empty and is refused, and
    // "Firm." becomes "Firm".
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty() || !isPlainFirmName(name))
        return std::nullopt;
    return name;
}

std::string blockFolderName(int blockNumber)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string name = "0";
    // Only the low four bits are used: 10 gives "0A"; the path functions accept blocks 0 .. 15
    // only.
    name += kHex[static_cast<std::size_t>(blockNumber) & 0x0F];
    return name;
}

std::filesystem::path pathFromUtf8(std::string_view text)
{
    return platform::utf8Path(text);
}

std::string pathToUtf8(const std::filesystem::path& path)
{
    return platform::pathUtf8(path);
}

std::optional<std::filesystem::path> logFolderPath(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber)
{
    const std::optional<std::string> firm = firmFolderName(firmName);
    // Only the path is built; nothing on disk is looked at or created.
    if (!firm || blockNumber < 0 || blockNumber > 15)
        return std::nullopt;
    std::filesystem::path folder = programDir / kLogFolderName;
    if (!firm->empty())
        folder /= pathFromUtf8(*firm);
    folder /= blockFolderName(blockNumber);
    return folder;
}

std::optional<std::filesystem::path> createLogFolder(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber)
{
    const std::optional<std::string> firm = firmFolderName(firmName);
    if (!firm || blockNumber < 0 || blockNumber > 15)
        return std::nullopt;
    std::filesystem::path folder = programDir / kLogFolderName;
    // Each level is made in turn with create_directory, which does not create parents, so Log and
    // the firm folder come first.
    if (!ensureFolder(folder))
        return std::nullopt;
    if (!firm->empty()) {
        folder /= pathFromUtf8(*firm);
        if (!ensureFolder(folder))
            return std::nullopt;
    }
    folder /= blockFolderName(blockNumber);
    if (!ensureFolder(folder))
        return std::nullopt;
    return folder;
}

} // namespace lvk9::log
