/*
 * Times preparing the pages of the 2048-row process report; the report is built anew from its
 * source in each iteration, so its construction is timed along with preparation.
 */
#include "views/ProcessReport.h"

#include "FullProcess.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PrepareFullProcessReport(benchmark::State& state)
{
    const auto table = fullProcessTable();
    for (auto _ : state) {
        lvk9::views::ProcessReport report(fullProcessSource(table));
        auto pages = report.prepare(lvk9::views::frxReport1Template().page, "05.03.2016");
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_PrepareFullProcessReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
