/*
 * Lists the processes kept in the download archive. It first collects the block folders the query
 * admits, either under one firm folder or under the archive root and every firm folder. Each
 * archived file is then read as an all-processes file, and each channel is decoded into one reused
 * ChannelData. Processes are deduplicated per block folder by channel and start time, filtered by
 * the query's date range, and finally sorted by start time, then by the file's position in the
 * scan, then by channel.
 */
#include "files/ArchiveListing.h"

#include "files/AllProcessesFile.h"
#include "files/DownloadArchive.h"
#include "files/FileIo.h"
#include "log/LogFolder.h"
#include "platform/Utf8Path.h"
#include "process/ArchiveDecoder.h"
#include "process/ProcessHeader.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>

namespace lvk9::files {
namespace {

using StartKey = std::tuple<int, int, int, int, int, int>;

// The start time as a tuple, so that Seen can be ordered in a std::set.
StartKey startKey(const process::PackedDateTime& t)
{
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

int daysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Expects month 1..12; parseCalendarDate checks the month before calling.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::vector<std::filesystem::path> subfolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // An error opening or advancing the iteration ends the listing quietly with what was found so
    // far.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // Entries whose type cannot be determined are skipped.
        if (it->is_directory(typeError))
            found.push_back(it->path());
    }
    // Sorted so that the firm folders are scanned in a fixed order.
    std::sort(found.begin(), found.end());
    return found;
}

// The block folders of a firm folder (or of the archive itself, for files kept without a
// firm) that the query admits.
void addBlockFolders(const std::filesystem::path& parent, const std::optional<int>& block,
    std::vector<std::filesystem::path>& out)
{
    // Only blocks 0..15 are tried, so a queried block outside that range yields no folders.
    for (int b = 0; b < 16; ++b) {
        if (block && *block != b)
            continue;
        const auto folder = parent / log::blockFolderName(b);
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec))
            out.push_back(folder);
    }
}

// Key for duplicate detection within one block folder; the defaulted comparison orders it for the
// std::set.
struct Seen {
    int channel;
    StartKey start;
    auto operator<=>(const Seen&) const = default;
};

struct Found {
    ArchivedProcess process;
    std::size_t order;  // of the file in the listing
};

} // namespace

std::optional<CalendarDate> parseCalendarDate(std::string_view text)
{
    // Exactly ten characters with dashes at positions 4 and 7; "2024-3-05" is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t count) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + count, value);
        // Every digit must be consumed, so a field like "1a" is refused even though it starts with
        // a number.
        if (ec != std::errc() || end != first + count)
            return std::nullopt;
        return value;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // The month is checked before daysInMonth runs, by short-circuit; "2024-02-30" is refused
    // because February 2024 has 29 days.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m))
        return std::nullopt;
    return CalendarDate{*y, *m, *d};
}

std::vector<ArchivedProcess> listArchive(const std::filesystem::path& programDir,
    const ArchiveQuery& query)
{
    const std::filesystem::path root = programDir / kArchiveFolderName;
    std::vector<std::filesystem::path> blockFolders;
    if (query.firm) {
        const auto firm = log::firmFolderName(*query.firm);
        // A firm name the folder rule refuses lists nothing.
        if (!firm)
            return {};
        // An empty folder name means the files kept without a firm, directly under the archive
        // root.
        addBlockFolders(firm->empty() ? root : root / platform::utf8Path(*firm), query.block, blockFolders);
    } else {
        // With no firm given, the root's own block folders come first, then those of each
        // subfolder taken as a firm folder.
        addBlockFolders(root, query.block, blockFolders);
        for (const auto& firmFolder : subfolders(root))
            addBlockFolders(firmFolder, query.block, blockFolders);
    }

    const auto inRange = [&](const process::PackedDateTime& t) {
        // The packed year counts from 2000, so a packed year of 24 compares as 2024; only the day
        // is compared, and both bounds are inclusive.
        const auto day = std::make_tuple(2000 + t.year, int(t.month), int(t.day));
        if (query.from && day < std::make_tuple(query.from->year, query.from->month, query.from->day))
            return false;
        return !query.to || day <= std::make_tuple(query.to->year, query.to->month, query.to->day);
    };

    std::vector<Found> found;
    std::size_t order = 0;
    // One channel's decoding space, reused: it is larger than a file.
    auto channel = std::make_unique<process::ChannelData>();
    for (const auto& folder : blockFolders) {
        // Reset for each block folder, so the same channel and start time in another block or firm
        // folder is listed again.
        std::set<Seen> seen;
        // Files come oldest first, so the first file holding a process is the one recorded.
        for (const auto& file : archivedFiles(folder)) {
            // Counted before any skip, so the order stays increasing across all files scanned.
            ++order;
            const auto bytes = readFileHead(file, kAllProcessesFileSize);
            // Files shorter than the fixed size, or unreadable, are passed over.
            if (!bytes || bytes.value().size() != kAllProcessesFileSize)
                continue;
            const auto content = readAllProcessesFile(bytes.value());
            if (!content)
                continue;
            for (int c = 0; c < int(process::kChannelCount); ++c) {
                const auto decoded = process::decodeArchive(*channel, content.value().archives[std::size_t(c)]);
                // Bounded by both the decoded process count and the number of captions.
                for (std::size_t k = 0; k < channel->processCount && k < decoded.captions.size(); ++k) {
                    const process::PackedDateTime start = process::ProcessHeader(channel->processIndex[k]).start();
                    // The key is marked seen even when the date falls outside the range; a later
                    // copy has the same start and would be refused anyway.
                    if (!seen.insert({c, startKey(start)}).second || !inRange(start))
                        continue;
                    // The channel is stored 1-based; the process keeps its 0-based index in the
                    // channel.
                    found.push_back({{file, c + 1, int(k), decoded.captions[k], start}, order});
                }
            }
        }
    }
    // A stable sort on start time, then file order, then channel; for equal starts this keeps the
    // process from the earlier file first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.process.start.year, a.process.start.month, a.process.start.day,
                   a.process.start.hour, a.process.start.minute, a.process.start.second, a.order,
                   a.process.channel)
            < std::tie(b.process.start.year, b.process.start.month, b.process.start.day,
                b.process.start.hour, b.process.start.minute, b.process.start.second, b.order,
                b.process.channel);
    });
    std::vector<ArchivedProcess> list;
    list.reserve(found.size());
    for (auto& f : found)
        list.push_back(std::move(f.process));
    return list;
}

} // namespace lvk9::files
