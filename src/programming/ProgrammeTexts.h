#pragma once

#include "programming/ParamBlock.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The programme's values as the programming window writes and reads them in its edits, and
// the arithmetic of its derived views. No toolkit: the window and lvk9-cli share these.
namespace lvk9::programming {

// "H:MM" texts: hours up to the first ':' and the two characters after it, each trimmed; any
// part that does not convert counts 0.
int durationFromText(std::string_view text);
// Hours with at least two digits, ':', minutes with two: 300 -> "05:00", 7425 -> "123:45".
std::string durationText(long long minutes);

// Whole °C typed, in 0.1 °C; text that does not convert gives 0.
int temperatureFromText(std::string_view text);
// After a read: the value in whole °C, rounded. After a clamp the window shows value div 10.
std::string temperatureText(int tenths);

// "d.d": 10 x the first character when a digit, plus the third when a digit.
int hysteresisFromText(std::string_view text);
std::string hysteresisText(int tenths);  // 1 -> "0.1", 50 -> "5.0"

// First character as a digit (else 0), then the second when it is a digit.
int periodValueFromText(std::string_view text);
std::string periodValueText(int value);  // no leading zero

// Heating or cooling rate in °C per hour over `minutes`; 0 when the time is 0.
double rate(int T1, int T3, int minutes);
// With one decimal, '.' as the separator: 15.0, -7.5.
std::string rateText(double rate);

struct PreviewPoint {
    double x = 0;
    double y = 0;
};

// The process preview's five points (minutes, 0.1 °C) and its fixed vertical range.
std::array<PreviewPoint, 5> processPreviewPoints(const ParamBlock& p);
struct PreviewRange {
    double min = 0;
    double max = 0;
};
PreviewRange processPreviewRange(int T1, int T3);

// The heating preview of mode 0..5: 100 points over [0, 1); y = x (0) .. x² (5).
std::vector<PreviewPoint> heatingPreviewPoints(int mode);
constexpr PreviewRange kHeatingPreviewRange{-0.05, 1.0};

} // namespace lvk9::programming
