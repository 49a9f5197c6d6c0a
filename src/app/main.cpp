#include "app/Application.h"
#include "app/Main.h"
#include "app/ProgramDir.h"
#include "platform/QtDialogs.h"

int main(int argc, char** argv)
{
    lvk9::app::Application app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(lvk9::app::kApplicationTitle));
    const std::string programDir = lvk9::app::resolveProgramDir(QApplication::arguments(),
        qEnvironmentVariable("LVK9_PROGRAM_DIR"), QApplication::applicationDirPath());

    lvk9::platform::QtDialogs dialogs;
    lvk9::app::TForm1 form(programDir, dialogs);
    dialogs.setParent(&form);
    // The window ends the program itself ("Выход" or its close box) with exit code 0.
    return QApplication::exec();
}
