// QtDialogs, the adapter every window's questions go through, with the toolkit's real boxes:
// each button must give its own answer, and the file dialogs must start where and on the
// filter the request says. The main window's start-up and "Открыть..." run on it as main()
// puts them together.

#include "app/Main.h"
#include "app/ProgramModel.h"
#include "app/WindowHost.h"
#include "platform/QtDialogs.h"
#include "serial/QtDispatcher.h"

#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using lvk9::platform::FileDialogRequest;
using lvk9::platform::MessageBoxRequest;
using lvk9::platform::MsgButtons;
using lvk9::platform::MsgResult;
using lvk9::platform::QtDialogs;
using lvk9::test::TempDir;

namespace {

// Acts on the next modal dialog of type T once it is shown.
template <class T>
void whenShown(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

void clickButton(QMessageBox::StandardButton which)
{
    whenShown<QMessageBox>([which](QMessageBox* box) {
        QAbstractButton* button = box->button(which);
        QVERIFY(button);
        button->click();
    });
}

std::string dirOf(const QFileDialog* dialog)
{
    return std::filesystem::weakly_canonical(dialog->directory().absolutePath().toStdString()).string();
}

std::string canonicalText(const std::filesystem::path& path)
{
    return std::filesystem::weakly_canonical(path).string();
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // A swapped pair would act against the user's choice: Abort ends the program at start-up,
    // Yes overwrites the journal.
    void eachButtonGivesItsOwnAnswer()
    {
        using B = QMessageBox;
        struct Case {
            MsgButtons buttons;
            B::StandardButton clicked;
            MsgResult answer;
        };
        const Case cases[] = {
            {MsgButtons::Ok, B::Ok, MsgResult::Ok},
            {MsgButtons::OkCancel, B::Ok, MsgResult::Ok},
            {MsgButtons::OkCancel, B::Cancel, MsgResult::Cancel},
            {MsgButtons::YesNo, B::Yes, MsgResult::Yes},
            {MsgButtons::YesNo, B::No, MsgResult::No},
            {MsgButtons::YesNoCancel, B::Yes, MsgResult::Yes},
            {MsgButtons::YesNoCancel, B::No, MsgResult::No},
            {MsgButtons::YesNoCancel, B::Cancel, MsgResult::Cancel},
            {MsgButtons::AbortRetryIgnore, B::Abort, MsgResult::Abort},
            {MsgButtons::AbortRetryIgnore, B::Retry, MsgResult::Retry},
            {MsgButtons::AbortRetryIgnore, B::Ignore, MsgResult::Ignore},
            {MsgButtons::RetryCancel, B::Retry, MsgResult::Retry},
            {MsgButtons::RetryCancel, B::Cancel, MsgResult::Cancel},
        };
        QtDialogs dialogs;
        for (const Case& c : cases) {
            MessageBoxRequest request;
            request.text = "Вопрос";
            request.buttons = c.buttons;
            clickButton(c.clicked);
            QCOMPARE(dialogs.messageBox(request), c.answer);
        }
    }

    void boxShowsTextCaptionAndDefaultButton()
    {
        QtDialogs dialogs;
        MessageBoxRequest request;
        request.text = "Выбранный COM-порт (COM3) не существует.";
        request.caption = "Ошибка чтения файла";
        request.buttons = MsgButtons::AbortRetryIgnore;
        request.defaultButton = 1;
        QString text;
        QString title;
        bool retryIsDefault = false;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            retryIsDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Retry);
            box->button(QMessageBox::Ignore)->click();
        });
        QCOMPARE(dialogs.messageBox(request), MsgResult::Ignore);
        QCOMPARE(text, QStringLiteral("Выбранный COM-порт (COM3) не существует."));
        QCOMPARE(title, QStringLiteral("Ошибка чтения файла"));
        QVERIFY(retryIsDefault);
    }

    // The filter index picks the filter the dialog starts on, and the one the user ends on
    // comes back as its index.
    void fileDialogStartsWhereAndOnTheFilterAsked()
    {
        TempDir dir;
        dir.write("b.lvka", "x");
        QtDialogs dialogs;
        FileDialogRequest request;
        request.filter = "Один процесс (*.LVK)|*.lvk|Все процессы (*.LVKA)|*.lvka|Все файлы (*.*)|*.*";
        request.filterIndex = 2;
        request.initialDir = dir.root().string();
        std::string startDir;
        QString startFilter;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            startDir = dirOf(dialog);
            startFilter = dialog->selectedNameFilter();
            dialog->selectNameFilter(dialog->nameFilters().at(2));
            dialog->selectFile(QString::fromStdString(dir.path("b.lvka")));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto answer = dialogs.getOpenFileName(request);
        QVERIFY(answer.has_value());
        QCOMPARE(startDir, canonicalText(dir.root()));
        QCOMPARE(startFilter, QStringLiteral("Все процессы (*.LVKA) (*.lvka *.LVKA)"));
        QCOMPARE(answer->filterIndex, 3);
        QCOMPARE(canonicalText(answer->path), canonicalText(dir.path("b.lvka")));

        whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(!dialogs.getOpenFileName(request).has_value());
    }

    // The program as main() builds it, on the toolkit's dialogs: the start-up's Ignore goes on
    // without the port; "Открыть..." starts in the program's folder on the stored filter, and
    // again there after a file of another folder was opened.
    void mainWindowOnTheToolkitsDialogs()
    {
        TempDir dir;
        dir.write("LVK-9.ini", "[Config]\r\nFilterIndex=1\r\n");
        std::filesystem::create_directories(dir.root() / "elsewhere");
        const std::string elsewhere = (dir.root() / "elsewhere" / "not-a-process.lvk").string();
        dir.write("elsewhere/not-a-process.lvk", "abc");

        QtDialogs dialogs;
        lvk9::app::WindowHost host(dialogs);
        lvk9::platform::SteadyClock clock;
        std::optional<int> exitCode;
        lvk9::app::ModelConfig config;
        config.programDir = dir.root().string();
        config.serialRoots.enabled = false;
        config.dispatcher = lvk9::serial::makeQtDispatcher(qApp);
        config.endProcess = [&](int code) { exitCode = code; };
        lvk9::app::ProgramModel model(std::move(config), host, clock);

        clickButton(QMessageBox::Ignore);  // "COM1 does not exist. Continue?"
        lvk9::app::TForm1 form(model, host);
        dialogs.setParent(&form);
        QVERIFY(!exitCode.has_value());
        QVERIFY(model.line().state().PortFailed);
        QVERIFY(form.isVisible());

        auto* open = form.findChild<QToolButton*>(QStringLiteral("SpeedButtonOpen"));
        QVERIFY(open);
        std::vector<std::string> startDirs;
        std::vector<QString> startFilters;
        auto chooseElsewhere = [&](QFileDialog* dialog) {
            startDirs.push_back(dirOf(dialog));
            startFilters.push_back(dialog->selectedNameFilter());
            dialog->selectFile(QString::fromStdString(elsewhere));
            clickButton(QMessageBox::Ok);  // the file is no process file
            static_cast<QDialog*>(dialog)->accept();
        };
        whenShown<QFileDialog>(chooseElsewhere);
        open->click();
        whenShown<QFileDialog>(chooseElsewhere);
        open->click();

        QCOMPARE(startDirs.size(), std::size_t(2));
        QCOMPARE(startDirs[0], canonicalText(dir.root()));
        QCOMPARE(startDirs[1], canonicalText(dir.root()));  // not the folder of the last file
        QCOMPARE(startFilters[0], QStringLiteral("Один процесс (*.LVK) (*.lvk *.LVK)"));  // the stored filter
        QCOMPARE(startFilters[1], QStringLiteral("Один процесс (*.LVK) (*.lvk *.LVK)"));
    }

    // Abort on the start-up's port question ends the program with exit code 1.
    void abortAtStartUpEndsTheProgram()
    {
        TempDir dir;
        QtDialogs dialogs;
        lvk9::app::WindowHost host(dialogs);
        lvk9::platform::SteadyClock clock;
        std::optional<int> exitCode;
        lvk9::app::ModelConfig config;
        config.programDir = dir.root().string();
        config.serialRoots.enabled = false;
        config.endProcess = [&](int code) { exitCode = code; };
        lvk9::app::ProgramModel model(std::move(config), host, clock);
        clickButton(QMessageBox::Abort);
        model.start();
        QCOMPARE(exitCode, std::optional<int>(1));
    }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
