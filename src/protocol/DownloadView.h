#pragma once

#include <cstdint>
#include <span>

namespace lvk9::protocol {

// What the download needs of the main window beyond the host seam: the port check, the block
// chosen in ComboBoxNumRS485, the channel views, the page control and the log store.
class DownloadView {
public:
    virtual ~DownloadView() = default;

    // The port selection's EnsurePortReady.
    virtual bool EnsurePortReady() = 0;
    // Item index of ComboBoxNumRS485: the block to download.
    virtual int selectedBlock() = 0;
    virtual void ClearChannelView(int channel) = 0;
    // A channel page passed its checksum: `archive` is its 4096-byte ChannelArchive. The
    // window decodes it into BlockData and shows it (the decoder makes its tab active).
    virtual void DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive) = 0;
    virtual int activeTab() = 0;
    virtual void setActiveTab(int index) = 0;
    // All eight log pages are in BlockData's LogImage: merge them into the log files.
    virtual void StoreLogPages() = 0;
};

} // namespace lvk9::protocol
