#include "process/ProcessCaption.h"

#include "process/NumberText.h"

#include <algorithm>

namespace lvk9::process {

namespace {

// Sample counts become seconds and are rounded to the nearest minute.
std::uint64_t samplesToMinutes(std::uint64_t samples, std::uint64_t periodSec)
{
    return (samples * periodSec + 30) / 60;
}

// The start sample of a stage takes no time; a count of 0 stays 0.
std::uint64_t withoutStartSample(std::uint64_t samples) { return samples == 0 ? 0 : samples - 1; }

StageMinutes layoutAMinutes(const ProcessHeader& h)
{
    const std::uint64_t p = h.periodSec();
    const std::uint64_t n1 = h.stage1Samples();
    const std::uint64_t n23 = h.stage23Samples();
    const std::uint64_t n2 = h.stage2Samples();

    StageMinutes m;
    m.cycle = static_cast<std::uint32_t>(samplesToMinutes(withoutStartSample(n1 + n23), p));
    m.t1 = static_cast<std::uint16_t>(samplesToMinutes(withoutStartSample(n1), p));
    m.t4 = static_cast<std::uint16_t>(samplesToMinutes(h.stage4Samples(), p));

    if (n2 != layout_a::kStage2NotRecorded && n2 <= n23) {
        m.t2 = static_cast<std::uint16_t>(samplesToMinutes(n2, p));
        m.t3 = static_cast<std::uint16_t>(samplesToMinutes(n23 - n2, p));
        return m;
    }

    // The rise length was not recorded (or exceeds stages 2+3). Show the split the table
    // draws: without a recorded heating rate the rise takes half of stages 2+3 (all of them
    // when the recorded length is too long); with one, the time that rate needs from T1 to T3.
    const std::uint64_t stage23Sec = n23 * p;
    std::uint64_t riseSec = stage23Sec;
    if (h.heatRate() == layout_a::kRateNotRecorded) {
        if (n2 == layout_a::kStage2NotRecorded)
            riseSec = (n23 / 2) * p;
    } else if (h.heatRate() > 0) {
        const std::int64_t rise = (std::int64_t(h.t3()) - std::int64_t(h.t1())) * 360 / h.heatRate();
        riseSec = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(rise, 0)),
                                          stage23Sec);
    }
    m.t2 = static_cast<std::uint16_t>((riseSec + 30) / 60);
    m.t3 = static_cast<std::uint16_t>((stage23Sec - riseSec + 30) / 60);
    return m;
}

void appendHoursMinutes(std::string& out, std::uint64_t minutes)
{
    appendUnsigned(out, minutes / 60);
    out.push_back(':');
    appendUnsigned(out, minutes % 60, 2, '0');
}

} // namespace

StageMinutes stageMinutes(const ProcessHeader& h)
{
    if (h.isLayoutA())
        return layoutAMinutes(h);
    StageMinutes m;
    m.cycle = std::uint32_t(h.time1()) + h.time2() + h.time3();
    m.t1 = h.time1();
    m.t2 = h.time2();
    m.t3 = h.time3();
    m.t4 = h.time4();
    return m;
}

std::string FormatProcessCaption(const ProcessIndexEntry& entry)
{
    const ProcessHeader header(entry);
    const PackedDateTime start = header.start();
    const StageMinutes m = stageMinutes(header);

    std::string text;
    text.reserve(96);
    appendUnsigned(text, start.day, 2);
    text.push_back(' ');
    text.append(monthNameGenitive(start.month));
    text.append(" 20");
    appendUnsigned(text, start.year, 2, '0');
    text.append(" г, ");
    appendUnsigned(text, start.hour, 2);
    text.push_back(':');
    appendUnsigned(text, start.minute, 2, '0');
    text.append(": цикл ");
    appendHoursMinutes(text, m.cycle);
    text.append(", ");
    appendHoursMinutes(text, m.t1);
    text.push_back('(');
    appendUnsigned(text, header.t1() / 10);
    text.append(") + ");
    appendHoursMinutes(text, m.t2);
    text.append(" + ");
    appendHoursMinutes(text, m.t3);
    text.push_back('(');
    appendUnsigned(text, header.t3() / 10);
    text.append(") + ");
    appendHoursMinutes(text, m.t4);
    return text;
}

} // namespace lvk9::process
