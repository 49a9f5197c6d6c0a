/*
 * Owns one serial line and lets a single exchange at a time use it. A Lease from tryAcquire marks
 * the line busy, and its destructor releases it again. The port is reached either through the port
 * selection (a COM number) or through a device path from the console. A non-empty m_devicePath
 * routes EnsurePortReady and ReopenPort past the selection and straight to Comm1.
 */
#include "app/Line.h"

#include "platform/SerialDevicePlatform.h"

#include <filesystem>
#include <system_error>

namespace lvk9::app {

Line::Lease::~Lease()
{
    // A moved-from lease holds null and releases nothing, so the line is freed once per
    // acquisition.
    if (m_line)
        m_line->release();
}

// Members are built in declaration order: m_portMap is filled before the default device factory
// reads it, and m_state exists before the link layer takes it.
Line::Line(LineConfig config, platform::Host& host, platform::Clock& clock,
    std::function<void(int)> endProcess)
    : m_portMap(std::move(config.portMap))
    , m_comm(config.deviceFactory ? std::move(config.deviceFactory)
                                  : platform::makePlatformSerialDeviceFactory(m_portMap),
          std::move(config.dispatcher))
    , m_endProcess(std::move(endProcess))
    , m_link(m_comm, host, clock, m_state, [this] { return ReopenPort(); })
    , m_download(m_link)
{
    // The selection is created only after Comm1 has its settings, and its exit callback does
    // nothing when no endProcess was given.
    serial::applyComm1Settings(m_comm);
    m_selection.emplace(m_comm, m_portMap, host, clock, m_state, [this](int exitCode) {
        if (m_endProcess)
            m_endProcess(exitCode);
    });
}

Line::~Line()
{
    m_comm.Close();
}

std::optional<Line::Lease> Line::tryAcquire(Exchange exchange)
{
    if (m_busyWith)
        return std::nullopt;
    // Announced before the lease is handed out, so listeners see the busy state even when the
    // caller drops the result.
    m_busyWith = exchange;
    m_busyChanged.notify({true});
    return Lease(*this);
}

void Line::release()
{
    // Cleared here so that a cancel pressed during one exchange does not stop the next one.
    m_state.CancelRequested = false;
    m_busyWith.reset();
    m_busyChanged.notify({false});
}

int Line::bind(int number)
{
    // Binding by number drops any console device path, which sends readiness checks back to the
    // selection.
    m_devicePath.clear();
    return m_selection->SelectSerialPort(number, false);
}

PortOpen Line::openCom(int number)
{
    switch (m_selection->SelectSerialPort(number, true)) {
    case serial::kPortSelected:
        return PortOpen::Open;
    case serial::kPortBusy:
        return PortOpen::Busy;
    // Any selection result other than selected or busy counts as a missing port.
    default:
        return PortOpen::Missing;
    }
}

PortOpen Line::openDevice(const std::string& path)
{
    std::error_code ec;
    // When the path cannot be made absolute, it is kept as given.
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    m_devicePath = ec ? path : absolute.string();
    m_comm.Close();
    // Set before the existence check, so a missing path leaves the line marked failed with Comm1
    // closed.
    m_state.PortFailed = true;
    if (!std::filesystem::exists(m_devicePath, ec))
        return PortOpen::Missing;
    m_comm.SetDeviceName(m_devicePath);
    m_comm.Open();
    m_state.PortFailed = !m_comm.Enabled();
    // The path exists but did not open, so it is reported as busy.
    return m_comm.Enabled() ? PortOpen::Open : PortOpen::Busy;
}

int Line::selectSilent(int number)
{
    m_devicePath.clear();
    return m_selection->SelectSerialPort(number, true);
}

std::vector<int> Line::enumeratePorts()
{
    const int count = m_selection->EnumerateSerialPorts();
    const auto& ports = m_selection->ports();
    // Only the first `count` entries of the selection's port array are valid.
    return std::vector<int>(ports.begin(), ports.begin() + count);
}

void Line::close()
{
    m_selection->ClosePort();
}

bool Line::EnsurePortReady()
{
    if (m_devicePath.empty())
        return m_selection->EnsurePortReady();
    // An already open, unfailed device is used as it is; otherwise it is reopened.
    if (!m_state.PortFailed && m_comm.Enabled())
        return true;
    return ReopenPort();
}

bool Line::ReopenPort()
{
    if (m_devicePath.empty())
        return m_selection->ReopenPort();
    m_comm.Close();
    std::error_code ec;
    if (std::filesystem::exists(m_devicePath, ec))
        m_comm.Open();
    m_state.PortFailed = !m_comm.Enabled();
    return m_comm.Enabled();
}

std::vector<int> Line::listedPorts() const
{
    std::vector<int> ports;
    for (const serial::PortAction& action : m_selection->actions()) {
        // The visible actions form a prefix of the menu, so the first hidden one ends the list.
        if (!action.Visible)
            break;
        ports.push_back(action.Tag);
    }
    return ports;
}

int Line::checkedPort() const
{
    for (const serial::PortAction& action : m_selection->actions()) {
        if (!action.Visible)
            break;
        if (action.Checked)
            return action.Tag;
    }
    // No visible action is checked.
    return 0;
}

} // namespace lvk9::app
