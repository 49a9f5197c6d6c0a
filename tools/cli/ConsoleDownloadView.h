#pragma once

#include "cli/ConsolePort.h"
#include "process/ProcessTable.h"
#include "protocol/BlockReceiver.h"
#include "protocol/DownloadView.h"

#include <array>

namespace lvk9::cli {

// The download's view on a console: the data go to the block receiver as in the window; the
// log store is left to the command, which first saves the downloaded block to its file.
class ConsoleDownloadView final : public protocol::DownloadView {
public:
    ConsoleDownloadView(protocol::BlockReceiver& receiver, ConsolePort& port, int block,
        std::array<process::TableContext, 8> contexts);

    bool EnsurePortReady() override { return m_port.EnsurePortReady(); }
    int selectedBlock() override { return m_block; }
    void ClearChannelView(int channel) override { m_receiver.ClearChannelView(channel); }
    void DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive) override;
    int activeTab() override { return m_tab; }
    void setActiveTab(int index) override { m_tab = index; }
    void StoreLogPages() override { m_logComplete = true; }

    // All eight log pages arrived and wait for the store.
    bool logComplete() const { return m_logComplete; }

private:
    protocol::BlockReceiver& m_receiver;
    ConsolePort& m_port;
    int m_block;
    std::array<process::TableContext, 8> m_contexts;
    int m_tab = 0;
    bool m_logComplete = false;
};

} // namespace lvk9::cli
