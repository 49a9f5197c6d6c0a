#include "serial/Comm.h"

#include "platform/SerialDevicePlatform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace lvk9::serial {
namespace {

// The port under test: "\\.\COM<n>" for n in LVK9_TEST_COM, which the Windows test stage maps
// to lvk9-sim's pseudo-terminal. Without it there is no line to test, and that is a failure.
std::string portName()
{
    const char* number = std::getenv("LVK9_TEST_COM");
    return number ? std::string("\\\\.\\COM") + number : std::string();
}

class Win32Line : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = portName();
        ASSERT_FALSE(port.empty()) << "LVK9_TEST_COM names no COM port";
    }

    // The port as another program opens it, straight through the Win32 API.
    HANDLE openRaw() const
    {
        return CreateFileA(port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    DCB stateOf() const
    {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        HANDLE handle = openRaw();
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(GetCommState(handle, &dcb));
        CloseHandle(handle);
        return dcb;
    }

    std::string port;
};

// An RS-485 tool before us left the port in handshake and XON/XOFF: Comm1's fcNone takes the
// driver's flow control off again at the open, so RTS stays the program's to switch.
TEST_F(Win32Line, Comm1TakesTheFlowControlOfAnotherProgramOff)
{
    {
        HANDLE handle = openRaw();
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(handle, &dcb));
        dcb.fOutxCtsFlow = TRUE;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
        dcb.fOutX = TRUE;
        dcb.fInX = TRUE;
        ASSERT_TRUE(SetCommState(handle, &dcb)) << GetLastError();
        CloseHandle(handle);
    }
    const DCB left = stateOf();
    ASSERT_TRUE(left.fOutxCtsFlow && left.fOutX && left.fInX) << "the driver forgot the other program's flow control";

    {
        TComm comm(platform::makePlatformSerialDeviceFactory());
        applyComm1Settings(comm);
        comm.SetDeviceName(port);
        comm.Open();
        ASSERT_TRUE(comm.Enabled());
        EXPECT_NO_THROW(comm.SetRTSState(true));
        EXPECT_NO_THROW(comm.SetRTSState(false));
        comm.Close();
    }
    const DCB after = stateOf();
    EXPECT_FALSE(after.fOutxCtsFlow);
    EXPECT_FALSE(after.fOutxDsrFlow);
    EXPECT_NE(after.fRtsControl, static_cast<DWORD>(RTS_CONTROL_HANDSHAKE));
    EXPECT_NE(after.fRtsControl, static_cast<DWORD>(RTS_CONTROL_TOGGLE));
    EXPECT_NE(after.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
    EXPECT_FALSE(after.fOutX);
    EXPECT_FALSE(after.fInX);
    EXPECT_EQ(after.BaudRate, 19200u);
    EXPECT_EQ(after.ByteSize, 8);
    EXPECT_EQ(after.Parity, NOPARITY);
    EXPECT_EQ(after.StopBits, TWOSTOPBITS);
}

// A pseudo-terminal has no modem lines: Wine answers the modem-line calls with
// ERROR_NOT_SUPPORTED. The layer takes exactly that as "no modem lines"; other failures stay.
TEST_F(Win32Line, NoModemLinesIsNoErrorButOtherFailuresStayErrors)
{
    {
        HANDLE handle = openRaw();
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        const BOOL switched = EscapeCommFunction(handle, SETRTS);
        const DWORD error = GetLastError();
        DWORD bits = 0;
        const BOOL read = GetCommModemStatus(handle, &bits);
        const DWORD readError = GetLastError();
        CloseHandle(handle);
        ASSERT_FALSE(switched) << "this line has modem lines: the case below is not exercised";
        ASSERT_EQ(error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
        ASSERT_FALSE(read);
        ASSERT_EQ(readError, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }

    int error = 0;
    auto device = platform::makePlatformSerialDeviceFactory()->open(port, error);
    ASSERT_TRUE(device) << error;
    for (auto function : {platform::EscapeFunction::SetRts, platform::EscapeFunction::ClrRts,
             platform::EscapeFunction::SetDtr, platform::EscapeFunction::ClrDtr})
        EXPECT_TRUE(device->escape(function)) << static_cast<int>(function);
    std::uint32_t bits = 0xFFFF;
    EXPECT_TRUE(device->modemStatus(bits));
    EXPECT_EQ(bits, 0u);
    EXPECT_FALSE(device->escape(static_cast<platform::EscapeFunction>(77)));
    EXPECT_NE(device->lastError(), 0);
    device.reset();

    TComm comm(platform::makePlatformSerialDeviceFactory());
    applyComm1Settings(comm);
    comm.SetDeviceName(port);
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    EXPECT_FALSE(comm.GetModemState(1));
    EXPECT_FALSE(comm.GetModemState(2));
    try {
        comm.EscapeComm(77);
        ADD_FAILURE() << "an unknown function must fail";
    } catch (const CommException& e) {
        EXPECT_NE(std::string(e.what()).find("EscapeCommFunction failure (Error: "), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace lvk9::serial
