#include "log/ProgrammeText.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

namespace lvk9::log::test {
namespace {

TEST(FormatHours, OneDecimalOrAWholeNumber)
{
    struct Case {
        double hours;
        const char* separator;
        const char* text;
    };
    for (const Case c : {Case{4.0, ".", "4"}, Case{10.5, ".", "10.5"}, Case{10.5, ",", "10,5"},
             Case{0.3, ".", "0.3"}, Case{0.0, ".", "0"}, Case{3.96, ".", "4"}, Case{1.04, ",", "1"},
             Case{1.05, ",", "1,1"}, Case{2.0 / 3.0, ".", "0.7"}, Case{745.2, ".", "745.2"}}) {
        EXPECT_EQ(FormatHours(c.hours, c.separator), c.text) << c.hours;
    }
}

TEST(ProgrammeText, LayoutBWorkedExample)
{
    LayoutB p;
    p.heatMode = 2;
    p.modeFlags = 0x02;
    EXPECT_EQ(programmeText(entryB(p), "."), "2(20) + 3(П2) + 7(80) + 1.5(К)");
    EXPECT_EQ(programmeText(entryB(p), ","), "2(20) + 3(П2) + 7(80) + 1,5(К)");
}

TEST(ProgrammeText, LayoutBMarks)
{
    struct Case {
        std::uint8_t heatMode;
        std::uint8_t flags;
        const char* text;
    };
    for (const Case c : {Case{0, 0x00, "2(20) + 3(Л) + 7(80) + 1.5"},
             Case{1, 0xFD, "2(20) + 3(П1) + 7(80) + 1.5"}, Case{5, 0x02, "2(20) + 3(П5) + 7(80) + 1.5(К)"},
             Case{6, 0x00, "2(20) + 3 + 7(80) + 1.5"}, Case{255, 0x00, "2(20) + 3 + 7(80) + 1.5"}}) {
        LayoutB p;
        p.heatMode = c.heatMode;
        p.modeFlags = c.flags;
        EXPECT_EQ(programmeText(entryB(p), "."), c.text) << int(c.heatMode);
    }
}

TEST(ProgrammeText, LayoutBRoundsTemperaturesToWholeDegrees)
{
    LayoutB p;
    p.t1 = 204;
    p.t3 = 795;
    p.time1 = 20;
    EXPECT_EQ(programmeText(entryB(p), "."), "0.3(20) + 3(Л) + 7(80) + 1.5");
}

// Period 60 s: stage 1 of 61 samples is 1 h (the start sample takes no time), stages 2 and 3
// are 300 samples = 5 h, stage 4 is 120 samples = 2 h; T1 20 °C, T3 80 °C.
TEST(ProgrammeText, LayoutASplitsStagesTwoAndThreeByTheHeatingRate)
{
    struct Case {
        std::uint8_t heatRate;
        const char* text;
    };
    for (const Case c : {Case{20, "1(20) + 3 + 2(80) + 2"}, Case{40, "1(20) + 1.5 + 3.5(80) + 2"},
             Case{12, "1(20) + 5 + 0(80) + 2"}, Case{1, "1(20) + 5 + 0(80) + 2"},
             Case{0, "1(20) + 0 + 5(80) + 2"}}) {
        LayoutA p;
        p.heatRate = c.heatRate;
        EXPECT_EQ(programmeText(entryA(p), "."), c.text) << int(c.heatRate);
    }
}

TEST(ProgrammeText, LayoutAWithoutStageOneTimeAndCoolingDown)
{
    LayoutA p;
    p.stage1 = 0;
    p.t1 = 800;
    p.t3 = 200;  // the rise is taken as a distance: |T3 - T1|
    EXPECT_EQ(programmeText(entryA(p), "."), "0(80) + 3 + 2(20) + 2");
}

// Without a recorded heating rate the rise is the one the process table draws: over the
// recorded rise length, or over half of stages 2 and 3 when that is not recorded either.
TEST(ProgrammeText, LayoutAWithoutARecordedHeatingRate)
{
    struct Case {
        std::uint16_t stage2;
        std::uint16_t t3;
        const char* text;
    };
    for (const Case c : {Case{120, 800, "1(20) + 2 + 3(80) + 2"},
             Case{0xFFFF, 800, "1(20) + 2.5 + 2.5(80) + 2"},
             Case{0, 800, "1(20) + 2.5 + 2.5(80) + 2"},
             Case{1000, 800, "1(20) + 5 + 0(80) + 2"},
             Case{120, 100, "1(20) + 5 + 0(10) + 2"}}) {
        LayoutA p;
        p.heatRate = 0xFF;
        p.stage2 = c.stage2;
        p.t3 = c.t3;
        EXPECT_EQ(programmeText(entryA(p), "."), c.text) << c.stage2 << " " << c.t3;
    }
}

} // namespace
} // namespace lvk9::log::test
