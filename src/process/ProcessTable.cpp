/*
 * Turns one indexed process into table rows and curve points. The header picks the setpoint model
 * and the period, a ProcessClock stamps each row, and sample words are read from word 15 after the
 * entry's position. FillProcessTable then stores the curves and chamber title and returns the
 * rows.
 */
#include "process/ProcessTable.h"

#include "process/NumberText.h"
#include "process/ProcessClock.h"
#include "process/ProcessHeader.h"
#include "process/Setpoint.h"

#include <optional>

namespace lvk9::process {

namespace {

// Periods under a minute show seconds, e.g. a 30 s period gives 14:07:30, while a 60 s period
// gives 14:08.
constexpr std::uint16_t kSecondsShownBelowPeriod = 60;

std::uint16_t sampleAt(const ChannelData& channel, std::int64_t pos)
{
    // Positions before or past the archive read as the end word, which ends the samples.
    if (pos < 0 || pos >= static_cast<std::int64_t>(channel.linearArchive.size()))
        return kEndOfData;
    return channel.linearArchive[static_cast<std::size_t>(pos)];
}

std::string dateText(const ProcessClock& clock)
{
    std::string text;
    text.reserve(32);
    appendUnsigned(text, clock.day(), 2);
    text.push_back(' ');
    text.append(monthNameGenitive(clock.month()));
    text.append(" 20");
    appendUnsigned(text, clock.year(), 2, '0');
    return text;
}

std::string timeText(const ProcessClock& clock, bool withSeconds)
{
    std::string text;
    appendUnsigned(text, clock.hour(), 2, '0');
    text.push_back(':');
    appendUnsigned(text, clock.minute(), 2, '0');
    if (withSeconds) {
        text.push_back(':');
        appendUnsigned(text, clock.second(), 2, '0');
    }
    return text;
}

} // namespace

ProcessRows buildProcessRows(const ChannelData& channel, std::size_t entry, bool coolMode54321,
                             std::string_view decimalSeparator)
{
    const ProcessIndexEntry copy = channel.processIndex.at(entry);
    const ProcessHeader header(copy);
    const bool layoutA = header.isLayoutA();
    const std::uint32_t period = header.periodSec();
    const bool withSeconds = period < kSecondsShownBelowPeriod;

    std::optional<LayoutASetpoint> modelA;
    std::optional<LayoutBSetpoint> modelB;
    if (layoutA)
        modelA.emplace(header, coolMode54321);
    else
        modelB.emplace(header);

    ProcessClock clock(header.start());
    // The signed position is widened before adding 15, and sampleAt bounds-checks the result.
    std::int64_t pos = std::int64_t(copy.position()) + std::int64_t(kFirstSampleWord);
    std::uint64_t remaining = header.declaredSamples();

    ProcessRows out;
    out.table.rows.reserve(remaining);
    out.curves.temperature.reserve(remaining);
    out.curves.setpoint.reserve(remaining);

    std::uint32_t x = 0;  // programme seconds (layout B)
    std::uint32_t s = 0;  // programme sample number (layout A)
    bool ended = false;
    std::string lastDate;
    unsigned lastDateKey = 0;

    for (; remaining > 0; --remaining, ++pos) {
        // Layout B stops once the programme seconds reach programmeEnd(), even with declared
        // samples left.
        if (modelB && x >= modelB->programmeEnd())
            break;

        ProcessTableRow row;
        // Day, month and year are packed into one key, so the date text is rebuilt only when the
        // clock crosses into a new day.
        const unsigned dateKey = clock.day() | (clock.month() << 8) | (clock.year() << 16);
        if (lastDate.empty() || dateKey != lastDateKey) {
            lastDate = dateText(clock);
            lastDateKey = dateKey;
        }
        row.date = lastDate;
        row.time = timeText(clock, withSeconds);

        const std::uint16_t word = sampleAt(channel, pos);
        bool pause = false;
        // The end word latches ended, and a pause word after it no longer counts as a pause.
        if (word == kEndOfData)
            ended = true;
        else if (!ended && word == kPauseSample) {
            pause = true;
            // For example, 3 declared samples with one pause word give 4 rows.
            ++remaining;  // a pause row does not use up a programme row
        }

        int sample = kEndedSample;
        // Ended rows store kEndOfData in the curve and pass kEndedSample to the setpoint model;
        // other rows keep the raw word in the curve, markers included.
        std::int16_t temperature = static_cast<std::int16_t>(kEndOfData);
        if (!ended) {
            temperature = static_cast<std::int16_t>(word);
            sample = temperature;
            if (word == kNoReading || word == kPauseSample)
                row.temperature = kNoValueText;
            else
                row.temperature = formatTenths(temperature, decimalSeparator);
        } else {
            row.temperature = kNoValueText;
        }

        const std::int16_t setpoint = modelB ? modelB->at(x, sample, ended)
                                             : modelA->at(s, sample, ended);
        row.setpoint = formatTenths(setpoint, decimalSeparator);

        // The clock runs on during pauses, so each pause row gets its own time while x and s stand
        // still.
        if (modelB && !pause)
            x += period;
        clock.advance(period);
        if (modelA && !pause)
            ++s;

        out.table.rows.push_back(std::move(row));
        out.curves.temperature.push_back(temperature);
        out.curves.setpoint.push_back(setpoint);
    }
    return out;
}

ProcessTable FillProcessTable(BlockData& data, std::size_t channel, std::size_t entry,
                              const TableContext& context)
{
    if (channel >= data.channels.size())
        return {};
    ChannelData& target = data.channels[channel];
    if (entry >= target.processCount)
        return {};

    ProcessRows rows = buildProcessRows(target, entry, context.coolMode54321,
                                        context.decimalSeparator);
    // The title and curves change only after the rows are built, and only for an entry the channel
    // holds.
    data.currentChamberTitle = context.chamberTitle;
    target.curves = std::move(rows.curves);
    return std::move(rows.table);
}

} // namespace lvk9::process
