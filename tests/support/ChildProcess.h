#pragma once

// Child processes of the tests: one way to start a program (argument vector, environment,
// where its standard streams go), a program run to its end with its output in files under a
// deadline, and the first line a program prints.

#include <chrono>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lvk9::test {

struct ChildResult {
    int status = -1;  // exit status; -1 when it did not end normally in time
    std::string out;
    std::string err;
};

inline std::string slurpFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Where a child's standard stream goes: a descriptor of ours (dup'ed), a file (created or
// truncated), /dev/null, or ours as it is.
struct ChildStream {
    int fd = -1;
    std::string file;
    bool null = false;

    static ChildStream inherit() { return {}; }
    static ChildStream toFd(int fd) { return {fd, {}, false}; }
    static ChildStream toFile(std::string path) { return {-1, std::move(path), false}; }
    static ChildStream devNull() { return {-1, {}, true}; }
};

struct ChildIo {
    ChildStream in = ChildStream::inherit();
    ChildStream out = ChildStream::inherit();
    ChildStream err = ChildStream::inherit();
};

// Starts `program` with `args`; `env` sets variables (an empty optional removes one) on top
// of this process's environment. The process id, or -1 when it could not be started.
inline pid_t spawnChild(const std::string& program, const std::vector<std::string>& args, const ChildIo& io = {},
    const std::map<std::string, std::optional<std::string>>& env = {})
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.contains(entry.substr(0, entry.find('='))))
            envText.push_back(entry);
    }
    for (const auto& [key, value] : env)
        if (value)
            envText.push_back(key + "=" + *value);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto route = [&actions](const ChildStream& stream, int target, int flags) {
        if (stream.fd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stream.fd, target);
        else if (!stream.file.empty())
            posix_spawn_file_actions_addopen(&actions, target, stream.file.c_str(), flags, 0644);
        else if (stream.null)
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null", flags, 0);
    };
    route(io.in, STDIN_FILENO, O_RDONLY);
    route(io.out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    route(io.err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The first line `fd` delivers (without its line end), waiting at most `within`; empty when
// none came.
inline std::string readFirstLine(int fd, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// A started program. `env` sets variables (an empty optional removes one) on top of this
// process's environment.
class RunningChild {
public:
    RunningChild(const std::string& program, const std::vector<std::string>& args, const std::string& scratchDir,
        const std::map<std::string, std::optional<std::string>>& env = {})
        : m_outPath(scratchDir + "/child.out"), m_errPath(scratchDir + "/child.err")
    {
        m_pid = spawnChild(program, args,
            {ChildStream::devNull(), ChildStream::toFile(m_outPath), ChildStream::toFile(m_errPath)}, env);
    }
    ~RunningChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    pid_t pid() const { return m_pid; }
    std::string errSoFar() const { return slurpFile(m_errPath); }

    // Polls (there is nothing else to wait on) until `done` holds or the deadline passes.
    template <class Done>
    bool waitUntil(Done done, std::chrono::seconds deadline)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    ChildResult finish(std::chrono::seconds deadline = std::chrono::seconds(120))
    {
        ChildResult result;
        if (m_pid <= 0)
            return result;
        int status = 0;
        const bool ended = waitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, deadline);
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
        if (ended && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = slurpFile(m_outPath);
        result.err = slurpFile(m_errPath);
        ::unlink(m_outPath.c_str());
        ::unlink(m_errPath.c_str());
        return result;
    }

private:
    pid_t m_pid = -1;
    std::string m_outPath;
    std::string m_errPath;
};

inline ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
    const std::string& scratchDir, const std::map<std::string, std::optional<std::string>>& env = {})
{
    RunningChild child(program, args, scratchDir, env);
    return child.finish();
}

} // namespace lvk9::test
