// Time of a whole download from lvk9-sim in paced mode against the line's arithmetic:
// 11 bits a byte at 19200 baud, plus the block's turnaround before each answer.
#include "SimProcess.h"

#include "block-sim/LineTiming.h"

#include <cmath>
#include <cstdio>

using namespace lvk9::sim;
using namespace lvk9::sim::testing;
using Clock = std::chrono::steady_clock;

namespace {

// Turnaround the block takes before each answer, in microseconds; it is counted once per command
// or request byte that gets an answer.
constexpr std::uint64_t kAnswerDelayUs = 80'000;
// Bytes of a whole plain reply: eight 4098-byte pages and eight 258-byte pages, 32784 + 2064 =
// 34848.
constexpr std::size_t kReplyBytes = 8 * 4098 + 8 * 258;

struct Figure {
    const char* variant;
    double measuredS;
    double bytesOnlyS;
    double withTurnaroundS;
};

// Deviation is measured against the line time with turnarounds and must stay within ±2 %; for
// example, 20.3 s measured against 20.0 s gives +1.5 % and passes.
bool report(const Figure& f)
{
    const double deviation = (f.measuredS - f.withTurnaroundS) / f.withTurnaroundS * 100.0;
    std::printf("%-13s measured %8.3f s   line %8.3f s   line + turnarounds %8.3f s   deviation %+6.3f %%\n", f.variant,
                f.measuredS, f.bytesOnlyS, f.withTurnaroundS, deviation);
    return std::fabs(deviation) <= 2.0;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main()
{
    bool ok = true;
    {
        SimProcess sim({"--blocks", "2", "--plain"});
        if (!sim.started()) {
            std::fprintf(stderr, "%s\n", sim.error().c_str());
            return 1;
        }
        const auto start = Clock::now();
        // Command frame for block 2: its digit, the digit's complement, then 0x02 and 0xFD.
        sim.send({'2', static_cast<std::uint8_t>(~'2'), 0x02, 0xFD});
        const auto got = sim.receive(kReplyBytes, std::chrono::milliseconds(60'000));
        const double measured = seconds(Clock::now() - start);
        // Each new check is written before && ok so that report still runs and prints after an
        // earlier check has failed.
        ok = got.size() == kReplyBytes && ok;
        ok = report({"plain", measured, lineTimeUs(kReplyBytes) / 1e6, (lineTimeUs(kReplyBytes) + kAnswerDelayUs) / 1e6}) && ok;
    }
    {
        SimProcess sim({"--blocks", "1", "--ack", "1"});
        if (!sim.started()) {
            std::fprintf(stderr, "%s\n", sim.error().c_str());
            return 1;
        }
        const auto start = Clock::now();
        sim.send({'1', static_cast<std::uint8_t>(~'1'), 0x02, 0xFD});
        // The first answer carries 8 extra bytes ahead of the first page. Each request byte from 1
        // to 7 fetches one 4098-byte page, and byte 8 fetches the eight 258-byte pages at once, so
        // total should reach 8 + 34848.
        std::size_t total = sim.receive(8 + 4098, std::chrono::milliseconds(10'000)).size();
        for (std::uint8_t p = 1; p <= 8; ++p) {
            sim.send({p});
            total += sim.receive(p < 8 ? 4098 : 8 * 258, std::chrono::milliseconds(10'000)).size();
        }
        const double measured = seconds(Clock::now() - start);
        const std::size_t bytes = 8 + kReplyBytes;
        ok = total == bytes && ok;
        // One turnaround after the command and after each of the eight request bytes.
        ok = report({"acknowledged", measured, lineTimeUs(bytes) / 1e6, (lineTimeUs(bytes) + 9 * kAnswerDelayUs) / 1e6}) && ok;
    }
    std::printf("%s\n", ok ? "within 2 % of the line's arithmetic" : "NOT within 2 % of the line's arithmetic");
    return ok ? 0 : 1;
}
