// Decoding eight full channel images and filling the eight tables, as a download does.
// Budget on the development machine: well under 10 ms for all eight channels.

#include "FullImages.h"

#include "process/ArchiveDecoder.h"
#include "process/ChannelView.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace lvk9::process;
using lvk9::bench::eightFullImages;

namespace {

// Times decodeArchive alone on all eight channels; the images are built once, outside the timed
// loop.
void BM_DecodeEightChannels(benchmark::State& state)
{
    const auto images = eightFullImages();
    // One BlockData is reused for every iteration and every channel.
    BlockData data;
    for (auto _ : state) {
        for (std::size_t c = 0; c < kChannelCount; ++c)
            benchmark::DoNotOptimize(decodeArchive(data.channels[c], images[c]));
    }
}
BENCHMARK(BM_DecodeEightChannels)->Unit(benchmark::kMillisecond);

// Times decoding plus table filling for each channel; a channel whose table is absent adds no
// rows.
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
    // This is the row count of the last iteration only, since rows is reset at the top of each
    // one.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DecodeAndFillEightChannels)->Unit(benchmark::kMillisecond);

// Channel 0 is decoded once before the loop, so the loop times only FillProcessTable.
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
