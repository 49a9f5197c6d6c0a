#include "platform/PrivateProfile.h"
#include "platform/Utf8Path.h"

#include "platform/Cp1251.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

namespace lvk9::platform {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kBlanks = " \t";

std::filesystem::path pathFromUtf8(const std::string& utf8)
{
    return utf8Path(utf8);
}

// Windows compares profile names case-insensitively in the ANSI code page, so the Cyrillic
// capitals of Windows-1251 fold as well as the Latin ones.
char foldCase(char ch)
{
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDF)
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x80: return static_cast<char>(0x90);  // Ђ
    case 0x81: return static_cast<char>(0x83);  // Ѓ
    case 0x8A: return static_cast<char>(0x9A);  // Љ
    case 0x8C: return static_cast<char>(0x9C);  // Њ
    case 0x8D: return static_cast<char>(0x9D);  // Ќ
    case 0x8E: return static_cast<char>(0x9E);  // Ћ
    case 0x8F: return static_cast<char>(0x9F);  // Џ
    case 0xA1: return static_cast<char>(0xA2);  // Ў
    case 0xA3: return static_cast<char>(0xBC);  // Ј
    case 0xA5: return static_cast<char>(0xB4);  // Ґ
    case 0xA8: return static_cast<char>(0xB8);  // Ё
    case 0xAA: return static_cast<char>(0xBA);  // Є
    case 0xAF: return static_cast<char>(0xBF);  // Ї
    case 0xB2: return static_cast<char>(0xB3);  // І
    case 0xBD: return static_cast<char>(0xBE);  // Ѕ
    default: return ch;
    }
}

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

// One line of the file as it stands (Windows-1251 bytes, without its line end).
struct Line {
    std::string text;

    // "[name]" lines; the name between the brackets, trimmed.
    std::optional<std::string_view> sectionName() const
    {
        const std::string_view t = trimmed(text);
        if (t.empty() || t.front() != '[')
            return std::nullopt;
        const auto close = t.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return trimmed(t.substr(1, close - 1));
    }

    std::optional<std::string_view> keyName() const
    {
        const std::string_view t = trimmed(text);
        if (t.empty() || t.front() == ';' || t.front() == '[')
            return std::nullopt;
        const auto eq = t.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        return trimmed(t.substr(0, eq));
    }

    std::string_view value() const
    {
        const std::string_view t = text;
        std::string_view v = trimmed(t.substr(t.find('=') + 1));
        // Matching quotes, double or single, are taken off as Windows does.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
};

struct Profile {
    std::vector<Line> lines;
    std::string_view lineEnd = kCrLf;  // what the file used; a new file gets CRLF
};

enum class FileState { Missing, Loaded, Unreadable };

// A missing or unreadable file reads as an empty profile, as on Windows; a write must not
// replace a file it could not read, or it would drop every other setting.
Profile loadProfile(const std::string& path, FileState& state)
{
    Profile profile;
    std::error_code error;
    const auto fsPath = pathFromUtf8(path);
    const auto status = std::filesystem::status(fsPath, error);
    if (!std::filesystem::exists(status)) {
        state = FileState::Missing;
        return profile;
    }
    state = FileState::Unreadable;
    if (!std::filesystem::is_regular_file(status))
        return profile;
    std::ifstream in(fsPath, std::ios::binary);
    if (!in)
        return profile;
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return profile;
    }
    if (in.bad())
        return profile;
    state = FileState::Loaded;

    const auto firstLf = bytes.find('\n');
    if (firstLf != std::string::npos && (firstLf == 0 || bytes[firstLf - 1] != '\r'))
        profile.lineEnd = kLf;

    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        const std::size_t next = (end == std::string::npos) ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        profile.lines.push_back(Line{bytes.substr(start, stop - start)});
        start = next;
    }
    return profile;
}

struct SectionRange {
    std::size_t header = 0;  // index of the "[name]" line
    std::size_t end = 0;     // one past its last line
};

std::optional<SectionRange> findSection(const Profile& profile, std::string_view section)
{
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        const auto name = profile.lines[i].sectionName();
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < profile.lines.size() && !profile.lines[end].sectionName())
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const Profile& profile, const SectionRange& range,
    std::string_view key)
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = profile.lines[i].keyName();
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

std::string cutTo(std::string_view cp1251, std::size_t size)
{
    if (size == 0)
        return {};
    return std::string(cp1251.substr(0, size - 1));
}

// Writes next to the target and renames over it, so a crash never leaves half a file.
bool replaceFile(const std::string& path, const std::string& bytes)
{
    namespace fs = std::filesystem;
    const fs::path target = pathFromUtf8(path);
    std::random_device random;
    std::error_code error;
    fs::path temp;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 8)
            return false;
        temp = target;
        temp += ".~" + std::to_string(random() % 1000000u);
        if (!fs::exists(temp, error))
            break;
    }
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        written = static_cast<bool>(out);
    }
    if (written) {
        fs::rename(temp, target, error);
        if (!error)
            return true;
    }
    fs::remove(temp, error);
    return false;
}

std::string serialize(const Profile& profile)
{
    std::string out;
    for (const Line& line : profile.lines) {
        out += line.text;
        out += profile.lineEnd;
    }
    return out;
}

// A line break inside a value would start a new key or section in the file.
std::string singleLine(std::string value)
{
    for (char& ch : value) {
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    }
    return value;
}

} // namespace

std::optional<std::string> readProfileString(const std::string& path, const std::string& section,
    const std::string& key, const std::optional<std::string>& defaultValue, std::size_t size)
{
    FileState state = FileState::Missing;
    const Profile profile = loadProfile(path, state);
    if (const auto range = findSection(profile, utf8ToCp1251(trimmed(section)))) {
        if (const auto line = findKey(profile, *range, utf8ToCp1251(trimmed(key))))
            return cp1251ToUtf8(cutTo(profile.lines[*line].value(), size));
    }
    if (!defaultValue)
        return std::nullopt;
    return cp1251ToUtf8(cutTo(utf8ToCp1251(*defaultValue), size));
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
    const std::optional<std::string>& value)
{
    FileState state = FileState::Missing;
    Profile profile = loadProfile(path, state);
    if (state == FileState::Unreadable)
        return false;
    const std::string sectionName = utf8ToCp1251(trimmed(section));
    const std::string keyName = utf8ToCp1251(trimmed(key));
    const auto range = findSection(profile, sectionName);
    // A plain index: g++ 12 at -O2 takes an optional here for uninitialised.
    constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    std::size_t lineIndex = kNoLine;
    if (range) {
        if (const auto found = findKey(profile, *range, keyName))
            lineIndex = *found;
    }
    const bool hasLine = lineIndex != kNoLine;

    if (!value) {
        if (!hasLine)
            return true;  // nothing to delete; a missing file stays missing
        profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(lineIndex));
        return replaceFile(path, serialize(profile));
    }

    const std::string encoded = utf8ToCp1251(singleLine(*value));
    if (hasLine) {
        Line& existing = profile.lines[lineIndex];
        existing.text = std::string(*existing.keyName()) + "=" + encoded;
    } else if (range) {
        // After the section's last non-blank line, so blank separators stay below it.
        std::size_t at = range->end;
        while (at > range->header + 1 && trimmed(profile.lines[at - 1].text).empty())
            --at;
        profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(at),
            Line{keyName + "=" + encoded});
    } else {
        profile.lines.push_back(Line{"[" + sectionName + "]"});
        profile.lines.push_back(Line{keyName + "=" + encoded});
    }
    return replaceFile(path, serialize(profile));
}

} // namespace lvk9::platform
