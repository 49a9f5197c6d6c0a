/*
 * Gives a process exclusive use of an open serial device in three layers: TIOCEXCL, a non-blocking
 * flock on the descriptor, and an LCK.. file holding the process ID in the first writable lock
 * folder. A lock file whose owner no longer runs is removed and the create is retried. The
 * returned PortLock owns the lock-file path, if any, and deletes the file when destroyed.
 */
#include "platform/PortLockPosix.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <string_view>

namespace lvk9::platform {

namespace {

constexpr std::array<const char*, 2> kLockDirs{"/run/lock", "/var/lock"};
constexpr std::string_view kDevPrefix = "/dev/";
constexpr std::size_t kPidTextMax = 32;

std::string lockFileName(const std::filesystem::path& device)
{
    std::error_code ec;
    // Resolves symlinks so each alias maps to one lock name: /dev/serial/by-id/x leading to
    // /dev/ttyUSB0 gives LCK..ttyUSB0, and /dev/pts/3 gives LCK..pts_3.
    std::string name = std::filesystem::canonical(device, ec).string();
    if (ec)
        name = device.string();
    if (name.starts_with(kDevPrefix))
        name.erase(0, kDevPrefix.size());
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return "LCK.." + name;
}

// The PID stored in a lock file, or 0 when it holds none.
long lockOwner(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::array<char, kPidTextMax> text{};
    const ssize_t n = ::read(fd, text.data(), text.size() - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    long pid = 0;
    // Empty or non-numeric contents give 0, which processAlive treats as no owner, so such a file
    // counts as stale.
    if (std::sscanf(text.data(), "%ld", &pid) != 1)
        return 0;
    return pid;
}

bool processAlive(long pid)
{
    // EPERM means the process exists but belongs to another user, so it still counts as alive.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Creates the lock file with our PID. Returns false only when a live process holds it; a
// lock folder we may not write to is no reason to refuse the port.
bool createLockFile(const std::string& path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::array<char, kPidTextMax> text{};
            const int len = std::snprintf(text.data(), text.size(), "%10ld\n", static_cast<long>(::getpid()));
            const bool written = ::write(fd, text.data(), static_cast<std::size_t>(len)) == len;
            ::close(fd);
            if (!written)
                ::unlink(path.c_str());
            return true;
        }
        // Errors other than EEXIST also report success; acquire then finds no file and goes on
        // without one.
        if (errno != EEXIST)
            return true;
        if (processAlive(lockOwner(path)))
            return false;
        ::unlink(path.c_str());  // stale: its owner is gone
    }
    // Reached when the second attempt also found an existing lock file.
    return false;
}

} // namespace

std::optional<PortLock> PortLock::acquire(int fd, const std::filesystem::path& device, int& error)
{
    ::ioctl(fd, TIOCEXCL);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another descriptor holds the flock; it is reported as EBUSY.
        error = (errno == EWOULDBLOCK) ? EBUSY : errno;
        return std::nullopt;
    }
    const std::string name = lockFileName(device);
    for (const char* dir : kLockDirs) {
        if (::access(dir, W_OK) != 0)
            continue;
        const std::string path = std::string(dir) + "/" + name;
        if (!createLockFile(path)) {
            error = EBUSY;
            return std::nullopt;
        }
        // createLockFile can return true without leaving a file; the lock is then kept without a
        // path.
        if (::access(path.c_str(), F_OK) == 0)
            return PortLock(path);
        // Only the first writable folder is tried.
        break;
    }
    return PortLock(std::string());
}

PortLock::~PortLock()
{
    if (!m_lockFile.empty())
        ::unlink(m_lockFile.c_str());
}

} // namespace lvk9::platform
