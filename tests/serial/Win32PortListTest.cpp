#include "serial/PortSelection.h"

#include "platform/SerialDevicePlatform.h"
#include "RecorderHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lvk9::serial {
namespace {

// A device map of our own under HKEY_LOCAL_MACHINE, values added in the order given, removed
// at the end. The machine's own map is not touched.
class TestDeviceMap {
public:
    TestDeviceMap()
    {
        std::random_device random;
        m_parent = "Software\\lvk9-tests-" + std::to_string(random());
        m_key = m_parent + "\\SERIALCOMM";
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_key.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                KEY_ALL_ACCESS, nullptr, &m_handle, nullptr) != ERROR_SUCCESS)
            m_handle = nullptr;
    }
    ~TestDeviceMap()
    {
        if (m_handle)
            RegCloseKey(m_handle);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, m_parent.c_str());
    }
    TestDeviceMap(const TestDeviceMap&) = delete;
    TestDeviceMap& operator=(const TestDeviceMap&) = delete;

    bool created() const { return m_handle != nullptr; }
    const std::string& key() const { return m_key; }

    void add(const std::string& name, const std::string& value)
    {
        ASSERT_EQ(RegSetValueExA(m_handle, name.c_str(), 0, REG_SZ,
                      reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS)
            << name;
    }

private:
    std::string m_parent;
    std::string m_key;
    HKEY m_handle = nullptr;
};

struct Selection {
    explicit Selection(const std::string& key)
        : map({}, platform::SystemSerialRoots{.registryKey = key}),
          comm(platform::makePlatformSerialDeviceFactory(map)),
          selection(comm, map, host, clock, state, [](int) {})
    {
    }

    std::vector<int> listed()
    {
        const int count = selection.EnumerateSerialPorts();
        return {selection.ports().begin(), selection.ports().begin() + count};
    }

    platform::PortMap map;
    TComm comm;
    platform::VirtualClock clock;
    lvk9::test::RecorderHost host{clock};
    LineState state;
    PortSelection selection;
};

TEST(RegistryPortList, ListedAscendingWithShortAndOddValuesSkipped)
{
    TestDeviceMap registry;
    ASSERT_TRUE(registry.created());
    registry.add("\\Device\\Serial0", "COM3");
    registry.add("\\Device\\Serial1", "COM1");
    registry.add("\\Device\\Odd", "COM");       // three characters
    registry.add("\\Device\\Other", "COMX");    // no number
    registry.add("\\Device\\VCP0", "COM12");
    Selection s(registry.key());
    EXPECT_EQ(s.listed(), (std::vector<int>{1, 3, 12}));

    // COM12 is there, so a device name "\\.\COM1" is not taken for it, nor the other way.
    s.comm.SetDeviceName("\\\\.\\COM12");
    EXPECT_TRUE(s.selection.IsSelectedPortPresent());
    s.comm.SetDeviceName("\\\\.\\COM2");
    EXPECT_FALSE(s.selection.IsSelectedPortPresent());
}

TEST(RegistryPortList, OnlyTheFirstTwentyValueNamesAreLookedAt)
{
    TestDeviceMap registry;
    ASSERT_TRUE(registry.created());
    // COM40 down to COM21, then COM1 and COM2; the names sort as they were added, so the
    // registry lists them in this order whether it keeps insertion or name order.
    for (int n = 40; n > 20; --n)
        registry.add("\\Device\\Serial" + std::to_string(100 - n), "COM" + std::to_string(n));
    registry.add("\\Device\\VCP1", "COM1");
    registry.add("\\Device\\VCP2", "COM2");
    Selection s(registry.key());
    std::vector<int> expected;
    for (int n = 21; n <= 40; ++n)
        expected.push_back(n);
    EXPECT_EQ(s.listed(), expected);

    // The menu shows them in that order; the configured port, missing, is asked about no more.
    EXPECT_EQ(s.selection.SelectSerialPort(1, true), kPortMissing);
    EXPECT_EQ(s.selection.actions()[0].Caption, "COM21");
    EXPECT_EQ(s.selection.actions()[19].Caption, "COM40");
    for (const auto& action : s.selection.actions())
        EXPECT_FALSE(action.Checked) << action.Caption;
}

TEST(RegistryPortList, AMissingKeyListsNoPort)
{
    Selection s("Software\\lvk9-tests-no-such-key\\SERIALCOMM");
    EXPECT_TRUE(s.listed().empty());
}

} // namespace
} // namespace lvk9::serial
