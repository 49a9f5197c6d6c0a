/*
 * Tests the text form of a parameter block. formatProgramme prints one key=value line per field in
 * a fixed order. parseProgramme reads such text back into a ParamBlock, or returns an error naming
 * the faulty key and its allowed values. The cases cover the printed text, the round trip, the
 * loose syntax that is accepted, each key's range check, and the rule that every key appears
 * exactly once and no unknown key does.
 */
#include "programming/ProgrammeForm.h"

#include <gtest/gtest.h>

#include <string>

namespace lvk9::programming {
namespace {

// The fourteen lines formatProgramme prints for sample(), in its order; times are hours:minutes
// and temperatures whole degrees.
constexpr const char* kSampleText =
    "t1=04:00\n"
    "t2=04:00\n"
    "t3=10:00\n"
    "t4=04:00\n"
    "T1=20\n"
    "T3=80\n"
    "start=2011-03-17 08:00\n"
    "periodicity=weekdays\n"
    "weekdays=Mon,Sun\n"
    "heating=0\n"
    "cooling=linear\n"
    "heating-in-cooling=0\n"
    "hysteresis=0.1\n"
    "period=5 min\n";

// Matches kSampleText field for field: 240 min is 04:00, 200 tenths is 20, Schedule 0x41 is
// weekdays on Mon and Sun, and SamplePeriod 0x45 prints as 5 min.
ParamBlock sample()
{
    ParamBlock p;
    p.Time1 = 240;
    p.Time2 = 240;
    p.Time3 = 600;
    p.Time4 = 240;
    p.T1 = 200;
    p.T3 = 800;
    p.Start = {0, 0, 8, 17, 3, 11};
    p.Schedule = 0x41;
    p.HeatMode = 0;
    p.ModeFlags = 0;
    p.Hysteresis = 1;
    p.SamplePeriod = 0x45;
    return p;
}

TEST(ProgrammeForm, PrintsEveryKeyInOrder)
{
    EXPECT_EQ(formatProgramme(sample()), kSampleText);

    ParamBlock p = sample();
    p.Time3 = 44640;
    p.Schedule = 0xA1;  // once; Monday and Saturday kept in the low bits
    p.ModeFlags = kParabolicCooling | kHeatingInCooling;
    p.HeatMode = 5;
    p.SamplePeriod = 0x8C;
    const std::string text = formatProgramme(p);
    EXPECT_NE(text.find("t3=744:00\n"), std::string::npos);
    EXPECT_NE(text.find("periodicity=once\nweekdays=Mon,Sat\n"), std::string::npos);
    EXPECT_NE(text.find("heating=5\ncooling=parabola\nheating-in-cooling=1\n"), std::string::npos);
    EXPECT_NE(text.find("period=12 hour\n"), std::string::npos);

    p.Schedule = 0x80;
    // With only the Once marker set, the weekdays line is still printed, just empty.
    EXPECT_NE(formatProgramme(p).find("weekdays=\n"), std::string::npos) << "no ticked day";
}

TEST(ProgrammeForm, ParsesWhatItPrints)
{
    const FormResult r = parseProgramme(kSampleText);
    ASSERT_FALSE(r.error) << r.error->message;
    EXPECT_EQ(*r.params, sample());

    // Blank lines, comments, CR LF and spaces around keys and values are taken.
    const FormResult loose = parseProgramme(std::string("# chamber 4\r\n\r\n t1 = 04:00\r\n") + (kSampleText + 9));
    ASSERT_FALSE(loose.error) << loose.error->message;
    EXPECT_EQ(*loose.params, sample());
}

TEST(ProgrammeForm, RefusesWithTheKeyAndTheAllowedRange)
{
    struct Case {
        std::string from;
        std::string to;
        std::string key;
        std::string allowed;
    };
    // Some values the text helpers accept are refused here. 03:75 is 255 min, under t1's 05:00,
    // and 2011-02-29 falls in a year with no 29 February. Hysteresis 0.0 and period 0 lie below
    // their lower bounds.
    const Case cases[] = {
        {"t1=04:00", "t1=05:01", "t1", "00:00..05:00"},
        {"t2=04:00", "t2=10:01", "t2", "00:00..10:00"},
        {"t3=10:00", "t3=744:01", "t3", "00:00..744:00"},
        {"t4=04:00", "t4=4h", "t4", "00:00..10:00"},
        {"t1=04:00", "t1=03:75", "t1", "00:00..05:00"},
        {"T1=20", "T1=126", "T1", "0..125"},
        {"T3=80", "T3=-1", "T3", "0..125"},
        {"start=2011-03-17 08:00", "start=2011-02-29 08:00", "start", "YYYY-MM-DD HH:MM"},
        {"start=2011-03-17 08:00", "start=2100-01-01 00:00", "start", "2099-12-31"},
        {"periodicity=weekdays", "periodicity=weekly", "periodicity", "once|daily|continuous|weekdays"},
        {"weekdays=Mon,Sun", "weekdays=Mon,Xyz", "weekdays", "Mon,Tue"},
        {"heating=0", "heating=6", "heating", "0..5"},
        {"cooling=linear", "cooling=fast", "cooling", "linear|parabola"},
        {"heating-in-cooling=0", "heating-in-cooling=2", "heating-in-cooling", "0|1"},
        {"hysteresis=0.1", "hysteresis=0.0", "hysteresis", "0.1..5.0"},
        {"hysteresis=0.1", "hysteresis=5.1", "hysteresis", "0.1..5.0"},
        {"period=5 min", "period=60 min", "period", "1..59"},
        {"period=5 min", "period=5 days", "period", "sec|min|hour"},
        {"period=5 min", "period=0 min", "period", "1..59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kSampleText;
        // Each case swaps one line of the sample, so the error can only come from that key.
        text.replace(text.find(c.from), c.from.size(), c.to);
        const FormResult r = parseProgramme(text);
        EXPECT_FALSE(r.params);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->key, c.key);
        EXPECT_NE(r.error->message.find(c.allowed), std::string::npos) << r.error->message;
        EXPECT_EQ(r.error->message.rfind(c.key, 0), 0u) << "the message starts with the key";
    }
}

TEST(ProgrammeForm, EveryKeyOnceAndNothingElse)
{
    std::string missing = kSampleText;
    // 15 characters: the whole hysteresis line with its newline, so the missing key is reported by
    // name.
    missing.erase(missing.find("hysteresis=0.1\n"), 15);
    ASSERT_TRUE(parseProgramme(missing).error);
    EXPECT_EQ(parseProgramme(missing).error->key, "hysteresis");

    // A second T1 line is refused as a repeat of that key.
    ASSERT_TRUE(parseProgramme(std::string(kSampleText) + "T1=30\n").error);
    EXPECT_EQ(parseProgramme(std::string(kSampleText) + "T1=30\n").error->key, "T1");

    ASSERT_TRUE(parseProgramme(std::string(kSampleText) + "colour=red\n").error);
    EXPECT_EQ(parseProgramme(std::string(kSampleText) + "colour=red\n").error->key, "colour");

    const FormResult noEquals = parseProgramme(std::string(kSampleText) + "t5 04:00\n");
    ASSERT_TRUE(noEquals.error);
    EXPECT_NE(noEquals.error->message.find("line 15"), std::string::npos);

    // Empty input is refused too.
    EXPECT_TRUE(parseProgramme("").error);
}

} // namespace
} // namespace lvk9::programming
