#pragma once

#include <memory>
#include <string>

namespace lvk9::sim {

// The simulator's end of the line: the master side of a pseudo-terminal, or a real serial
// device at 19200 8N2. Non-blocking.
class SimPort {
public:
    [[nodiscard]] static std::unique_ptr<SimPort> openPseudoTerminal(std::string& error);
    [[nodiscard]] static std::unique_ptr<SimPort> openDevice(const std::string& path, std::string& error);
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    int fd() const { return m_fd; }
    // The path the host opens.
    const std::string& path() const { return m_path; }

private:
    SimPort(int fd, int slaveFd, std::string path) : m_fd(fd), m_slaveFd(slaveFd), m_path(std::move(path)) {}
    int m_fd;
    int m_slaveFd;
    std::string m_path;
};

// DIR/ports/COM<N> pointing at the simulator's device while it runs.
class PortRegistration {
public:
    [[nodiscard]] static std::unique_ptr<PortRegistration> create(const std::string& dir, int com, const std::string& target, std::string& error);
    ~PortRegistration();
    PortRegistration(const PortRegistration&) = delete;
    PortRegistration& operator=(const PortRegistration&) = delete;

    const std::string& linkPath() const { return m_link; }

private:
    explicit PortRegistration(std::string link) : m_link(std::move(link)) {}
    std::string m_link;
};

} // namespace lvk9::sim
