/*
 * Lists COM ports from the registry's serial device map: each string value becomes an entry with
 * its value name, its COM name and its device path.
 */
#include "platform/PortMap.h"

#include <windows.h>

#include <array>
#include <string>

namespace lvk9::platform {

// The system's own device map; of the roots only the key matters here.
std::vector<PortMapEntry> systemSerialPorts(const SystemSerialRoots& roots)
{
    std::vector<PortMapEntry> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, roots.registryKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        std::array<char, 256> name{};
        std::array<char, 256> value{};
        DWORD nameSize = static_cast<DWORD>(name.size());
        // One byte is held back so the zero-filled buffer stays terminated even when the stored
        // string lacks a terminator.
        DWORD valueSize = static_cast<DWORD>(value.size() - 1);
        DWORD type = 0;
        const LONG result = RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(value.data()), &valueSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // Non-string values and values that do not fit (ERROR_MORE_DATA) are skipped; enumeration
        // goes on with the next index.
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const std::string text(value.data());
        ports.push_back({std::string(name.data(), nameSize), text, "\\\\.\\" + text});
    }
    RegCloseKey(key);
    return ports;
}

} // namespace lvk9::platform
