/*
 * Builds channel archives with ArchiveBuilder and checks what DecodeChannelArchive and
 * FillProcessTable make of them. The main archive holds three processes, an end marker and the
 * leftover words of an older process. DecodeChannelArchive fills one channel of a BlockData with
 * the process count, linear archive, curves and chamber title. It returns the captions, the
 * selected process and, when there is a process to show, its table. FillProcessTable is then
 * called on that same BlockData to build the table of another process. The cases cover a running
 * newest process, pauses and missing readings, a marker split by the ring boundary, many rotations
 * of the ring, a cleared channel and a ring with nothing but the marker.
 */
#include "ArchiveBuilder.h"

#include "process/ChannelView.h"
#include "process/ProcessCaption.h"

#include <gtest/gtest.h>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

// The text a table cell shows where there is no reading; rows past the last reading and missing or
// pause samples compare against it.
const std::string kDash(kNoValueText);
// The first field is the title a decode writes into BlockData when it finds processes; the last is
// the decimal separator, which is why values read "30,0".
const TableContext kContext { "Камера №6", false, "," };

// 35 samples, 5 + 20 + 10 over the stages; FillProcessTable gives it one row per sample, 35 rows.
LayoutAProcess oldLayoutA()
{
    LayoutAProcess p;
    p.start = at(2016, 1, 10, 6, 0);
    p.stage1Samples = 5;
    p.stage23Samples = 20;
    p.stage4Samples = 10;
    p.periodSec = 600;
    p.samples = ramp(200, 700, 35);
    return p;
}

// A ten-minute hold, one-hour rise, two-hour isotherm and one-hour cooling at a five-minute period
// make 40 programme samples. One reading is missing and two pause samples sit at positions 5 and
// 6, so 42 entries are stored while sampleCount stays 40.
LayoutBProcess withPausesAndGaps()
{
    LayoutBProcess p;
    p.start = at(2016, 1, 31, 23, 50);  // runs into February
    p.time1 = 10;
    p.time2 = 60;
    p.time3 = 120;
    p.time4 = 60;
    p.periodSec = 300;
    p.samples = ramp(200, 800, 40);
    p.samples[3] = kNoReading;
    p.samples.insert(p.samples.begin() + 5, kPauseSample);
    p.samples.insert(p.samples.begin() + 6, kPauseSample);
    p.sampleCount = 40;
    return p;
}

// sampleCount asks for 50 periods, so the table gets 50 rows although only 6 readings exist.
LayoutBProcess runningNewest()
{
    LayoutBProcess p;
    p.start = at(2016, 2, 1, 8, 0);
    p.time1 = 0;
    p.time2 = 100;
    p.time3 = 300;
    p.time4 = 100;
    p.periodSec = 600;
    p.samples = ramp(200, 300, 6);
    p.sampleCount = 50;  // still running: only 6 samples are in
    return p;
}

// Added oldest first; the decoder numbers them 0, 1 and 2 and selects the newest.
ArchiveBuilder threeProcesses()
{
    ArchiveBuilder b;
    b.add(oldLayoutA()).add(withPausesAndGaps()).add(runningNewest()).endMarker();
    b.words(ramp(650, 640, 30));  // the overwritten tail of an older process
    return b;
}

TEST(WholeArchive, WrappedRingWithARunningNewestProcess)
{
    const ArchiveBuilder b = threeProcesses();
    BlockData data;
    // ring(1950) rotates the built words so that, as the test name says, the archive wraps past
    // the end of the ring.
    const ChannelDecode out = DecodeChannelArchive(data, 5, b.ring(1950), kContext);

    ASSERT_TRUE(out.decode.endMarkerFound);
    ASSERT_EQ(out.decode.captions.size(), 3u);
    EXPECT_EQ(out.decode.selected, 2);
    EXPECT_EQ(data.channels[5].processCount, 3);
    EXPECT_EQ(out.decode.captions[1],
              "31 января 2016 г, 23:50: цикл 3:10, 0:10(20) + 1:00 + 2:00(80) + 1:00");
    EXPECT_EQ(out.decode.captions[2],
              " 1 февраля 2016 г,  8:00: цикл 6:40, 0:00(20) + 1:40 + 5:00(80) + 1:40");

    ASSERT_TRUE(out.table.has_value());
    const ProcessTable& table = *out.table;
    ASSERT_EQ(table.rows.size(), 50u);
    // Rows step by the 600 s period from 8:00; sample 5, the last reading of 300 tenths, shows as
    // 30,0.
    EXPECT_EQ(table.rows[0].time, "08:00");
    EXPECT_EQ(table.rows[5].temperature, "30,0");
    EXPECT_EQ(table.rows[6].temperature, kDash);
    EXPECT_EQ(table.rows[49].temperature, kDash);
    // The programme goes on without readings: the rise of 6.0 °C per period, the isotherm and
    // the cooling line, which no missing reading holds at T1.
    EXPECT_EQ(table.rows[6].setpoint, "56,0");
    EXPECT_EQ(table.rows[8].setpoint, "68,0");
    EXPECT_EQ(table.rows[16].setpoint, "80,0");
    // Row 49 is at 490 min, 90 min into the 100-min cooling from 80 to 20 °C, so 80 − 0.6 × 90 =
    // 26.0.
    EXPECT_EQ(table.rows[49].setpoint, "26,0");
    EXPECT_EQ(data.currentChamberTitle, "Камера №6");
    EXPECT_EQ(data.channels[5].curves.setpoint.size(), 50u);
    // The curves hold kEndOfData, not a number, from the first period without a reading.
    EXPECT_EQ(data.channels[5].curves.temperature[6], static_cast<std::int16_t>(kEndOfData));
}

TEST(WholeArchive, ChoosingAnOlderProcessRefillsTheTable)
{
    BlockData data;
    (void)DecodeChannelArchive(data, 5, threeProcesses().ring(1950), kContext);

    const ProcessTable table = FillProcessTable(data, 5, 1, kContext);
    // Each row, pause rows included, adds 5 min to 23:50: row 2 is 00:00 on 1 February and row 41
    // is 205 min on, at 03:15.
    ASSERT_EQ(table.rows.size(), 42u);  // 40 programme rows and two pause rows
    EXPECT_EQ(table.rows[0].date, "31 января 2016");
    EXPECT_EQ(table.rows[0].time, "23:50");
    EXPECT_EQ(table.rows[2].date, " 1 февраля 2016");
    EXPECT_EQ(table.rows[2].time, "00:00");
    EXPECT_EQ(table.rows[3].temperature, kDash);
    EXPECT_EQ(table.rows[5].temperature, kDash);
    EXPECT_EQ(table.rows[6].temperature, kDash);
    // The programme clock stands during the two pauses: rows 5, 6 and 7 share one setpoint.
    EXPECT_EQ(table.rows[5].setpoint, table.rows[7].setpoint);
    // Row 4 is 20 min in, 10 min into the rise of 1 °C per minute from 20, so 30.0. Row 7 is still
    // at 25 min, 35.0, and row 8 moves on to 30 min, 40.0.
    EXPECT_EQ(table.rows[4].setpoint, "30,0");
    EXPECT_EQ(table.rows[7].setpoint, "35,0");
    EXPECT_EQ(table.rows[8].setpoint, "40,0");
    EXPECT_EQ(table.rows[41].time, "03:15");

    // FillProcessTable can go back to any earlier index; the oldest gives one row for each of its
    // 35 samples.
    const ProcessTable oldest = FillProcessTable(data, 5, 0, kContext);
    EXPECT_EQ(oldest.rows.size(), 35u);
    EXPECT_EQ(oldest.rows[0].date, "10 января 2016");
}

TEST(WholeArchive, MarkerStraddlingTheRingBoundary)
{
    const ArchiveBuilder b = threeProcesses();
    BlockData data;
    // With the marker placed at word 2047 it straddles the ring's boundary, yet the linearised
    // copy still begins with kEndOfData.
    const ChannelDecode out = DecodeChannelArchive(data, 0, b.ringWithMarkerAt(2047), kContext);
    EXPECT_EQ(out.decode.captions.size(), 3u);
    ASSERT_TRUE(out.table.has_value());
    EXPECT_EQ(out.table->rows.size(), 50u);
    EXPECT_EQ(data.channels[0].linearArchive[0], kEndOfData);
    EXPECT_EQ(data.channels[0].linearArchive[1], 0xF0AA);
}

TEST(WholeArchive, EveryRotationDecodesAlike)
{
    const ArchiveBuilder b = threeProcesses();
    BlockData reference;
    const ChannelDecode first = DecodeChannelArchive(reference, 0, b.ring(0), kContext);
    // Every 97th start from 1 up to kChannelArchiveWords is compared with start 0; the captions
    // and the linear archive must not depend on where the ring begins.
    for (std::size_t start = 1; start < kChannelArchiveWords; start += 97) {
        BlockData data;
        const ChannelDecode out = DecodeChannelArchive(data, 0, b.ring(start), kContext);
        ASSERT_EQ(out.decode.captions, first.decode.captions) << start;
        ASSERT_EQ(data.channels[0].linearArchive, reference.channels[0].linearArchive) << start;
    }
}

TEST(WholeArchive, ClearedChannelStaysEmptyWhenThePageHasNoMarker)
{
    BlockData data;
    (void)DecodeChannelArchive(data, 2, threeProcesses().ring(), kContext);
    ASSERT_EQ(data.channels[2].processCount, 3);
    const auto curves = data.channels[2].curves.setpoint;

    // ClearChannelView resets the process count but leaves the curves in place.
    ClearChannelView(data, 2);
    EXPECT_EQ(data.channels[2].processCount, 0);
    EXPECT_EQ(data.channels[2].curves.setpoint, curves);  // the graph's data stay until a refill

    ArchiveBuilder noMarker;
    noMarker.add(runningNewest());
    // Without an end marker nothing is decoded: there is no table and the cleared count stays 0.
    const ChannelDecode out = DecodeChannelArchive(data, 2, noMarker.ring(), kContext);
    EXPECT_FALSE(out.decode.endMarkerFound);
    EXPECT_FALSE(out.table.has_value());
    EXPECT_EQ(data.channels[2].processCount, 0);
}

TEST(WholeArchive, EmptyRingGivesNoTable)
{
    ArchiveBuilder b;
    b.endMarker();
    BlockData data;
    data.currentChamberTitle = "Камера №1";
    // A marker alone gives no captions and no table, and the title set beforehand is left as it
    // was.
    const ChannelDecode out = DecodeChannelArchive(data, 4, b.ring(), kContext);
    EXPECT_TRUE(out.decode.endMarkerFound);
    EXPECT_TRUE(out.decode.captions.empty());
    EXPECT_FALSE(out.table.has_value());
    EXPECT_EQ(data.currentChamberTitle, "Камера №1");
}

} // namespace
