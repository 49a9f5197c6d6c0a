#pragma once

#include "platform/Dialogs.h"
#include "platform/Host.h"

class QProgressBar;
class QPushButton;

namespace lvk9::app {

class StatusBar;
class LinkLamp;

// The main window as the core sees it: its message pump, status bar, lamp and questions.
class WindowHost final : public platform::Host {
public:
    WindowHost(StatusBar& statusBar, QProgressBar& progress, QPushButton& cancel, LinkLamp& lamp,
        platform::Dialogs& dialogs);

    void pumpMessages() override;
    void setLinkLamp(platform::LampColor color) override;
    platform::LampColor linkLamp() const override { return m_lampColor; }
    void setStatusText(int panel, const std::string& text) override;
    void setProgressVisible(bool visible) override;
    bool progressVisible() const override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override;
    void setCancelVisible(bool visible) override;
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request) override;

private:
    StatusBar& m_statusBar;
    QProgressBar& m_progress;
    QPushButton& m_cancel;
    LinkLamp& m_lamp;
    platform::Dialogs& m_dialogs;
    platform::LampColor m_lampColor = platform::LampColor::ButtonFace;
};

} // namespace lvk9::app
