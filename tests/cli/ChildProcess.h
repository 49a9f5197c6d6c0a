/*
 * Starts a test program with posix_spawn and collects its exit status and output. The child runs
 * with stdin from /dev/null and its stdout and stderr sent to two fixed files in a scratch folder,
 * with environment overrides applied on top of this process's environment. RunningChild lets a
 * test watch the child while it runs, through errSoFar and waitUntil, and signal it by pid. finish
 * then reaps the child, reads both files and deletes them. runChild does the start-and-finish in
 * one call. A child left unfinished is killed and reaped by the destructor.
 */
#pragma once

// Runs a program to its end with its output in files, under a deadline.

#include <chrono>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The environment of this process is needed to build the child's environment.
extern char** environ;

namespace lvk9::cli::test {

struct ChildResult {
    int status = -1;  // exit status; -1 when it did not end normally in time
    std::string out;
    std::string err;
};

// Returns whatever bytes the file holds, read in 4 KiB chunks. It returns an empty string if the
// file cannot be opened.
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

// A started program. `env` sets variables (an empty optional removes one) on top of this
// process's environment.
class RunningChild {
public:
    // Both output files always have the same names, so two children started with one scratch
    // folder write to the same files.
    RunningChild(const std::string& program, const std::vector<std::string>& args, const std::string& scratchDir,
        const std::map<std::string, std::optional<std::string>>& env = {})
        : m_outPath(scratchDir + "/child.out"), m_errPath(scratchDir + "/child.err")
    {
        // argv points into the strings of `all`, so `all` must outlive the posix_spawn call below.
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Drops each inherited entry whose name is a key of `env`, whether that key sets or
            // removes the variable. For example, {"LC_ALL", nullopt} leaves LC_ALL out entirely.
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
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Truncating means each run starts with empty output files rather than text left by an
        // earlier child.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        // posix_spawn takes argv[0] as a path and does not search PATH. If spawning fails, m_pid
        // stays −1, and finish then returns status −1 with empty output.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
            m_pid = pid;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Runs only when finish was never called or never reached the child, since finish sets m_pid
    // to −1.
    ~RunningChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Copying is forbidden because two owners would each kill and reap the same pid.
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Reads the error file while the child may still be writing it, so the text can stop mid-line.
    std::string errSoFar() const { return slurpFile(m_errPath); }

    // Polls (there is nothing else to wait on) until `done` holds or the deadline passes.
    template <class Done>
    bool waitUntil(Done done, std::chrono::seconds deadline)
    {
        // done is tested before the clock, so a condition that already holds returns true even
        // with a zero deadline. Checks run about every 10 ms.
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
        // waitpid with WNOHANG returns the pid only once the child has ended and been reaped,
        // which stores its status.
        const bool ended = waitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, deadline);
        // On timeout the child is killed and still reaped, so no zombie is left. Its status is
        // then ignored.
        if (!ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
        // A child killed by a signal, including the SIGKILL above, keeps status −1, as does a
        // timeout.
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
    // Uses finish's default deadline of 120 seconds.
    return child.finish();
}

} // namespace lvk9::cli::test
