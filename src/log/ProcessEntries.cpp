/*
 * Files each recorded process of every channel into the ".ini" file of the month its start falls
 * in, as a key pair in the section "Channel<n>": "B<dd>" with the start time "hh:mm" and "Z<dd>"
 * with the programme text. Entries are visited channel by channel in index order, and the first
 * failed write ends the run.
 */
#include "log/ProcessEntries.h"

#include "log/LogFolder.h"
#include "log/MonthLogFile.h"
#include "log/ProgrammeText.h"
#include "platform/PrivateProfile.h"
#include "process/ProcessHeader.h"

#include <algorithm>
#include <string>

namespace lvk9::log {
namespace {

constexpr int kLastYy = 99;  // a two-digit file name cannot hold more

std::string twoDigits(int value)
{
    std::string text;
    text += static_cast<char>('0' + value / 10 % 10);
    text += static_cast<char>('0' + value % 10);
    return text;
}

bool isFileableStart(const process::PackedDateTime& start)
{
    // A start with a year above 99 is skipped, since the "yymm" file name could not hold it.
    return !process::IsInvalidPackedDate(start) && start.year <= kLastYy;
}

} // namespace

bool writeProcessEntries(const process::BlockData& block, const std::filesystem::path& folder,
    std::string_view decimalSeparator)
{
    for (std::size_t c = 0; c < process::kChannelCount; ++c) {
        const auto& channel = block.channels[c];
        // The index count is clamped, so a count above kMaxProcesses reads no entry past the
        // index.
        const std::size_t count = std::min<std::size_t>(channel.processCount, process::kMaxProcesses);
        const std::string section = "Channel" + std::to_string(c + 1);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& entry = channel.processIndex[i];
            const process::PackedDateTime start = process::ProcessHeader(entry).start();
            if (!isFileableStart(start))
                continue;
            const std::string file =
                pathToUtf8(folder / (monthFileStem(start.year, start.month) + ".ini"));
            const std::string dd = twoDigits(start.day);
            // A start at 7:05 on day 9 writes B09=07:05; a later entry of the same day overwrites
            // both keys.
            const std::string time = twoDigits(start.hour) + ":" + twoDigits(start.minute);
            if (!platform::writeProfileString(file, section, "B" + dd, time))
                return false;
            if (!platform::writeProfileString(
                    file, section, "Z" + dd, programmeText(entry, decimalSeparator)))
                return false;
        }
    }
    return true;
}

} // namespace lvk9::log
