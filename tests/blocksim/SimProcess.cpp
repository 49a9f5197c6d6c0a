/*
 * Runs lvk9-sim as a child process and talks to it the way a host would. The constructor sends the
 * child's stdout into a pipe and reads the device path from its first line. It then opens that
 * terminal raw and non-blocking, and send, receive and receiveUntilQuiet loop over write or read
 * plus poll until a deadline from after() runs out. stop and the destructor signal the child and
 * reap it. runSim instead runs the simulator to its end and collects its exit code, stdout and
 * stderr.
 */
#include "SimProcess.h"

#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace lvk9::sim::testing {

namespace {

int remainingMs(Deadline deadline)
{
    // A deadline already passed gives 0, not a negative value: poll with a negative timeout would
    // wait forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}

int spawnSim(const std::vector<std::string>& args, int outFd, int errFd)
{
    using lvk9::test::ChildStream;
    // stdin is inherited and stdout goes to outFd; a negative errFd leaves stderr inherited as
    // well.
    return lvk9::test::spawnChild(LVK9_SIM_PATH, args,
        {ChildStream::inherit(), ChildStream::toFd(outFd), errFd >= 0 ? ChildStream::toFd(errFd) : ChildStream::inherit()});
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    // Stops at end of file (0) or an error (-1), so it returns only once every write end of the
    // pipe is closed.
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    return text;
}

} // namespace

SimProcess::SimProcess(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = "pipe";
        return;
    }
    m_pid = spawnSim(args, pipeFds[1], -1);
    // The parent drops its write end, even when the spawn failed, so reading the pipe ends once
    // the child exits.
    close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (m_pid < 0) {
        m_error = "spawn";
        return;
    }
    // The first line of the simulator's output is the device path.
    m_path = lvk9::test::readFirstLine(m_stdout, std::chrono::milliseconds(10000));
    if (m_path.empty()) {
        m_error = "no device path from lvk9-sim";
        return;
    }
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal; O_NONBLOCK lets
    // the read and write loops fall back on poll instead of blocking.
    m_port = open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_port < 0) {
        m_error = "cannot open " + m_path;
        return;
    }
    termios t{};
    tcgetattr(m_port, &t);
    // Raw mode passes every byte unchanged: no echo, no line buffering and no CR/LF translation,
    // which binary frames need.
    cfmakeraw(&t);
    tcsetattr(m_port, TCSANOW, &t);
}

SimProcess::~SimProcess()
{
    // SIGKILL and a wait, so the child neither outlives the test nor stays as a zombie.
    if (m_pid > 0)
        stop(SIGKILL);
    if (m_port >= 0)
        close(m_port);
    if (m_stdout >= 0)
        close(m_stdout);
}

int SimProcess::stop(int signal)
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, signal);
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, 0);
    // Cleared so that a second stop returns -1 and the destructor does not signal an already
    // reaped pid.
    m_pid = -1;
    // Only a normal exit yields a status; a child ended by the signal gives -1.
    return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SimProcess::send(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    const Deadline deadline = after(std::chrono::milliseconds(5000));
    while (done < bytes.size() && remainingMs(deadline) > 0) {
        const ssize_t n = write(m_port, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else {
            // A full terminal buffer (write returns -1) waits for room, but never past the
            // 5-second deadline.
            pollfd p{m_port, POLLOUT, 0};
            poll(&p, 1, remainingMs(deadline));
        }
    }
}

std::vector<std::uint8_t> SimProcess::receive(std::size_t count, std::chrono::milliseconds within)
{
    std::vector<std::uint8_t> out;
    const Deadline deadline = after(within);
    std::uint8_t buffer[4096];
    while (out.size() < count) {
        pollfd p{m_port, POLLIN, 0};
        // A timeout or a poll error ends the loop early, so fewer than count bytes may come back.
        if (poll(&p, 1, remainingMs(deadline)) <= 0)
            break;
        // Never reads past count, so later bytes stay queued for the next call; count 10000 reads
        // 4096, 4096, then 1808.
        const ssize_t n = read(m_port, buffer, std::min(sizeof buffer, count - out.size()));
        if (n > 0)
            out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

std::vector<std::uint8_t> SimProcess::receiveUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds within)
{
    std::vector<std::uint8_t> out;
    const Deadline deadline = after(within);
    std::uint8_t buffer[4096];
    for (;;) {
        pollfd p{m_port, POLLIN, 0};
        // Each wait is the shorter of quiet and the time left, so a pause longer than quiet or the
        // overall deadline ends the read.
        if (poll(&p, 1, std::min(int(quiet.count()), remainingMs(deadline))) <= 0)
            break;
        const ssize_t n = read(m_port, buffer, sizeof buffer);
        if (n > 0)
            out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

SimRun runSim(const std::vector<std::string>& args)
{
    SimRun run;
    int out[2], err[2];
    // If a pipe cannot be made, the run keeps exit code -1 and empty texts.
    if (pipe(out) != 0 || pipe(err) != 0)
        return run;
    const int pid = spawnSim(args, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    if (pid > 0) {
        // Small outputs: the pipes hold them until the child has ended.
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal reports -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    close(out[0]);
    close(err[0]);
    return run;
}

} // namespace lvk9::sim::testing
