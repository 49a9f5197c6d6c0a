/*
 * Downloads a block's archive over the link: run repeats attempts until one completes, the log is
 * refused, the user cancels or the attempt bound is reached. Each attempt sends the download
 * command and receives the eight channel pages, handing each verified page to the caller's handler
 * at once. It then receives the log pages into a staging image, which is copied to the caller's
 * LogImage only when every page checks. LineState is shared with LinkLayer: DownloadBusy guards
 * against re-entry, and CancelRequested, set by btnCancelClick, is polled by the waits. finish
 * clears both flags however the run ends.
 */
#include "protocol/ArchiveDownload.h"

#include "platform/HostHelpers.h"
#include "serial/Comm.h"

#include <algorithm>
#include <span>
#include <string>

namespace lvk9::protocol {

using platform::LampColor;

ArchiveDownload::ArchiveDownload(LinkLayer& link) : m_link(link)
{
}

void ArchiveDownload::btnCancelClick()
{
    // Only a flag: the waits in LinkLayer and the page loops see it at their next poll.
    m_link.state().CancelRequested = true;
}

DownloadOutcome ArchiveDownload::run(int block, const ChannelPageHandler& onChannelPage,
    process::LogImage& logImage)
{
    auto& state = m_link.state();
    auto& host = m_link.host();
    if (state.DownloadBusy)
        return DownloadOutcome::NotRun;
    state.DownloadBusy = true;
    state.CancelRequested = false;
    // runAttempt stamps this once its command has gone out, and DrainInput counts its countdown
    // from a recent stamp, so a run starts without one.
    state.LastDownloadTick = 0;
    m_lastOutcome = DownloadOutcome::NotRun;
    // Borrowed for this run only; finish clears it.
    m_onChannelPage = &onChannelPage;
    try {
        for (int attempt = 1;; ++attempt) {
            if (attempt > 1) {
                host.setStatusText(1, kMsgWait);
                host.setStatusText(0, kMsgAttempt + std::to_string(attempt));
            }
            const Attempt result = runAttempt(block);
            if (result == Attempt::Done) {
                logImage = m_logStaging;
                host.setProgressVisible(false);
                host.setCancelVisible(false);
                m_lastOutcome = DownloadOutcome::Success;
                break;
            }
            if (result == Attempt::LogNotAccepted) {
                host.setStatusText(0, kMsgLogNotAccepted);
                m_lastOutcome = DownloadOutcome::LogNotAccepted;
                break;
            }
            // Cancel is checked before the bound, so a cancelled run reports Cancelled even on its
            // last allowed attempt.
            if (state.CancelRequested) {
                m_lastOutcome = DownloadOutcome::Cancelled;
                break;
            }
            // With setMaxAttempts(3), attempts 1 and 2 are retried and the third failure ends the
            // run; with 0 the loop never stops here.
            if (bounded(attempt)) {
                m_lastOutcome = DownloadOutcome::AttemptsExhausted;
                break;
            }
        }
    } catch (...) {
        // The download must not stay marked busy, or "Считать" would be dead for the rest of
        // the run.
        finish();
        throw;
    }
    finish();
    return m_lastOutcome;
}

// Sets no busy flag and sends nothing.
void ArchiveDownload::refuseForWantOfPort()
{
    auto& host = m_link.host();
    auto& clock = m_link.clock();
    platform::SetLinkColor(host, clock, LampColor::Yellow);
    platform::DelayWithMessages(host, clock, kNoPortFlashMs);
    platform::SetLinkColor(host, clock, LampColor::ButtonFace);
    host.setProgressVisible(false);
    host.setCancelVisible(false);
    host.setStatusText(1, kMsgNoPort);
    m_lastOutcome = DownloadOutcome::NoPort;
}

void ArchiveDownload::finish()
{
    auto& host = m_link.host();
    host.setProgressVisible(false);
    host.setCancelVisible(false);
    host.setStatusText(1, "");
    platform::SetLinkColor(host, m_link.clock(), LampColor::ButtonFace);
    m_link.state().DownloadBusy = false;
    // A cancel ends this exchange only; the next one must not stop at its first wait.
    m_link.state().CancelRequested = false;
    m_onChannelPage = nullptr;
}

void ArchiveDownload::failPause()
{
    m_link.clock().sleepMs(kFailPauseMs);
}

int ArchiveDownload::read(std::uint8_t* buffer, int count)
{
    return m_link.comm().Read(buffer, count);
}

ArchiveDownload::Attempt ArchiveDownload::runAttempt(int block)
{
    auto& host = m_link.host();
    auto& state = m_link.state();
    host.setProgressRange(0, kProgressMax);
    host.setProgressPosition(0);
    host.pumpMessages();

    bool acknowledged = false;
    bool first = true;
    const std::uint8_t command[] = {kDownloadCommand, static_cast<std::uint8_t>(~kDownloadCommand)};
    const bool sent = m_link.SendCommand(block, command, true);
    if (!sent && !state.PortFailed && blockAddressCharacter(block)) {
        // Cancelled, or the line never fell quiet: nothing went out, the attempt failed.
        failPause();
        return Attempt::Failed;
    }
    m_link.SetReceiveMode();
    state.LastDownloadTick = m_link.clock().tickCount();
    host.setProgressVisible(true);
    host.setCancelVisible(true);

    // With a bound of 3, a page is requested at most three times: the third Repeat makes
    // bounded(3) true and fails the attempt.
    int requests = 1;  // of page p in this attempt
    for (std::size_t p = 0; p < kChannelPages;) {
        switch (receiveChannelPage(p, acknowledged, first)) {
        case Page::Accepted:
            ++p;
            requests = 1;
            break;
        case Page::Repeat:
            if (bounded(requests++))
                return Attempt::Failed;
            break;
        case Page::Failed:
            return Attempt::Failed;
        }
    }
    // Only an acknowledged block is asked for the log; the other kind is not sent this request.
    if (acknowledged) {
        const std::uint8_t logs[] = {kLogsRequest};
        m_link.SendBytes(logs);
    }
    // The four bytes stay queued: they are the start of log page 0.
    if (!m_link.WaitForBytes(kLogStartBytes, kLogTimeoutMs, true))
        return state.CancelRequested ? Attempt::Failed : Attempt::LogNotAccepted;
    for (std::size_t q = 0; q < kLogPages; ++q)
        if (!receiveLogPage(q))
            return Attempt::Failed;
    return Attempt::Done;
}

// The first page decides the variant. Eight bytes 0x00..0x07 mark an acknowledged block: its page
// then follows in full, and each later page is requested by sending its index. Any other eight
// bytes are already the page's first data bytes, so only the remaining 4090 are awaited.
ArchiveDownload::Page ArchiveDownload::receiveChannelPage(std::size_t p, bool& acknowledged, bool& first)
{
    auto& host = m_link.host();
    std::uint16_t checksum = 0;
    host.setProgressPosition(static_cast<int>(p * kArchivePageBytes));
    if (m_link.state().CancelRequested)
        return Page::Failed;
    if (acknowledged) {
        const std::uint8_t request[] = {static_cast<std::uint8_t>(p)};
        m_link.SendBytes(request);
        // The request byte is part of the checksummed stream. For page 0 it leaves the sum at 0,
        // so page 0 checks the same way in both variants.
        checksum = ChecksumUpdate(0, static_cast<std::uint8_t>(p));
    }

    constexpr int kPage = static_cast<int>(kArchivePageBytes);
    constexpr int kPreamble = static_cast<int>(kPreambleBytes);
    int got = 0;
    if (first) {
        if (!m_link.WaitForBytes(kPreamble, kPageTimeoutMs, true)) {
            failPause();
            return Page::Failed;
        }
        if (read(m_page.data(), kPreamble) < kPreamble)
            return Page::Failed;
        first = false;
        acknowledged = true;
        for (int i = 0; i < kPreamble; ++i)
            acknowledged = acknowledged && m_page[static_cast<std::size_t>(i)] == i;
        if (acknowledged) {
            if (!m_link.WaitForBytes(kPage, kPageTimeoutMs, true))
                return Page::Repeat;
            got = read(m_page.data(), kPage);
        } else {
            if (!m_link.WaitForBytes(kPage - kPreamble, kPageTimeoutMs, true)) {
                failPause();
                return Page::Failed;
            }
            got = kPreamble + read(m_page.data() + kPreamble, kPage - kPreamble);
        }
    } else {
        if (!m_link.WaitForBytes(kPage, kPageTimeoutMs, true)) {
            // Part of a page arrived, so it is asked for again; sending the request purges the
            // input queue first.
            if (acknowledged && m_link.comm().InQueCount() > 0)
                return Page::Repeat;
            failPause();
            return Page::Failed;
        }
        got = read(m_page.data(), kPage);
    }
    if (got != kPage)
        return Page::Failed;

    if (VerifyArchivePage(m_page, checksum)) {
        host.setProgressPosition(static_cast<int>((p + 1) * kArchivePageBytes));
        (*m_onChannelPage)(static_cast<int>(p), std::span<const std::uint8_t>(m_page).first(kArchiveDataBytes));
        return Page::Accepted;
    }
    // A bad page is requested again only in the acknowledged variant; otherwise the whole attempt
    // restarts.
    return acknowledged ? Page::Repeat : Page::Failed;
}

bool ArchiveDownload::receiveLogPage(std::size_t q)
{
    auto& host = m_link.host();
    host.setProgressPosition(kProgressLogBase + static_cast<int>(q * kLogPageDataBytes));
    if (!m_link.WaitForBytes(static_cast<int>(kLogPageWireBytes), kLogTimeoutMs, true)) {
        failPause();
        return false;
    }
    // Set outright after the wait, since WaitForBytes only adds the bytes it saw arrive.
    host.setProgressPosition(kProgressLogBase + static_cast<int>((q + 1) * kLogPageDataBytes));
    if (m_link.state().CancelRequested)
        return false;
    std::array<std::uint8_t, kLogPageWireBytes> page{};
    if (read(page.data(), static_cast<int>(page.size())) < static_cast<int>(page.size()))
        return false;
    const std::span<const std::uint8_t> data = std::span<const std::uint8_t>(page).first(kLogPageDataBytes);
    // Copied before the check; the staging image reaches the caller's LogImage only when the whole
    // attempt is Done.
    std::copy(data.begin(), data.end(), m_logStaging.begin() + static_cast<std::ptrdiff_t>(q * kLogPageDataBytes));
    const auto stored = static_cast<std::uint16_t>(page[kLogPageDataBytes] | (page[kLogPageDataBytes + 1] << 8));
    if (linkChecksum(data) == stored)
        return true;
    // A failed log page is never requested again: false fails the whole attempt.
    return q == 0 && linkChecksum(data.subspan(kLogPage0AltChecksumStart)) == stored;
}

} // namespace lvk9::protocol
