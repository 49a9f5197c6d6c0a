#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lvk9::platform {

// Exclusive use of a serial device on Linux. TIOCEXCL alone does not stop a second open by
// root, so the device is also flock()ed and the customary lock file LCK..<name> is created
// where other serial programs look for it.
class PortLock {
public:
    // Locks the open device `fd` (opened from `device`); empty with EBUSY when another open
    // holds it, or with the system code of a failing lock call.
    static std::optional<PortLock> acquire(int fd, const std::filesystem::path& device, int& error);

    PortLock(PortLock&& other) noexcept : m_lockFile(std::move(other.m_lockFile)) { other.m_lockFile.clear(); }
    PortLock& operator=(PortLock&&) = delete;
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;
    // Removes the lock file; the flock goes with the descriptor.
    ~PortLock();

private:
    explicit PortLock(std::string lockFile) : m_lockFile(std::move(lockFile)) {}

    std::string m_lockFile;
};

} // namespace lvk9::platform
