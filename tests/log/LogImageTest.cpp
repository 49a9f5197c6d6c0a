/*
 * Checks checkLogImage on images built by makeImage. A valid image is spoiled one byte group at a
 * time and must be refused with the one structure message. Valid images must yield the block
 * number, T0, the raw offset E, the newest record index j and the newest hour S. recordHour and
 * addHours are then checked against the ring: records up to j belong to the current pass, at T0 +
 * k, and the rest belong to the previous pass, at T0 + k - 254.
 */
#include "log/LogImage.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

namespace lvk9::log::test {
namespace {

// T0 of every image in this file; every expected hour below is counted from it.
const LogHour kT0{2017, 3, 10, 5};
// The one message expected for every refused image, whichever byte was spoiled.
const char* const kBroken = "Структура данных для обновления журнала пропарки нарушена";

// Each case starts from a valid image and breaks exactly one thing through spoil; name becomes the
// test name suffix.
struct RefusedCase {
    const char* name;
    void (*spoil)(process::LogImage&);
};

class RefusedImage : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedImage, IsRefusedWithTheStructureMessage)
{
    auto image = makeImage('B', kT0, pointerToRecord(3));
    // The unspoiled image must pass first, so the refusal below can only come from the spoil.
    ASSERT_TRUE(checkLogImage(image).ok);
    GetParam().spoil(image);
    const LogImageCheck check = checkLogImage(image);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, kBroken);
}

// Block characters must be upper-case hex digits, with the next byte holding their bitwise
// complement. Dates must be real: the year byte counts from 2000, so 15 is 2015, which is not a
// leap year. The three pointers lie outside 0x0800..0x0FFF, the range RingArithmetic accepts.
INSTANTIATE_TEST_SUITE_P(LogImage, RefusedImage,
    ::testing::Values(
        RefusedCase{"lowerCaseBlock", [](process::LogImage& i) { i[0] = 'a'; i[1] = static_cast<std::uint8_t>(~'a'); }},
        RefusedCase{"badComplement", [](process::LogImage& i) { i[1] ^= 0x01; }},
        RefusedCase{"notHexCharacter", [](process::LogImage& i) { i[0] = 'G'; i[1] = static_cast<std::uint8_t>(~'G'); }},
        RefusedCase{"hour24", [](process::LogImage& i) { i[kImageHour] = 24; }},
        RefusedCase{"day0", [](process::LogImage& i) { i[kImageDay] = 0; }},
        RefusedCase{"april31", [](process::LogImage& i) { i[kImageMonth] = 4; i[kImageDay] = 31; }},
        RefusedCase{"feb29NonLeap", [](process::LogImage& i) { i[kImageMonth] = 2; i[kImageDay] = 29; i[kImageYear] = 15; }},
        RefusedCase{"month13", [](process::LogImage& i) { i[kImageMonth] = 13; }},
        RefusedCase{"pointer07FF", [](process::LogImage& i) { i[8] = 0xFF; i[9] = 0x07; }},
        RefusedCase{"pointer1000", [](process::LogImage& i) { i[8] = 0x00; i[9] = 0x10; }},
        RefusedCase{"pointer0000", [](process::LogImage& i) { i[8] = 0x00; i[9] = 0x00; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogImage, RefusesAnImageOfTheWrongSize)
{
    const auto image = makeImage('1', kT0, pointerToRecord(0));
    // One byte short of kLogImageSize is refused, even though every byte that is present is valid.
    EXPECT_FALSE(checkLogImage(std::span(image).first(kLogImageSize - 1)).ok);
}

TEST(LogImage, BlockCharacterGivesTheBlockNumber)
{
    // '0'..'9' map to 0..9 and 'A'..'F' to 10..15.
    for (const auto& [c, block] : {std::pair{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}}) {
        const auto check = checkLogImage(makeImage(c, kT0, pointerToRecord(0)));
        ASSERT_TRUE(check.ok) << c;
        EXPECT_EQ(check.info.blockNumber, block) << c;
    }
}

TEST(LogImage, AcceptsFebruary29OfALeapYear)
{
    EXPECT_TRUE(checkLogImage(makeImage('1', LogHour{2016, 2, 29, 23}, pointerToRecord(0))).ok);
}

// e is the pointer less 0x0800. The cases fit j = (e - 16) / 8 rounded down, and j is -1 while e
// is below 16.
struct RingCase {
    std::uint16_t pointer;
    unsigned e;
    int j;
    LogHour s;
};

class RingArithmetic : public ::testing::TestWithParam<RingCase> {};

// For example, pointer 0x0FF8 gives e 2040 and j (2040 - 16) / 8 = 253. S is then T0 + 253 h,
// which is 10 days and 13 hours later: 20 March 18:00.
TEST_P(RingArithmetic, GivesEJAndTheNewestHour)
{
    const auto& p = GetParam();
    const auto check = checkLogImage(makeImage('1', kT0, p.pointer));
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(check.info.t0, kT0);
    EXPECT_EQ(check.info.e, p.e);
    EXPECT_EQ(check.info.j, p.j);
    EXPECT_EQ(check.info.s, p.s);
}

// T0 = 10 March 2017 05:00.
INSTANTIATE_TEST_SUITE_P(LogImage, RingArithmetic,
    ::testing::Values(
        // Below the first record the newest is record 253, one hour before T0.
        RingCase{0x0800, 0, -1, {2017, 3, 10, 4}},
        RingCase{0x0808, 8, -1, {2017, 3, 10, 4}},
        RingCase{0x080F, 15, -1, {2017, 3, 10, 4}},
        RingCase{0x0810, 16, 0, {2017, 3, 10, 5}},
        RingCase{0x0817, 23, 0, {2017, 3, 10, 5}},
        RingCase{0x0FF8, 2040, 253, {2017, 3, 20, 18}},
        RingCase{0x0FFF, 2047, 253, {2017, 3, 20, 18}}));

// With j = 0 only record 0 is current. Record 1 is T0 + 1 - 254, which is 253 hours back: 27
// February 16:00, since 2017 has no 29 February.
TEST(LogImage, PointerAtRecordZeroLeavesTheRestToThePreviousPass)
{
    const auto info = checkLogImage(makeImage('1', kT0, 0x0810)).info;
    EXPECT_EQ(recordHour(info, 0), kT0);
    EXPECT_EQ(recordHour(info, 1), addHours(kT0, -253));
    EXPECT_EQ(recordHour(info, 1), (LogHour{2017, 2, 27, 16}));
    EXPECT_EQ(recordHour(info, 253), addHours(kT0, -1));
}

TEST(LogImage, PointerAtTheLastRecordPutsAllInTheCurrentPass)
{
    // j = 253: every record belongs to the current pass, so record 253 is 253 hours after T0.
    const auto info = checkLogImage(makeImage('1', kT0, 0x0FF8)).info;
    EXPECT_EQ(recordHour(info, 0), kT0);
    EXPECT_EQ(recordHour(info, 253), addHours(kT0, 253));
}

TEST(LogImage, PointerBelowTheFirstRecordPutsAllInThePreviousPass)
{
    // j = -1: every record is of the previous pass, so record 0 is T0 - 254 and record 253 is T0 -
    // 1.
    const auto info = checkLogImage(makeImage('1', kT0, 0x0808)).info;
    EXPECT_EQ(recordHour(info, 0), addHours(kT0, -254));
    EXPECT_EQ(recordHour(info, 253), addHours(kT0, -1));
}

TEST(LogHour, AddsAcrossMonthsYearsAndLeapDays)
{
    EXPECT_EQ(addHours({2016, 12, 31, 23}, 1), (LogHour{2017, 1, 1, 0}));
    EXPECT_EQ(addHours({2017, 1, 1, 0}, -1), (LogHour{2016, 12, 31, 23}));
    EXPECT_EQ(addHours({2016, 2, 28, 23}, 1), (LogHour{2016, 2, 29, 0}));
    EXPECT_EQ(addHours({2015, 2, 28, 23}, 1), (LogHour{2015, 3, 1, 0}));
    // 254 hours is 10 days and 14 hours: 1 March 00:00 less 10 days is 19 February 00:00, and 14
    // hours before that is 18 February 10:00.
    EXPECT_EQ(addHours({2017, 3, 1, 0}, -254), (LogHour{2017, 2, 18, 10}));
}

} // namespace
} // namespace lvk9::log::test
