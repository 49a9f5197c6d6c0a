#pragma once

#include "process/BlockData.h"
#include "protocol/ArchivePage.h"
#include "protocol/LinkLayer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace lvk9::protocol {

// The reply of a block to the download command.
constexpr std::uint8_t kDownloadCommand = 0x02;
constexpr std::size_t kPreambleBytes = 8;  // 0x00 .. 0x07 in the acknowledged variant
constexpr std::size_t kChannelPages = process::kChannelCount;
constexpr std::size_t kLogPages = process::kLogPageCount;
constexpr std::size_t kLogPageDataBytes = process::kLogPageBytes;
constexpr std::size_t kLogPageWireBytes = kLogPageDataBytes + 2;
constexpr std::uint8_t kLogsRequest = 0x08;  // acknowledged variant, after the last channel page
constexpr std::size_t kLogStartBytes = 4;
// Log page 0 begins with the block's address character and its complement, which some blocks
// leave out of the checksum.
constexpr std::size_t kLogPage0AltChecksumStart = 2;

constexpr int kProgressLogBase = static_cast<int>(kChannelPages * kArchivePageBytes);                // 32784
constexpr int kProgressMax = kProgressLogBase + static_cast<int>(kLogPages * kLogPageDataBytes);    // 34832
static_assert(kProgressMax == 34832);

constexpr std::uint32_t kPageTimeoutMs = 3000;
constexpr std::uint32_t kLogTimeoutMs = 12000;
constexpr std::uint32_t kFailPauseMs = 100;        // blocking, after a wait that failed
constexpr std::uint32_t kNoPortFlashMs = 100;

inline constexpr const char* kMsgNoPort = "Нет COM-порта...";
inline constexpr const char* kMsgAttempt = "Попытка связи № ";
inline constexpr const char* kMsgLogNotAccepted = "Журнал пропарки не принят";

// How the last run of SpeedButtonReadClick ended.
enum class DownloadOutcome {
    NotRun,             // no run finished yet
    Success,            // channels and log received
    NoPort,             // the port could not be used; nothing was sent
    LogNotAccepted,     // the log did not start in time; the channels decoded so far stay
    Cancelled,          // "Отмена"
    AttemptsExhausted,  // the bound set with setMaxAttempts was reached
};

// Receives each channel page that passed its checksum: the channel 0..7 and its 4096-byte
// ChannelArchive.
using ChannelPageHandler = std::function<void(int channel, std::span<const std::uint8_t> archive)>;

// "Считать" on the line: downloads the eight channel pages and the log of a block, repeating
// until it succeeds or the user cancels. It knows nothing of windows: the owner checks the
// port, clears the channels, and decodes the pages as they arrive.
class ArchiveDownload {
public:
    explicit ArchiveDownload(LinkLayer& link);

    // Runs the transfer of `block`. Each accepted channel page goes to `onChannelPage` at once;
    // `logImage` receives the log only when all eight log pages are good, so an interrupted
    // download never leaves it torn between two blocks. A run while DownloadBusy is set does
    // nothing and returns NotRun.
    DownloadOutcome run(int block, const ChannelPageHandler& onChannelPage, process::LogImage& logImage);
    // The port may not be used: the lamp flashes yellow and panel 1 says "Нет COM-порта...".
    void refuseForWantOfPort();
    void btnCancelClick();

    // Bounds the attempts of a run, and the requests of one page within an attempt of the
    // acknowledged variant, to `attempts`; 0 (the default) leaves both unbounded, as the
    // window has them. For callers nobody can cancel, such as a scheduled download.
    void setMaxAttempts(int attempts) { m_maxAttempts = attempts < 0 ? 0 : attempts; }
    int maxAttempts() const { return m_maxAttempts; }
    DownloadOutcome lastOutcome() const { return m_lastOutcome; }

private:
    enum class Attempt { Done, Failed, LogNotAccepted };
    enum class Page { Accepted, Repeat, Failed };

    Attempt runAttempt(int block);
    Page receiveChannelPage(std::size_t p, bool& acknowledged, bool& first);
    bool bounded(int count) const { return m_maxAttempts > 0 && count >= m_maxAttempts; }
    bool receiveLogPage(std::size_t q);
    void finish();
    void failPause();
    int read(std::uint8_t* buffer, int count);

    LinkLayer& m_link;
    const ChannelPageHandler* m_onChannelPage = nullptr;  // during a run
    std::array<std::uint8_t, kArchivePageBytes> m_page{};
    process::LogImage m_logStaging{};
    int m_maxAttempts = 0;
    DownloadOutcome m_lastOutcome = DownloadOutcome::NotRun;
};

} // namespace lvk9::protocol
