#pragma once

#include "app/FirmCollation.h"
#include "app/Main.h"
#include "app/ProgramModel.h"
#include "app/StatusBar.h"
#include "app/WindowHost.h"
#include "platform/Clock.h"
#include "serial/QtDispatcher.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"

#include "ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace lvk9::test {

// The program as main() puts it together, on a folder of the test's: the model with its
// scripted dialogs and the main window on it. The program's end is recorded, not carried out,
// and the machine's own serial devices are not looked at (only the folder's ports map).
class MainWindowRig {
public:
    // `deviceFactory` opens the serial devices (the in-memory line); null: the machine's.
    // `helpDir`: where the Help files are; empty: the program's folder.
    explicit MainWindowRig(const std::string& programDir, std::string decimalSeparator = ".",
        std::shared_ptr<platform::SerialDeviceFactory> deviceFactory = {}, std::string helpDir = {})
        : host(dialogs)
    {
        app::ModelConfig config;
        config.programDir = programDir;
        config.helpDir = std::move(helpDir);
        config.deviceFactory = std::move(deviceFactory);
        config.serialRoots.enabled = false;
        config.dispatcher = serial::makeQtDispatcher(qApp);
        config.decimalSeparator = std::move(decimalSeparator);
        config.firmNameOrder = app::firmNameCollation();
        config.endProcess = [this](int code) { exitCode = code; };
        model = std::make_unique<app::ProgramModel>(std::move(config), host, clock);
    }

    // Runs the window's start-up; the questions it asks must be scripted before.
    void start() { form = std::make_unique<app::TForm1>(*model, host); }

    template <class T>
    T* child(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("no control named ") + name);
        return found;
    }

    QComboBox* blockSelector() const { return child<QComboBox>("ComboBoxNumRS485"); }
    QTabWidget* pages() const { return child<QTabWidget>("PageControl1"); }
    app::StatusBar* statusBar() const { return child<app::StatusBar>("StatusBar1"); }
    QString panel(int k) const { return statusBar()->panelText(k); }
    QProgressBar* progress() const { return child<QProgressBar>("ProgressBar1"); }
    QPushButton* cancelButton() const { return child<QPushButton>("btnCancel"); }
    QToolButton* button(const char* name) const { return child<QToolButton>(name); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    views::FirmNameList* firmList() const { return child<views::FirmNameList>("ListBoxFirmName"); }
    views::ChannelTab& tab(int channel) const
    {
        return *child<views::ChannelTab>(("tsChannel" + std::to_string(channel + 1)).c_str());
    }

    ScriptedDialogs dialogs;
    app::WindowHost host;
    platform::SteadyClock clock;
    std::optional<int> exitCode;
    std::unique_ptr<app::ProgramModel> model;
    std::unique_ptr<app::TForm1> form;
};

} // namespace lvk9::test
