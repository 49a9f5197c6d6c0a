#include "app/Application.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>

#include <exception>

namespace lvk9::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString beside = QDir(applicationDirPath()).filePath(QStringLiteral("translations"));
    if (m_qtTexts.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), beside) ||
        m_qtTexts.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTexts);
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
