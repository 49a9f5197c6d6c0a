// Decoding eight full channel images and filling the eight tables, as a download does.
// Budget on the development machine: well under 10 ms for all eight channels.

#include "ArchiveBuilder.h"

#include "process/ArchiveDecoder.h"
#include "process/ChannelView.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

// A full ring: one short old process and a newest one of 2002 recorded samples out of 2047
// declared (the largest table a channel gives without pause rows), wrapped at a different
// place on every channel.
std::vector<std::vector<std::uint8_t>> eightFullImages()
{
    std::vector<std::vector<std::uint8_t>> images;
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        LayoutAProcess old;
        old.stage1Samples = 4;
        old.stage23Samples = 6;
        old.stage4Samples = 4;
        old.samples = ramp(200, 700, 14);

        LayoutBProcess newest;
        newest.start = at(2016, 2, 27, 22, 0);
        newest.time1 = 120;
        newest.time2 = 180;
        newest.time3 = 1200;
        newest.time4 = 600;
        newest.modeFlags = channel % 2 ? 0x02 : 0x00;
        newest.heatMode = static_cast<std::uint8_t>(channel % 6);
        newest.samples = ramp(200, 800, 2002);
        newest.sampleCount = 2047;

        ArchiveBuilder b;
        b.add(old).add(newest).endMarker();
        images.push_back(b.ring(channel * 250));
    }
    return images;
}

void BM_DecodeEightChannels(benchmark::State& state)
{
    const auto images = eightFullImages();
    BlockData data;
    for (auto _ : state) {
        for (std::size_t c = 0; c < kChannelCount; ++c)
            benchmark::DoNotOptimize(decodeArchive(data.channels[c], images[c]));
    }
}
BENCHMARK(BM_DecodeEightChannels)->Unit(benchmark::kMillisecond);

void BM_DecodeAndFillEightChannels(benchmark::State& state)
{
    const auto images = eightFullImages();
    BlockData data;
    const TableContext context { "Камера №1", true, "," };
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            const ChannelDecode out = DecodeChannelArchive(data, c, images[c], context);
            rows += out.table ? out.table->rows.size() : 0;
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DecodeAndFillEightChannels)->Unit(benchmark::kMillisecond);

void BM_FillOneFullTable(benchmark::State& state)
{
    const auto images = eightFullImages();
    BlockData data;
    const TableContext context { "Камера №1", false, "." };
    (void)DecodeChannelArchive(data, 0, images[0], context);
    for (auto _ : state)
        benchmark::DoNotOptimize(FillProcessTable(data, 0, 1, context));
}
BENCHMARK(BM_FillOneFullTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
