// One paint of the graph window's chart: 3 x 2048 points with point marks, a gap now and then
// (so per-point colours split the lines), grid and labels, on a 800 x 500 image. Budget: under
// 8 ms.

#include "graph/GraphicFill.h"
#include "widgets/chart/ChartWidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

lvk9::chart::ChartContent fullProcess()
{
    constexpr std::size_t kRows = 2048;
    std::vector<std::string> times;
    lvk9::process::ChannelCurves curves;
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::size_t minute = 6 * 60 + i;
        char text[8];
        std::snprintf(text, sizeof text, "%02zu:%02zu", (minute / 60) % 24, minute % 60);
        times.emplace_back(text);
        const double wave = 500 + 300 * std::sin(static_cast<double>(i) / 200);
        // Every 97th row a missing reading: bridges and grey programme points.
        curves.temperature.push_back(i % 97 == 5 ? static_cast<std::int16_t>(0xAAAA)
                                                 : static_cast<std::int16_t>(wave));
        curves.setpoint.push_back(static_cast<std::int16_t>(wave + 20));
    }
    lvk9::graph::GraphOptions options;
    options.temperatureWidth = 2;
    options.setpointWidth = 1;
    const auto graph = lvk9::graph::GraphicFill(times, curves, options);
    auto content = lvk9::graph::graphContent(graph, {"Завод", "Камера №1,  5 марта 2016"}, options);
    // Series1 gets marks too, so that all three series carry 2048 of them.
    content.series[1].marksVisible = true;
    return content;
}

void BM_PaintThreeSeriesOf2048PointsWithMarks(benchmark::State& state)
{
    lvk9::chart::ChartWidget chart;
    chart.setContent(fullProcess());
    chart.resize(800, 500);
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    std::size_t points = 0;
    for (const auto& s : chart.content().series)
        points += s.points.size();
    for (auto _ : state) {
        QPainter painter(&image);
        chart.paintChart(painter, QRectF(0, 0, 800, 500));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PaintThreeSeriesOf2048PointsWithMarks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
