/*
 * Builds the COM port list from the program's ports folder and the platform's system serial
 * devices, and maps port names to devices. comPortNumber parses names; folderEntries scans the
 * folder; entries appends system ports whose numbers the folder has not taken; resolve looks a
 * name up in that combined list.
 */
#include "platform/PortMap.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lvk9::platform {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::string_view kComPrefix = "COM";
constexpr const char* kPortsFolder = "ports";

bool startsWithCom(std::string_view name)
{
    if (name.size() < kComPrefix.size())
        return false;
    for (std::size_t i = 0; i < kComPrefix.size(); ++i) {
        // Only the name is upper-cased, so "com", "Com" and "COM" all match.
        if (std::toupper(static_cast<unsigned char>(name[i])) != kComPrefix[i])
            return false;
    }
    return true;
}
} // namespace

std::optional<int> comPortNumber(std::string_view name)
{
    if (name.starts_with(kDevicePrefix))
        name.remove_prefix(kDevicePrefix.size());
    if (!startsWithCom(name))
        return std::nullopt;
    const std::string_view digits = name.substr(kComPrefix.size());
    // Rejects signs, blanks and empty tails before parsing: "COM", "COM+3" and "COM3a" give
    // nothing.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Overflow, e.g. "COM99999999999", fails here with result_out_of_range.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

PortMap::PortMap(fs::path programDir, SystemSerialRoots roots)
    : m_programDir(std::move(programDir)), m_roots(std::move(roots))
{
}

std::vector<PortMapEntry> PortMap::folderEntries() const
{
    std::vector<PortMapEntry> entries;
    if (m_programDir.empty())
        return entries;
    std::error_code ec;
    // With an error code passed, a missing or unreadable folder yields no items instead of
    // throwing.
    for (const auto& item : fs::directory_iterator(m_programDir / kPortsFolder, ec)) {
        const std::string name = item.path().filename().string();
        // This prefix test is case-sensitive, unlike comPortNumber: a folder entry "com3" is
        // skipped.
        if (!name.starts_with(kComPrefix))
            continue;
        std::error_code statError;
        // Follows a symlink: a link whose device has gone names no port.
        if (!fs::is_character_file(item.path(), statError))
            continue;
        entries.push_back({item.path().string(), name, item.path()});
    }
    // Sorts by the value text, so "COM10" comes before "COM2".
    std::sort(entries.begin(), entries.end(),
              [](const PortMapEntry& a, const PortMapEntry& b) { return a.value < b.value; });
    return entries;
}

std::vector<PortMapEntry> PortMap::entries() const
{
    std::vector<PortMapEntry> entries = folderEntries();
    if (!m_roots.enabled)
        return entries;
    std::vector<int> taken;
    for (const auto& entry : entries) {
        if (const auto number = comPortNumber(entry.value))
            taken.push_back(*number);
    }
    for (auto& entry : systemSerialPorts(m_roots)) {
        const auto number = comPortNumber(entry.value);
        // A system device whose COM number a folder entry already uses is dropped.
        if (number && std::find(taken.begin(), taken.end(), *number) != taken.end())
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<fs::path> PortMap::resolve(std::string_view deviceName) const
{
    if (!deviceName.empty() && deviceName.front() == '/')
        return fs::path(deviceName);
    const auto number = comPortNumber(deviceName);
    if (!number)
        return std::nullopt;
    // Rescans on every call; the first entry with the number wins, so folder entries take
    // precedence.
    for (const auto& entry : entries()) {
        if (comPortNumber(entry.value) == number)
            return entry.device;
    }
    return std::nullopt;
}

} // namespace lvk9::platform
