#include "cli/ConsoleDownloadView.h"

#include <utility>

namespace lvk9::cli {

ConsoleDownloadView::ConsoleDownloadView(protocol::BlockReceiver& receiver, ConsolePort& port, int block,
    std::array<process::TableContext, 8> contexts)
    : m_receiver(receiver), m_port(port), m_block(block), m_contexts(std::move(contexts))
{
}

void ConsoleDownloadView::DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive)
{
    if (channel < 0 || channel >= static_cast<int>(m_contexts.size()))
        return;
    m_tab = channel;  // the tabs follow the decoding
    // Nothing to show: the table the decoding fills is the window's.
    static_cast<void>(m_receiver.DecodeChannelArchive(channel, archive,
        m_contexts[static_cast<std::size_t>(channel)]));
}

} // namespace lvk9::cli
