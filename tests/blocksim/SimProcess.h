#pragma once

// lvk9-sim run as a child process, and a minimal host on its pseudo-terminal: raw bytes in
// and out, every wait bounded by a deadline.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lvk9::sim::testing {

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline after(std::chrono::milliseconds ms)
{
    return std::chrono::steady_clock::now() + ms;
}

class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return m_port >= 0; }
    const std::string& devicePath() const { return m_path; }
    const std::string& error() const { return m_error; }

    void send(const std::vector<std::uint8_t>& bytes);
    // Reads until `count` bytes are in or the deadline passes.
    std::vector<std::uint8_t> receive(std::size_t count, std::chrono::milliseconds within = std::chrono::milliseconds(10000));
    // Reads until the line has been quiet for `quiet`, or the deadline passes.
    std::vector<std::uint8_t> receiveUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds within = std::chrono::milliseconds(15000));

    // Sends the signal and waits for the exit; the exit status, or -1.
    int stop(int signal);

private:
    int m_pid = -1;
    int m_stdout = -1;
    int m_port = -1;
    std::string m_path;
    std::string m_error;
};

// Runs lvk9-sim to its end (for options that make it stop at once): exit code and stderr.
struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
SimRun runSim(const std::vector<std::string>& args);

} // namespace lvk9::sim::testing
