/*
 * Starts the simulator as a child process with its standard output on a pipe. It then waits up to
 * ten seconds for the first output line and keeps that line as the device path. The destructor
 * stops the child with SIGTERM, reaps it and closes the pipe. Copying is deleted so that only one
 * object kills and waits for a given child.
 */
#pragma once

// lvk9-sim as a child process on a pseudo-terminal of its own; the device path is the first
// line of its output.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lvk9::test {

class SimChild {
public:
    SimChild(const std::string& program, const std::vector<std::string>& args)
    {
        int out[2];
        // Without a pipe the object holds no child and no pipe, and its path stays empty.
        if (::pipe(out) != 0)
            return;
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        pid_t pid = -1;
        // posix_spawn does not search PATH, so the program must be given with its location.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            m_pid = pid;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_stdout = out[0];

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        // The loop stops at the first newline, when the deadline passes, at end of output or on a
        // read error. The remaining time is recomputed on each pass so the whole wait stays within
        // ten seconds. The parent's write end is already closed, so a child that exits yields end
        // of file instead of a wait until the deadline.
        while (m_pid > 0 && text.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd p{m_stdout, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(m_stdout, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        // If no full line arrived, the path stays empty.
        if (text.find('\n') != std::string::npos)
            m_path = text.substr(0, text.find('\n'));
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
