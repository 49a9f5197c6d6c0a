/*
 * Connects the file commands' controller to the main window. ProcessFilesController works on the
 * block data and calls back through the view methods here for tabs, process selectors and
 * comments. It also uses the dialog methods, which convert requests and answers between the files
 * and platform types. Channel numbers are tab indices of PageControl1.
 */
#include "app/WindowFiles.h"

#include "app/ChannelPresenter.h"
#include "app/Main.h"
#include "views/ChannelTab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace lvk9::app {

namespace {

platform::FileDialogRequest toPlatform(const files::FileDialogRequest& request)
{
    // Copies the five fields by position, so their order must match platform::FileDialogRequest's.
    return {request.title, request.filter, request.filterIndex, request.fileName,
        request.initialDir};
}

std::optional<files::FileDialogAnswer> fromPlatform(
    const std::optional<platform::FileDialogAnswer>& answer)
{
    // No answer stays no answer; otherwise the path and filter index are carried over.
    if (!answer)
        return std::nullopt;
    return files::FileDialogAnswer{answer->path, answer->filterIndex};
}

} // namespace

WindowFiles::WindowFiles(TForm1& form, std::function<void()> storeLogPages)
    : m_form(form)
    , m_controller(form.blockData(), *this, *this, form.host(), form.settings(), form.programDir(),
          form.openDialogFilterIndex(), std::move(storeLogPages))
{
}

int WindowFiles::activeChannel() const
{
    return m_form.PageControl1->currentIndex();
}

void WindowFiles::setActiveChannel(int channel)
{
    m_form.PageControl1->setCurrentIndex(channel);
}

int WindowFiles::selectedProcess(int channel) const
{
    // The selected process is the current index of the channel tab's selector combo box.
    return m_form.channelTab(channel).selector()->currentIndex();
}

std::string WindowFiles::commentText(int channel) const
{
    return m_form.channelTab(channel).comment()->text().toStdString();
}

void WindowFiles::setCommentText(int channel, const std::string& text)
{
    m_form.channelTab(channel).comment()->setText(QString::fromStdString(text));
}

process::TableContext WindowFiles::tableContext(int channel) const
{
    return app::tableContext(m_form, channel);
}

void WindowFiles::clearChannelView(int channel)
{
    m_form.ClearChannelView(channel);
}

void WindowFiles::showDecodedChannel(int channel, const process::ChannelDecode& decoded)
{
    app::showDecodedChannel(m_form, channel, decoded);
}

void WindowFiles::showSingleProcess(int channel, const std::string& caption,
    const process::ProcessTable& table)
{
    app::showSingleProcess(m_form, channel, caption, table);
}

void WindowFiles::showBlockNumber(int block)
{
    // The combo box's signals are blocked while it is set, so showing a loaded block number fires
    // no change signal.
    const QSignalBlocker noChange(m_form.ComboBoxNumRS485);
    m_form.ComboBoxNumRS485->setCurrentIndex(block);
}

std::optional<files::FileDialogAnswer> WindowFiles::getSaveFileName(
    const files::FileDialogRequest& request)
{
    return fromPlatform(m_form.dialogs().getSaveFileName(toPlatform(request)));
}

std::optional<files::FileDialogAnswer> WindowFiles::getOpenFileName(
    const files::FileDialogRequest& request)
{
    return fromPlatform(m_form.dialogs().getOpenFileName(toPlatform(request)));
}

} // namespace lvk9::app
