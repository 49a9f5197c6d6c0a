/*
 * Names, parses, lists and writes the archived copies of downloads under Archive/<firm>/<block>.
 * Names carry the PC's local time to the second, plus an optional sequence suffix, and
 * archivedFiles orders a folder's files by the time and sequence it parses back from their names.
 * archiveDownload creates the folder levels one by one and compares the new bytes with the newest
 * archived file. It writes only when they differ, under the first free name for the given time,
 * through the temporary-file-and-rename writer.
 */
#include "files/DownloadArchive.h"

#include "files/AllProcessesFile.h"
#include "files/FileIo.h"
#include "log/LogFolder.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <tuple>

namespace lvk9::files {
namespace {

constexpr std::string_view kExtension = ".lvka";
// The stamp alone is 19 characters; the minimum archive name adds the 5 of ".lvka", giving 24.
constexpr std::size_t kStampLength = 19;  // YYYY-MM-DD_HH-MM-SS
// A download repeated within one second gets a numbered name; far more than a line can do.
constexpr int kMaxSequence = 999;

// All `count` characters must be digits of one number, or there is no value.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    const char* first = text.data() + at;
    const auto [end, ec] = std::from_chars(first, first + count, value);
    if (ec != std::errc() || end != first + count)
        return std::nullopt;
    return value;
}

// The sequence comes last, so "..._2" sorts after the unnumbered name of the same second, which
// has sequence 1.
auto orderKey(const ArchiveName& n)
{
    return std::make_tuple(n.time.year, n.time.month, n.time.day, n.time.hour, n.time.minute,
        n.time.second, n.sequence);
}

bool ensureFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    // An existing folder is accepted as it is.
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::create_directory(folder, ec);
    // The outcome of create_directory is not relied on; checking again also accepts a folder
    // created meanwhile and fails when a file holds the name.
    return std::filesystem::is_directory(folder, ec);
}

bool sameBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)
{
    // Reading one byte more than compared means a longer stored file compares unequal; the
    // four-iterator std::equal also fails on a length difference, for example 34817 stored bytes
    // against 34816.
    const auto stored = readFileHead(file, bytes.size() + 1);
    // A file that cannot be read counts as different, so a new copy is written.
    return stored && std::equal(stored.value().begin(), stored.value().end(), bytes.begin(), bytes.end());
}

} // namespace

LocalTime localTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The model's thread is the only caller, so the shared buffer of localtime is safe here.
    const std::tm* tm = std::localtime(&now);
    // On failure the default LocalTime, 2000-01-01 00:00:00, is returned.
    if (!tm)
        return {};
    // struct tm counts years from 1900 and months from 0.
    return {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec};
}

std::string archiveFileName(const LocalTime& t, int sequence)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day,
        t.hour, t.minute, t.second);
    std::string name = text;
    // Sequence 1 adds no suffix; 2 gives "..._2.lvka".
    if (sequence > 1)
        name += "_" + std::to_string(sequence);
    name += kExtension;
    return name;
}

std::optional<ArchiveName> parseArchiveFileName(std::string_view name)
{
    if (name.size() < kStampLength + kExtension.size() || !name.ends_with(kExtension))
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - kExtension.size());
    constexpr std::string_view kPattern = "dddd-dd-dd_dd-dd-dd";
    // Checks the 19-character stamp against the pattern: digits where it has 'd', and the literal
    // '-' or '_' elsewhere.
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool digit = stem[i] >= '0' && stem[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : stem[i] != kPattern[i])
            return std::nullopt;
    }
    ArchiveName parsed;
    // Each field is known to be all digits, so these dereferences always have a value.
    parsed.time = {*digits(stem, 0, 4), *digits(stem, 5, 2), *digits(stem, 8, 2),
        *digits(stem, 11, 2), *digits(stem, 14, 2), *digits(stem, 17, 2)};
    if (stem.size() > kStampLength) {
        // Anything after the stamp must be an underscore followed by the sequence.
        if (stem[kStampLength] != '_')
            return std::nullopt;
        const std::size_t count = stem.size() - kStampLength - 1;
        // One to three digits; "_1000" and a bare "_" are refused.
        const auto sequence = count > 0 && count <= 3 ? digits(stem, kStampLength + 1, count) : std::nullopt;
        // "_1" is refused, since that name is never produced; "_2" to "_999" are accepted.
        if (!sequence || *sequence < 2)
            return std::nullopt;
        parsed.sequence = *sequence;
    }
    return parsed;
}

std::optional<std::filesystem::path> archiveBlockFolder(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber)
{
    const std::optional<std::string> firm = log::firmFolderName(firmName);
    // The same firm folder rule and block range as archiveDownload.
    if (!firm || blockNumber < 0 || blockNumber > 15)
        return std::nullopt;
    std::filesystem::path folder = programDir / kArchiveFolderName;
    // An empty firm folder name puts the block folder directly under Archive.
    if (!firm->empty())
        folder /= platform::utf8Path(*firm);
    return folder / log::blockFolderName(blockNumber);
}

std::vector<std::filesystem::path> archivedFiles(const std::filesystem::path& blockFolder)
{
    std::vector<std::pair<ArchiveName, std::filesystem::path>> found;
    std::error_code ec;
    // An iteration error ends the listing quietly with what was found so far.
    for (auto it = std::filesystem::directory_iterator(blockFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        // Names that do not parse, including other extensions, are ignored.
        if (auto name = parseArchiveFileName(platform::pathUtf8(it->path().filename())))
            found.emplace_back(*name, it->path());
    }
    std::sort(found.begin(), found.end(),
        [](const auto& a, const auto& b) { return orderKey(a.first) < orderKey(b.first); });
    std::vector<std::filesystem::path> files;
    files.reserve(found.size());
    for (auto& [name, path] : found)
        files.push_back(std::move(path));
    return files;
}

ArchiveResult archiveDownload(const std::filesystem::path& programDir, std::string_view firmName,
    int blockNumber, std::span<const std::uint8_t> allProcessesFile, const LocalTime& time)
{
    const std::optional<std::string> firm = log::firmFolderName(firmName);
    if (!firm || blockNumber < 0 || blockNumber > 15)
        return {ArchiveOutcome::Failed, programDir / kArchiveFolderName};
    // Level by level, as the journal's folders: a level that is a file fails here.
    std::filesystem::path folder = programDir / kArchiveFolderName;
    if (!ensureFolder(folder))
        return {ArchiveOutcome::Failed, folder};
    if (!firm->empty()) {
        folder /= platform::utf8Path(*firm);
        if (!ensureFolder(folder))
            return {ArchiveOutcome::Failed, folder};
    }
    folder /= log::blockFolderName(blockNumber);
    if (!ensureFolder(folder))
        return {ArchiveOutcome::Failed, folder};

    const auto existing = archivedFiles(folder);
    // Only the newest file is compared, so bytes that match an older file are still written again.
    if (!existing.empty() && sameBytes(existing.back(), allProcessesFile))
        return {ArchiveOutcome::Unchanged, existing.back()};

    // Tries the plain name first, then "_2", "_3" and so on up to kMaxSequence.
    for (int sequence = 1; sequence <= kMaxSequence; ++sequence) {
        const std::filesystem::path target = folder / archiveFileName(time, sequence);
        std::error_code ec;
        // A name that exists, or whose existence cannot be checked, is skipped.
        if (std::filesystem::exists(target, ec) || ec)
            continue;
        if (!writeFileAtomically(target, allProcessesFile))
            return {ArchiveOutcome::Failed, target};
        return {ArchiveOutcome::Written, target};
    }
    // Every sequence is taken; the failure reports the plain name for this time.
    return {ArchiveOutcome::Failed, folder / archiveFileName(time)};
}

} // namespace lvk9::files
