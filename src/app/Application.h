#pragma once

#include <QApplication>
#include <QTranslator>

namespace lvk9::app {

// An exception that no handler catches is shown in a message box and the program goes on.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Qt's own texts (standard buttons, file dialogs) in Russian, as on the plants' Windows:
    // from the translations folder beside the program (windeployqt puts them there), else
    // from Qt's own.
    QTranslator m_qtTexts;
};

} // namespace lvk9::app
