/*
 * Declares the main window's adapter for Save, Save All and Open. The three button handlers
 * forward to a ProcessFilesController. The view and dialog interfaces it calls back are inherited
 * privately, so they are reachable through those base interfaces but not through the class's
 * public members.
 */
#pragma once

#include "files/FileDialogs.h"
#include "files/ProcessFilesController.h"
#include "files/ProcessFilesView.h"

#include <functional>

namespace lvk9::app {

class TForm1;

// The three file commands of the main window on its tabs, its dialogs and its block data.
class WindowFiles final : private files::ProcessFilesView, private files::FileDialogs {
public:
    // storeLogPages is passed through unchanged to the controller.
    WindowFiles(TForm1& form, std::function<void()> storeLogPages);

    void SpeedButtonSaveClick() { m_controller.SpeedButtonSaveClick(); }
    void SpeedButtonSaveAllClick() { m_controller.SpeedButtonSaveAllClick(); }
    void SpeedButtonOpenClick() { m_controller.SpeedButtonOpenClick(); }

private:
    // Channel indices here are tab positions of the form's page control.
    int activeChannel() const override;
    void setActiveChannel(int channel) override;
    int selectedProcess(int channel) const override;
    std::string commentText(int channel) const override;
    void setCommentText(int channel, const std::string& text) override;
    process::TableContext tableContext(int channel) const override;
    void clearChannelView(int channel) override;
    void showDecodedChannel(int channel, const process::ChannelDecode& decoded) override;
    void showSingleProcess(int channel, const std::string& caption,
        const process::ProcessTable& table) override;
    // Sets the block selector without firing its change signal.
    void showBlockNumber(int block) override;

    std::optional<files::FileDialogAnswer> getSaveFileName(
        const files::FileDialogRequest& request) override;
    std::optional<files::FileDialogAnswer> getOpenFileName(
        const files::FileDialogRequest& request) override;

    TForm1& m_form;
    // Built from the form's block data, host, settings and program folder, with this object
    // serving as both view and dialogs.
    files::ProcessFilesController m_controller;
};

} // namespace lvk9::app
