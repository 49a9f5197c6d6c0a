/*
 * Reads, checks, writes and keeps the monthly ".rlg" log files: a 32-byte header naming the
 * two-digit year and month, then the raw month data. LoadMonthLog reads at most one header plus
 * one month and lets readMonthLogFile copy what is valid into the month. On damage it first keeps
 * a byte-exact copy through keepDamagedFile, then reports it through the host's dialogs.
 * SaveMonthLog writes only months whose changed flag is set, encodes them with encodeMonthLogFile
 * and replaces the old file in one step.
 */
#include "log/MonthLogFile.h"

#include "log/AtomicFile.h"
#include "log/LogMessages.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace lvk9::log {
namespace {

// Added to the two-digit year only for the damage message: yy 17 is shown as 2017.
constexpr int kYearBase = 2000;

// Two ASCII digits as a number, or -1.
int twoDigits(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Callers pass offsets inside the 32-byte header, whose size is checked first, so both bytes
    // exist.
    const std::uint8_t hi = bytes[offset];
    const std::uint8_t lo = bytes[offset + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return -1;
    return (hi - '0') * 10 + (lo - '0');
}

std::string platformFileName(const std::filesystem::path& path)
{
    const auto name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

void appendTwoDigits(std::string& text, int value)
{
    // Only the last two digits are written: 123 gives "23" and 7 gives "07".
    text += static_cast<char>('0' + value / 10 % 10);
    text += static_cast<char>('0' + value % 10);
}

} // namespace

// For yy 17 and month 3 the stem is "1703"; a value above 99 keeps only its last two digits.
std::string monthFileStem(int yy, int month)
{
    std::string stem;
    appendTwoDigits(stem, yy);
    appendTwoDigits(stem, month);
    return stem;
}

bool readMonthLogFile(std::span<const std::uint8_t> file, int yy, MonthLog& log)
{
    if (file.size() < kRlgHeaderSize)
        return true;
    // A wrong signature, year, dot or month counts as damage and leaves the month as it was, year
    // included.
    if (!std::equal(kRlgSignature.begin(), kRlgSignature.end(), file.begin()))
        return true;
    if (twoDigits(file, kRlgYearOffset) != yy || file[kRlgDotOffset] != '.'
        || twoDigits(file, kRlgMonthOffset) != log.month)
        return true;

    // The year is taken only once the whole header matches.
    log.year = static_cast<std::uint8_t>(yy);
    const auto body = file.subspan(kRlgHeaderSize);
    // A longer body is cut to the month's size and counts as sound; only a shorter one is damage,
    // and then the month bytes past the file's end keep their former values.
    const std::size_t n = std::min(body.size(), log.size());
    std::copy_n(body.begin(), n, log.data().begin());
    return n < log.size();
}

std::vector<std::uint8_t> encodeMonthLogFile(const MonthLog& log)
{
    // Header: 19 signature bytes, 6 version bytes, yy at 25, '.' at 27, month at 28 and CR LF at
    // 30, 32 bytes in all, matching the offsets readMonthLogFile checks.
    std::string header(kRlgSignature);
    header += kRlgVersion;
    appendTwoDigits(header, log.year);
    header += '.';
    appendTwoDigits(header, log.month);
    header += "\r\n";

    std::vector<std::uint8_t> file(header.begin(), header.end());
    const auto data = log.data();
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

namespace {

std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a read error; reaching the end of the file alone is not one.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

constexpr int kMaxDamagedCopies = 100;

} // namespace

std::filesystem::path keepDamagedFile(const std::filesystem::path& path)
{
    const auto original = readWhole(path);
    if (!original)
        return {};
    // Names tried are ".damaged", then ".damaged1" to ".damaged99"; a name holding other bytes is
    // skipped, and the first free name gets the one copy attempt.
    for (int n = 0; n < kMaxDamagedCopies; ++n) {
        std::filesystem::path copy = path;
        copy += n == 0 ? std::string(".damaged") : ".damaged" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(copy, ec)) {
            if (readWhole(copy) == original)
                return copy;
            continue;
        }
        if (ec)
            return {};
        // copy_options::none fails if the name appeared in the meantime; no further name is tried
        // then.
        if (std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec) && !ec)
            return copy;
        return {};
    }
    return {};
}

bool LoadMonthLog(LogMonths& months, const std::filesystem::path& path, int month, int yy,
    platform::Host& host, MonthFileLoad* result)
{
    MonthFileLoad ignored = MonthFileLoad::Missing;
    MonthFileLoad& outcome = result ? *result : ignored;
    // Missing holds until the file is shown to exist; every failure after that point reports
    // Unreadable.
    outcome = MonthFileLoad::Missing;
    if (month < 1 || month > 12)
        return false;
    // Only a file that is not there is an empty month; one that is there but cannot be read
    // (no permission, a lock, an I/O error, a folder in its place) must not be replaced.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return false;
    outcome = MonthFileLoad::Unreadable;
    if (ec || status.type() != std::filesystem::file_type::regular)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    MonthLog& log = months.month(month);
    // Never read more than a month can hold: a longer file is read as far as it is valid.
    std::vector<std::uint8_t> bytes(kRlgHeaderSize + log.size());
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return false;
    // A short file shrinks the buffer to what was read, which readMonthLogFile then treats as
    // damage.
    bytes.resize(static_cast<std::size_t>(in.gcount()));

    // Kept so that a damaged file that cannot be copied leaves the month exactly as before the
    // load, with the outcome still Unreadable.
    MonthLog before = log;
    if (!readMonthLogFile(bytes, yy, log)) {
        outcome = MonthFileLoad::Loaded;
        return false;
    }
    // The month is written anew from what could be read: the file as it was is kept first.
    const std::filesystem::path kept = keepDamagedFile(path);
    if (kept.empty()) {
        log = before;
        return false;
    }
    outcome = MonthFileLoad::Damaged;
    platform::MessageBoxRequest request;
    request.text = monthFileDamagedMessage(month, kYearBase + yy) + "\n" + std::string(kMsgDamagedKeptAs)
        + platformFileName(kept);
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Warning;
    host.dialogs().messageBox(request);
    return true;
}

bool SaveMonthLog(LogMonths& months, const std::filesystem::path& folder, int month)
{
    if (month < 1 || month > 12)
        return false;
    MonthLog& log = months.month(month);
    // An unchanged month writes nothing and succeeds.
    if (!log.changed)
        return true;
    if (log.year > 99)  // a two-digit file name cannot hold it
        return false;
    const auto path = folder / (monthFileStem(log.year, month) + ".rlg");
    if (!replaceFileAtomically(path, encodeMonthLogFile(log)))
        return false;
    // Cleared only after the file is replaced, so a failed save is tried again on the next call.
    log.changed = false;
    return true;
}

} // namespace lvk9::log
