/*
 * Times writing an already prepared 2048-row process report to a PDF held in memory. The pages are
 * prepared once before the loop, so only writePdf is timed, and the byte and page counts are
 * reported.
 */
#include "views/ProcessReport.h"
#include "widgets/report/ReportPdf.h"

#include "FullProcess.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_WriteFullProcessPdf(benchmark::State& state)
{
    const auto table = fullProcessTable();
    lvk9::views::ProcessReport report(fullProcessSource(table));
    const auto pages = report.prepare(lvk9::views::frxReport1Template().page, "05.03.2016");
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!lvk9::report::writePdf(pages, buffer, QStringLiteral("bench")))
            state.SkipWithError("PDF not written");
        state.counters["bytes"] = static_cast<double>(buffer.size());
    }
    state.counters["pages"] = static_cast<double>(pages.pages.size());
}
BENCHMARK(BM_WriteFullProcessPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is chosen only when none is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
