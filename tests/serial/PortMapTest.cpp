/*
 * Checks how PortMap turns Windows-style COM names into device paths. Entries come from symbolic
 * links in a program folder's ports directory, and optionally from system tty nodes mapped to
 * fixed COM numbers. Temporary folders stand in for the program directory and for the /dev and
 * /sys roots, and resolve and entries are compared against them.
 */
#include "platform/PortMap.h"

#include "TempProgramDir.h"

#include <gtest/gtest.h>

namespace lvk9::platform {
namespace {

using serial::test::TempProgramDir;

// Collects each entry's value, keeping the map's order.
std::vector<std::string> values(const std::vector<PortMapEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.value);
    return result;
}

TEST(PortMap, ComPortNumbers)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"COM5", 5},  {"com12", 12}, {"\\\\.\\COM3", 3}, {"Com1", 1},       {"COM", std::nullopt},
        {"COMx", std::nullopt}, {"COM1a", std::nullopt}, {"LPT1", std::nullopt}, {"COM-1", std::nullopt},
        {"COM99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comPortNumber(c.name), c.number) << c.name;
}

TEST(PortMap, PortsFolderEntriesThatLeadToACharacterDevice)
{
    TempProgramDir dir;
    // link puts a symbolic link of that name into the program folder's ports directory.
    dir.link("COM3", "/dev/null");
    dir.link("COM10", "/dev/null");
    dir.link("COM7", dir.path() / "gone");  // dangling: the device went away
    dir.writeFile("ports/COM8", "a plain file is no device");
    dir.writeFile("ports/README", "not a port");
    // System devices are switched off, so only the ports folder counts.
    const PortMap map(dir.path(), SystemSerialRoots{.enabled = false});

    // Only links leading to a character device become entries. The dangling link, the plain file
    // and README are left out, and COM10 is listed before COM3.
    EXPECT_EQ(values(map.entries()), (std::vector<std::string>{"COM10", "COM3"}));
    EXPECT_EQ(map.resolve("\\\\.\\COM3"), dir.ports() / "COM3");
    EXPECT_EQ(map.resolve("com10"), dir.ports() / "COM10");
    EXPECT_EQ(map.resolve("COM7"), std::nullopt);
    // An absolute path is returned unchanged even if it was never mapped.
    EXPECT_EQ(map.resolve("/dev/ttyS9"), std::filesystem::path("/dev/ttyS9"));
    EXPECT_EQ(map.resolve("nonsense"), std::nullopt);
}

TEST(PortMap, SystemDevicesAtTheirFixedNumbers)
{
    TempProgramDir dir;
    TempProgramDir system;
    const auto dev = system.path() / "dev";
    const auto sys = system.path() / "sys";
    std::filesystem::create_directories(dev);
    // Fake device nodes, each a link to a character device; ttyXYZ0 belongs to no known family.
    for (const char* name : {"ttyS0", "ttyS1", "ttyS3", "ttyUSB0", "ttyUSB2", "ttyACM1", "ttyXYZ0"})
        std::filesystem::create_symlink("/dev/null", dev / name);
    // A serial node is mapped only when its type file is not "0".
    system.writeFile("sys/ttyS0/type", "4\n");  // a 16550A
    system.writeFile("sys/ttyS1/type", "0\n");  // a node without a UART
    system.writeFile("sys/ttyS3/type", "4\n");
    // ttyUSB0 would map to COM11, but the folder's entry takes that number.
    dir.link("COM11", "/dev/null");  // the folder's COM11 wins over ttyUSB0

    // Positional fields: the device root, the sys root, and enabled.
    const PortMap map(dir.path(), SystemSerialRoots{dev, sys, true});
    // Folder entries come first. ttyS0 and ttyS3 map to COM1 and COM4 (number + 1), ttyUSB2 to
    // COM13 (number + 11), and ttyACM1 to COM22 (number + 21); ttyS1 and ttyXYZ0 give nothing.
    EXPECT_EQ(values(map.entries()), (std::vector<std::string>{"COM11", "COM1", "COM4", "COM13", "COM22"}));
    EXPECT_EQ(map.resolve("COM4"), dev / "ttyS3");
    EXPECT_EQ(map.resolve("COM13"), dev / "ttyUSB2");
    EXPECT_EQ(map.resolve("COM22"), dev / "ttyACM1");
    EXPECT_EQ(map.resolve("COM11"), dir.ports() / "COM11");
    // COM2 would be ttyS1, which has no UART, so it resolves to nothing.
    EXPECT_EQ(map.resolve("COM2"), std::nullopt);
}

} // namespace
} // namespace lvk9::platform
