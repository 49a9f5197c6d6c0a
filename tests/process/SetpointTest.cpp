#include "ArchiveBuilder.h"

#include "process/ProcessHeader.h"
#include "process/Setpoint.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

constexpr int kWarm = 700;  // a measured temperature above T1
constexpr auto kNoReadingSigned = static_cast<std::int16_t>(kNoReading);

// T1 20.0, T3 80.0; e1 = 600 s, e2 = 4200 s, e3 = 6000 s, e4 = 9600 s.
LayoutBProcess programmeB()
{
    LayoutBProcess p;
    p.time1 = 10;
    p.time2 = 60;
    p.time3 = 30;
    p.time4 = 60;
    p.t1 = 200;
    p.t3 = 800;
    return p;
}

std::int16_t setpointB(const LayoutBProcess& p, std::uint32_t x)
{
    LayoutBSetpoint model { ProcessHeader(headerBytes(p)) };
    return model.at(x, kWarm, false);
}

struct RiseCase {
    std::uint8_t heatMode;
    std::uint32_t x;
    std::int16_t expected;
};

TEST(LayoutBSetpoint, HoldRiseAndIsotherm)
{
    const RiseCase cases[] = {
        { 0, 0, 200 },
        { 0, 599, 200 },
        { 0, 600, 200 },
        { 0, 1600, 366 },   // straight line: 1000 s of 3600 s is 166.7
        { 0, 4199, 799 },
        { 0, 4200, 800 },
        { 0, 5999, 800 },
        { 2, 1600, 318 },   // (0.4/3600^2 * 600 * 1000 + 0.6 * 600/3600) * 1000
        { 5, 1600, 246 },   // parabola from a flat start: 600 * (1000/3600)^2
        { 5, 4200, 800 },
        { 9, 1600, 246 },   // levels above 5 count as 5
    };
    for (const RiseCase& c : cases) {
        LayoutBProcess p = programmeB();
        p.heatMode = c.heatMode;
        EXPECT_EQ(setpointB(p, c.x), c.expected) << "mode " << int(c.heatMode) << " x " << c.x;
    }
}

TEST(LayoutBSetpoint, RiseWithoutRiseStageGoesStraightToIsotherm)
{
    LayoutBProcess p = programmeB();
    p.time2 = 0;
    EXPECT_EQ(setpointB(p, 599), 200);
    EXPECT_EQ(setpointB(p, 600), 800);
}

TEST(LayoutBSetpoint, LinearCooling)
{
    const LayoutBProcess p = programmeB();
    EXPECT_EQ(setpointB(p, 6000), 800);
    EXPECT_EQ(setpointB(p, 7000), 633);
    EXPECT_EQ(setpointB(p, 9599), 200);
}

struct CoolCase {
    std::uint16_t t3;
    std::uint32_t d;
    std::int16_t expected;
};

TEST(LayoutBSetpoint, ParabolicCoolingThenStraightLine)
{
    // Cooling stage of 600 minutes: five hours of parabola, then a line to T1 at 36000 s.
    const CoolCase cases[] = {
        { 800, 0, 800 },
        { 800, 1800, 773 },
        { 800, 18000, 649 },   // 15 °C in five hours (the constants leave it a hair short)
        { 800, 18001, 650 },   // the integer line starts at T3 - 15 °C
        { 800, 27000, 425 },
        { 800, 35999, 201 },
        // T3 - T1 below 15 °C: the parabola reaches T1 and the setpoint stays there.
        { 300, 7200, 209 },
        { 300, 10800, 200 },
        { 300, 18001, 200 },
        { 300, 35999, 200 },
    };
    for (const CoolCase& c : cases) {
        LayoutBProcess p = programmeB();
        p.time4 = 600;
        p.t3 = c.t3;
        p.modeFlags = 0x02;
        EXPECT_EQ(setpointB(p, 6000 + c.d), c.expected) << "T3 " << c.t3 << " d " << c.d;
    }
}

TEST(LayoutBSetpoint, ReadingBelowT1HoldsTheRestOfCoolingAtT1)
{
    LayoutBSetpoint model { ProcessHeader(headerBytes(programmeB())) };
    EXPECT_EQ(model.at(6600, kWarm, false), 700);
    EXPECT_EQ(model.at(6660, kNoReadingSigned, false), 200);
    EXPECT_EQ(model.at(6720, kWarm, false), 200);
    EXPECT_EQ(model.at(7000, kWarm, true), 200);

    // Past the recorded data nothing is measured: the programme goes on.
    LayoutBSetpoint fresh { ProcessHeader(headerBytes(programmeB())) };
    EXPECT_EQ(fresh.at(7000, kEndedSample, true), 633);
}

TEST(LayoutBSetpoint, PauseSampleInCoolingHoldsAtT1)
{
    LayoutBSetpoint model { ProcessHeader(headerBytes(programmeB())) };
    EXPECT_EQ(model.at(6600, static_cast<std::int16_t>(kPauseSample), false), 200);
    EXPECT_EQ(model.at(6660, kWarm, false), 200);
}

// T1 20.0, T3 80.0, stage 1: 10 samples, stages 2+3: 100 samples, period 60 s.
LayoutAProcess programmeA()
{
    LayoutAProcess p;
    p.stage1Samples = 10;
    p.stage23Samples = 100;
    p.stage4Samples = 500;
    p.stage2Samples = 40;
    p.periodSec = 60;
    p.t1 = 200;
    p.t3 = 800;
    p.coolRate = 10;
    return p;
}

struct RateCase {
    const char* name;
    std::uint16_t t1;
    std::uint16_t t3;
    std::uint16_t stage23;
    std::uint16_t stage2;
    std::uint8_t recorded;
    int expectedRate;
    std::uint32_t expectedRise;
};

TEST(LayoutASetpoint, HeatingRateDerivedWhenNotRecorded)
{
    const RateCase cases[] = {
        { "from the rise length", 200, 800, 100, 40, 0xFF, 90, 40 },
        { "rise length not recorded", 200, 800, 100, 0xFFFF, 0xFF, 72, 50 },
        { "rise length 0", 200, 800, 100, 0, 0xFF, 72, 50 },
        { "rise longer than stages 2+3", 200, 800, 100, 400, 0xFF, 36, 100 },
        { "no rise time at all", 200, 800, 1, 0, 0xFF, 10, 0 },
        { "cooler isotherm", 800, 200, 100, 40, 0xFF, 1, 40 },
        { "above the byte", 0, 60000, 100, 1, 0xFF, 255, 1 },
        { "recorded", 200, 800, 100, 40, 30, 30, 40 },
        { "recorded, rise length not recorded", 200, 800, 100, 0xFFFF, 30, 30, 100 },
    };
    for (const RateCase& c : cases) {
        LayoutAProcess p = programmeA();
        p.t1 = c.t1;
        p.t3 = c.t3;
        p.stage23Samples = c.stage23;
        p.stage2Samples = c.stage2;
        p.heatRate = c.recorded;
        LayoutASetpoint model { ProcessHeader(headerBytes(p)), false };
        EXPECT_EQ(model.heatRate(), c.expectedRate) << c.name;
        EXPECT_EQ(model.riseSamples(), c.expectedRise) << c.name;
    }
}

struct SampleCase {
    std::uint32_t s;
    std::int16_t expected;
};

void expectProgramme(const LayoutAProcess& p, bool coolMode, std::initializer_list<SampleCase> cases)
{
    LayoutASetpoint model { ProcessHeader(headerBytes(p)), coolMode };
    for (const SampleCase& c : cases)
        EXPECT_EQ(model.at(c.s, kWarm, false), c.expected) << "s " << c.s;
}

TEST(LayoutASetpoint, RecordedRateRiseAndLinearCooling)
{
    LayoutAProcess p = programmeA();
    p.heatRate = 7;
    expectProgramme(p, false,
                    {
                        { 0, 200 },
                        { 9, 200 },
                        { 10, 201 },   // one period at 7 °C/h: 1.17 tenths
                        { 20, 212 },
                        { 49, 246 },
                        { 50, 800 },   // the rise stage ends below T3: the isotherm follows
                        { 109, 800 },
                        { 110, 798 },  // cooling at 1 °C/h from the first period
                        { 119, 783 },
                    });
}

TEST(LayoutASetpoint, RiseIsCappedAtT3)
{
    LayoutAProcess p = programmeA();
    p.heatRate = 254;  // 255 would mean "not recorded"
    expectProgramme(p, false, { { 10, 242 }, { 30, 800 }, { 49, 800 } });
}

TEST(LayoutASetpoint, ParabolicCoolingWhenCoolModeIsOn)
{
    LayoutAProcess p = programmeA();
    p.heatRate = 30;
    expectProgramme(p, true,
                    {
                        { 139, 773 },  // n = 30, d = 1800 s
                        { 409, 650 },  // d = 18000 s: the line starts at T3 - 15 °C
                        { 469, 550 },  // one more hour at 10 °C/h
                    });
    expectProgramme(p, false, { { 139, 750 } });
}

TEST(LayoutASetpoint, RecordedRateWithoutRiseLengthReachesCooling)
{
    LayoutAProcess p = programmeA();
    p.heatRate = 30;
    p.stage2Samples = 0xFFFF;
    expectProgramme(p, false, { { 109, 700 }, { 110, 798 } });
}

TEST(LayoutASetpoint, ReadingBelowT1HoldsTheRestOfCoolingAtT1)
{
    LayoutASetpoint model { ProcessHeader(headerBytes(programmeA())), false };
    EXPECT_EQ(model.at(115, kWarm, false), 790);
    EXPECT_EQ(model.at(116, 150, false), 200);
    EXPECT_EQ(model.at(117, kWarm, false), 200);
    // Before cooling a low reading changes nothing.
    LayoutASetpoint low { ProcessHeader(headerBytes(programmeA())), false };
    LayoutASetpoint warm { ProcessHeader(headerBytes(programmeA())), false };
    for (const std::uint32_t s : { 5u, 10u, 30u, 60u })
        EXPECT_EQ(low.at(s, kNoReadingSigned, false), warm.at(s, kWarm, false)) << "s " << s;
    EXPECT_EQ(low.at(115, kWarm, false), 790);
}

TEST(LayoutASetpoint, CoolingNeverGoesBelowT1)
{
    LayoutASetpoint model { ProcessHeader(headerBytes(programmeA())), false };
    // After 60 hours at 1 °C/h the cooling line lies far below T1, which stays the floor.
    EXPECT_EQ(model.at(3709, kEndedSample, true), 200);
}

} // namespace
