// What a download costs the window per channel page: decoding, filling the table rows and
// handing them to the tables' models in one piece. Budget: under one frame (16 ms) for all
// eight channels.

#include "FullImages.h"

#include "process/ChannelView.h"
#include "views/ChannelTableModel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace lvk9::process;
using lvk9::bench::eightFullImages;
using lvk9::views::ChannelTableModel;

namespace {

void BM_DecodeFillAndShowEightChannels(benchmark::State& state)
{
    const auto images = eightFullImages();
    BlockData data;
    std::array<std::unique_ptr<ChannelTableModel>, kChannelCount> models;
    for (auto& model : models)
        model = std::make_unique<ChannelTableModel>();
    const TableContext context {"Камера №1", true, ","};
    for (auto _ : state) {
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            const ChannelDecode out = DecodeChannelArchive(data, c, images[c], context);
            if (out.table)
                models[c]->setProcessTable(*out.table);
        }
    }
    state.counters["rows"] = static_cast<double>(models[0]->rowCount() * int(kChannelCount));
}
BENCHMARK(BM_DecodeFillAndShowEightChannels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
