/*
 * Checks buildProcessRows and FillProcessTable. They turn one process in a channel's linear
 * archive into table rows of date, time, measured temperature and setpoint text, plus raw
 * temperature and setpoint curves. channelWith places a process at a chosen word, closes it with
 * two end-marker words and makes it entry 0. rowsOf then builds rows for that entry with a comma
 * as the decimal separator. The cases pin down how the row count comes about: from the sample
 * count, the layout B programme end, pause words and the end of the linear buffer.
 */
#include "ArchiveBuilder.h"

#include "process/ProcessTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lvk9::process;
using namespace lvk9::testsupport;

namespace {

constexpr auto kPause = kPauseSample;
// Text a temperature cell shows when there is no reading: unread, paused or past the recorded
// data.
const std::string kDash(kNoValueText);

template <typename P>
ChannelData channelWith(const P& p, std::size_t position = 0)
{
    ChannelData channel;
    const auto words = processWords(p);
    // Writes stop at the end of the linear buffer, so a process placed near the end is cut short
    // and its marker words may not fit at all.
    for (std::size_t k = 0; k < words.size() && position + k < kLinearArchiveWords; ++k)
        channel.linearArchive[position + k] = words[k];
    for (std::size_t k = position + words.size(); k < kLinearArchiveWords && k < position + words.size() + 2; ++k)
        channel.linearArchive[k] = kEndOfData;  // the end marker behind the newest process
    // entryFor builds the index entry from the same process, so the header and position agree with
    // the words written.
    channel.processIndex[0] = entryFor(p, static_cast<std::int32_t>(position));
    channel.processCount = 1;
    return channel;
}

template <typename P>
ProcessRows rowsOf(const P& p, std::size_t position = 0, bool coolMode = false)
{
    return buildProcessRows(channelWith(p, position), 0, coolMode, ",");
}

// Collects one field of every row through a pointer to member, so a test can compare a whole
// column at once.
std::vector<std::string> column(const ProcessTable& table, std::string ProcessTableRow::*field)
{
    std::vector<std::string> out;
    for (const ProcessTableRow& row : table.rows)
        out.push_back(row.*field);
    return out;
}

using Strings = std::vector<std::string>;

TEST(ProcessTable, LayoutBRows)
{
    LayoutBProcess p;
    p.start = at(2016, 3, 5, 14, 7);
    // Four stages of two minutes give eight one-minute rows. Samples are tenths of a degree, so -5
    // prints as -0,5. kNoReading prints as the dash, while the curve keeps the raw word.
    p.time1 = 2;
    p.time2 = 2;
    p.time3 = 2;
    p.time4 = 2;
    p.samples = { 200, 215, 350, kNoReading, 800, 801, 700, static_cast<std::uint16_t>(-5) };
    const ProcessRows r = rowsOf(p);

    EXPECT_EQ(column(r.table, &ProcessTableRow::date), Strings(8, " 5 марта 2016"));
    EXPECT_EQ(column(r.table, &ProcessTableRow::time),
              (Strings { "14:07", "14:08", "14:09", "14:10", "14:11", "14:12", "14:13", "14:14" }));
    EXPECT_EQ(column(r.table, &ProcessTableRow::temperature),
              (Strings { "20,0", "21,5", "35,0", kDash, "80,0", "80,1", "70,0", "-0,5" }));
    // Hold, linear rise (50.0 after one of two minutes), isotherm, cooling; the reading below
    // T1 in the last row holds the setpoint at T1.
    EXPECT_EQ(column(r.table, &ProcessTableRow::setpoint),
              (Strings { "20,0", "20,0", "20,0", "50,0", "80,0", "80,0", "80,0", "20,0" }));
    EXPECT_EQ(r.curves.temperature,
              (std::vector<std::int16_t> { 200, 215, 350, static_cast<std::int16_t>(kNoReading), 800,
                                           801, 700, -5 }));
    EXPECT_EQ(r.curves.setpoint, (std::vector<std::int16_t> { 200, 200, 200, 500, 800, 800, 800, 200 }));
}

TEST(ProcessTable, RunningProcessGoesOnFollowingTheProgramme)
{
    // sampleCount is 6 but only three samples are recorded. The rows still run to the count:
    // missing readings show the dash and read as kEndOfData in the curve. The setpoint keeps
    // following the programme, 6.0 higher each row.
    LayoutBProcess p;
    p.time2 = 10;  // 1.0 °C per minute from T1 20.0
    p.time3 = 60;
    p.samples = { 205, 262, 318 };
    p.sampleCount = 6;
    const ProcessRows r = rowsOf(p);
    ASSERT_EQ(r.table.rows.size(), 6u);
    EXPECT_EQ(column(r.table, &ProcessTableRow::temperature),
              (Strings { "20,5", "26,2", "31,8", kDash, kDash, kDash }));
    EXPECT_EQ(column(r.table, &ProcessTableRow::setpoint),
              (Strings { "20,0", "26,0", "32,0", "38,0", "44,0", "50,0" }));
    const auto ended = static_cast<std::int16_t>(kEndOfData);
    EXPECT_EQ(r.curves.temperature, (std::vector<std::int16_t> { 205, 262, 318, ended, ended, ended }));
}

TEST(ProcessTable, PauseRowAddsARowAndStopsTheProgrammeClock)
{
    LayoutBProcess p;
    p.time2 = 10;
    p.time3 = 60;
    // The pause word is not counted in sampleCount 3 yet adds a fourth row. Its time still
    // advances and its temperature is the dash. The setpoint repeats the previous row's 26,0, so
    // the programme clock stands still during the pause.
    p.samples = { 205, kPause, 262, 318 };
    p.sampleCount = 3;
    const ProcessRows r = rowsOf(p);
    ASSERT_EQ(r.table.rows.size(), 4u);
    EXPECT_EQ(column(r.table, &ProcessTableRow::time), (Strings { "14:07", "14:08", "14:09", "14:10" }));
    EXPECT_EQ(column(r.table, &ProcessTableRow::temperature), (Strings { "20,5", kDash, "26,2", "31,8" }));
    EXPECT_EQ(column(r.table, &ProcessTableRow::setpoint), (Strings { "20,0", "26,0", "26,0", "32,0" }));
    EXPECT_EQ(r.curves.temperature[1], static_cast<std::int16_t>(kPauseSample));
}

TEST(ProcessTable, PauseAfterTheEndOfDataIsNoPause)
{
    LayoutBProcess p;
    p.time3 = 60;
    p.samples = { 800 };
    p.sampleCount = 3;
    ChannelData channel = channelWith(p);
    // A pause word behind the recorded data adds no row, so the table stays at the sample count.
    channel.linearArchive[17] = kPause;  // behind the end marker
    const ProcessRows r = buildProcessRows(channel, 0, false, ".");
    EXPECT_EQ(r.table.rows.size(), 3u);
}

TEST(ProcessTable, LayoutBStopsAtTheProgrammeEnd)
{
    LayoutBProcess p;
    // Four one-minute stages end the programme after four rows although ten samples are recorded;
    // with every stage at zero there is no row at all.
    p.time1 = 1;
    p.time2 = 1;
    p.time3 = 1;
    p.time4 = 1;
    p.samples = ramp(200, 300, 10);
    EXPECT_EQ(rowsOf(p).table.rows.size(), 4u);

    p.time1 = p.time2 = p.time3 = p.time4 = 0;
    EXPECT_TRUE(rowsOf(p).table.rows.empty());
}

TEST(ProcessTable, SecondsShownOnlyBelowAMinute)
{
    LayoutBProcess p;
    p.start = at(2016, 3, 5, 14, 7, 0);
    p.time3 = 60;
    p.samples = { 1, 2, 3 };
    // Below a 60 s period the times carry seconds; from 60 s on they show hours and minutes only.
    p.periodSec = 59;
    EXPECT_EQ(column(rowsOf(p).table, &ProcessTableRow::time),
              (Strings { "14:07:00", "14:07:59", "14:08:58" }));
    p.periodSec = 60;
    EXPECT_EQ(column(rowsOf(p).table, &ProcessTableRow::time), (Strings { "14:07", "14:08", "14:09" }));
}

struct ClockCase {
    PackedDateTime start;
    std::uint16_t period;
    Strings dates;
    Strings times;
};

TEST(ProcessTable, ClockCrossesMidnightMonthAndYearEnds)
{
    const ClockCase cases[] = {
        { at(2015, 2, 28, 23, 0), 3600, { "28 февраля 2015", " 1 марта 2015" }, { "23:00", "00:00" } },
        { at(2016, 2, 28, 23, 0), 3600, { "28 февраля 2016", "29 февраля 2016" }, { "23:00", "00:00" } },
        { at(2016, 4, 30, 23, 30), 1800, { "30 апреля 2016", " 1 мая 2016" }, { "23:30", "00:00" } },
        { at(2016, 12, 31, 23, 30), 1800, { "31 декабря 2016", " 1 января 2017" }, { "23:30", "00:00" } },
        { at(2016, 3, 5, 6, 0), 64800, { " 5 марта 2016", " 6 марта 2016" }, { "06:00", "00:00" } },
    };
    // A long third stage keeps the programme end from cutting the two rows. The second row's date
    // and time check each rollover, including 06:00 plus 64800 s, which lands on 00:00 of the next
    // day.
    for (const ClockCase& c : cases) {
        LayoutBProcess p;
        p.start = c.start;
        p.periodSec = c.period;
        p.time3 = 44640;
        p.samples = { 500, 500 };
        const ProcessRows r = rowsOf(p);
        EXPECT_EQ(column(r.table, &ProcessTableRow::date), c.dates);
        EXPECT_EQ(column(r.table, &ProcessTableRow::time), c.times);
    }
}

TEST(ProcessTable, SamplesBeyondTheLinearArchiveReadAsEndOfData)
{
    LayoutBProcess p;
    p.time3 = 60;
    p.samples = ramp(500, 508, 9);  // words 2295..2303, the last ones of the buffer
    p.sampleCount = 20;
    // Position 2280 puts the header on words 2280..2294, so only nine of the 20 samples fit the
    // buffer. The rows still run to 20: the ninth reads 50.8 and the rest show the dash.
    ChannelData channel = channelWith(p, 2280);
    const ProcessRows r = buildProcessRows(channel, 0, false, ".");
    ASSERT_EQ(r.table.rows.size(), 20u);
    EXPECT_EQ(r.table.rows[8].temperature, "50.8");
    for (std::size_t i = 9; i < 20; ++i)
        EXPECT_EQ(r.table.rows[i].temperature, kDash) << i;

    // A position from a damaged entry reads nothing at all.
    channel.processIndex[0].setPosition(-100000);
    // Even with a negative position the table keeps its 20 rows, each without a reading.
    const ProcessRows lost = buildProcessRows(channel, 0, false, ".");
    ASSERT_EQ(lost.table.rows.size(), 20u);
    EXPECT_EQ(lost.table.rows[0].temperature, kDash);
}

TEST(ProcessTable, PauseRowsMayMakeATableLongerThan2048Rows)
{
    LayoutBProcess p;
    p.time3 = 44640;
    p.sampleCount = 2047;
    // A pause follows every 20th sample (i = 0, 20, ..., 2040), 103 pauses in all. With 2047
    // samples that makes 2150 rows. The last sample, 500 + 2046 % 100 = 546, is still shown.
    for (int i = 0; i < 2047; ++i) {
        p.samples.push_back(static_cast<std::uint16_t>(500 + i % 100));
        if (i % 20 == 0)
            p.samples.push_back(kPause);
    }
    ASSERT_EQ(p.samples.size(), 2047u + 103u);
    const ProcessRows r = rowsOf(p);
    ASSERT_EQ(r.table.rows.size(), 2150u);
    EXPECT_EQ(r.curves.temperature.size(), 2150u);
    EXPECT_EQ(r.curves.setpoint.size(), 2150u);
    EXPECT_EQ(r.table.rows.back().temperature, "54,6");  // the last recorded sample is kept
    // 2149 minutes after 14:07 on 5 March.
    EXPECT_EQ(r.table.rows.back().date, " 7 марта 2016");
    EXPECT_EQ(r.table.rows.back().time, "01:56");
}

TEST(ProcessTable, LayoutADerivedRateAndCoolMode)
{
    LayoutAProcess p;
    p.start = at(2009, 6, 1, 8, 0);
    p.stage1Samples = 2;
    p.stage23Samples = 4;
    p.stage2Samples = 2;
    p.stage4Samples = 2;
    // Layout A rows are 2 + 4 + 2 = 8 samples of 30 minutes each; at coolRate 20 the cooling line
    // drops 10.0 per row from 80,0.
    p.periodSec = 1800;
    p.coolRate = 20;
    p.samples = std::vector<std::uint16_t>(8, 700);

    const ProcessRows linear = rowsOf(p);
    EXPECT_EQ(column(linear.table, &ProcessTableRow::time),
              (Strings { "08:00", "08:30", "09:00", "09:30", "10:00", "10:30", "11:00", "11:30" }));
    // Derived rate: 60.0 °C in two periods of 30 minutes is 60 °C per hour.
    EXPECT_EQ(column(linear.table, &ProcessTableRow::setpoint),
              (Strings { "20,0", "20,0", "50,0", "80,0", "80,0", "80,0", "70,0", "60,0" }));
    // With coolMode true, cooling takes the parabolic form, which falls more slowly over its first
    // rows.
    const ProcessRows parabolic = rowsOf(p, 0, true);
    EXPECT_EQ(parabolic.table.rows[6].setpoint, "77,3");
    EXPECT_EQ(parabolic.table.rows[7].setpoint, "74,9");
}

TEST(ProcessTable, LayoutAHasNoProgrammeEndCut)
{
    LayoutAProcess p;
    p.stage1Samples = 1;
    p.stage4Samples = 5;
    p.samples = std::vector<std::uint16_t>(6, 300);
    // Layout A gives one row per sample, six here, with no cut at a programme end.
    EXPECT_EQ(rowsOf(p).table.rows.size(), 6u);
}

TEST(FillProcessTable, FillsCurvesAndTitleOfTheChannel)
{
    LayoutBProcess p;
    p.time3 = 60;
    p.samples = { 500, 510, 520 };
    BlockData data;
    // The process goes on channel 3 only, so channel 0 must keep empty curves.
    data.channels[3] = channelWith(p);

    // The context carries the chamber title, a flag passed as false and the decimal separator,
    // which is why the rows use a point here.
    const TableContext context { "Камера №4", false, "." };
    const ProcessTable table = FillProcessTable(data, 3, 0, context);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[2].temperature, "52.0");
    EXPECT_EQ(data.currentChamberTitle, "Камера №4");
    EXPECT_EQ(data.channels[3].curves.temperature, (std::vector<std::int16_t> { 500, 510, 520 }));
    EXPECT_TRUE(data.channels[0].curves.temperature.empty());

    // The same entry again gives the same table.
    const ProcessTable again = FillProcessTable(data, 3, 0, context);
    EXPECT_EQ(column(again, &ProcessTableRow::temperature), column(table, &ProcessTableRow::temperature));
    EXPECT_EQ(column(again, &ProcessTableRow::setpoint), column(table, &ProcessTableRow::setpoint));
}

TEST(FillProcessTable, EntryTheChannelDoesNotHoldChangesNothing)
{
    LayoutBProcess p;
    p.time3 = 60;
    p.samples = { 500 };
    BlockData data;
    data.channels[1] = channelWith(p);
    data.currentChamberTitle = "before";

    // Entry 1 is past processCount 1 and channel 8 is out of range. With processCount 0 even entry
    // 0 is refused. None of these calls writes the title or the curves.
    EXPECT_TRUE(FillProcessTable(data, 1, 1, { "x", false, "." }).rows.empty());
    EXPECT_TRUE(FillProcessTable(data, 8, 0, { "x", false, "." }).rows.empty());
    data.channels[1].processCount = 0;
    EXPECT_TRUE(FillProcessTable(data, 1, 0, { "x", false, "." }).rows.empty());
    EXPECT_EQ(data.currentChamberTitle, "before");
    EXPECT_TRUE(data.channels[1].curves.temperature.empty());
}

} // namespace
