#include "app/WindowHost.h"

#include "app/StatusBar.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace lvk9::app {

WindowHost::WindowHost(StatusBar& statusBar, QProgressBar& progress, QPushButton& cancel,
    LinkLamp& lamp, platform::Dialogs& dialogs)
    : m_statusBar(statusBar), m_progress(progress), m_cancel(cancel), m_lamp(lamp),
      m_dialogs(dialogs)
{
}

void WindowHost::pumpMessages()
{
    QCoreApplication::processEvents();
}

void WindowHost::setLinkLamp(platform::LampColor color)
{
    m_lampColor = color;
    switch (color) {
    case platform::LampColor::ButtonFace:
        m_lamp.setColor(m_lamp.palette().button().color());
        break;
    case platform::LampColor::Lime: m_lamp.setColor(QColor(0, 255, 0)); break;
    case platform::LampColor::Red: m_lamp.setColor(QColor(255, 0, 0)); break;
    case platform::LampColor::Yellow: m_lamp.setColor(QColor(255, 255, 0)); break;
    }
}

void WindowHost::setStatusText(int panel, const std::string& text)
{
    m_statusBar.setPanelText(panel, QString::fromStdString(text));
}

void WindowHost::setProgressVisible(bool visible)
{
    m_progress.setVisible(visible);
}

bool WindowHost::progressVisible() const
{
    return !m_progress.isHidden();  // its own flag, whether or not the window is shown
}

void WindowHost::setProgressRange(int minimum, int maximum)
{
    m_progress.setRange(minimum, maximum);
}

void WindowHost::setProgressPosition(int position)
{
    m_progress.setValue(position);
}

int WindowHost::progressPosition() const
{
    return m_progress.value();
}

void WindowHost::setCancelVisible(bool visible)
{
    m_cancel.setVisible(visible);
}

platform::MsgResult WindowHost::messageBox(const platform::MessageBoxRequest& request)
{
    return m_dialogs.messageBox(request);
}

} // namespace lvk9::app
