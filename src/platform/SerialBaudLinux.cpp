/*
 * Sets and reads baud rates that have no B-constant, through the termios2 ioctls. Each call reads
 * the current termios2 first, so only the speed fields change; any ioctl failure returns false
 * with errno in `error`.
 */
#include "platform/SerialBaudLinux.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace lvk9::platform {

bool setCustomBaudRate(int fd, std::uint32_t rate, int& error)
{
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0) {
        error = errno;
        return false;
    }
    // Clears the output-speed code and its input copy at IBSHIFT, then marks both BOTHER, so the
    // driver uses c_ispeed and c_ospeed directly.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = rate;
    tio.c_ospeed = rate;
    if (::ioctl(fd, TCSETS2, &tio) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool readBaudRate(int fd, std::uint32_t& rate, int& error)
{
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0) {
        error = errno;
        return false;
    }
    rate = tio.c_ospeed;
    return true;
}

} // namespace lvk9::platform
