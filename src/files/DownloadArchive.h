#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every download kept: ProgramDir/Archive/<firm>/<block>/YYYY-MM-DD_HH-MM-SS.lvka, the
// all-processes file of the download, named after the PC's time at its end.
namespace lvk9::files {

inline constexpr std::string_view kArchiveFolderName = "Archive";

struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The PC's local time now, to the second.
[[nodiscard]] LocalTime localTimeNow();

// "2026-03-05_07-08-09.lvka"; a second download within the same second is "_2", "_3", ...
[[nodiscard]] std::string archiveFileName(const LocalTime& time, int sequence = 1);

// The time and sequence of an archived file's name; nothing for any other name.
struct ArchiveName {
    LocalTime time;
    int sequence = 1;
};
[[nodiscard]] std::optional<ArchiveName> parseArchiveFileName(std::string_view name);

// ProgramDir/Archive/<firm>/<block>, the firm folder by the journal's rule; nothing when the
// firm name is refused or the block is not 0..15.
[[nodiscard]] std::optional<std::filesystem::path> archiveBlockFolder(
    const std::filesystem::path& programDir, std::string_view firmName, int blockNumber);

// The archived files of one block folder, oldest first (by the time in their names).
[[nodiscard]] std::vector<std::filesystem::path> archivedFiles(const std::filesystem::path& blockFolder);

enum class ArchiveOutcome {
    Written,    // a new file
    Unchanged,  // the newest archived file holds the same bytes; nothing written
    Failed,     // no folder for it, or the file could not be written
};

struct ArchiveResult {
    ArchiveOutcome outcome = ArchiveOutcome::Failed;
    std::filesystem::path file;  // the new file, or the identical newest one; on failure the
                                 // folder or file that could not be made
};

// Keeps `allProcessesFile` (the 34816 bytes "Сохранить все..." writes) in the block's archive
// folder, creating its levels, written whole or not at all. An archived file is never
// replaced.
[[nodiscard]] ArchiveResult archiveDownload(const std::filesystem::path& programDir,
    std::string_view firmName, int blockNumber, std::span<const std::uint8_t> allProcessesFile,
    const LocalTime& time);

} // namespace lvk9::files
