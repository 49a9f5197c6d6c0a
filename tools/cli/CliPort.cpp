/*
 * Helpers for opening the port the user named on an app::Line: openNamedPort turns each PortOpen
 * result into either nothing or an exit status, failWith writes the reason, and portName spells
 * the port as the user gave it.
 */
#include "cli/CliPort.h"

#include "cli/ExitCodes.h"

#include "app/Line.h"

namespace lvk9::cli {

int failWith(std::ostream& err, int status, const std::string& reason)
{
    err << "lvk9-cli: " << reason << '\n';
    return status;
}

std::string portName(std::optional<int> com, const std::string& device)
{
    return com ? "COM" + std::to_string(*com) : device;
}

std::optional<int> openNamedPort(app::Line& line, std::optional<int> com, const std::string& device,
    std::ostream& err)
{
    // A COM number is used when one was given; otherwise the device path is.
    switch (com ? line.openCom(*com) : line.openDevice(device)) {
    case app::PortOpen::Open:
        return std::nullopt;
    case app::PortOpen::Missing:
        return failWith(err, kExitNoPort, "no port: " + portName(com, device) + " does not exist");
    case app::PortOpen::Busy:
        // Busy leaves the switch for the final return, which also covers any value the switch does
        // not list.
        break;
    }
    return failWith(err, kExitPortBusy, "port busy: " + portName(com, device) + " is held by another program");
}

} // namespace lvk9::cli
