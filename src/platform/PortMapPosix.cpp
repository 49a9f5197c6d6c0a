#include "platform/PortMap.h"

#include <array>
#include <fstream>
#include <string>

namespace lvk9::platform {

namespace {

struct DeviceFamily {
    const char* prefix;
    int firstPort;  // the COM number of index 0
    bool needsUart; // ttyS nodes exist for every possible UART; only those with one count
};

constexpr std::array<DeviceFamily, 3> kFamilies{{
    {"ttyS", 1, true},
    {"ttyUSB", 11, false},
    {"ttyACM", 21, false},
}};
constexpr int kDevicesPerFamily = 10;

// The serial core reports the UART type; 0 means no UART behind the node.
bool hasUart(const std::filesystem::path& sysTtyDir, const std::string& name)
{
    std::ifstream typeFile(sysTtyDir / name / "type");
    int type = 0;
    return static_cast<bool>(typeFile >> type) && type != 0;
}

} // namespace

std::vector<PortMapEntry> systemSerialPorts(const SystemSerialRoots& roots)
{
    std::vector<PortMapEntry> ports;
    for (const auto& family : kFamilies) {
        for (int index = 0; index < kDevicesPerFamily; ++index) {
            const std::string name = family.prefix + std::to_string(index);
            const auto device = roots.devDir / name;
            std::error_code ec;
            if (!std::filesystem::is_character_file(device, ec))
                continue;
            if (family.needsUart && !hasUart(roots.sysTtyDir, name))
                continue;
            ports.push_back({device.string(), "COM" + std::to_string(family.firstPort + index), device});
        }
    }
    return ports;
}

} // namespace lvk9::platform
