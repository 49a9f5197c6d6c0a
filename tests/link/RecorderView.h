/*
 * Stands in for the main window during a download. Each call the download makes is counted or
 * remembered in public fields that a test reads afterwards, and setting portReady to false makes
 * port preparation fail. DecodeChannelArchive keeps the archive bytes per channel and makes that
 * channel's tab active, and StoreLogPages copies the referenced image at the moment of the call.
 */
#pragma once

#include "process/BlockData.h"
#include "protocol/DownloadView.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lvk9::test {

// What the main window would do during a download, remembered.
class RecorderView final : public protocol::DownloadView {
public:
    RecorderView(const process::LogImage& logImage, int block) : m_logImage(logImage), m_block(block) {}

    bool EnsurePortReady() override
    {
        ++ensureCalls;
        return portReady;
    }
    int selectedBlock() override { return m_block; }
    void ClearChannelView(int channel) override { cleared.push_back(channel); }
    void DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive) override
    {
        decoded.push_back(channel);
        // at() throws for a channel outside 0..7 instead of writing past the eight pages.
        pages.at(static_cast<std::size_t>(channel)).assign(archive.begin(), archive.end());
        tab = channel;  // the decoder makes the channel's tab active
    }
    int activeTab() override { return tab; }
    void setActiveTab(int index) override { tab = index; }
    void StoreLogPages() override { stored.push_back(m_logImage); }

    bool portReady = true;
    int ensureCalls = 0;
    int tab = 0;
    std::vector<int> cleared;
    std::vector<int> decoded;
    std::array<std::vector<std::uint8_t>, 8> pages;
    std::vector<process::LogImage> stored;

private:
    // Held by reference, so the image must outlive the recorder; each stored copy shows what the
    // image held when StoreLogPages was called.
    const process::LogImage& m_logImage;
    int m_block;
};

} // namespace lvk9::test
