/*
 * Converts programme values between the programming window's edit texts and their stored units
 * (minutes, tenths of a °C, plain integers), and computes the points and ranges of the process and
 * heating previews. The parsers never fail: text that does not convert yields 0 or a partial
 * value.
 */
#include "programming/ProgrammeTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lvk9::programming {
namespace {

// Strips spaces, tabs and underscores from both ends, so " 5_" and "_5" both read as "5".
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '_'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '_'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed text as a decimal integer, else 0.
long long toInteger(std::string_view text)
{
    text = trim(text);
    long long value = 0;
    // from_chars must consume the whole trimmed text: "12a" gives 0, "-3" gives -3.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

int digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

} // namespace

// Example: "05:30" gives 5*60+30 = 330. "1:5x" reads minutes from "5x", which fails and counts 0,
// so it gives 60.
int durationFromText(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return 0;
    const long long hours = toInteger(text.substr(0, colon));
    const long long minutes = toInteger(text.substr(colon + 1, 2));
    const long long value = hours * 60 + minutes;
    return value > 1'000'000 || value < 0 ? 0 : static_cast<int>(value);
}

std::string durationText(long long minutes)
{
    std::string hours = std::to_string(minutes / 60);
    if (hours.size() < 2)
        hours.insert(0, 2 - hours.size(), '0');
    const long long m = minutes % 60;
    return hours + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

int temperatureFromText(std::string_view text)
{
    // Example: "25" gives 250, but "25.5" does not convert as a whole and gives 0.
    const long long value = toInteger(text) * 10;
    return value > 1'000'000 || value < -1'000'000 ? 0 : static_cast<int>(value);
}

std::string temperatureText(int tenths)
{
    // Example: 248 tenths is 24.8 and shows as 25.
    return std::to_string(static_cast<long long>(std::lround(tenths * 0.1)));
}

int hysteresisFromText(std::string_view text)
{
    int value = 0;
    if (!text.empty() && digit(text[0]) >= 0)
        value = 10 * digit(text[0]);
    if (text.size() > 2 && digit(text[2]) >= 0)
        value += digit(text[2]);
    return value;
}

std::string hysteresisText(int tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

int periodValueFromText(std::string_view text)
{
    // A non-digit first character counts 0, so "a7" gives 7, and so does "7a".
    int value = !text.empty() && digit(text[0]) >= 0 ? digit(text[0]) : 0;
    if (text.size() > 1 && digit(text[1]) >= 0)
        value = value * 10 + digit(text[1]);
    return value;
}

std::string periodValueText(int value)
{
    return std::to_string(value);
}

double rate(int T1, int T3, int minutes)
{
    // Temperatures are in tenths and time in minutes, so (tenths/10) over (minutes/60) hours
    // becomes ×6: T1 200 and T3 700 over 120 minutes give 500*6/120 = 25 °C/h.
    return minutes != 0 ? (static_cast<double>(T3) - T1) * 6.0 / minutes : 0.0;
}

std::string rateText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    // Small negative rates such as -0.04 print as "-0.0".
    if (text == "-0.0")
        text = "0.0";
    return text;
}

std::array<PreviewPoint, 5> processPreviewPoints(const ParamBlock& p)
{
    const double t1 = p.Time1;
    const double t12 = t1 + p.Time2;
    const double t123 = t12 + p.Time3;
    const double t1234 = t123 + p.Time4;
    return {{{0, double(p.T1)}, {t1, double(p.T1)}, {t12, double(p.T3)}, {t123, double(p.T3)}, {t1234, double(p.T1)}}};
}

PreviewRange processPreviewRange(int T1, int T3)
{
    PreviewRange r;
    // Spans at least 0..1000 tenths and reaches 100 tenths beyond either temperature: T3 1050
    // raises the top to 1150.
    r.min = std::min({0, T1 - 100, T3 - 100});
    r.max = std::max({1000, T1 + 100, T3 + 100});
    return r;
}

std::vector<PreviewPoint> heatingPreviewPoints(int mode)
{
    std::vector<PreviewPoint> points;
    // k sets the quadratic share: y = x*(0.2k*x + 1 - 0.2k), so mode 2 at x 0.5 gives 0.5*(0.2 +
    // 0.6) = 0.4.
    const double k = mode;
    // Stepped in floating point as the preview always was: 100 points, the last at 0.99.
    for (double x = 0; x < 1 && points.size() < 100; x += 0.01)
        points.push_back({x, x * (0.2 * k * x + 1 - 0.2 * k)});
    return points;
}

} // namespace lvk9::programming
