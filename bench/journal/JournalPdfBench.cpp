#include "JournalFixture.h"

#include "RecorderHost.h"
#include "log/JournalPdf.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The PDF of a period, a page prepared at a time: 366 days under 15 s. Run it with 31 and 366
// days and compare peak_rss_MB: the pages do not stay in memory, so it does not grow with the
// period (the PDF itself is written to memory here, and grows).
void BM_WriteJournalPdf(benchmark::State& state)
{
    const JournalYear files;
    lvk9::test::RecorderHost host;
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) {
        lvk9::log::JournalReport report(files.source(days), host);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!lvk9::log::writeJournalPdf(report, buffer, "15.12.2026"))
            state.SkipWithError("PDF not written");
        state.counters["bytes"] = static_cast<double>(buffer.size());
    }
    state.counters["peak_rss_MB"] = peakResidentMb();
}
BENCHMARK(BM_WriteJournalPdf)->Arg(31)->Arg(366)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
