/*
 * Tests MergeHourRecord, which folds one eight-channel hour record into the in-memory months. It
 * returns true only when a value differs from one already stored, and it stores that value anyway.
 * Values that go into empty hours raise NewHourCount by one for the whole record. A month held for
 * another year is cleared and takes the hour's year. Hours that cannot be real are skipped. Each
 * test starts from March 2017 with a single stored value.
 */
#include "log/MergeHourRecord.h"

#include "LogTestSupport.h"

#include <gtest/gtest.h>

namespace lvk9::log::test {
namespace {

using Record = std::array<std::uint8_t, 8>;
const LogHour kHour{2017, 3, 5, 14};

// Reads the merged byte through MonthLog::index, the same index the month files use, with channels
// counted from 1.
std::uint8_t stored(const LogMonths& months, const LogHour& h, int channel)
{
    return months.month(h.month).data()[MonthLog::index(h.day, h.hour, channel)];
}

class Merge : public ::testing::Test {
protected:
    // March 2017 as loaded from its file, with channel 1 at 5 March 14:00 holding 80.
    Merge()
    {
        MonthLog& march = months.month(3);
        // The year is kept as two digits, 17 for 2017.
        march.year = 17;
        march.data()[MonthLog::index(5, 14, 1)] = 80;
    }
    LogMonths months;
};

TEST_F(Merge, ValuesIntoEmptyHoursAreNewDataCountedOncePerRecord)
{
    // Channel 1 equals the stored 80 and the other seven channels fill empty hours; this is one
    // record, so the count is 1, not 7.
    EXPECT_FALSE(MergeHourRecord(months, Record{80, 70, 71, 72, 73, 74, 75, 76}, kHour));
    EXPECT_EQ(months.NewHourCount, 1);
    EXPECT_TRUE(months.month(3).changed);
    EXPECT_EQ(stored(months, kHour, 2), 70);
    EXPECT_EQ(stored(months, kHour, 8), 76);
}

TEST_F(Merge, EqualValuesChangeNothing)
{
    EXPECT_FALSE(MergeHourRecord(months, Record{80, 255, 255, 255, 255, 255, 255, 255}, kHour));
    EXPECT_EQ(months.NewHourCount, 0);
    EXPECT_FALSE(months.month(3).changed);
}

TEST_F(Merge, AnEmptyHourNeverErasesAStoredValue)
{
    // Both 176 and 255 count as empty in a record, and neither overwrites the stored 80 nor marks
    // the month changed.
    for (const std::uint8_t empty : {std::uint8_t{176}, std::uint8_t{255}}) {
        EXPECT_FALSE(MergeHourRecord(months, Record{empty, empty, empty, empty, empty, empty, empty, empty}, kHour));
        EXPECT_EQ(stored(months, kHour, 1), 80);
        EXPECT_FALSE(months.month(3).changed);
        EXPECT_EQ(months.NewHourCount, 0);
    }
}

TEST_F(Merge, ADifferentValueOverAStoredOneIsAConflictAndIsStored)
{
    EXPECT_TRUE(MergeHourRecord(months, Record{81, 255, 255, 255, 255, 255, 255, 255}, kHour));
    EXPECT_EQ(stored(months, kHour, 1), 81);
    EXPECT_TRUE(months.month(3).changed);
    EXPECT_EQ(months.NewHourCount, 0);
}

TEST_F(Merge, AConflictAndNewDataInOneRecordAreBothNoted)
{
    // Channel 1 conflicts (0 against 80) and channel 2 is new, so one call both returns true and
    // counts one new hour. 175, one below 176, is stored as data.
    EXPECT_TRUE(MergeHourRecord(months, Record{0, 175, 255, 255, 255, 255, 255, 255}, kHour));
    EXPECT_EQ(months.NewHourCount, 1);
    EXPECT_EQ(stored(months, kHour, 1), 0);
    EXPECT_EQ(stored(months, kHour, 2), 175);
}

// March 2017's values must not be filed as March 2018's: the month starts afresh.
TEST_F(Merge, AMonthOfAnotherYearStartsAfreshInTheHoursYear)
{
    // A 2017 value on another day; it must vanish when the month is retaken for 2018.
    months.month(3).data()[MonthLog::index(20, 3, 5)] = 60;
    const LogHour nextYear{2018, 3, 5, 14};
    EXPECT_FALSE(MergeHourRecord(months, Record{81, 255, 255, 255, 255, 255, 255, 255}, nextYear))
        << "no conflict with another year's value";
    EXPECT_EQ(months.month(3).year, 18);
    EXPECT_TRUE(months.month(3).changed);
    EXPECT_EQ(stored(months, nextYear, 1), 81);
    // After the reset the whole month is empty, so this byte reads 255.
    EXPECT_EQ(stored(months, LogHour{2018, 3, 20, 3}, 5), 255) << "nothing of 2017 stays";
    EXPECT_EQ(months.NewHourCount, 1);
}

TEST_F(Merge, AnEmptyRecordMarksAMonthWithoutAYearAsChanged)
{
    const LogHour april{2017, 4, 1, 0};
    // A month with kNoYear takes the hour's year and is marked changed even though nothing was
    // stored, so a file gets written for it.
    EXPECT_FALSE(MergeHourRecord(months, Record{255, 255, 255, 255, 255, 255, 255, 255}, april));
    EXPECT_EQ(months.month(4).year, 17);
    EXPECT_TRUE(months.month(4).changed);
    EXPECT_EQ(months.NewHourCount, 0);
}

TEST_F(Merge, HoursThatNoMonthFileCanNameAreNotMerged)
{
    // 1999 and 2100 fall outside the two-digit years; month 13, 30 February and hour 24 are not
    // real hours.
    for (const LogHour h : {LogHour{1999, 12, 31, 23}, LogHour{2100, 1, 1, 0}, LogHour{2017, 13, 1, 0},
             LogHour{2017, 2, 30, 0}, LogHour{2017, 3, 5, 24}}) {
        EXPECT_FALSE(MergeHourRecord(months, Record{1, 1, 1, 1, 1, 1, 1, 1}, h));
    }
    EXPECT_EQ(months.NewHourCount, 0);
    for (int m = 1; m <= 12; ++m)
        EXPECT_FALSE(months.month(m).changed) << m;
}

} // namespace
} // namespace lvk9::log::test
