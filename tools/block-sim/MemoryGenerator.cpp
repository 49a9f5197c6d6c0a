/*
 * Builds a memory image for a block from a seed and a current time, the same bytes for the same
 * inputs. For each channel, makeHistory invents a chain of processes reaching back from now. Each
 * process has a random programme, and its samples follow a lagged setpoint; the processes are
 * encoded as header and sample words. placeInRing lays the newest of those words into the ring
 * archive. The newest process also gives the chamber's programme record, and writeLog derives
 * hourly values for all chambers from the same histories. Every draw comes from a Random seeded
 * through mix of seed, block and channel.
 */
#include "block-sim/MemoryGenerator.h"

#include "process/BlockData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lvk9::sim {

namespace {

using process::kChannelArchiveWords;
using process::kEndOfData;
using process::kNoReading;
using process::kPauseSample;

constexpr std::uint16_t kHeaderStart = 0xF555;
constexpr std::uint16_t kHeaderMagicHigh = 0xF0AA;
constexpr std::uint16_t kLayoutMark = 0xFFFF;
constexpr std::uint16_t kFreeWord = 0xFFFF;
constexpr std::uint16_t kNotRecorded16 = 0xFFFF;
constexpr std::uint8_t kNotRecorded8 = 0xFF;
// Two start words plus thirteen layout words; appendHeader writes exactly this many for either
// layout.
constexpr std::size_t kHeaderWordsBeforeSamples = 15;
constexpr std::uint8_t kNoLogValue = 0xFF;
// Logged values are whole °C plus this offset, clamped to 0..kLogValueMax.
constexpr int kLogValueOffset = 50;
constexpr int kLogValueMax = 175;
constexpr std::size_t kLogHeaderBytes = 16;
constexpr std::size_t kLogRecordBytes = 8;
// The log pointer is this base plus the log header plus eight bytes per record.
constexpr std::uint16_t kLogPointerBase = 0x0800;
constexpr std::uint8_t kModeParabolicCooling = 0x02;
constexpr std::uint8_t kModeHeatDuringCooling = 0x01;
// Programme time by which the chamber trails its setpoint.
constexpr PlantSeconds kChamberLag = 600;

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive at both ends: between(2, 6) yields one of 2..6.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % std::uint64_t(hi - lo + 1)); }
    // perMille counts out of 1000: chance(350) is true 35% of the time on average.
    bool chance(int perMille) { return between(0, 999) < perMille; }

private:
    std::uint64_t m_state;
};

std::uint64_t mix(std::uint64_t a, std::uint64_t b)
{
    // Derives a new seed from two numbers, so each block and each channel gets its own stream.
    return Random(a * 0x100000001B3ull ^ (b + 0x51ED27ull)).next();
}

struct Programme {
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0;  // minutes
    int T1 = 0, T3 = 0;                  // 0.1 °C
    std::uint8_t heatMode = 0;
    std::uint8_t modeFlags = 0;
    // The sum of the four phases, converted from minutes.
    PlantSeconds totalSeconds() const { return PlantSeconds(t1 + t2 + t3 + t4) * kMinute; }
};

struct Process {
    bool layoutA = false;
    // False only for layout A processes whose header leaves the rise figures as not recorded.
    bool ratesRecorded = true;
    Programme programme;
    int period = 60;
    PlantSeconds start = 0;
    std::vector<std::uint16_t> rows;  // as recorded, pause and no-reading rows included
    // The end of the recorded rows, pause rows included, at one period per row.
    PlantSeconds end() const { return start + PlantSeconds(rows.size()) * period; }
};

Programme randomProgramme(Random& rng)
{
    // Durations are multiples of 30 or 60 minutes: t1 and t4 are 60..180, t2 is 120..240 and t3 is
    // 240..480. T1 is 150..300 tenths and T3 600..850 tenths.
    Programme p;
    p.t1 = 30 * rng.between(2, 6);
    p.t2 = 30 * rng.between(4, 8);
    p.t3 = 60 * rng.between(4, 8);
    p.t4 = 30 * rng.between(2, 6);
    p.T1 = 10 * rng.between(15, 30);
    p.T3 = 50 * rng.between(12, 17);
    p.heatMode = static_cast<std::uint8_t>(rng.between(0, 5));
    // Each mode flag is drawn on its own: parabolic cooling at 35% and heat during cooling at 20%.
    p.modeFlags = static_cast<std::uint8_t>((rng.chance(350) ? kModeParabolicCooling : 0) | (rng.chance(200) ? kModeHeatDuringCooling : 0));
    return p;
}

// The setpoint the regulator follows, in 0.1 °C, at programme time x seconds.
double setpoint(const Programme& p, PlantSeconds x)
{
    // e1..e3 are the phase ends in seconds; an x at or beyond e3 falls in the cooling phase.
    const double e1 = p.t1 * 60.0, e2 = e1 + p.t2 * 60.0, e3 = e2 + p.t3 * 60.0;
    const double t1 = p.T1, t3 = p.T3;
    if (x < e1)
        return t1;
    if (x < e2) {
        const double f = (x - e1) / (p.t2 * 60.0);
        // a blends a quadratic into the linear rise: heatMode 0 is linear and 5 purely quadratic,
        // so heatMode 5 halfway through the rise gives a quarter of it.
        const double a = 0.2 * std::min<int>(p.heatMode, 5);
        return t1 + (t3 - t1) * (a * f * f + (1 - a) * f);
    }
    if (x < e3)
        return t3;
    const double d = x - e3;
    double w;
    // Parabolic cooling first follows a quadratic in d, then falls linearly from 15.0 °C below T3
    // down to T1 by the end of t4; the divisor is kept at least 1 for a short t4.
    if (p.modeFlags & kModeParabolicCooling)
        w = d <= 18000 ? t3 - (d * -3.8580247e-7 + 0.0152778) * d : (t3 - 150) - (t3 - t1 - 150) * (d - 18000) / std::max(1.0, p.t4 * 60.0 - 18000);
    else
        w = t3 - d * (t3 - t1) / (p.t4 * 60.0);
    // The setpoint never falls below T1.
    return std::max(w, t1);
}

// Samples of one process, and the count of programme rows its header declares.
std::size_t recordProcess(Process& proc, Random& rng)
{
    const Programme& p = proc.programme;
    const PlantSeconds total = p.totalSeconds();
    // Layout A counts a row at both ends of the programme, while the other layout rounds up: 36000
    // s at period 300 gives 121 or 120 rows.
    const std::size_t programmeRows = proc.layoutA ? std::size_t(total / proc.period + 1)
                                                   : std::size_t((total + proc.period - 1) / proc.period);
    // Now and then the operator pauses the programme during the isotherm.
    std::size_t pauseAt = SIZE_MAX, pauseRows = 0;
    // 30% of processes pause for 3..8 rows somewhere in the first half of the isotherm; pause rows
    // go into rows but are not counted in the returned row count.
    if (rng.chance(300)) {
        const std::size_t isothermStart = std::size_t((p.t1 + p.t2) * kMinute / proc.period);
        const std::size_t isothermRows = std::size_t(p.t3 * kMinute / proc.period);
        pauseAt = isothermStart + std::size_t(rng.between(0, int(isothermRows / 2)));
        pauseRows = std::size_t(rng.between(3, 8));
    }
    const int wobblePhase = rng.between(0, 40);
    double last = p.T1;
    for (std::size_t r = 0; r < programmeRows; ++r) {
        if (r == pauseAt)
            proc.rows.insert(proc.rows.end(), pauseRows, kPauseSample);
        const PlantSeconds x = PlantSeconds(r) * proc.period;
        // The chamber follows the setpoint kChamberLag seconds late and holds the start value
        // until then.
        const double target = setpoint(p, std::max<PlantSeconds>(0, x - kChamberLag));
        // Slow wobble of a few tenths plus jitter, all in whole tenths.
        const int phase = int((r + std::size_t(wobblePhase)) % 40);
        // A triangle wave over 40 rows gives -2..3 tenths, and the jitter adds another -3..3.
        const int wobble = (phase < 20 ? phase : 40 - phase) / 4 - 2;
        last = target + wobble + rng.between(-3, 3);
        // About 3 rows in 1000 are recorded as no reading.
        proc.rows.push_back(rng.chance(3) ? kNoReading : static_cast<std::uint16_t>(std::lround(last)));
    }
    return programmeRows;
}

void appendHeader(std::vector<std::uint16_t>& out, const Process& proc, std::size_t programmeRows)
{
    const Programme& p = proc.programme;
    const DateTime s = toDateTime(proc.start);
    auto pack = [](int lo, int hi) { return static_cast<std::uint16_t>(lo | (hi << 8)); };
    // Dates pack two fields per word, the first in the low byte: second and minute, hour and day,
    // then month and year since 2000.
    const std::uint16_t date[3] = {pack(s.second, s.minute), pack(s.hour, s.day), pack(s.month, s.year - 2000)};
    out.push_back(kHeaderStart);
    out.push_back(kHeaderMagicHigh);
    if (proc.layoutA) {
        // n1 counts the first plateau's rows plus one, n23 the rise and isotherm rows, and n4 the
        // rest, so the three add up to programmeRows.
        const auto n1 = std::uint16_t(p.t1 * kMinute / proc.period + 1);
        const auto n2 = std::uint16_t(p.t2 * kMinute / proc.period);
        const auto n23 = std::uint16_t(n2 + p.t3 * kMinute / proc.period);
        const auto n4 = std::uint16_t(programmeRows - n1 - n23);
        const int rise = (p.T3 - p.T1) / 10;
        // The rate is in whole °C per hour, clamped to 1..254: a 60 °C rise over 180 minutes gives
        // 20.
        const auto rate = [](int degrees, int minutes) { return std::uint8_t(std::clamp(degrees * 60 / std::max(minutes, 1), 1, 254)); };
        const std::uint8_t heatRate = proc.ratesRecorded ? rate(rise, p.t2) : kNotRecorded8;
        const std::uint8_t coolRate = rate(rise, p.t4);
        out.insert(out.end(), {n1, n23, n4, std::uint16_t(proc.period), std::uint16_t(p.T1), std::uint16_t(p.T3),
                               date[0], date[1], date[2], pack(heatRate, coolRate),
                               proc.ratesRecorded ? n2 : kNotRecorded16, 0, kLayoutMark});
    } else {
        // The other layout stores the programme times directly and puts the declared row count
        // last.
        out.insert(out.end(), {std::uint16_t(p.t1), std::uint16_t(p.t2), std::uint16_t(p.t3), std::uint16_t(p.t4),
                               std::uint16_t(proc.period), std::uint16_t(p.T1), std::uint16_t(p.T3),
                               date[0], date[1], date[2], 0, pack(p.heatMode, p.modeFlags),
                               std::uint16_t(programmeRows)});
    }
}

struct ChannelHistory {
    std::vector<Process> processes;   // oldest first
    std::vector<std::uint16_t> words; // everything ever written, oldest first, end marker last
    bool fresh = false;
};

ChannelHistory makeHistory(Random& rng, std::size_t channel, int period, PlantSeconds now)
{
    ChannelHistory h;
    // The fresh channel rests now and keeps only a short history; channels from
    // kFirstLayoutAChannel on use layout A headers.
    h.fresh = channel == kFreshChannel;
    const bool layoutA = channel >= kFirstLayoutAChannel;
    std::vector<Process> newestFirst;
    std::vector<std::size_t> declared;
    std::size_t words = 0;
    // The newest process runs now (the fresh chamber rests after its last one); older ones
    // lie back to back with idle hours between them.
    PlantSeconds nextStart = now;
    // At most 400 processes, built newest first and going back in time.
    for (std::size_t n = 0; n < 400; ++n) {
        Process proc;
        proc.layoutA = layoutA;
        proc.ratesRecorded = !(layoutA && rng.chance(250));
        proc.programme = randomProgramme(rng);
        proc.period = period;
        const std::size_t rows = recordProcess(proc, rng);
        const PlantSeconds length = PlantSeconds(proc.rows.size()) * period;
        // The running process is cut to 30..85% of its length, in whole minutes, so that it ends
        // at now.
        if (n == 0 && !h.fresh) {
            const PlantSeconds elapsed = length * rng.between(30, 85) / 100 / kMinute * kMinute;
            proc.start = now - elapsed;
            proc.rows.resize(std::size_t(elapsed / period) + 1);
        } else {
            // The fresh chamber's newest process ended 2..6 hours before now, and the gaps between
            // older processes are 90..600 minutes. Starts are rounded down to the minute.
            const PlantSeconds gap = n == 0 ? kHour * rng.between(2, 6) : kMinute * rng.between(90, 600);
            proc.start = (nextStart - gap - length) / kMinute * kMinute;
        }
        nextStart = proc.start;
        words += kHeaderWordsBeforeSamples + proc.rows.size();
        newestFirst.push_back(std::move(proc));
        declared.push_back(rows);
        // Stops once the fresh chamber has two processes. Any other channel stops when its words
        // overflow the ring by more than 400 and its history reaches back past the log's hours
        // plus a day, so the ring wraps and the log's span is covered.
        if (h.fresh ? n >= 1 : (words > kChannelArchiveWords + 400 && nextStart < now - PlantSeconds(kLogHours + 24) * kHour))
            break;
    }
    // A young chamber: keep its ring from filling up.
    while (h.fresh && newestFirst.size() > 1 && words + 2 > kChannelArchiveWords - 200) {
        words -= kHeaderWordsBeforeSamples + newestFirst.back().rows.size();
        newestFirst.pop_back();
        declared.pop_back();
    }
    // Words are written oldest first, with each process's header ahead of its rows.
    for (std::size_t i = newestFirst.size(); i-- > 0;) {
        appendHeader(h.words, newestFirst[i], declared[i]);
        h.words.insert(h.words.end(), newestFirst[i].rows.begin(), newestFirst[i].rows.end());
        h.processes.push_back(std::move(newestFirst[i]));
    }
    h.words.push_back(kEndOfData);
    h.words.push_back(kEndOfData);
    return h;
}

ChannelArchive placeInRing(const ChannelHistory& h, std::size_t markerAt)
{
    std::vector<std::uint16_t> ring(kChannelArchiveWords, kFreeWord);
    const std::size_t n = h.words.size();
    // A history that fits starts at word 0 and markerAt is ignored. Otherwise only the last
    // kChannelArchiveWords words survive. They are placed so that word n-2 lands at markerAt, the
    // last word right after it and the oldest surviving word after that; adding twice the ring
    // size keeps the unsigned index from going below zero.
    if (n <= kChannelArchiveWords) {
        std::copy(h.words.begin(), h.words.end(), ring.begin());
    } else {
        // The last word written ends up right behind the first end-marker word.
        for (std::size_t k = n - kChannelArchiveWords; k < n; ++k)
            ring[(markerAt + kChannelArchiveWords * 2 + k - (n - 2)) % kChannelArchiveWords] = h.words[k];
    }
    ChannelArchive bytes{};
    // Each word is stored low byte first.
    for (std::size_t i = 0; i < kChannelArchiveWords; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(ring[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(ring[i] >> 8);
    }
    return bytes;
}

// Chamber temperature in 0.1 °C between processes: it sinks towards the shop's air.
double idleTemperature(PlantSeconds t, PlantSeconds since, double from)
{
    // The shop air peaks at 20.8 °C at 14:00 and is 15.2 °C at midnight; the chamber approaches it
    // with a time constant of 2.5 hours.
    const int hourOfDay = toDateTime(t).hour;
    const double air = 160 + 4.0 * (12 - std::abs(hourOfDay - 14));
    const double hours = double(t - since) / kHour;
    return air + (from - air) * std::exp(-hours / 2.5);
}

std::uint8_t logValue(double tenths)
{
    // 823 tenths gives 82 °C and the byte 132.
    const long whole = std::lround(tenths / 10.0);
    return static_cast<std::uint8_t>(std::clamp<long>(whole + kLogValueOffset, 0, kLogValueMax));
}

double lastTemperature(const Process& p, std::size_t upTo)
{
    // Searches back from row upTo, clamped to the last row, skipping pause and no-reading rows; a
    // process with no real sample falls back to T1.
    for (std::size_t i = std::min(upTo + 1, p.rows.size()); i-- > 0;)
        if (p.rows[i] != kPauseSample && p.rows[i] != kNoReading)
            return static_cast<std::int16_t>(p.rows[i]);
    return p.programme.T1;
}

// The value the block logged for the chamber at the full hour `t`: the sample recorded last
// by then when a process runs, else the idle chamber's temperature.
std::uint8_t loggedValue(const ChannelHistory& h, PlantSeconds t)
{
    const Process* before = nullptr;
    for (const Process& p : h.processes) {
        // Processes are oldest first, so the first one that starts after t ends the search.
        if (p.start > t)
            break;
        // For a t inside a process, row is the sample period covering t. A no-reading row logs as
        // no value; otherwise the value is the last real sample up to that row.
        if (t < p.end()) {
            const std::size_t row = std::size_t((t - p.start) / p.period);
            if (p.rows[row] == kNoReading)
                return kNoLogValue;
            return logValue(lastTemperature(p, row));
        }
        before = &p;
    }
    // Before the first recorded process, a fresh chamber has no value; any other chamber cools
    // from 20.0 °C as if its last process had ended a day earlier.
    if (!before)
        return h.fresh ? kNoLogValue : logValue(idleTemperature(t, t - 24 * kHour, 200));
    // Between processes the chamber cools from the last sample of the process that ended before t.
    return logValue(idleTemperature(t, before->end(), lastTemperature(*before, before->rows.size())));
}

ParamBlock programmeOf(const Process& p, std::size_t chamber, Random& rng)
{
    const Programme& g = p.programme;
    const DateTime s = toDateTime(p.start);
    static constexpr std::uint8_t kSchedules[] = {0x81, 0xDF, 0xE0, 0x1F};
    // Period byte: seconds below 60, 0x40 plus minutes below an hour, else 0x80 plus hours; 300 s
    // gives 0x45.
    const std::uint8_t period = p.period < 60 ? std::uint8_t(p.period)
        : p.period < 3600 ? std::uint8_t(0x40 | (p.period / 60)) : std::uint8_t(0x80 | (p.period / 3600));
    ParamBlock b{};
    // 16-bit fields are little-endian.
    auto put16 = [&b](std::size_t at, int v) { b[at] = std::uint8_t(v & 0xFF); b[at + 1] = std::uint8_t(v >> 8); };
    put16(0, g.t1);
    put16(2, g.t2);
    put16(4, g.t3);
    put16(6, 0);  // high half of the 32-bit isotherm time
    put16(8, g.t4);
    put16(10, g.T1);
    put16(12, g.T3);
    b[14] = 0;
    // Bytes 15..19 hold the start minute, hour, day, month and year since 2000.
    b[15] = std::uint8_t(s.minute);
    b[16] = std::uint8_t(s.hour);
    b[17] = std::uint8_t(s.day);
    b[18] = std::uint8_t(s.month);
    b[19] = std::uint8_t(s.year - 2000);
    b[20] = kSchedules[chamber % 4];
    b[21] = g.heatMode;
    b[22] = g.modeFlags;
    // Drawn from the channel's Random, after the marker position.
    b[23] = std::uint8_t(rng.between(5, 20));
    b[24] = period;
    return b;
}

void writeLog(process::LogImage& log, int block, const std::array<ChannelHistory, kChamberCount>& histories, PlantSeconds now)
{
    // Unused bytes stay zero; bytes 0 and 1 are the block character and its complement.
    log.fill(0);
    log[0] = blockCharacter(block);
    log[1] = static_cast<std::uint8_t>(~log[0]);
    const PlantSeconds newest = now / kHour * kHour;
    // The ring's pass restarts every 254 hours counted from 2000, as if the block had
    // been logging since then.
    const std::size_t j = std::size_t(newest / kHour % PlantSeconds(kLogHours));
    const PlantSeconds passStart = newest - PlantSeconds(j) * kHour;
    const DateTime t0 = toDateTime(passStart);
    log[4] = std::uint8_t(t0.hour);
    log[5] = std::uint8_t(t0.day);
    log[6] = std::uint8_t(t0.month);
    log[7] = std::uint8_t(t0.year - 2000);
    // The pointer addresses record j: the base plus the 16-byte header plus 8 bytes per record,
    // stored low byte first.
    const std::uint16_t pointer = std::uint16_t(kLogPointerBase + kLogHeaderBytes + kLogRecordBytes * j);
    log[8] = std::uint8_t(pointer & 0xFF);
    log[9] = std::uint8_t(pointer >> 8);
    for (std::size_t k = 0; k < kLogHours; ++k) {
        // Slots up to j belong to the current pass, and later slots still hold the previous pass:
        // with j = 10, slot 11 holds passStart plus 11 hours minus kLogHours hours.
        const PlantSeconds hour = passStart + PlantSeconds(k) * kHour - (k > j ? PlantSeconds(kLogHours) * kHour : 0);
        for (std::size_t c = 0; c < kChamberCount; ++c)
            log[kLogHeaderBytes + kLogRecordBytes * k + c] = loggedValue(histories[c], hour);
    }
}

} // namespace

PlantSeconds defaultNow(std::uint64_t seed)
{
    const PlantSeconds base = toPlantSeconds(DateTime{2024, 3, 1, 0, 0, 0});
    // Offsets a fixed base by a seed-derived number of whole hours below 365 days plus 0..59
    // minutes.
    return base + PlantSeconds(mix(seed, 0xDA7E) % (365 * 24)) * kHour + PlantSeconds(mix(seed, 0x313) % 60) * kMinute;
}

BlockMemory generateBlockMemory(int block, std::uint64_t seed, PlantSeconds now)
{
    // Periods in seconds; one is chosen per block and shared by all its channels.
    static constexpr int kPeriods[] = {60, 120, 180, 300};
    Random blockRng(mix(seed, std::uint64_t(block) + 1));
    const int period = kPeriods[blockRng.between(0, 3)];
    BlockMemory memory;
    std::array<ChannelHistory, kChamberCount> histories;
    for (std::size_t c = 0; c < kChamberCount; ++c) {
        // Each channel has its own stream derived from block and channel, so no channel depends on
        // another channel's draws.
        Random rng(mix(mix(seed, std::uint64_t(block) + 1), c + 100));
        histories[c] = makeHistory(rng, c, period, now);
        // When the history overflows the ring, kBoundaryMarkerChannel puts the first end marker in
        // the ring's last word and the second wraps to word 0. The other channels pick a position
        // up to kChannelArchiveWords - 2.
        const std::size_t markerAt = c == kBoundaryMarkerChannel ? kChannelArchiveWords - 1
                                                                 : std::size_t(rng.between(0, int(kChannelArchiveWords) - 2));
        memory.channels[c] = placeInRing(histories[c], markerAt);
        // The programme record comes from the newest process.
        memory.programmes[c] = programmeOf(histories[c].processes.back(), c, rng);
    }
    // The log needs all eight histories, so it is written last.
    writeLog(memory.log, block, histories, now);
    return memory;
}

} // namespace lvk9::sim
