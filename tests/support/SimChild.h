#pragma once

// lvk9-sim as a child process on a pseudo-terminal of its own; the device path is the first
// line of its output.

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lvk9::test {

class SimChild {
public:
    SimChild(const std::string& program, const std::vector<std::string>& args)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = spawnChild(program, args, {ChildStream::inherit(), ChildStream::toFd(out[1]), ChildStream::inherit()});
        ::close(out[1]);
        m_stdout = out[0];
        if (m_pid > 0)
            m_path = readFirstLine(m_stdout, std::chrono::seconds(10));
    }

    ~SimChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_stdout >= 0)
            ::close(m_stdout);
    }

    SimChild(const SimChild&) = delete;
    SimChild& operator=(const SimChild&) = delete;

    // Empty when the simulator did not come up.
    const std::string& devicePath() const { return m_path; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_path;
};

} // namespace lvk9::test
