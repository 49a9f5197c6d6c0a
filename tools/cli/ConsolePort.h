#pragma once

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/MainWindowState.h"
#include "platform/PortMap.h"
#include "serial/Comm.h"
#include "serial/PortSelection.h"

#include <optional>
#include <string>

namespace lvk9::cli {

enum class PortOpen { Open, Missing, Busy };

// The port of a console download: COM<n> chosen through the port selection of the main
// window (without its questions), or a device path taken as it stands.
class ConsolePort {
public:
    ConsolePort(serial::TComm& comm, platform::PortMap portMap, platform::Host& host,
        platform::Clock& clock, platform::MainWindowState& state);

    [[nodiscard]] PortOpen openCom(int number);
    [[nodiscard]] PortOpen openDevice(const std::string& path);

    // What the download asks before it sends: the port is there and open (reopened if not).
    bool EnsurePortReady();
    // Closes and reopens the port for the link layer; true when it is open.
    bool ReopenPort();

private:
    serial::TComm& m_comm;
    platform::MainWindowState& m_state;
    std::optional<serial::PortSelection> m_selection;  // --com only
    std::string m_devicePath;
};

} // namespace lvk9::cli
