/*
 * Gives host operations access to the main window's status widgets. attach stores pointers to the
 * status bar, progress bar, cancel button and link lamp, and detach clears them. Every widget call
 * checks its pointer first, so calls made while detached do nothing and the getters return 0 or
 * false. pumpMessages processes pending Qt events once.
 */
#include "app/WindowHost.h"

#include "app/StatusBar.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace lvk9::app {

WindowHost::WindowHost(platform::Dialogs& dialogs) : m_dialogs(dialogs)
{
}

void WindowHost::attach(StatusBar& statusBar, QProgressBar& progress, QPushButton& cancel,
    LinkLamp& lamp)
{
    m_statusBar = &statusBar;
    m_progress = &progress;
    m_cancel = &cancel;
    m_lamp = &lamp;
}

void WindowHost::detach()
{
    m_statusBar = nullptr;
    m_progress = nullptr;
    m_cancel = nullptr;
    m_lamp = nullptr;
}

void WindowHost::pumpMessages()
{
    // Processes the events pending on the calling thread, then returns.
    QCoreApplication::processEvents();
}

void WindowHost::setLinkLamp(platform::LampColor color)
{
    // The colour is remembered before the null check, so it is kept even while no lamp is
    // attached.
    m_lampColor = color;
    if (!m_lamp)
        return;
    switch (color) {
    case platform::LampColor::ButtonFace:
        // ButtonFace takes the lamp's own palette button colour at the time of the call.
        m_lamp->setColor(m_lamp->palette().button().color());
        break;
    case platform::LampColor::Lime: m_lamp->setColor(QColor(0, 255, 0)); break;
    case platform::LampColor::Red: m_lamp->setColor(QColor(255, 0, 0)); break;
    case platform::LampColor::Yellow: m_lamp->setColor(QColor(255, 255, 0)); break;
    }
}

void WindowHost::setStatusText(int panel, const std::string& text)
{
    if (m_statusBar)
        m_statusBar->setPanelText(panel, QString::fromStdString(text));
}

void WindowHost::setProgressVisible(bool visible)
{
    if (m_progress)
        m_progress->setVisible(visible);
}

bool WindowHost::progressVisible() const
{
    return m_progress && !m_progress->isHidden();  // its own flag, whether or not the window is shown
}

void WindowHost::setProgressRange(int minimum, int maximum)
{
    if (m_progress)
        m_progress->setRange(minimum, maximum);
}

void WindowHost::setProgressPosition(int position)
{
    if (m_progress)
        m_progress->setValue(position);
}

int WindowHost::progressPosition() const
{
    // Detached, the position reads as 0.
    return m_progress ? m_progress->value() : 0;
}

void WindowHost::setCancelVisible(bool visible)
{
    if (m_cancel)
        m_cancel->setVisible(visible);
}

} // namespace lvk9::app
