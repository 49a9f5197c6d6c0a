#pragma once

#include "protocol/ArchiveDownload.h"
#include "protocol/DownloadView.h"
#include "protocol/LinkLayer.h"

namespace lvk9::protocol {
class BlockReceiver;
}

namespace lvk9::app {

class TForm1;
class WindowPort;

// "Считать" in the main window: the download runs on the window's port and host; accepted
// pages are decoded into the block data and shown on their tabs as they arrive.
class WindowDownload final : private protocol::DownloadView {
public:
    WindowDownload(TForm1& form, WindowPort& port, protocol::BlockReceiver& receiver);

    void SpeedButtonReadClick() { m_download.SpeedButtonReadClick(); }
    void btnCancelClick() { m_download.btnCancelClick(); }
    protocol::LinkLayer& link() { return m_link; }

private:
    bool EnsurePortReady() override;
    int selectedBlock() override;
    void ClearChannelView(int channel) override;
    void DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive) override;
    int activeTab() override;
    void setActiveTab(int index) override;
    void StoreLogPages() override;

    TForm1& m_form;
    WindowPort& m_port;
    protocol::BlockReceiver& m_receiver;
    protocol::LinkLayer m_link;
    protocol::ArchiveDownload m_download;
};

} // namespace lvk9::app
