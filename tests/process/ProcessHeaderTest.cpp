/*
 * Checks IsValidProcessHeader on header bytes built from layout A and layout B processes, and the
 * caption FormatProcessCaption makes from an index entry. validB and validA give headers that
 * pass, and each validity case changes one field to probe its limit. The caption cases compare the
 * whole text, so date padding, minute rounding and stage durations are all pinned by them.
 */
#include "ArchiveBuilder.h"

#include "process/ProcessCaption.h"
#include "process/ProcessHeader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

// Stages of 2, 3, 7 and 2 hours and 900 samples, all inside the layout B limits.
LayoutBProcess validB()
{
    LayoutBProcess p;
    p.time1 = 120;
    p.time2 = 180;
    p.time3 = 420;
    p.time4 = 120;
    p.sampleCount = 900;
    return p;
}

// Sample counts whose sum of 481 is well under the layout A limit; stage2Samples lies within
// stages 2+3 and is not part of that sum.
LayoutAProcess validA()
{
    LayoutAProcess p;
    p.stage1Samples = 61;
    p.stage23Samples = 300;
    p.stage4Samples = 120;
    p.stage2Samples = 60;
    return p;
}

template <typename P>
struct ValidityCase {
    const char* name;
    std::function<void(P&)> change;
    bool valid;
};

// Each limit is tested at its last accepted value and one past it: Time1 up to 300, Time2 and
// Time4 up to 600, Time3 up to 44640 and SampleCount up to 2047. The period must be 1 to 64800 s,
// and the start a real date and time.
TEST(IsValidProcessHeader, LayoutBLimits)
{
    const ValidityCase<LayoutBProcess> cases[] = {
        { "as built", [](LayoutBProcess&) {}, true },
        { "Time1 300", [](LayoutBProcess& p) { p.time1 = 300; }, true },
        { "Time1 301", [](LayoutBProcess& p) { p.time1 = 301; }, false },
        { "Time2 601", [](LayoutBProcess& p) { p.time2 = 601; }, false },
        { "Time3 44640", [](LayoutBProcess& p) { p.time3 = 44640; }, true },
        { "Time3 44641", [](LayoutBProcess& p) { p.time3 = 44641; }, false },
        { "Time4 600", [](LayoutBProcess& p) { p.time4 = 600; }, true },
        { "Time4 601", [](LayoutBProcess& p) { p.time4 = 601; }, false },
        { "SampleCount 2047", [](LayoutBProcess& p) { p.sampleCount = 2047; }, true },
        { "SampleCount 2048", [](LayoutBProcess& p) { p.sampleCount = 2048; }, false },
        { "period 0", [](LayoutBProcess& p) { p.periodSec = 0; }, false },
        { "period 1", [](LayoutBProcess& p) { p.periodSec = 1; }, true },
        { "period 64800", [](LayoutBProcess& p) { p.periodSec = 64800; }, true },
        { "period 64801", [](LayoutBProcess& p) { p.periodSec = 64801; }, false },
        { "29 Feb 2016", [](LayoutBProcess& p) { p.start = at(2016, 2, 29); }, true },
        { "29 Feb 2015", [](LayoutBProcess& p) { p.start = at(2015, 2, 29); }, false },
        { "hour 24", [](LayoutBProcess& p) { p.start.hour = 24; }, false },
    };
    for (const auto& c : cases) {
        LayoutBProcess p = validB();
        c.change(p);
        EXPECT_EQ(IsValidProcessHeader(headerBytes(p)), c.valid) << c.name;
    }
}

TEST(IsValidProcessHeader, LayoutALimits)
{
    // In layout A the bound is on stage1 + stages 2+3 + stage4: 1627 + 300 + 120 = 2047 passes and
    // 2048 fails, also when one stage holds all of it.
    const ValidityCase<LayoutAProcess> cases[] = {
        { "as built", [](LayoutAProcess&) {}, true },
        { "sum 2047", [](LayoutAProcess& p) { p.stage1Samples = 1627; }, true },
        { "sum 2048", [](LayoutAProcess& p) { p.stage1Samples = 1628; }, false },
        { "one stage 2048",
          [](LayoutAProcess& p) {
              p.stage1Samples = 2048;
              p.stage23Samples = 0;
              p.stage4Samples = 0;
          },
          false },
        { "period 0", [](LayoutAProcess& p) { p.periodSec = 0; }, false },
        { "period 64801", [](LayoutAProcess& p) { p.periodSec = 64801; }, false },
        { "31 April", [](LayoutAProcess& p) { p.start = at(2009, 4, 31); }, false },
        { "minute 60", [](LayoutAProcess& p) { p.start.minute = 60; }, false },
    };
    for (const auto& c : cases) {
        LayoutAProcess p = validA();
        c.change(p);
        EXPECT_EQ(IsValidProcessHeader(headerBytes(p)), c.valid) << c.name;
    }
}

TEST(IsValidProcessHeader, RejectsAWrongMagic)
{
    // Bytes 2 and 3 hold the magic: a wrong byte 3 fails, and the end-marker pattern in that place
    // is rejected as a header.
    auto bytes = headerBytes(validB());
    bytes[3] = 0xF1;
    EXPECT_FALSE(IsValidProcessHeader(bytes));
    bytes = headerBytes(validB());
    bytes[2] = 0x55;  // the end marker 0xF555F555
    bytes[3] = 0xF5;
    EXPECT_FALSE(IsValidProcessHeader(bytes));
}

TEST(FormatProcessCaption, LayoutBWorkedExample)
{
    // The cycle figure 12:00 sums the first three stages, 2:00 + 3:00 + 7:00, and stage 4 is
    // listed after it. The day is padded to two places with a space, and the bracketed numbers are
    // T1 and T3 in whole degrees.
    LayoutBProcess p = validB();
    p.start = at(2016, 3, 5, 14, 7);
    EXPECT_EQ(FormatProcessCaption(entryFor(p, 0)),
              " 5 марта 2016 г, 14:07: цикл 12:00, 2:00(20) + 3:00 + 7:00(80) + 2:00");
}

TEST(FormatProcessCaption, LayoutBHoursAreUnbounded)
{
    // Hours are not wrapped, so 44640 minutes print as 744:00. T1 9 and T3 1005 tenths print as 0
    // and 100, so the tenths are cut off. Hour 0 is padded with a space.
    LayoutBProcess p = validB();
    p.start = at(2020, 12, 31, 0, 5);
    p.time1 = 5;
    p.time2 = 0;
    p.time3 = 44640;
    p.time4 = 599;
    p.t1 = 9;
    p.t3 = 1005;
    EXPECT_EQ(FormatProcessCaption(entryFor(p, 0)),
              "31 декабря 2020 г,  0:05: цикл 744:05, 0:05(0) + 0:00 + 744:00(100) + 9:59");
}

struct CaptionCase {
    const char* name;
    std::function<void(LayoutAProcess&)> change;
    const char* expected;
};

TEST(FormatProcessCaption, LayoutASamplesBecomeRoundedMinutes)
{
    // Stage times are sample counts times the period, rounded up to whole minutes. Stage 1 counts
    // its samples minus one, so 61 samples of 60 s make 1:00, and with no sample it stays at 0:00.
    // Stage 3 is stages 2+3 minus stage 2. A recorded rise longer than stages 2+3 is cut to their
    // 5:00, which leaves stage 3 at 0:00.
    const CaptionCase cases[] = {
        { "recorded rise", [](LayoutAProcess&) {},
          " 1 июня 2009 г,  8:00: цикл 6:00, 1:00(20) + 1:00 + 4:00(80) + 2:00" },
        // 5 samples of 90 s are 7.5 minutes, rounded up; 3 stage-1 samples span 2 periods.
        { "rounding",
          [](LayoutAProcess& p) {
              p.periodSec = 90;
              p.stage1Samples = 3;
              p.stage23Samples = 7;
              p.stage2Samples = 5;
              p.stage4Samples = 1;
          },
          " 1 июня 2009 г,  8:00: цикл 0:14, 0:03(20) + 0:08 + 0:03(80) + 0:02" },
        { "no stage 1 sample",
          [](LayoutAProcess& p) {
              p.stage1Samples = 0;
              p.stage23Samples = 0;
              p.stage2Samples = 0;
          },
          " 1 июня 2009 г,  8:00: цикл 0:00, 0:00(20) + 0:00 + 0:00(80) + 2:00" },
        // Unrecorded rise length, unrecorded rate: half of stages 2+3, as the table draws it.
        { "rise not recorded", [](LayoutAProcess& p) { p.stage2Samples = 0xFFFF; },
          " 1 июня 2009 г,  8:00: цикл 6:00, 1:00(20) + 2:30 + 2:30(80) + 2:00" },
        // With a recorded rate: 60 °C at 30 °C/h is two hours of rise.
        { "rise from the recorded rate",
          [](LayoutAProcess& p) {
              p.stage2Samples = 0xFFFF;
              p.heatRate = 30;
          },
          " 1 июня 2009 г,  8:00: цикл 6:00, 1:00(20) + 2:00 + 3:00(80) + 2:00" },
        { "recorded rise longer than stages 2+3", [](LayoutAProcess& p) { p.stage2Samples = 400; },
          " 1 июня 2009 г,  8:00: цикл 6:00, 1:00(20) + 5:00 + 0:00(80) + 2:00" },
    };
    // validA is rebuilt for each case, so one case's change never carries into the next.
    for (const CaptionCase& c : cases) {
        LayoutAProcess p = validA();
        c.change(p);
        EXPECT_EQ(FormatProcessCaption(entryFor(p, 0)), c.expected) << c.name;
    }
}

} // namespace
