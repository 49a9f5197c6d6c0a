#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lvk9::platform {

// One serial port the machine lists, as the Windows device map has it: a value name (where
// the port comes from) and its value ("COM3").
struct PortMapEntry {
    std::string valueName;
    std::string value;
    std::filesystem::path device;  // what opening the port opens
};

// Where the system's own serial devices are looked for; tests point it at a folder of their own.
struct SystemSerialRoots {
    std::filesystem::path devDir = "/dev";
    std::filesystem::path sysTtyDir = "/sys/class/tty";
    bool enabled = true;
    // Windows: the key of the device map under HKEY_LOCAL_MACHINE.
    std::string registryKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
};

// The machine's COM ports. On Linux: every entry "COM<n>" of the folder `ports` in the
// program's folder (a symlink to a device, or a device node) that leads to a character device,
// in name order; then the system's serial devices at fixed numbers:
//   ttyS0 .. ttyS9 with a real UART   -> COM1 .. COM10
//   ttyUSB0 .. ttyUSB9                -> COM11 .. COM20
//   ttyACM0 .. ttyACM9                -> COM21 .. COM30
// A number taken by the `ports` folder is not given to a system device. On Windows the list
// is the system's own device map.
class PortMap {
public:
    PortMap() = default;  // no `ports` folder: the system's devices only
    explicit PortMap(std::filesystem::path programDir, SystemSerialRoots roots = {});

    // In the order the map lists them (not sorted, not cut).
    std::vector<PortMapEntry> entries() const;

    // The device a port name stands for: "COM5", "com5" or "\\.\COM5" through the map; an
    // absolute path as it stands. Empty when the name leads nowhere.
    std::optional<std::filesystem::path> resolve(std::string_view deviceName) const;

    const std::filesystem::path& programDir() const { return m_programDir; }

private:
    std::vector<PortMapEntry> folderEntries() const;

    std::filesystem::path m_programDir;
    SystemSerialRoots m_roots;
};

// The system's serial devices at their fixed numbers (see PortMap); implemented per platform.
std::vector<PortMapEntry> systemSerialPorts(const SystemSerialRoots& roots);

// "COM<n>" (any case, optionally after "\\.\") -> n; anything else -> empty.
std::optional<int> comPortNumber(std::string_view name);

} // namespace lvk9::platform
