/*
 * Checks that generated block memories follow the archive ring and log rules, reading them back
 * with a small decoder written here. walk reads a channel archive as 2048 little-endian words and
 * finds the end marker, a pair of 0xF555 words. It moves on to the first 0xF555 after the marker,
 * which opens the first whole header. From there it splits the ring into processes, each a 15-word
 * header followed by its samples. The tests compare these walked processes with the ring rules,
 * the hourly log and the stored programmes, and check that generation repeats per seed and that
 * plant time parses.
 */
#include "block-sim/MemoryGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace lvk9::sim {
namespace {

// A small reading of a channel archive, written from the ring rules, to look at what the
// generator made.
struct Walked {
    // Set when header word 14 is 0xFFFF; it moves the date and period words and changes how rows
    // are declared.
    bool layoutA = false;
    std::array<std::uint16_t, 15> header{};
    std::vector<std::uint16_t> samples;  // up to the next header or the end marker
    // Start of the process in plant seconds, taken from the header date.
    PlantSeconds start = 0;
    int period = 0;
    // Rows the header promises; a process still running has recorded fewer.
    std::size_t declaredRows = 0;
};

struct WalkedChannel {
    // Index of the first word of the end-marker pair, or SIZE_MAX when there is none.
    std::size_t marker = SIZE_MAX;
    std::vector<std::uint16_t> ring;
    std::vector<Walked> processes;
};

// The second is ignored; only hour, minute and the calendar date are checked. Years count from
// 2000, so day 29, month 2, year 23 fails.
bool validDate(int second, int minute, int hour, int day, int month, int year)
{
    using namespace std::chrono;
    (void)second;
    return hour < 24 && minute < 60 && year_month_day{std::chrono::year{2000 + year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}}.ok();
}

WalkedChannel walk(const ChannelArchive& archive)
{
    WalkedChannel w;
    // Low byte first: bytes 0x55 and 0xF5 give the word 0xF555.
    for (std::size_t i = 0; i < 2048; ++i)
        w.ring.push_back(static_cast<std::uint16_t>(archive[2 * i] | (archive[2 * i + 1] << 8)));
    // The pair may straddle the end of the ring, word 2047 with word 0.
    for (std::size_t i = 0; i < 2048 && w.marker == SIZE_MAX; ++i)
        if (w.ring[i] == 0xF555 && w.ring[(i + 1) % 2048] == 0xF555)
            w.marker = i;
    if (w.marker == SIZE_MAX)
        return w;
    // Skips both marker words and whatever follows, up to the next 0xF555; the search wraps around
    // the ring.
    std::size_t p = (w.marker + 2) % 2048;
    while (w.ring[p] != 0xF555)
        p = (p + 1) % 2048;
    std::vector<std::uint16_t> lin;
    // A straight copy that starts at that header, so the loop below needs no modulo.
    for (std::size_t k = 0; k < 2048; ++k)
        lin.push_back(w.ring[(p + k) % 2048]);
    // Each pass reads one process, and the walk stops at the marker pair, which now lies somewhere
    // in the line.
    for (std::size_t pos = 0; pos + 1 < lin.size() && !(lin[pos] == 0xF555 && lin[pos + 1] == 0xF555);) {
        Walked proc;
        std::copy(lin.begin() + pos, lin.begin() + pos + 15, proc.header.begin());
        const auto& h = proc.header;
        // Word 0 is the 0xF555 the position was found at; word 1 must be 0xF0AA.
        EXPECT_EQ(h[1], 0xF0AA);
        proc.layoutA = h[14] == 0xFFFF;
        // Date words start at 8 in layout A and at 9 otherwise, holding second and minute, hour
        // and day, month and year, low byte first in each.
        const std::size_t d = proc.layoutA ? 8 : 9;
        auto lo = [](std::uint16_t v) { return int(v & 0xFF); };
        auto hi = [](std::uint16_t v) { return int(v >> 8); };
        EXPECT_TRUE(validDate(lo(h[d]), hi(h[d]), lo(h[d + 1]), hi(h[d + 1]), lo(h[d + 2]), hi(h[d + 2])));
        proc.start = toPlantSeconds({2000 + hi(h[d + 2]), lo(h[d + 2]), hi(h[d + 1]), lo(h[d + 1]), hi(h[d]), lo(h[d])});
        // Period in seconds, from 1 to 64800.
        proc.period = proc.layoutA ? h[5] : h[6];
        EXPECT_TRUE(proc.period >= 1 && proc.period <= 64800);
        if (proc.layoutA) {
            // Layout A declares its rows as the sum of three counts.
            proc.declaredRows = std::size_t(h[2]) + h[3] + h[4];
        } else {
            EXPECT_LE(h[2], 300);
            EXPECT_LE(h[3], 600);
            EXPECT_LE(h[4], 44640);
            EXPECT_LE(h[5], 600);
            proc.declaredRows = h[14];
        }
        // No process may declare as many rows as the ring has words.
        EXPECT_LT(proc.declaredRows, 2048u);
        pos += 15;
        // Samples run to the next 0xF555, which opens either the next header or the marker.
        while (pos < lin.size() && lin[pos] != 0xF555)
            proc.samples.push_back(lin[pos++]);
        w.processes.push_back(proc);
    }
    return w;
}

// Samples other than 0xFE0C: this is the count compared with declaredRows.
std::size_t programmeRows(const Walked& p)
{
    return std::size_t(std::count_if(p.samples.begin(), p.samples.end(), [](std::uint16_t s) { return s != 0xFE0C; }));
}

constexpr std::uint64_t kSeed = 1;

TEST(MemoryGenerator, RingsHoldValidProcessesWithTheirSpecialCases)
{
    // A present moment fixed by the seed, so every block is generated against the same now.
    const PlantSeconds now = defaultNow(kSeed);
    std::size_t pauses = 0, noReadings = 0, unrecordedRates = 0;
    for (int block = 0; block < 16; ++block) {
        const BlockMemory m = generateBlockMemory(block, kSeed, now);
        for (std::size_t c = 0; c < 8; ++c) {
            SCOPED_TRACE("block " + std::to_string(block) + " channel " + std::to_string(c));
            const WalkedChannel w = walk(m.channels[c]);
            ASSERT_NE(w.marker, SIZE_MAX);
            ASSERT_FALSE(w.processes.empty());
            // On this channel the marker pair wraps across the end of the ring.
            if (c == kBoundaryMarkerChannel) {
                EXPECT_EQ(w.marker, 2047u);
            }
            // A wrapped ring no longer has 0xFFFF two words after the marker; only the fresh
            // channel still does.
            const bool wrapped = w.ring[(w.marker + 2) % 2048] != 0xFFFF;
            EXPECT_EQ(wrapped, c != kFreshChannel);
            for (const Walked& p : w.processes) {
                EXPECT_EQ(p.layoutA, c >= kFirstLayoutAChannel);
                EXPECT_LE(p.start, now);
                pauses += std::size_t(std::count(p.samples.begin(), p.samples.end(), 0xFE0C));
                noReadings += std::size_t(std::count(p.samples.begin(), p.samples.end(), 0xAAAA));
                // Counted only in layout A, when header word 12 and the low byte of word 11 are
                // all ones.
                unrecordedRates += p.layoutA && p.header[12] == 0xFFFF && (p.header[11] & 0xFF) == 0xFF;
                for (std::uint16_t s : p.samples) {
                    if (s != 0xFE0C && s != 0xAAAA) {
                        // Real readings lie between 100 and 1000.
                        EXPECT_TRUE(s >= 100 && s <= 1000) << s;
                    }
                }
            }
            // Every chamber but the resting one runs its newest process now: fewer rows are
            // recorded than its header declares, and the last one lies within a period of now.
            const Walked& newest = w.processes.back();
            if (c != kFreshChannel) {
                EXPECT_LT(programmeRows(newest), newest.declaredRows);
                // The time of the last sample is start plus (samples - 1) periods, and now must
                // lie at most one period past it.
                EXPECT_LE(now - (newest.start + PlantSeconds(newest.samples.size() - 1) * newest.period), newest.period);
            } else {
                EXPECT_EQ(programmeRows(newest), newest.declaredRows);
            }
        }
    }
    // Each special case must appear somewhere among the 128 channels.
    EXPECT_GT(pauses, 0u);
    EXPECT_GT(noReadings, 0u);
    EXPECT_GT(unrecordedRates, 0u);
}

TEST(MemoryGenerator, LogAgreesWithTheRecordings)
{
    const PlantSeconds now = defaultNow(kSeed);
    std::size_t compared = 0;
    for (int block : {0, 1, 10, 15}) {
        const BlockMemory m = generateBlockMemory(block, kSeed, now);
        const auto& log = m.log;
        // Log byte 0 is the block character and byte 1 its complement.
        EXPECT_EQ(log[0], blockCharacter(block));
        EXPECT_EQ(log[0] ^ log[1], 0xFF);
        // Bytes 4 to 7 give the hour, day, month and year of record 0.
        ASSERT_TRUE(validDate(0, 0, log[4], log[5], log[6], log[7]));
        // Record pointer, low byte first; records are 8 bytes apart from 0x0810, so 0x0820 is
        // record 2.
        const unsigned pointer = log[8] | (log[9] << 8);
        ASSERT_GE(pointer, 0x0810u);
        ASSERT_LE(pointer, 0x0FF8u);
        ASSERT_EQ((pointer - 0x0810) % 8, 0u);
        const PlantSeconds t0 = toPlantSeconds({2000 + log[7], log[6], log[5], log[4], 0, 0});
        const std::size_t j = (pointer - 0x0810) / 8;
        // t0 is the hour of record 0, so record j must fall on the current hour.
        EXPECT_EQ(t0 + PlantSeconds(j) * kHour, now / kHour * kHour) << "the newest record is the present hour";

        std::array<WalkedChannel, 8> channels;
        for (std::size_t c = 0; c < 8; ++c)
            channels[c] = walk(m.channels[c]);
        for (std::size_t k = 0; k < kLogHours; ++k) {
            // Records after j belong to the previous cycle, kLogHours hours earlier.
            const PlantSeconds hour = t0 + PlantSeconds(k) * kHour - (k > j ? PlantSeconds(kLogHours) * kHour : 0);
            for (std::size_t c = 0; c < 8; ++c) {
                // One byte per channel per hour, in records of 8 bytes starting at offset 16.
                const std::uint8_t value = log[16 + 8 * k + c];
                EXPECT_TRUE(value <= 175 || value == 0xFF);
                for (const Walked& p : channels[c].processes) {
                    // Only a process whose recorded span covers that hour can be compared.
                    if (hour < p.start || hour >= p.start + PlantSeconds(p.samples.size()) * p.period)
                        continue;
                    std::size_t row = std::size_t((hour - p.start) / p.period);
                    // A 0xAAAA sample shows as 0xFF in the log.
                    if (p.samples[row] == 0xAAAA) {
                        EXPECT_EQ(value, 0xFF);
                    } else {
                        // Steps back over 0xFE0C samples to the last real reading before them.
                        while (row > 0 && p.samples[row] == 0xFE0C)
                            --row;
                        // Tenths rounded, plus 50: sample 734 gives 73 + 50 = 123, and readings
                        // from 100 to 1000 map to 60 to 150.
                        EXPECT_EQ(value, std::lround(p.samples[row] / 10.0) + 50) << "record " << k << " channel " << c;
                    }
                    ++compared;
                }
            }
        }
    }
    // Makes sure the checks above were not passed by finding nothing to compare.
    EXPECT_GT(compared, 500u);
}

TEST(MemoryGenerator, ProgrammesAreThoseOfTheNewestProcesses)
{
    const BlockMemory m = generateBlockMemory(1, kSeed, defaultNow(kSeed));
    // In channels below kFirstLayoutAChannel, the programme record mirrors words of the newest
    // header.
    for (std::size_t c = 0; c < kFirstLayoutAChannel; ++c) {
        const Walked newest = walk(m.channels[c]).processes.back();
        const ParamBlock& p = m.programmes[c];
        // Little-endian 16-bit word at byte offset at.
        auto word = [&p](std::size_t at) { return std::uint16_t(p[at] | (p[at + 1] << 8)); };
        EXPECT_EQ(word(0), newest.header[2]);
        EXPECT_EQ(word(2), newest.header[3]);
        EXPECT_EQ(word(4), newest.header[4]);
        EXPECT_EQ(word(8), newest.header[5]);
        EXPECT_EQ(word(10), newest.header[7]);
        EXPECT_EQ(word(12), newest.header[8]);
        // 0x40 together with the minutes: a 600-second period gives 0x4A.
        EXPECT_EQ(p[24], 0x40 | (newest.period / 60)) << "sampling period in minutes";
        EXPECT_TRUE(p[23] >= 1 && p[23] <= 50);
    }
}

TEST(MemoryGenerator, SameSeedSameMemoriesOtherSeedOthers)
{
    const PlantSeconds now = defaultNow(7);
    // defaultNow depends only on the seed.
    EXPECT_EQ(defaultNow(7), now);
    const BlockMemory a = generateBlockMemory(3, 7, now);
    const BlockMemory b = generateBlockMemory(3, 7, now);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.programmes, b.programmes);
    // Changing either the seed or the block number changes the channels.
    EXPECT_NE(generateBlockMemory(3, 8, now).channels, a.channels);
    EXPECT_NE(generateBlockMemory(4, 7, now).channels, a.channels);
}

TEST(PlantTime, ParsesAndRoundTripsAcrossLeapDay)
{
    const auto t = parsePlantTime("2024-02-28T23:30");
    ASSERT_TRUE(t);
    // 2024 is a leap year, so an hour after 23:30 on 28 February is 00:30 on the 29th.
    const DateTime next = toDateTime(*t + kHour);
    EXPECT_EQ(next.month, 2);
    EXPECT_EQ(next.day, 29);
    EXPECT_EQ(next.hour, 0);
    EXPECT_EQ(next.minute, 30);
    // Refused: 29 February in a common year, a year before 2000, hour 24, a dash in the time and a
    // one-digit month.
    for (const char* bad : {"2023-02-29T10:00", "1999-12-31T10:00", "2024-01-01T24:00", "2024-01-01 10-00", "2024-1-01T10:00"})
        EXPECT_FALSE(parsePlantTime(bad)) << bad;
    // A space is accepted in place of the T.
    EXPECT_TRUE(parsePlantTime("2024-01-01 10:00"));
}

} // namespace
} // namespace lvk9::sim
