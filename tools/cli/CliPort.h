#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace lvk9::app {
class Line;
}

namespace lvk9::cli {

// Writes "lvk9-cli: <reason>" and gives the status back.
int failWith(std::ostream& err, int status, const std::string& reason);

// The port as the user named it: "COM3" or the device path.
std::string portName(std::optional<int> com, const std::string& device);

// Opens the named port on the model's line. Nothing when it is open; else the exit status,
// with the reason told on err.
std::optional<int> openNamedPort(app::Line& line, std::optional<int> com, const std::string& device,
    std::ostream& err);

} // namespace lvk9::cli
