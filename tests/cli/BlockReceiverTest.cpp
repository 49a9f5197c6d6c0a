/*
 * Drives protocol::BlockReceiver against block memory that block-sim generates, with no serial
 * line involved. The Receiver fixture owns everything the receiver is built on: a temporary
 * program folder, the BlockData it fills, the journal months and a host that records its messages.
 * DecodeChannelArchive writes a channel's processes into that BlockData and returns what the
 * window would show. ClearChannelView empties that channel again. StoreLogPages writes the block's
 * log image under the program folder, and lastStoreOutcome remembers how that went until forget.
 */
#include "CliTestSupport.h"

#include "block-sim/MemoryGenerator.h"
#include "log/LogMessages.h"
#include "protocol/BlockReceiver.h"

#include <gtest/gtest.h>

#include <memory>

namespace lvk9::cli::test {
namespace {

using log::LogStoreOutcome;

constexpr int kBlock = 2;

// Members are set up in their declared order, so the folder, block data, months and host all exist
// before the receiver that refers to them is built in the initialiser list.
struct Receiver {
    Receiver() : receiver(*block, months, host, dir.path(), ",") {}

    TempDir dir;
    sim::BlockMemory memory = sim::generateBlockMemory(kBlock, 11, sim::defaultNow(11));
    std::unique_ptr<process::BlockData> block = std::make_unique<process::BlockData>();
    log::LogMonths months;
    QuietHost host;
    protocol::BlockReceiver receiver;
};

TEST(BlockReceiver, DecodesAPageIntoTheBlockDataAndReturnsWhatToShow)
{
    Receiver r;
    // The context gives the chamber title, a flag and the decimal separator. The test checks that
    // the title reaches the BlockData and the comma reaches the table's setpoint text.
    const process::TableContext context{"Камера 9", true, ","};
    const auto decoded = r.receiver.DecodeChannelArchive(4, r.memory.channels[4], context);

    ASSERT_TRUE(decoded.decode.endMarkerFound);
    ASSERT_TRUE(decoded.table.has_value());
    const auto& channel = r.block->channels[4];
    EXPECT_EQ(channel.processCount, decoded.decode.captions.size());
    // The selected process is the last index, channelCount − 1.
    EXPECT_EQ(decoded.decode.selected, channel.processCount - 1) << "the newest process is shown";
    EXPECT_EQ(channel.curves.temperature.size(), decoded.table->rows.size());
    EXPECT_EQ(r.block->currentChamberTitle, "Камера 9");
    EXPECT_NE(decoded.table->rows.front().setpoint.find(','), std::string::npos) << "the context's separator";

    r.receiver.ClearChannelView(4);
    EXPECT_EQ(channel.processCount, 0);
}

TEST(BlockReceiver, ChannelsOutsideTheBlockChangeNothing)
{
    Receiver r;
    const process::TableContext context{};
    // Both channel −1 and channel 8 lie outside the eight channels 0 to 7, so the calls must
    // return no table and clear nothing.
    for (int channel : {-1, 8}) {
        const auto decoded = r.receiver.DecodeChannelArchive(channel, r.memory.channels[0], context);
        EXPECT_FALSE(decoded.table.has_value());
        r.receiver.ClearChannelView(channel);
    }
    for (const auto& channel : r.block->channels)
        EXPECT_EQ(channel.processCount, 0);
}

TEST(BlockReceiver, StoresTheLogImageAndRemembersHowTheStoreEnded)
{
    Receiver r;
    EXPECT_FALSE(r.receiver.lastStoreOutcome().has_value());
    for (std::size_t ch = 0; ch < 8; ++ch)
        static_cast<void>(r.receiver.DecodeChannelArchive(static_cast<int>(ch), r.memory.channels[ch], {}));
    r.block->logImage = r.memory.log;

    // The firm name has spaces on both sides, yet the journal folder is named "Цех 2", so the name
    // is trimmed. The "02" folder is the folder of block kBlock.
    EXPECT_EQ(r.receiver.StoreLogPages("  Цех 2 "), LogStoreOutcome::Stored);
    EXPECT_EQ(r.receiver.lastStoreOutcome(), LogStoreOutcome::Stored);
    const auto folder = r.dir.path() / "Log" / "Цех 2" / "02";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
    ASSERT_FALSE(r.host.panel0.empty());
    EXPECT_EQ(r.host.panel0.back().rfind(std::string(log::kStatusAddedPrefix), 0), 0u) << r.host.panel0.back();

    // An all-zero image must be refused as broken. The single message box is the user's notice of
    // this, while the success status line went to panel0.
    r.block->logImage.fill(0);
    EXPECT_EQ(r.receiver.StoreLogPages("Цех 2"), LogStoreOutcome::ImageBroken);
    EXPECT_EQ(r.receiver.lastStoreOutcome(), LogStoreOutcome::ImageBroken);
    EXPECT_EQ(r.host.boxes.size(), 1u);
    r.receiver.forget();
    EXPECT_FALSE(r.receiver.lastStoreOutcome().has_value());
}

} // namespace
} // namespace lvk9::cli::test
