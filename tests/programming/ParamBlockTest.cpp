/*
 * Tests the 25-byte parameter record: its byte layout and round trip through encodeParamBlock and
 * decodeParamBlock, and the clamping of the start moment by correctStartMoment. It also checks how
 * periodicity and weekdays pack into the schedule byte. The text helpers are covered too, turning
 * control strings into field values and back, along with the rates and preview curves drawn from
 * them.
 */
#include "programming/ParamBlock.h"
#include "programming/ProgrammeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace lvk9::programming {
namespace {

// Each word field gets distinct high and low bytes so a swapped byte order shows in the expected
// array; Time3, 44640 = 0xAE60, fills the low half of its four-byte field.
ParamBlock sample()
{
    ParamBlock p;
    p.Time1 = 0x0102;
    p.Time2 = 0x0304;
    p.Time3 = 44640;
    p.Time4 = 0x0506;
    p.T1 = 200;
    p.T3 = 1250;
    p.Start = {0, 30, 8, 17, 3, 11};
    p.Schedule = 0x41;
    p.HeatMode = 5;
    p.ModeFlags = kHeatingInCooling | kParabolicCooling;
    p.Hysteresis = 50;
    p.SamplePeriod = 0x8C;
    return p;
}

TEST(ParamBlockLayout, FieldsAtTheirOffsetsLittleEndian)
{
    ParamBlock p = sample();
    p.Start.second = 42;
    const ParamBytes b = encodeParamBlock(p);
    // Order: Time1, Time2, Time3 (four bytes), Time4, T1, T3, then the start moment second first
    // at index 14, then schedule, heat mode, flags, hysteresis and period, 25 bytes in all.
    const ParamBytes expected = {0x02, 0x01, 0x04, 0x03, 0x60, 0xAE, 0x00, 0x00, 0x06, 0x05, 0xC8, 0x00, 0xE2,
        0x04, 0x00 /* second always 0 */, 30, 8, 17, 3, 11, 0x41, 5, 0x03, 50, 0x8C};
    EXPECT_EQ(b, expected);

    ParamBlock back = decodeParamBlock(b);
    // Encoding drops the second, so the decoded block equals the original only once its second is
    // zeroed too.
    p.Start.second = 0;
    EXPECT_EQ(back, p);
}

TEST(ParamBlockLayout, SecondIsReadAsItComes)
{
    ParamBytes b = encodeParamBlock(sample());
    // Decoding takes the second byte as it is; it is zeroed only on the way out.
    b[kStartOffset] = 59;
    EXPECT_EQ(decodeParamBlock(b).Start.second, 59);
}

TEST(ParamBlockStart, CorrectionsInTheirOrder)
{
    struct Case {
        process::PackedDateTime in;
        process::PackedDateTime out;
    };
    // Each field is corrected on its own: minute and day clamp to 59 and 31, month to 12, while an
    // hour or year out of range becomes 0. Values in range pass unchanged.
    const Case cases[] = {
        {{0, 60, 24, 32, 13, 100}, {0, 59, 0, 31, 12, 0}},
        {{0, 59, 23, 31, 12, 99}, {0, 59, 23, 31, 12, 99}},
        {{0, 255, 255, 255, 255, 255}, {0, 59, 0, 31, 12, 0}},
        // Day and month 0 pass: no valid date, shown as the window decides.
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        process::PackedDateTime s = c.in;
        correctStartMoment(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST(Schedule, ReadAndWrittenBytes)
{
    // As the cases show, the top bits choose the periodicity: bit 7 clear is Weekdays, 10 is Once,
    // 110 is Daily, 111 is Continuous. The bits under the marker hold the days, Monday in bit 0.
    const ScheduleFields weekdays = decodeSchedule(0x41);
    EXPECT_EQ(weekdays.periodicity, Periodicity::Weekdays);
    EXPECT_EQ(weekdays.weekdays, 0x41) << "Monday and Sunday";

    const ScheduleFields once = decodeSchedule(0xA1);
    EXPECT_EQ(once.periodicity, Periodicity::Once);
    // Once keeps the six bits under its two-bit marker, so 0xA1 still yields the days 0x21.
    EXPECT_EQ(once.weekdays, 0x21) << "Monday and Saturday stay in the hidden boxes";

    EXPECT_EQ(decodeSchedule(0xC3).periodicity, Periodicity::Daily);
    EXPECT_EQ(decodeSchedule(0xE0).periodicity, Periodicity::Continuous);
    EXPECT_EQ(decodeSchedule(0xFF).periodicity, Periodicity::Continuous);

    struct Case {
        Periodicity periodicity;
        std::uint8_t weekdays;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {Periodicity::Once, 0x7F, 0xBF},        // Sunday's bit 6 gives way to the marker
        {Periodicity::Daily, 0x7F, 0xDF},       // bit 5 cleared
        {Periodicity::Continuous, 0x01, 0xE1},
        {Periodicity::Weekdays, 0x41, 0x41},
        {Periodicity::Once, 0x00, 0x80},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeSchedule(c.periodicity, c.weekdays), c.byte);
        EXPECT_EQ(decodeSchedule(c.byte).periodicity, c.periodicity);
    }
}

TEST(ProgrammeTexts, ControlTextsToValues)
{
    // Minutes above 59 are added as they are: 4 × 60 + 75 = 315.
    EXPECT_EQ(durationFromText("04:75"), 315);
    EXPECT_EQ(durationFromText("03:75"), 255);
    EXPECT_EQ(durationFromText(" 10:00"), 600);
    EXPECT_EQ(durationFromText("744:00"), 44640);
    EXPECT_EQ(durationFromText("  :  "), 0);
    EXPECT_EQ(durationFromText("ab:cd"), 0);
    // A bad character spoils only its own part: the hours read as 0 and the 30 minutes still
    // count.
    EXPECT_EQ(durationFromText("0a:30"), 30) << "each part on its own";

    // Temperatures are held in tenths of a degree: " 20" gives 200, and blank text gives 0.
    EXPECT_EQ(temperatureFromText(" 20"), 200);
    EXPECT_EQ(temperatureFromText("130"), 1300);
    EXPECT_EQ(temperatureFromText("   "), 0);

    EXPECT_EQ(hysteresisFromText("0.0"), 0);
    EXPECT_EQ(hysteresisFromText("9.9"), 99);
    EXPECT_EQ(hysteresisFromText("0.1"), 1);
    EXPECT_EQ(hysteresisFromText("_._"), 0);

    EXPECT_EQ(periodValueFromText("00"), 0);
    EXPECT_EQ(periodValueFromText("5 "), 5);
    EXPECT_EQ(periodValueFromText("12"), 12);
    EXPECT_EQ(periodValueFromText(" 7"), 7);
}

TEST(ProgrammeTexts, ValuesToControlTexts)
{
    EXPECT_EQ(durationText(300), "05:00");
    EXPECT_EQ(durationText(7425), "123:45");
    EXPECT_EQ(durationText(0), "00:00");
    EXPECT_EQ(temperatureText(1250), "125");
    // 205 tenths round up to 21 rather than being cut to 20.
    EXPECT_EQ(temperatureText(205), "21") << "rounded after a read";
    EXPECT_EQ(temperatureText(0), "0");
    EXPECT_EQ(hysteresisText(1), "0.1");
    EXPECT_EQ(hysteresisText(50), "5.0");
    EXPECT_EQ(periodValueText(5), "5");
}

TEST(ProgrammeTexts, RatesAndPreviews)
{
    EXPECT_EQ(rateText(rate(200, 800, 0)), "0.0");
    // The rate is in degrees per hour: 600 tenths over 240 min is 60 °C in 4 h, 15.0. A zero
    // duration gives 0.0 instead of a division.
    EXPECT_EQ(rateText(rate(200, 800, 240)), "15.0");
    EXPECT_EQ(rateText(rate(800, 200, 240)), "-15.0") << "T3 below T1";

    EXPECT_EQ(processPreviewRange(50, 800).min, -50);
    EXPECT_EQ(processPreviewRange(50, 800).max, 1000);
    EXPECT_EQ(processPreviewRange(200, 1200).max, 1300);
    EXPECT_EQ(processPreviewRange(200, 800).min, 0);

    ParamBlock p;
    p.Time1 = 240;
    p.Time2 = 240;
    p.Time3 = 600;
    p.Time4 = 240;
    p.T1 = 200;
    p.T3 = 800;
    const auto points = processPreviewPoints(p);
    // x runs in minutes to the end of t4: 240 + 240 + 600 + 240 = 1320. Point 2 ends the rise at
    // T3 and point 4 is back at T1.
    EXPECT_EQ(points[4].x, 1320);
    EXPECT_EQ(points[2].y, 800);
    EXPECT_EQ(points[4].y, 200);

    for (int mode = 0; mode < kHeatModeCount; ++mode) {
        const auto h = heatingPreviewPoints(mode);
        ASSERT_EQ(h.size(), 100u);
        // Every heating mode gives 100 points at x = i / 100, so the last lies at 0.99.
        EXPECT_NEAR(h.back().x, 0.99, 1e-9);
    }
    EXPECT_NEAR(heatingPreviewPoints(0)[50].y, 0.5, 1e-9) << "straight line";
    // At x = 0.5 mode 0 gives 0.5, as on y = x, and mode 5 gives 0.25, as on y = x².
    EXPECT_NEAR(heatingPreviewPoints(5)[50].y, 0.25, 1e-9) << "parabola";
}

} // namespace
} // namespace lvk9::programming
