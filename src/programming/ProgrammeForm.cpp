/*
 * Turns a ParamBlock into key=value text and back, so a programme can be edited as text.
 * formatProgramme writes one line per key, in kKeys order, using the ProgrammeTexts helpers for
 * durations, temperatures and hysteresis. parseProgramme first splits the lines into a map,
 * stopping at once on a malformed line, an unknown key or a repeated key. It then requires every
 * key and converts each value against ProgrammeLimits. During conversion the Parser keeps only the
 * first error while later fields still run with placeholder values, so the FormResult holds either
 * an error or a complete ParamBlock.
 */
#include "programming/ProgrammeForm.h"

#include "programming/ProgrammeTexts.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <vector>

namespace lvk9::programming {
namespace {

// Index order matches the Periodicity and PeriodUnit values, so an enum value indexes its name
// directly and a found index casts back to the enum.
constexpr std::array<std::string_view, 4> kPeriodicityNames = {"once", "daily", "continuous", "weekdays"};
constexpr std::array<std::string_view, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 3> kUnitNames = {"sec", "min", "hour"};
// Each of these keys must appear exactly once in the text, and no other key may appear.
constexpr std::array<std::string_view, 14> kKeys = {"t1", "t2", "t3", "t4", "T1", "T3", "start", "periodicity",
    "weekdays", "heating", "cooling", "heating-in-cooling", "hysteresis", "period"};

// Strips spaces, tabs and carriage returns, so CRLF text parses the same as LF text.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Digits only, at least one and at most `maxDigits`.
std::optional<int> number(std::string_view s, std::size_t maxDigits = 6)
{
    // The digit cap keeps the value below 10^6, so the int cannot overflow; signs, spaces and an
    // empty string are rejected.
    if (s.empty() || s.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "H:MM" with minutes 00..59.
std::optional<int> duration(std::string_view s)
{
    const auto colon = s.find(':');
    // Exactly two characters must follow the colon: "2:30" gives 150 minutes, while "2:5" and
    // "2:305" fail; the hours may have up to three digits, so the maximum is 999:59.
    if (colon == std::string_view::npos || s.size() - colon - 1 != 2)
        return std::nullopt;
    const auto h = number(s.substr(0, colon), 3);
    const auto m = number(s.substr(colon + 1));
    if (!h || !m || *m > 59)
        return std::nullopt;
    return *h * 60 + *m;
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; parseProgramme checks the month before it calls this, and the short-circuit
    // skips the call otherwise.
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

struct Parser {
    // Raw, trimmed value text per key; std::less<> lets a string_view key be looked up without
    // building a string.
    std::map<std::string, std::string, std::less<>> values;
    std::optional<FormError> error;

    // Only the first failure is kept, so the message names the earliest field checked.
    void fail(std::string key, std::string message)
    {
        if (!error)
            error = FormError{std::move(key), std::move(message)};
    }

    // Dereferences without checking, which relies on parseProgramme having confirmed that every
    // key in kKeys is present before any value is converted.
    std::string_view get(std::string_view key) const { return values.find(key)->second; }

    void failValue(std::string_view key, std::string_view allowed)
    {
        fail(std::string(key), std::string(key) + "=" + std::string(get(key)) + ": allowed " + std::string(allowed));
    }

    std::uint16_t time(std::string_view key, const Limit& limit)
    {
        // The limits are in minutes; on failure the allowed range is reported in hours:minutes via
        // durationText, and 0 is returned as a placeholder.
        const auto v = duration(get(key));
        if (!v || !limit.contains(*v)) {
            failValue(key, durationText(limit.lower) + ".." + durationText(limit.upper) + " (hours:minutes)");
            return 0;
        }
        return static_cast<std::uint16_t>(*v);
    }

    std::uint16_t temperature(std::string_view key)
    {
        const auto v = number(get(key), 4);
        const Limit& limit = ProgrammeLimits::Temperature;
        // Whole degrees are scaled to tenths before the range check: "80" becomes 800, inside
        // 0..1250, while "126" becomes 1260 and fails.
        if (!v || !limit.contains(*v * 10LL)) {
            failValue(key, std::to_string(limit.lower / 10) + ".." + std::to_string(limit.upper / 10) + " (whole °C)");
            return 0;
        }
        return static_cast<std::uint16_t>(*v * 10);
    }

    template <std::size_t N>
    int choice(std::string_view key, const std::array<std::string_view, N>& names)
    {
        // Returns the index of the matching name; if none matches, the allowed names are reported
        // joined by '|' and 0 is returned as a placeholder.
        for (std::size_t i = 0; i < N; ++i)
            if (get(key) == names[i])
                return static_cast<int>(i);
        std::string allowed;
        for (std::size_t i = 0; i < N; ++i)
            allowed += (i ? "|" : "") + std::string(names[i]);
        failValue(key, allowed);
        return 0;
    }
};

} // namespace

std::string formatProgramme(const ParamBlock& p)
{
    std::string out;
    const auto line = [&out](std::string_view key, const std::string& value) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    line("t1", durationText(p.Time1));
    line("t2", durationText(p.Time2));
    line("t3", durationText(p.Time3));
    line("t4", durationText(p.Time4));
    line("T1", temperatureText(p.T1));
    line("T3", temperatureText(p.T3));
    char start[40];
    // The year byte is an offset from 2000, so 7 prints as 2007.
    std::snprintf(start, sizeof start, "%04d-%02d-%02d %02d:%02d", 2000 + p.Start.year, p.Start.month, p.Start.day,
        p.Start.hour, p.Start.minute);
    line("start", start);
    const ScheduleFields schedule = decodeSchedule(p.Schedule);
    line("periodicity", std::string(kPeriodicityNames[static_cast<std::size_t>(schedule.periodicity)]));
    std::string days;
    // Bit d stands for day d, Monday first; with no bits set the value is empty, which
    // parseProgramme accepts as no days.
    for (std::size_t d = 0; d < kDayNames.size(); ++d)
        if (schedule.weekdays & (1u << d))
            days += (days.empty() ? "" : ",") + std::string(kDayNames[d]);
    line("weekdays", days);
    line("heating", std::to_string(p.HeatMode));
    line("cooling", (p.ModeFlags & kParabolicCooling) ? "parabola" : "linear");
    line("heating-in-cooling", (p.ModeFlags & kHeatingInCooling) ? "1" : "0");
    line("hysteresis", hysteresisText(p.Hysteresis));
    // The unit is held in the top two bits; the value 3 has no name and prints as "?", which
    // parseProgramme would reject.
    const unsigned unit = p.SamplePeriod >> kPeriodUnitShift;
    line("period", std::to_string(p.SamplePeriod & kPeriodValueMask) + " " +
        (unit < kUnitNames.size() ? std::string(kUnitNames[unit]) : std::string("?")));
    return out;
}

FormResult parseProgramme(std::string_view text)
{
    Parser parser;
    FormResult result;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // The last line needs no trailing newline; a final '\n' leaves the text empty and ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every line is counted, blank and comment lines included, so reported numbers match the
        // text's own line numbering.
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            // Errors found while splitting lines end parsing at once, and the key is empty because
            // no key could be read.
            result.error = FormError{"", "line " + std::to_string(lineNumber) + " is not key=value: " + std::string(line)};
            return result;
        }
        const std::string key(trim(line.substr(0, eq)));
        bool known = false;
        for (auto k : kKeys)
            known = known || k == key;
        if (!known) {
            result.error = FormError{key, "unknown key " + key + " (line " + std::to_string(lineNumber) + ")"};
            return result;
        }
        // emplace fails on a key already present, so a repeated key is an error even when it has
        // the same value.
        if (!parser.values.emplace(key, std::string(trim(line.substr(eq + 1)))).second) {
            result.error = FormError{key, key + " is given twice"};
            return result;
        }
    }
    for (auto k : kKeys) {
        if (parser.values.find(k) == parser.values.end()) {
            result.error = FormError{std::string(k), std::string(k) + " is missing"};
            return result;
        }
    }

    ParamBlock p;
    p.Time1 = parser.time("t1", ProgrammeLimits::Time1);
    p.Time2 = parser.time("t2", ProgrammeLimits::Time2);
    p.Time3 = parser.time("t3", ProgrammeLimits::Time3);
    p.Time4 = parser.time("t4", ProgrammeLimits::Time4);
    p.T1 = parser.temperature("T1");
    p.T3 = parser.temperature("T3");

    {
        // "YYYY-MM-DD HH:MM", a real date of 2000..2099.
        const std::string_view s = parser.get("start");
        // The fixed positions are checked first, with length 16 and separators at 4, 7, 10 and 13;
        // the day must fit the month, so February 29 passes only in a leap year.
        bool ok = s.size() == 16 && s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':';
        const auto y = ok ? number(s.substr(0, 4)) : std::nullopt;
        const auto mo = ok ? number(s.substr(5, 2)) : std::nullopt;
        const auto d = ok ? number(s.substr(8, 2)) : std::nullopt;
        const auto h = ok ? number(s.substr(11, 2)) : std::nullopt;
        const auto mi = ok ? number(s.substr(14, 2)) : std::nullopt;
        ok = y && mo && d && h && mi && *y >= 2000 && *y <= 2099 && *mo >= 1 && *mo <= 12 && *d >= 1 &&
             *d <= daysInMonth(*y, *mo) && *h <= 23 && *mi <= 59;
        if (ok) {
            p.Start.minute = static_cast<std::uint8_t>(*mi);
            p.Start.hour = static_cast<std::uint8_t>(*h);
            p.Start.day = static_cast<std::uint8_t>(*d);
            p.Start.month = static_cast<std::uint8_t>(*mo);
            // The year byte keeps only the offset from 2000, 0..99.
            p.Start.year = static_cast<std::uint8_t>(*y - 2000);
        } else {
            parser.failValue("start", "YYYY-MM-DD HH:MM, 2000-01-01 00:00..2099-12-31 23:59");
        }
    }

    const int periodicity = parser.choice("periodicity", kPeriodicityNames);
    std::uint8_t weekdays = 0;
    {
        std::string_view s = parser.get("weekdays");
        // Names are comma-separated and trimmed; an empty part or an unknown name fails, and a
        // repeated day sets the same bit again.
        while (!s.empty()) {
            const auto comma = s.find(',');
            const std::string_view day = trim(s.substr(0, comma));
            s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
            bool found = false;
            for (std::size_t d = 0; d < kDayNames.size(); ++d) {
                if (day == kDayNames[d]) {
                    found = true;
                    weekdays = static_cast<std::uint8_t>(weekdays | (1u << d));
                }
            }
            if (!found) {
                parser.failValue("weekdays", "Mon,Tue,Wed,Thu,Fri,Sat,Sun or a part of them, or nothing");
                break;
            }
        }
    }
    // A periodicity that failed to parse falls back to index 0 (Once) here; the recorded error
    // still stops the result.
    p.Schedule = encodeSchedule(static_cast<Periodicity>(periodicity), weekdays);

    {
        // One digit only, then checked against kHeatModeCount, so 0..5 are accepted.
        const auto v = number(parser.get("heating"), 1);
        if (!v || *v >= kHeatModeCount)
            parser.failValue("heating", "0..5");
        else
            p.HeatMode = static_cast<std::uint8_t>(*v);
    }
    constexpr std::array<std::string_view, 2> kCooling = {"linear", "parabola"};
    constexpr std::array<std::string_view, 2> kFlag = {"0", "1"};
    const int cooling = parser.choice("cooling", kCooling);
    const int heatingInCooling = parser.choice("heating-in-cooling", kFlag);
    // Index 1 of each choice sets its flag: cooling=parabola sets 0x02 and heating-in-cooling=1
    // sets 0x01.
    p.ModeFlags = static_cast<std::uint8_t>((cooling ? kParabolicCooling : 0) | (heatingInCooling ? kHeatingInCooling : 0));

    {
        const std::string_view s = parser.get("hysteresis");
        // Exactly "d.d", in tenths of a degree: "1.5" gives 15, "0.0" gives 0 and "5.1" gives 51,
        // both outside 1..50; any other shape gives -1 and fails.
        const auto whole = s.size() == 3 && s[1] == '.' ? number(s.substr(0, 1)) : std::nullopt;
        const auto tenth = s.size() == 3 && s[1] == '.' ? number(s.substr(2, 1)) : std::nullopt;
        const int value = whole && tenth ? *whole * 10 + *tenth : -1;
        if (!ProgrammeLimits::Hysteresis.contains(value))
            parser.failValue("hysteresis", "0.1..5.0 (°C)");
        else
            p.Hysteresis = static_cast<std::uint8_t>(value);
    }
    {
        const std::string_view s = parser.get("period");
        const auto space = s.find(' ');
        // The value comes before the first space as one or two digits and the unit after it,
        // trimmed; "5 min" packs as (1 << 6) | 5 = 69.
        const auto value = space == std::string_view::npos ? std::nullopt : number(s.substr(0, space), 2);
        const std::string_view unitText = space == std::string_view::npos ? std::string_view() : trim(s.substr(space + 1));
        int unit = -1;
        for (std::size_t u = 0; u < kUnitNames.size(); ++u)
            if (unitText == kUnitNames[u])
                unit = static_cast<int>(u);
        const int v = value.value_or(-1);
        if (unit < 0 || !ProgrammeLimits::SamplePeriodValue.contains(v))
            parser.failValue("period", "1..59 and sec|min|hour, e.g. \"5 min\"");
        else
            p.SamplePeriod = static_cast<std::uint8_t>((unit << kPeriodUnitShift) | v);
    }

    // Placeholders from failed fields never reach the caller, because any recorded error replaces
    // the block.
    if (parser.error) {
        result.error = parser.error;
        return result;
    }
    result.params = p;
    return result;
}

} // namespace lvk9::programming
