#pragma once

#include "log/MonthLog.h"
#include "log/StoreLogPages.h"
#include "platform/Host.h"
#include "process/BlockData.h"
#include "process/ChannelView.h"
#include "process/ProcessTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::protocol {

// The data side of a download's view (DownloadView): accepted channel pages are decoded into
// the BlockData, and the complete log image is merged into the log files. The main window's
// view and the console companion's both forward to one instance and then show what it returns.
class BlockReceiver {
public:
    // `programDir` holds the Log folder; `decimalSeparator` is the system's, used in the
    // programme texts of the process entries.
    BlockReceiver(process::BlockData& block, log::LogMonths& months, platform::Host& host,
        std::filesystem::path programDir, std::string decimalSeparator);

    // The channel (0..7) has no processes any more; the caller clears its widgets.
    void ClearChannelView(int channel);

    // Decodes the 4096-byte ChannelArchive of `channel` (0..7) into the BlockData and fills the
    // newest process's rows, which the caller shows. A channel outside 0..7 changes nothing.
    [[nodiscard]] process::ChannelDecode DecodeChannelArchive(int channel,
        std::span<const std::uint8_t> archive, const process::TableContext& context);

    // Merges the BlockData's LogImage into the log folder of `firmName` (trimmed by the store);
    // the store reports to the user through the host. The outcome is also kept.
    log::LogStoreOutcome StoreLogPages(std::string_view firmName);

    // How the last store ended; nothing when no store ran since construction or forget().
    [[nodiscard]] std::optional<log::LogStoreOutcome> lastStoreOutcome() const { return m_lastOutcome; }
    void forget() { m_lastOutcome.reset(); }

    const std::filesystem::path& programDir() const { return m_programDir; }
    const std::string& decimalSeparator() const { return m_decimalSeparator; }

private:
    process::BlockData& m_block;
    log::LogMonths& m_months;
    platform::Host& m_host;
    std::filesystem::path m_programDir;
    std::string m_decimalSeparator;
    std::optional<log::LogStoreOutcome> m_lastOutcome;
};

} // namespace lvk9::protocol
