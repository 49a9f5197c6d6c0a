/*
 * Opens the simulator's end of the serial line, either a fresh pseudo-terminal or a named device.
 * The line is set raw at 19200 baud with eight data bits, no parity, two stop bits and no flow
 * control, and the descriptors are owned until destruction. PortRegistration publishes the device
 * path as the symbolic link DIR/ports/COM<N> and removes it again in its destructor.
 */
#include "block-sim/SimPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <termios.h>
#include <unistd.h>

namespace lvk9::sim {

namespace {

std::string systemError(const std::string& what)
{
    // Must run directly after the failing call, before anything else can change errno.
    return what + ": " + std::strerror(errno);
}

bool setLine(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    // CSTOPB gives two stop bits, CLOCAL ignores modem control lines, and CREAD enables the
    // receiver. cfmakeraw has already set eight data bits.
    t.c_cflag |= CLOCAL | CREAD | CSTOPB;
    t.c_cflag &= ~(PARENB | CRTSCTS);
    // With VMIN and VTIME both 0, a read returns at once with whatever bytes are waiting, possibly
    // none.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B19200);
    cfsetospeed(&t, B19200);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

std::unique_ptr<SimPort> SimPort::openPseudoTerminal(std::string& error)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0) {
        error = systemError("posix_openpt");
        return nullptr;
    }
    // grantpt and unlockpt must both succeed before ptsname gives the slave path the host will
    // open.
    const char* name = (grantpt(master) == 0 && unlockpt(master) == 0) ? ptsname(master) : nullptr;
    if (!name) {
        error = systemError("pseudo-terminal");
        close(master);
        return nullptr;
    }
    // Holding the slave open keeps the master readable between the host's opens and keeps
    // the raw settings: with the default echo the block would hear its own replies.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0 || !setLine(slave)) {
        error = systemError(name);
        if (slave >= 0)
            close(slave);
        close(master);
        return nullptr;
    }
    // The master is the descriptor the simulator reads and writes; the slave is only held open.
    return std::unique_ptr<SimPort>(new SimPort(master, slave, name));
}

std::unique_ptr<SimPort> SimPort::openDevice(const std::string& path, std::string& error)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !setLine(fd)) {
        error = systemError(path);
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    // A slave of -1 marks that there is none, and the destructor then skips it.
    return std::unique_ptr<SimPort>(new SimPort(fd, -1, path));
}

SimPort::~SimPort()
{
    if (m_slaveFd >= 0)
        close(m_slaveFd);
    close(m_fd);
}

std::unique_ptr<PortRegistration> PortRegistration::create(const std::string& dir, int com, const std::string& target, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path ports = fs::path(dir) / "ports";
    fs::create_directories(ports, ec);
    if (ec) {
        error = ports.string() + ": " + ec.message();
        return nullptr;
    }
    const fs::path link = ports / ("COM" + std::to_string(com));
    // A link left behind by a simulator that was killed is replaced; anything else stays.
    const auto status = fs::symlink_status(link, ec);
    if (fs::exists(status)) {
        if (!fs::is_symlink(status)) {
            error = link.string() + " exists and is not a link";
            return nullptr;
        }
        // A failed removal is ignored here, and create_symlink then reports the clash.
        fs::remove(link, ec);
    }
    fs::create_symlink(target, link, ec);
    if (ec) {
        error = link.string() + ": " + ec.message();
        return nullptr;
    }
    return std::unique_ptr<PortRegistration>(new PortRegistration(link.string()));
}

PortRegistration::~PortRegistration()
{
    std::error_code ec;
    // Errors go into ec, so a destructor never throws even when the link is already gone.
    std::filesystem::remove(m_link, ec);
}

} // namespace lvk9::sim
