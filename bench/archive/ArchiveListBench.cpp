// Listing an archive of 1,000 downloads (34 MB): one block read every six hours for eight
// months. The simulator lays a block's history out afresh for each moment, so no process
// repeats between downloads: the listing's worst case, every process decoded, captioned and
// sorted. Budget: under 2 s for the whole listing, files read from the disk cache (about
// 0.3 s on the development machine).

#include "TempDir.h"

#include "block-sim/MemoryGenerator.h"
#include "block-sim/PlantTime.h"
#include "files/AllProcessesFile.h"
#include "files/ArchiveListing.h"
#include "files/DownloadArchive.h"
#include "process/ArchiveDecoder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace lvk9;

constexpr int kDownloads = 1000;
constexpr int kBlock = 3;

class Archive {
public:
    Archive()
    {
        auto block = std::make_unique<process::BlockData>();
        const sim::PlantSeconds start = sim::defaultNow(5);
        for (int n = 0; n < kDownloads; ++n) {
            const sim::PlantSeconds now = start + n * 6 * sim::kHour;
            const sim::BlockMemory memory = sim::generateBlockMemory(kBlock, 5, now);
            for (std::size_t c = 0; c < process::kChannelCount; ++c)
                static_cast<void>(process::decodeArchive(block->channels[c], memory.channels[c]));
            block->logImage = memory.log;
            const sim::DateTime t = sim::toDateTime(now);
            const auto result = files::archiveDownload(m_dir.root(), "Цех 1", kBlock,
                files::writeAllProcessesFile(*block), {t.year, t.month, t.day, t.hour, t.minute, t.second});
            if (result.outcome != files::ArchiveOutcome::Written)
                throw std::runtime_error("the archive could not be made");
        }
    }
    const std::filesystem::path& root() const { return m_dir.root(); }

private:
    testsupport::TempDir m_dir;
};

void BM_ListThousandDownloads(benchmark::State& state)
{
    static const Archive archive;
    std::size_t processes = 0;
    for (auto _ : state) {
        const auto listed = files::listArchive(archive.root(), {});
        processes = listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    state.counters["downloads"] = kDownloads;
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(BM_ListThousandDownloads)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
