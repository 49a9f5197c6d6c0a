/*
 * Tests the all-processes file: eight channel archives of 2048 16-bit words each, stored low byte
 * first, followed by a 2048-byte log image. numberedBlock puts each word's channel number in its
 * top four bits and its index below, so a misplaced or byte-swapped word is caught. Reading must
 * accept longer files and refuse shorter ones with the format error.
 */
#include "files/AllProcessesFile.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace lvk9::files {
namespace {

using test::Bytes;

process::BlockData numberedBlock()
{
    process::BlockData block;
    for (std::size_t c = 0; c < block.channels.size(); ++c) {
        auto& archive = block.channels[c].linearArchive;
        for (std::size_t w = 0; w < archive.size(); ++w)
            archive[w] = static_cast<std::uint16_t>((c + 1) << 12 | w);  // words 2048.. differ too
    }
    for (std::size_t i = 0; i < block.logImage.size(); ++i)
        block.logImage[i] = static_cast<std::uint8_t>(i * 7);
    // A known first log byte lets the test find the log image starting at offset 32768.
    block.logImage[0] = 'B';
    return block;
}

TEST(AllProcessesFile, IsEightArchivesOf2048WordsThenTheLogImage)
{
    const process::BlockData block = numberedBlock();
    const Bytes file = writeAllProcessesFile(block);

    // 8 channels × 2048 words × 2 bytes = 32768, plus 2048 log bytes, gives 34816.
    ASSERT_EQ(file.size(), 34816u);
    for (std::size_t c = 0; c < 8; ++c) {
        for (std::size_t w = 0; w < 2048; ++w) {
            const std::size_t at = c * 4096 + 2 * w;
            ASSERT_EQ(file[at], w & 0xFF) << c << " " << w;
            // The high byte carries the channel in its upper nibble and bits 8–10 of the index.
            // For example, channel 0 word 2047 is 0x17FF, so its bytes are FF then 17.
            ASSERT_EQ(file[at + 1], ((c + 1) << 4) | (w >> 8)) << c << " " << w;
        }
    }
    EXPECT_EQ(file[32768], 'B');
    for (std::size_t i = 1; i < 2048; ++i)
        ASSERT_EQ(file[32768 + i], static_cast<std::uint8_t>(i * 7)) << i;
}

TEST(AllProcessesFile, ReadsBackArchivesAndLogImage)
{
    const process::BlockData block = numberedBlock();
    Bytes file = writeAllProcessesFile(block);
    file.push_back(0x99);  // a longer file reads the same: only the first 34816 bytes count

    const auto read = readAllProcessesFile(file);
    ASSERT_TRUE(read.ok());
    for (std::size_t c = 0; c < 8; ++c)
        EXPECT_TRUE(std::equal(read.value().archives[c].begin(), read.value().archives[c].end(), file.begin() + c * 4096)) << c;
    EXPECT_EQ(read.value().logImage, block.logImage);
}

TEST(AllProcessesFile, ShorterFileIsRefused)
{
    // The sizes run from empty up to one byte short of a full file.
    for (std::size_t size : {std::size_t{0}, std::size_t{4096}, std::size_t{32768}, std::size_t{34815}}) {
        const auto read = readAllProcessesFile(Bytes(size, 0x55));
        ASSERT_FALSE(read.ok()) << size;
        EXPECT_EQ(read.error().code, FileErrorCode::ShortAllProcesses);
        EXPECT_EQ(read.error().message, kFormatMessage);
    }
}

} // namespace
} // namespace lvk9::files
