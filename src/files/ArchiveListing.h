#pragma once

#include "process/PackedDateTime.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finding a process again in the download archive.
namespace lvk9::files {

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// "YYYY-MM-DD", a real calendar date; nothing otherwise.
[[nodiscard]] std::optional<CalendarDate> parseCalendarDate(std::string_view text);

struct ArchiveQuery {
    std::optional<int> block;        // none: every block
    std::optional<std::string> firm; // none: every firm, and the files kept without one
    std::optional<CalendarDate> from;  // process start dates, both ends included
    std::optional<CalendarDate> to;
};

struct ArchivedProcess {
    std::filesystem::path file;  // the first archived file that holds it
    int channel = 1;             // 1 .. 8
    int process = 0;             // its index in that file's channel, 0 the oldest
    std::string caption;         // as the channel's selector shows it
    process::PackedDateTime start;
};

// Every process of the archive that the query admits, each once, at the first archived file
// of its block that holds it, oldest start first. A process is the same when its block folder,
// channel and start time are. Files that cannot be read are passed over.
[[nodiscard]] std::vector<ArchivedProcess> listArchive(const std::filesystem::path& programDir,
    const ArchiveQuery& query);

} // namespace lvk9::files
