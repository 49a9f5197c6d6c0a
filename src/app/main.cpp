#include "app/Application.h"
#include "app/FirmCollation.h"
#include "app/Main.h"
#include "app/ProgramDir.h"
#include "app/ProgramModel.h"
#include "app/Translations.h"
#include "app/WindowHost.h"
#include "platform/DataFolder.h"
#include "platform/QtDialogs.h"
#include "platform/Utf8Path.h"
#include "serial/QtDispatcher.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    lvk9::app::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(lvk9::app::kApplicationTitle));
    lvk9::app::installToolkitTranslations(app, QLocale::system(),
        lvk9::app::toolkitTranslationFolders(QApplication::applicationDirPath()));

    lvk9::app::ModelConfig config;
    config.programDir = lvk9::app::resolveProgramDir(QApplication::arguments(),
        qEnvironmentVariable("LVK9_PROGRAM_DIR"), QApplication::applicationDirPath(),
        QString::fromStdString(lvk9::platform::pathUtf8(lvk9::platform::userDataFolder())));
    config.helpDir = QApplication::applicationDirPath().toStdString();
    config.dispatcher = lvk9::serial::makeQtDispatcher(&app);
    config.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    config.firmNameOrder = lvk9::app::firmNameCollation();
    // At once, like the process exit of the platform: no window gets to save anything, and no
    // static destructor runs under a live application object. Every file is closed by then.
    config.endProcess = [](int exitCode) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    };

    lvk9::platform::QtDialogs dialogs;
    lvk9::app::WindowHost host(dialogs);
    lvk9::platform::SteadyClock clock;
    lvk9::app::ProgramModel model(std::move(config), host, clock);
    lvk9::app::TForm1 form(model, host);
    dialogs.setParent(&form);
    if (QApplication::arguments().contains(QStringLiteral("--service")))
        form.showServiceCommands();
    // The window ends the program itself ("Выход" or its close box) with exit code 0.
    return QApplication::exec();
}
