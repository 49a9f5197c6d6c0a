#pragma once

#include "platform/Dialogs.h"
#include "platform/Host.h"

class QProgressBar;
class QPushButton;

namespace lvk9::app {

class StatusBar;
class LinkLamp;

// The main window as the core sees it: its message pump, status bar, lamp and dialogs. It
// exists before the window (the model is built first) and draws on the window's status bar
// once the window attaches it; until then only the pump and the dialogs work.
class WindowHost final : public platform::Host {
public:
    explicit WindowHost(platform::Dialogs& dialogs);

    void attach(StatusBar& statusBar, QProgressBar& progress, QPushButton& cancel, LinkLamp& lamp);
    void detach();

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
    platform::Dialogs& dialogs() override { return m_dialogs; }

private:
    platform::Dialogs& m_dialogs;
    StatusBar* m_statusBar = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    LinkLamp* m_lamp = nullptr;
    platform::LampColor m_lampColor = platform::LampColor::ButtonFace;
};

} // namespace lvk9::app
