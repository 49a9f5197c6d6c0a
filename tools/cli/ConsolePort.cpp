/*
 * Opens the download port in one of two modes. A COM number goes through the PortSelection built
 * in the constructor. A device path drops that selection and drives the TComm directly. Whether
 * m_selection is still set decides where every later EnsurePortReady and ReopenPort call goes. On
 * the device path, m_state.PortFailed is kept in step with the comm's Enabled state.
 */
#include "cli/ConsolePort.h"

#include <filesystem>
#include <system_error>

namespace lvk9::cli {

ConsolePort::ConsolePort(serial::TComm& comm, platform::PortMap portMap, platform::Host& host,
    platform::Clock& clock, platform::MainWindowState& state)
    : m_comm(comm), m_state(state)
{
    // A console has nobody to answer Abort, and silent selection never asks.
    m_selection.emplace(comm, std::move(portMap), host, clock, state, [](int) {});
}

PortOpen ConsolePort::openCom(int number)
{
    switch (m_selection->SelectSerialPort(number, true)) {
    case serial::kPortSelected:
        return PortOpen::Open;
    case serial::kPortBusy:
        return PortOpen::Busy;
    default:
        return PortOpen::Missing;
    }
}

PortOpen ConsolePort::openDevice(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // If the path cannot be made absolute, the text is kept as given so that a later reopen still
    // has a name to use.
    m_devicePath = ec ? path : absolute.string();
    // Dropping the selection moves EnsurePortReady and ReopenPort to the device path for the rest
    // of the run. PortFailed starts as true, so a missing device leaves the port marked as failed.
    m_selection.reset();
    m_state.PortFailed = true;
    if (!std::filesystem::exists(m_devicePath, ec))
        return PortOpen::Missing;
    m_comm.SetDeviceName(m_devicePath);
    m_comm.Open();
    m_state.PortFailed = !m_comm.Enabled();
    return m_comm.Enabled() ? PortOpen::Open : PortOpen::Busy;
}

bool ConsolePort::EnsurePortReady()
{
    if (m_selection)
        return m_selection->EnsurePortReady();
    // Reopens only when the port is marked failed or is not open.
    if (!m_state.PortFailed && m_comm.Enabled())
        return true;
    return ReopenPort();
}

bool ConsolePort::ReopenPort()
{
    if (m_selection)
        return m_selection->ReopenPort();
    // Closes first so that Open starts from a closed port. If the device has vanished, the port
    // stays closed and is marked failed.
    m_comm.Close();
    std::error_code ec;
    if (std::filesystem::exists(m_devicePath, ec))
        m_comm.Open();
    m_state.PortFailed = !m_comm.Enabled();
    return m_comm.Enabled();
}

} // namespace lvk9::cli
