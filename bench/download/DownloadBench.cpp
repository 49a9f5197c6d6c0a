// A whole download from lvk9-sim in real time, both variants, through the same link layer,
// download and serial component as the window. Reported per variant:
//   line_ratio  wall time / line time of the bytes that crossed the line (11 bits a byte at
//               19200 baud); targets: plain 1.03, acknowledged 1.10
//   cpu_share   processor time of this process / wall time; target 0.05
//   ui_cpu_share  the same for the downloading (UI) thread alone, without the serial
//               component's reader and watcher threads
//   max_gap_ms  longest time the event loop went unserved (between two pumps); target: no
//               more than the blocking pauses the exchange prescribes (70 ms + one byte)

#include "ChannelPageRecorder.h"
#include "ScriptedDialogs.h"
#include "SimChild.h"

#include "platform/Host.h"
#include "platform/SerialDevicePlatform.h"
#include "protocol/ArchiveDownload.h"
#include "serial/Comm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <time.h>

namespace {

using namespace lvk9;
using Steady = std::chrono::steady_clock;

constexpr double kByteSeconds = 11.0 / 19200.0;
constexpr int kBlock = 1;

// A window that does nothing but note when it was served.
class TimingHost final : public platform::Host {
public:
    TimingHost() { m_dialogs.acknowledgeOkBoxes(); }

    void start() { m_last = Steady::now(); m_maxGap = {}; }
    void stop() { note(); }
    double maxGapMs() const { return std::chrono::duration<double, std::milli>(m_maxGap).count(); }

    void pumpMessages() override { note(); }
    void setLinkLamp(platform::LampColor color) override { m_lamp = color; }
    platform::LampColor linkLamp() const override { return m_lamp; }
    void setStatusText(int, const std::string&) override {}
    void setProgressVisible(bool visible) override { m_progressVisible = visible; }
    bool progressVisible() const override { return m_progressVisible; }
    void setProgressRange(int, int) override {}
    void setProgressPosition(int position) override { m_progress = position; }
    int progressPosition() const override { return m_progress; }
    void setCancelVisible(bool) override {}
    platform::Dialogs& dialogs() override { return m_dialogs; }

private:
    void note()
    {
        const auto now = Steady::now();
        m_maxGap = std::max(m_maxGap, now - m_last);
        m_last = now;
    }

    test::ScriptedDialogs m_dialogs;
    Steady::time_point m_last;
    Steady::duration m_maxGap{};
    platform::LampColor m_lamp = platform::LampColor::ButtonFace;
    bool m_progressVisible = false;
    int m_progress = 0;
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void downloadFromSim(benchmark::State& state, bool acknowledged)
{
    const std::vector<std::string> args = {"--blocks", "1", acknowledged ? "--ack" : "--plain", "1"};
    std::vector<std::string> simArgs = args;
    if (!acknowledged)
        simArgs.pop_back();
    test::SimChild sim(LVK9_SIM_PATH, simArgs);
    platform::SteadyClock clock;
    TimingHost host;
    serial::LineState windowState;
    serial::TComm comm(platform::makePlatformSerialDeviceFactory());
    serial::applyComm1Settings(comm);
    comm.SetDeviceName(sim.devicePath());
    comm.Open();
    if (!comm.Enabled()) {
        state.SkipWithError("lvk9-sim did not come up");
        return;
    }
    protocol::LinkLayer link(comm, host, clock, windowState, [] { return false; });
    process::LogImage logImage{};
    test::ChannelPageRecorder received;
    const protocol::ChannelPageHandler onPage = received.handler();
    protocol::ArchiveDownload download(link);

    // Host bytes: the command frame, and in the acknowledged variant seven page requests and
    // the log request. Block bytes: the preamble (acknowledged), eight channel pages and eight
    // log pages with their checksum words.
    const double hostBytes = 4 + (acknowledged ? 8 : 0);
    const double blockBytes = (acknowledged ? 8 : 0) + 8 * 4098 + 8 * 258;
    const double lineSeconds = (hostBytes + blockBytes) * kByteSeconds;

    double wall = 0, cpu = 0, ownCpu = 0, gap = 0;
    for (auto _ : state) {
        received.decoded.clear();
        const double cpu0 = cpuSeconds();
        const double own0 = threadCpuSeconds();
        const auto t0 = Steady::now();
        host.start();
        const protocol::DownloadOutcome outcome = download.run(kBlock, onPage, logImage);
        host.stop();
        wall = std::chrono::duration<double>(Steady::now() - t0).count();
        cpu = cpuSeconds() - cpu0;
        ownCpu = threadCpuSeconds() - own0;
        gap = host.maxGapMs();
        if (outcome != protocol::DownloadOutcome::Success || received.decoded.size() != 8) {
            state.SkipWithError("the download did not succeed");
            return;
        }
    }
    state.counters["line_ratio"] = wall / lineSeconds;
    state.counters["cpu_share"] = cpu / wall;
    state.counters["ui_cpu_share"] = ownCpu / wall;
    state.counters["max_gap_ms"] = gap;
    state.counters["line_s"] = lineSeconds;
}

BENCHMARK_CAPTURE(downloadFromSim, plain, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(downloadFromSim, acknowledged, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
