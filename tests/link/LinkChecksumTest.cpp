#include "protocol/ArchivePage.h"
#include "protocol/LinkChecksum.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lvk9::protocol {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(LinkChecksum, WorkedValues)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {bytesOf("a"), 0x0087},
        {bytesOf("abc"), 0x03B7},
        {{0xFF}, 0x00FE},
        {{0x01}, 0x0081},
        {{0x07}, 0x00E1},
        {std::vector<std::uint8_t>(5000, 0), 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkChecksum(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

// The register is 16 bits wide: bit 15 falls out and, through its tap, enters as bit 0; seven
// more shifts later that bit reaches bit 6, a tap, and feeds back once more.
TEST(LinkChecksum, Bit15ShiftsOutAndFeedsBack)
{
    EXPECT_EQ(ChecksumUpdate(0x8000, 0x00), 0x0081);
}

TEST(VerifyArchivePage, ZeroPageWithZeroWordIsGood)
{
    std::array<std::uint8_t, kArchivePageBytes> page{};
    std::uint16_t running = 0;
    EXPECT_TRUE(VerifyArchivePage(page, running));
    EXPECT_EQ(running, 0);
}

// The acknowledged variant starts the register with the page number; the running value is
// continued, not restarted, and holds the computed sum afterwards.
TEST(VerifyArchivePage, ContinuesTheRunningValueAndLeavesTheComputedSum)
{
    std::array<std::uint8_t, kArchivePageBytes> page{};
    for (std::size_t i = 0; i < kArchiveDataBytes; ++i)
        page[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::uint16_t start = ChecksumUpdate(0, 3);
    std::uint16_t sum = start;
    for (std::size_t i = 0; i < kArchiveDataBytes; ++i)
        sum = ChecksumUpdate(sum, page[i]);
    page[kArchiveDataBytes] = static_cast<std::uint8_t>(sum & 0xFF);
    page[kArchiveDataBytes + 1] = static_cast<std::uint8_t>(sum >> 8);

    std::uint16_t running = start;
    EXPECT_TRUE(VerifyArchivePage(page, running));
    EXPECT_EQ(running, sum);

    std::uint16_t fromZero = 0;
    EXPECT_FALSE(VerifyArchivePage(page, fromZero)) << "a sum started at 0 must not match one started at page 3";

    page[100] ^= 0x10;
    std::uint16_t again = start;
    EXPECT_FALSE(VerifyArchivePage(page, again));
}

TEST(VerifyArchivePage, RefusesABufferOfAnotherSize)
{
    std::vector<std::uint8_t> shortPage(kArchivePageBytes - 1, 0);
    std::uint16_t running = 0;
    EXPECT_FALSE(VerifyArchivePage(shortPage, running));
}

} // namespace
} // namespace lvk9::protocol
