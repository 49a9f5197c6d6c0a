/*
 * Wraps Comm1 and its PortSelection for the main window. The constructor builds the port map, then
 * the serial channel, applies its settings, and then makes the selection, which gets the form's
 * host, clock, state and a callback that ends the process. bind, close and the readiness calls
 * pass through to the selection, and bind mirrors the selection's actions into the window's port
 * menu.
 */
#include "app/WindowPort.h"

#include "app/Main.h"
#include "platform/SerialDevicePlatform.h"
#include "platform/Utf8Path.h"
#include "serial/QtDispatcher.h"

#include <vector>

namespace lvk9::app {

WindowPort::WindowPort(TForm1& form)
    : m_form(form)
    , m_portMap(platform::utf8Path(form.programDir()), form.serialRoots())
    , m_comm(platform::makePlatformSerialDeviceFactory(m_portMap), serial::makeQtDispatcher(&form))
{
    serial::applyComm1Settings(m_comm);
    m_selection = std::make_unique<serial::PortSelection>(m_comm, m_portMap, form.host(),
        form.clock(), form.state(), [&form](int exitCode) { form.endProcess(exitCode); });
}

WindowPort::~WindowPort()
{
    m_comm.Close();
}

int WindowPort::bind(int number)
{
    const int result = m_selection->SelectSerialPort(number, false);
    showPortActions();
    return result;
}

void WindowPort::close()
{
    m_selection->ClosePort();
}

bool WindowPort::EnsurePortReady()
{
    return m_selection->EnsurePortReady();
}

bool WindowPort::ReopenPort()
{
    return m_selection->ReopenPort();
}

void WindowPort::showPortActions()
{
    std::vector<int> ports;
    int checked = 0;
    // Reading stops at the first hidden action, so only the visible ones at the front count;
    // checked stays 0 when none is checked.
    for (const serial::PortAction& action : m_selection->actions()) {
        if (!action.Visible)
            break;
        ports.push_back(action.Tag);
        if (action.Checked)
            checked = action.Tag;
    }
    m_form.updatePortActions(ports, checked);
}

} // namespace lvk9::app
