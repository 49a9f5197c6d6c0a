/*
 * Adapts the main window to the archive download. ArchiveDownload drives the transfer over a
 * LinkLayer built on the window port's comm. It calls back through the DownloadView methods here
 * to check the port, read and switch tabs, clear channels, decode each received channel archive
 * and store log pages. m_link is declared before m_download, so it already exists when m_download
 * is given it.
 */
#include "app/WindowDownload.h"

#include "app/ChannelPresenter.h"
#include "app/Main.h"
#include "app/WindowPort.h"
#include "protocol/BlockReceiver.h"

#include <QTabWidget>

namespace lvk9::app {

WindowDownload::WindowDownload(TForm1& form, WindowPort& port, protocol::BlockReceiver& receiver)
    : m_form(form)
    , m_port(port)
    , m_receiver(receiver)
    , m_link(port.comm(), form.host(), form.clock(), form.state(),
          [&port] { return port.ReopenPort(); })
    , m_download(m_link, *this, form.blockData().logImage)
{
}

// Port readiness is decided entirely by the window port.
bool WindowDownload::EnsurePortReady()
{
    return m_port.EnsurePortReady();
}

int WindowDownload::selectedBlock()
{
    return m_form.blockNumber();
}

void WindowDownload::ClearChannelView(int channel)
{
    m_form.ClearChannelView(channel);
}

void WindowDownload::DecodeChannelArchive(int channel, std::span<const std::uint8_t> archive)
{
    // Decoded with the channel's current table context and shown on its tab straight away.
    const process::ChannelDecode decoded =
        m_receiver.DecodeChannelArchive(channel, archive, tableContext(m_form, channel));
    showDecodedChannel(m_form, channel, decoded);
}

int WindowDownload::activeTab()
{
    return m_form.PageControl1->currentIndex();
}

void WindowDownload::setActiveTab(int index)
{
    m_form.PageControl1->setCurrentIndex(index);
}

void WindowDownload::StoreLogPages()
{
    // Pages are stored under the firm currently shown in the main window.
    m_receiver.StoreLogPages(m_form.currentFirmName().toStdString());
}

} // namespace lvk9::app
