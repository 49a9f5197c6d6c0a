#pragma once

#include "process/BlockData.h"
#include "protocol/ArchivePage.h"
#include "protocol/DownloadView.h"
#include "protocol/LinkLayer.h"

#include <array>
#include <cstddef>
#include <cstdint>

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
    Success,            // channels and log received; the log store was called
    NoPort,             // EnsurePortReady failed; nothing was sent
    LogNotAccepted,     // the log did not start in time; the channels decoded so far stay
    Cancelled,          // "Отмена"
    AttemptsExhausted,  // the bound set with setMaxAttempts was reached
};

// "Считать": downloads the eight channel pages and the log of the chosen block, repeating
// until it succeeds or the user cancels. The window owns one instance and runs
// SpeedButtonReadClick from the button and the menu item, btnCancelClick from "Отмена".
class ArchiveDownload {
public:
    ArchiveDownload(LinkLayer& link, DownloadView& view, process::LogImage& logImage);

    void SpeedButtonReadClick();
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

    Attempt runAttempt();
    Page receiveChannelPage(std::size_t p, bool& acknowledged, bool& first);
    bool bounded(int count) const { return m_maxAttempts > 0 && count >= m_maxAttempts; }
    bool receiveLogPage(std::size_t q);
    void refuseForWantOfPort();
    void finish();
    void failPause();
    int read(std::uint8_t* buffer, int count);

    LinkLayer& m_link;
    DownloadView& m_view;
    process::LogImage& m_logImage;
    std::array<std::uint8_t, kArchivePageBytes> m_page{};
    // Log pages collect here and reach BlockData only when all eight are good, so that an
    // interrupted download never leaves a log image torn between two blocks.
    process::LogImage m_logStaging{};
    int m_maxAttempts = 0;
    DownloadOutcome m_lastOutcome = DownloadOutcome::NotRun;
};

} // namespace lvk9::protocol
