/*
 * Stores a downloaded block's log image in its journal: after checking the image it loads the
 * twelve month files up to the image's newest hour, merges every hour record into them, then saves
 * the changed months and writes the process entries. A stored value the image would change stops
 * the merge with a Yes/No question; Yes runs the whole load and merge again from the files with
 * overwriting agreed, No ends the store with nothing written. Each failure is shown as a warning
 * box and ends the store.
 */
#include "log/StoreLogPages.h"

#include "log/LogFolder.h"
#include "log/LogImage.h"
#include "log/LogMessages.h"
#include "log/MergeHourRecord.h"
#include "log/MonthLogFile.h"
#include "log/ProcessEntries.h"

#include <optional>

namespace lvk9::log {
namespace {

constexpr int kStatusPanel = 0;

void warn(platform::Host& host, std::string_view text)
{
    platform::MessageBoxRequest request;
    request.text = std::string(text);
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Warning;
    host.dialogs().messageBox(request);
}

bool askOverwrite(platform::Host& host)
{
    platform::MessageBoxRequest request;
    request.text = std::string(kMsgConflict);
    request.buttons = platform::MsgButtons::YesNo;
    request.icon = platform::MsgIcon::Warning;
    return host.dialogs().messageBox(request) == platform::MsgResult::Yes;
}

// The twelve months up to the newest hour S: months 1 .. M of S's year, the rest of the year
// before. Years the two-digit file names cannot hold are left empty.
// False when a month file is there but cannot be read: nothing may be written then.
bool loadLastTwelveMonths(LogMonths& months, const std::filesystem::path& folder,
    const LogHour& s, platform::Host& host)
{
    int year = s.year;
    // If S is in month 3, months 1 to 3 load with S's year and months 4 to 12 with the year
    // before; a year outside kFirstLogYear to kLastLogYear leaves its months as reset.
    for (int m = 1; m <= 12; ++m) {
        if (year >= kFirstLogYear && year <= kLastLogYear) {
            const int yy = year - kFirstLogYear;
            MonthFileLoad loaded = MonthFileLoad::Missing;
            // A damaged file still lets the store go on with what was read; only Unreadable stops
            // it.
            static_cast<void>(
                LoadMonthLog(months, folder / (monthFileStem(yy, m) + ".rlg"), m, yy, host, &loaded));
            if (loaded == MonthFileLoad::Unreadable)
                return false;
        }
        if (m == s.month)
            --year;
    }
    return true;
}

enum class MergeResult { Done, Restart, Declined };

// The first channel of `record` whose value would replace a different stored one, before
// the merge changes them.
int firstDifferingChannel(LogMonths& months, std::span<const std::uint8_t, kChannelsPerRecord> record,
    const LogHour& hour)
{
    // An hour that is not a real date and time reports no channel.
    if (hour.hour < 0 || hour.hour > 23 || !isCalendarDate(hour.year, hour.month, hour.day))
        return 0;
    const auto data = months.month(hour.month).data();
    for (int channel = 1; channel <= static_cast<int>(kChannelsPerRecord); ++channel) {
        const std::uint8_t b = record[static_cast<std::size_t>(channel - 1)];
        const std::uint8_t stored = data[MonthLog::index(hour.day, hour.hour, channel)];
        // A byte above kMaxLogTemperature on either side is not counted as a differing value.
        if (b <= kMaxLogTemperature && stored <= kMaxLogTemperature && stored != b)
            return channel;
    }
    return 0;
}

MergeResult mergeImage(LogMonths& months, const process::LogImage& image,
    const LogImageInfo& info, bool& overwriteAgreed, platform::Host& host, LogConflict& conflict)
{
    for (std::size_t k = 0; k < kHourRecordCount; ++k) {
        const std::span<const std::uint8_t, kChannelsPerRecord> record(
            image.data() + recordOffset(k), kChannelsPerRecord);
        const LogHour hour = recordHour(info, k);
        // Taken before MergeHourRecord, which may change the stored values.
        const int channel = overwriteAgreed ? 0 : firstDifferingChannel(months, record, hour);
        // A true result from MergeHourRecord is taken as a conflict; once overwriting is agreed,
        // no record stops the merge.
        if (!MergeHourRecord(months, record, hour) || overwriteAgreed)
            continue;
        // Channel 0, none found, is reported as channel 1.
        conflict = {hour, channel == 0 ? 1 : channel};
        if (!askOverwrite(host))
            return MergeResult::Declined;
        overwriteAgreed = true;
        // The months now hold a part-merged state, so the caller reloads them from the files
        // before merging again.
        return MergeResult::Restart;
    }
    return MergeResult::Done;
}

} // namespace

LogStoreOutcome StoreLogPages(const process::BlockData& block, LogMonths& months,
    const std::filesystem::path& programDir, std::string_view firmName,
    std::string_view decimalSeparator, platform::Host& host, std::optional<LogConflict>* declinedConflict)
{
    if (declinedConflict)
        declinedConflict->reset();
    bool overwriteAgreed = false;
    std::optional<std::filesystem::path> folder;
    for (;;) {
        const LogImageCheck check = checkLogImage(block.logImage);
        if (!check.ok) {
            warn(host, check.message);
            return LogStoreOutcome::ImageBroken;
        }
        // Cleared on each pass so that a restart merges into the month files as stored, not into
        // the first pass's partial merge.
        months.reset();
        folder = createLogFolder(programDir, firmName, check.info.blockNumber);
        if (!folder) {
            warn(host, kMsgWriteFailed);
            return LogStoreOutcome::WriteFailed;
        }
        if (!loadLastTwelveMonths(months, *folder, check.info.s, host)) {
            warn(host, kMsgWriteFailed);
            return LogStoreOutcome::WriteFailed;
        }
        LogConflict conflict;
        const MergeResult merged = mergeImage(months, block.logImage, check.info, overwriteAgreed, host, conflict);
        if (merged == MergeResult::Declined) {
            // Nothing is written; the user must see that the journal stayed as it was.
            host.setStatusText(kStatusPanel, notUpdatedStatusText(conflict));
            if (declinedConflict)
                *declinedConflict = conflict;
            return LogStoreOutcome::Declined;
        }
        if (merged == MergeResult::Done)
            break;
    }

    // Months saved before a failure stay written.
    for (int m = 1; m <= 12; ++m) {
        if (!SaveMonthLog(months, *folder, m)) {
            warn(host, kMsgWriteFailed);
            return LogStoreOutcome::WriteFailed;
        }
    }
    // Process entries are written only after every month has been saved.
    if (!writeProcessEntries(block, *folder, decimalSeparator)) {
        warn(host, kMsgWriteFailed);
        return LogStoreOutcome::WriteFailed;
    }
    host.setStatusText(kStatusPanel, storeStatusText(months.NewHourCount));
    return LogStoreOutcome::Stored;
}

} // namespace lvk9::log
