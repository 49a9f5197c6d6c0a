/*
 * Times preparing the journal's report pages for 31 and 366 days out of a generated year of month
 * files, and reports the page count and peak resident size. The files are written before the timed
 * loop, and each iteration builds a fresh report.
 */
#include "JournalFixture.h"

#include "RecorderHost.h"

#include <benchmark/benchmark.h>

namespace {

// Preparing the pages of a period: 31 days under 300 ms, 366 days under 5 s.
void BM_PrepareJournal(benchmark::State& state)
{
    const JournalYear files;
    lvk9::test::RecorderHost host;
    const int days = static_cast<int>(state.range(0));
    std::size_t pages = 0;
    for (auto _ : state) {
        lvk9::log::JournalReport report(files.source(days), host);
        auto prepared = report.prepare(lvk9::log::frxReportLogTemplate().page, "15.12.2026");
        pages = prepared.pages.size();
        benchmark::DoNotOptimize(prepared);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_rss_MB"] = peakResidentMb();
}
BENCHMARK(BM_PrepareJournal)->Arg(31)->Arg(366)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
