// lvk9-sim: the block model on a pseudo-terminal (or a serial device), driven by the real
// clock.
#include "block-sim/Line.h"
#include "block-sim/SimOptions.h"
#include "block-sim/SimPort.h"
#include "block-sim/Trace.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace lvk9::sim;

// Microseconds on the steady clock, so trace times and byte deadlines do not move when the wall
// clock is set; only differences between two of its values mean anything.
std::uint64_t monotonicUs()
{
    using namespace std::chrono;
    return std::uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Owns the trace file opened in run and closes it on every return from run, including the early
// error returns; a null file means no trace was asked for, and copying is deleted so the file is
// closed once.
class TraceFile {
public:
    explicit TraceFile(std::FILE* file) : m_file(file) {}
    ~TraceFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file;
};

// Signals arrive through a descriptor, so the loop sees them like any input and the port
// registration is removed by the ordinary way out.
int blockTerminationSignals()
{
    // The signals are blocked before signalfd is made, so they stay pending and are read as input
    // instead of ending the process by their default action; the result is -1 when blocking fails,
    // else whatever signalfd returns, which is also negative on failure.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
        return -1;
    return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

// Sets up in a fixed order (line configuration, signals, port, registration, trace file) and then
// loops; returns 2 for a bad configuration, 1 when a system call fails, and 0 only when a
// termination signal ends the loop.
int run(const SimOptions& options)
{
    ConfigResult config = makeLineConfig(options);
    if (!config.ok) {
        std::fprintf(stderr, "lvk9-sim: %s\n", config.message.c_str());
        return 2;
    }
    // Blocked before the port is opened and registered, so a signal sent during set-up waits in
    // the descriptor and ends the loop on its first pass.
    const int signals = blockTerminationSignals();
    if (signals < 0) {
        std::fprintf(stderr, "lvk9-sim: signalfd: %s\n", std::strerror(errno));
        return 1;
    }
    std::string error;
    const auto port = options.device.empty() ? SimPort::openPseudoTerminal(error) : SimPort::openDevice(options.device, error);
    if (!port) {
        std::fprintf(stderr, "lvk9-sim: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<PortRegistration> registration;
    if (options.com) {
        registration = PortRegistration::create(options.dir, *options.com, port->path(), error);
        if (!registration) {
            std::fprintf(stderr, "lvk9-sim: %s\n", error.c_str());
            return 1;
        }
    }
    // fopen is only called when a trace path was given, so errno below comes from that fopen.
    TraceFile trace(options.tracePath.empty() ? nullptr : std::fopen(options.tracePath.c_str(), "w"));
    if (!options.tracePath.empty() && !trace.get()) {
        std::fprintf(stderr, "lvk9-sim: %s: %s\n", options.tracePath.c_str(), std::strerror(errno));
        return 1;
    }

    // Read before the configuration is moved into the Line.
    const std::size_t blockCount = config.config.blocks.size();
    Line line(std::move(config.config));
    const std::uint64_t originUs = monotonicUs();
    if (trace.get())
        line.setTraceSink([&](const TraceEvent& e) { std::fputs(formatTraceLine(e, originUs).c_str(), trace.get()); });

    // The port path goes alone to stdout and is flushed at once, so a program that starts the
    // simulator can read it; the status line goes to stderr.
    std::printf("%s\n", port->path().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "lvk9-sim: %zu block(s), %s%s\n", blockCount, options.fast ? "fast" : "paced at 19200 baud",
                 registration ? (", registered as " + registration->linkPath()).c_str() : "");

    // pending holds bytes taken from the model but not yet written; pendingFrom counts how many of
    // them the host has already accepted.
    std::vector<std::uint8_t> pending;
    std::size_t pendingFrom = 0;
    constexpr std::uint64_t kNoiseEveryUs = 2000;
    std::uint64_t lastNoiseUs = 0;
    std::uint8_t buffer[4096];
    for (;;) {
        // Rebuilt every pass, because POLLOUT is only asked for while some pending bytes are still
        // unwritten.
        pollfd fds[2] = {{port->fd(), POLLIN, 0}, {signals, POLLIN, 0}};
        if (pendingFrom < pending.size())
            fds[0].events |= POLLOUT;
        // One second when nothing is due; with noise, 2000 µs, that is 2,000,000 ns.
        timespec wait{1, 0};
        const std::uint64_t now = monotonicUs();
        if (options.noise)
            wait = {0, long(kNoiseEveryUs) * 1000};
        // With bytes still waiting for room at the host, POLLOUT is what wakes the loop.
        if (const auto next = line.nextByteUs(); next && pending.empty()) {
            // The wait runs to the model's next byte, or is 0 when that byte is already late; with
            // noise the shorter wait wins, e.g. a byte due in 1500 µs gives {0, 1,500,000 ns},
            // because 1500 < 2000.
            const std::uint64_t us = *next > now ? *next - now : 0;
            if (!options.noise || us < kNoiseEveryUs)
                wait = {time_t(us / 1'000'000), long(us % 1'000'000) * 1000};
        }
        if (ppoll(fds, 2, &wait, nullptr) < 0 && errno != EINTR) {
            std::fprintf(stderr, "lvk9-sim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        // A termination signal ends the loop; the signal is not read from the descriptor.
        if (fds[1].revents & POLLIN)
            break;
        // One 0xFF byte at most every 2000 µs; lastNoiseUs only moves when the write succeeds, so
        // a failed write is tried again on the next pass.
        if (options.noise && monotonicUs() - lastNoiseUs >= kNoiseEveryUs) {
            const std::uint8_t noise = 0xFF;
            if (write(port->fd(), &noise, 1) == 1)
                lastNoiseUs = monotonicUs();
        }
        if (fds[0].revents & POLLIN) {
            // Errors and a zero-length read are passed over, and the loop polls again.
            const ssize_t n = read(port->fd(), buffer, sizeof buffer);
            if (n > 0)
                line.hostBytes(std::span<const std::uint8_t>(buffer, std::size_t(n)), monotonicUs());
        }
        // Take from the model only what the host's side can hold, so that bytes still
        // queued there can be called back when the host interrupts a transfer.
        if (pending.empty())
            line.takeBytes(monotonicUs(), pending, sizeof buffer);
        // Writes until every pending byte is out or write stops taking them; what is left stays
        // for a later pass.
        while (pendingFrom < pending.size()) {
            const ssize_t n = write(port->fd(), pending.data() + pendingFrom, pending.size() - pendingFrom);
            if (n <= 0)
                break;  // the host's input is full; POLLOUT tells when it has room again
            pendingFrom += std::size_t(n);
        }
        // Only when everything has been written is the buffer emptied, which lets the next pass
        // take new bytes from the model.
        if (pendingFrom == pending.size()) {
            pending.clear();
            pendingFrom = 0;
        }
        // Flushed every pass, so the trace can be followed while the simulator runs.
        if (trace.get())
            std::fflush(trace.get());
    }
    std::fprintf(stderr, "lvk9-sim: stopped\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParseResult parsed = parseSimOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "lvk9-sim: %s\n", parsed.message.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    }
    return run(parsed.options);
}
