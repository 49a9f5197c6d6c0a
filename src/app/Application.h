#pragma once

#include <QApplication>

namespace lvk9::app {

// An exception that no handler catches is shown in a message box and the program goes on.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lvk9::app
