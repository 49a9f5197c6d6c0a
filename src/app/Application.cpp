/*
 * Event delivery runs inside a try block. An exception that escapes a handler is shown in a
 * critical message box over the active window, titled with the display name, and notify then
 * returns false.
 */
#include "app/Application.h"

#include <QMessageBox>

#include <exception>

namespace lvk9::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(),
            QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(),
            QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

} // namespace lvk9::app
