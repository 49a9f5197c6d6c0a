/*
 * Drives the program's main window through Qt Test, one private slot per check. Started builds a
 * temporary folder with optional LVK-9.ini bytes and COM ports that are symlinks to /dev/null. It
 * then builds a MainWindowRig, queues an Ignore answer for the start-up port prompt and starts the
 * window. OnTheLine builds the same folder but wires the rig to an in-memory serial line and
 * leaves the start to the test. Checks then read widgets through the rig's accessors, the message
 * requests recorded by the scripted dialogs, and the settings file written into the folder.
 * UrlCatcher stands in for the desktop's handler of file URLs.
 */
#include "app/Main.h"
#include "app/StatusBar.h"
#include "app/AppSettings.h"
#include "app/FirmCollation.h"
#include "platform/Cp1251.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsFile.h"
#include "serial/PortSelection.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"

#include "MainWindowRig.h"
#include "MemorySerialLine.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using lvk9::app::TForm1;
using lvk9::test::MainWindowRig;
using lvk9::test::ScriptedDialogs;
using lvk9::test::TempDir;

namespace {

// A main window on a temporary ProgramDir whose ending is recorded instead of ending the test.
struct Started {
    // Declared before rig, so it is built before the member initializer calls makeRig, which
    // writes into it.
    TempDir dir;
    std::unique_ptr<MainWindowRig> rig;
    TForm1* form = nullptr;
    // Bound to a member of rig, so it is valid only while rig lives; it is declared after rig so
    // that rig is already initialized when the reference is bound.
    std::optional<int>& exitCode;
    ScriptedDialogs& dialogs;

    // `ports` are registered as COM ports of the folder (on a device that is not a serial
    // port, so each is present but cannot be opened).
    explicit Started(const std::string& settingsBytes = {}, std::vector<int> ports = {})
        : rig(makeRig(settingsBytes, ports)), exitCode(rig->exitCode), dialogs(rig->dialogs)
    {
        // No port can be opened (the machine's own devices are not looked at): the start-up
        // asks about the configured port and goes on without it.
        dialogs.answerMessage(lvk9::platform::MsgResult::Ignore);
        // The Ignore answer must be queued before start, because the missing-port question is
        // asked while the window starts.
        rig->start();
        form = rig->form.get();
    }

    // Runs inside the member-initializer list, before the constructor body; it relies only on dir,
    // which is already constructed.
    std::unique_ptr<MainWindowRig> makeRig(const std::string& settingsBytes, const std::vector<int>& ports)
    {
        // Empty bytes mean no settings file at all, so the program starts on its defaults and
        // writes its own file (see firstStartInAnEmptyFolder).
        if (!settingsBytes.empty())
            dir.write("LVK-9.ini", settingsBytes);
        // Each number n becomes the entry ports/COMn; create_directories does nothing when the
        // folder exists, but create_symlink throws if the same number is listed twice.
        for (const int n : ports) {
            std::filesystem::create_directories(dir.root() / "ports");
            std::filesystem::create_symlink("/dev/null", dir.root() / "ports" / ("COM" + std::to_string(n)));
        }
        return std::make_unique<MainWindowRig>(dir.root().string());
    }

    std::string settings() const { return dir.read("LVK-9.ini"); }
    lvk9::platform::SettingsFile settingsFile() const { return lvk9::platform::SettingsFile(dir.path("LVK-9.ini")); }
    // Text of the k-th page of the main tab widget, counted from 0.
    QString tab(int k) const { return rig->pages()->tabText(k); }
    QString panel0() const { return rig->panel(0); }
    QString firmName() const { return QString::fromStdString(rig->model->currentFirmName()); }
};

// The main window on the in-memory serial line, with the given COM ports listed in the
// program's folder; the test starts it.
struct OnTheLine {
    // Settings and ports are placed before the rig is constructed, so the window sees them when
    // the test calls start.
    explicit OnTheLine(const std::vector<int>& ports, const std::string& settingsBytes = {})
    {
        if (!settingsBytes.empty())
            dir.write("LVK-9.ini", settingsBytes);
        for (const int n : ports)
            plug(n);
        rig = std::make_unique<MainWindowRig>(dir.root().string(), ".", line.factory());
    }
    // Can also be called after start, which makes a port appear while the program runs (see
    // afterIgnoreOnlyTheConfiguredPortIsOpened).
    void plug(int n)
    {
        std::filesystem::create_directories(dir.root() / "ports");
        std::filesystem::create_symlink("/dev/null", dir.root() / "ports" / ("COM" + std::to_string(n)));
    }

    TempDir dir;
    // The line is built on this clock, so the clock must be declared before it.
    lvk9::platform::VirtualClock lineClock;
    lvk9::platform::MemorySerialLine line{lineClock, nullptr};
    // Declared last, so it is destroyed first, before the line and the clock it was wired to.
    std::unique_ptr<MainWindowRig> rig;
};

QSize screenSize()
{
    // Used to check that the test runs on its configured screen before positions are compared.
    return QGuiApplication::primaryScreen()->geometry().size();
}

} // namespace

// What the desktop was asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL passed to open, in call order.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name "open" given at registration, passing the URL.
    void open(const QUrl& url) { urls.push_back(url); }
};

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // An installed program keeps its settings in the user's data folder, its Help files
    // beside itself.
    void helpFilesAreReadFromTheProgramsFolder()
    {
        TempDir data;
        TempDir program;
        std::filesystem::create_directories(program.root() / "Help");
        program.write("Help/Lvk9help.hlp", "help");
        data.write("Help/LVK9Help.chm", "not this one");
        // The data folder is the first argument and the program folder the fourth. Only the
        // program folder has the .hlp file, while only the data folder has the .chm file, so each
        // folder shows which one is searched.
        MainWindowRig rig(data.root().string(), ".", {}, program.root().string());
        rig.dialogs.answerMessage(lvk9::platform::MsgResult::Ignore);
        rig.start();
        UrlCatcher opened;
        // Registered before the actions fire, so file URLs reach the catcher instead of the
        // desktop; it is unregistered before opened goes out of scope.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        rig.action("itmMainHelp")->trigger();
        rig.action("itmChmHelp")->trigger();  // not beside the program: nothing opens
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QList<QUrl> expected{QUrl::fromLocalFile(QString::fromStdString(program.path("Help/Lvk9help.hlp")))};
        QCOMPARE(opened.urls, expected);
    }

    void firstStartInAnEmptyFolder()
    {
        Started s;
        TForm1& f = *s.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("ЛВК-9. Программа связи с терморегулятором"));
        QVERIFY(f.isVisible());
        // The first start writes exactly these two keys, with CRLF line ends; COMPortNumber falls
        // back to 1.
        QCOMPARE(s.settings(), std::string("[Config]\r\nCOMPortNumber=1\r\nUses=1\r\n"));
        // The only message is the missing-port question, which Started answers with Ignore.
        QCOMPARE(s.dialogs.messageRequests().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(s.dialogs.messageRequests()[0].text),
            QStringLiteral("Выбранный COM-порт (COM1) не существует. \nОбмен с терморегулятором "
                           "работать не будет.\nПродолжить выполнение?\n\n") +
                QString::fromStdString(lvk9::serial::simulatorHint(1, s.dir.root())));
        // After Ignore, the line stays marked failed and the program runs without it.
        QVERIFY(s.rig->model->line().state().PortFailed);
        QCOMPARE(s.rig->blockSelector()->currentText(), QStringLiteral("1"));
        QCOMPARE(s.rig->pages()->count(), 8);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(s.tab(k), QStringLiteral("Камера №") + QString::number(k + 1));
        QCOMPARE(s.rig->pages()->currentIndex(), 0);

        // Both save buttons start disabled while the Save menu item stays enabled; the control
        // button and its action, the progress bar and the cancel button are all hidden.
        QVERIFY(!s.rig->button("SpeedButtonSave")->isEnabled());
        QVERIFY(!s.rig->button("SpeedButtonSaveAll")->isEnabled());
        QVERIFY(s.rig->action("itmSave")->isEnabled());
        QVERIFY(s.rig->button("SpeedButtonControl")->isHidden());
        QVERIFY(!s.rig->action("AControl1")->isVisible());
        QVERIFY(s.rig->progress()->isHidden());
        QVERIFY(s.rig->cancelButton()->isHidden());
        QVERIFY(!s.rig->child<QWidget>("PanelShapeLink")->isHidden());

        const auto* model = s.rig->tab(7).model();
        // rowCount counts data rows only. cellText's row 0 is the title row, so data rows run from
        // 1 to rowCount, here 1 to 2049.
        QCOMPARE(model->rowCount(), 2049);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->cellText(0, 0), QStringLiteral(" № "));
        QCOMPARE(model->cellText(0, 3), QStringLiteral("Температура, °C"));
        QCOMPARE(model->cellText(0, 4), QStringLiteral("Задание, °C"));
        QCOMPARE(model->cellText(1, 0), QStringLiteral("1"));
        QCOMPARE(model->cellText(2049, 0), QStringLiteral("2049"));
        QCOMPARE(model->cellText(1, 1), QString());
        const QTableView* grid = s.rig->tab(0).grid();
        // The grid is read-only; its selection is a single contiguous block.
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
    }

    void exitStoresPlacementAndEndsWithCodeZero_data()
    {
        // Covers both ways out: the Exit button and the window's close box.
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Выход") << false;
        QTest::newRow("close box") << true;
    }

    void exitStoresPlacementAndEndsWithCodeZero()
    {
        QFETCH(bool, closeBox);
        // Three names, so that a top index of 2 is valid.
        Started s("[Config]\r\nFirmName00=A\r\nFirmName01=B\r\nFirmName02=C\r\n");
        TForm1& f = *s.form;
        f.resize(520, 410);
        f.move(40, 30);
        // The firm list's top index is stored as Config/FirmName on exit, read back below as "2".
        s.rig->firmList()->setTopIndex(2);
        if (closeBox)
            f.close();
        else
            s.rig->button("SpeedButtonExit")->click();
        // The rig records the exit code instead of ending the process.
        QCOMPARE(s.exitCode, std::optional<int>(0));
        lvk9::platform::SettingsFile file(s.dir.path("LVK-9.ini"));
        QCOMPARE(file.readText("FormMain", "Maximized"), std::optional<std::string>("0"));
        // Left and Top are compared with where the window actually ended up, not with the
        // requested 40 and 30; width and height must match exactly.
        QCOMPARE(file.readInt("FormMain", "Left", -1), f.x());
        QCOMPARE(file.readInt("FormMain", "Top", -1), f.y());
        QCOMPARE(file.readInt("FormMain", "Width", -1), 520);
        QCOMPARE(file.readInt("FormMain", "Height", -1), 410);
        QCOMPARE(file.readText("Config", "FirmName"), std::optional<std::string>("2"));
    }

    void maximisedWindowStoresOnlyItsState()
    {
        Started s("[FormMain]\r\nLeft=7\r\nTop=8\r\nWidth=520\r\nHeight=410\r\n");
        s.form->showMaximized();
        // The maximized state may arrive after showMaximized returns, so QTRY polls for it.
        QTRY_VERIFY(s.form->windowState() & Qt::WindowMaximized);
        s.form->SpeedButtonExitClick();
        QCOMPARE(s.exitCode, std::optional<int>(0));
        // The stored geometry is left as it was and only Maximized=1 is added; starts_with allows
        // other sections after it.
        QVERIFY(s.settings().starts_with(
            "[FormMain]\r\nLeft=7\r\nTop=8\r\nWidth=520\r\nHeight=410\r\nMaximized=1\r\n"));

        // A second window started from the bytes just written opens maximized again.
        Started again(s.settings());
        QVERIFY(again.form->windowState() & Qt::WindowMaximized);
    }

    void placementIsRestored()
    {
        // The test's screen (screen.json), not the machine's.
        QCOMPARE(screenSize(), QSize(1024, 768));
        {
            Started s;
            // With no stored placement the window is 500×400 and centred: (1024−500)/2 = 262 and
            // (768−400)/2 = 184.
            QCOMPARE(s.form->size(), QSize(500, 400));
            QCOMPARE(s.form->pos(), QPoint(262, 184));
        }
        {
            Started s("[FormMain]\r\nLeft=20\r\nTop=30\r\nWidth=510\r\nHeight=420\r\n");
            QCOMPARE(s.form->size(), QSize(510, 420));
            QCOMPARE(s.form->pos(), QPoint(20, 30));
        }
        {
            // The width of 99999 is cut to the screen's 1024, and Height falls back to 400. The
            // off-screen position is pulled in, giving Left 0 and Top 768−400−25 = 343.
            Started s("[FormMain]\r\nLeft=5000\r\nTop=5000\r\nWidth=99999\r\n");
            QCOMPARE(s.form->width(), 1024);
            QCOMPARE(s.form->pos(), QPoint(0, 768 - 400 - 25));
        }
    }

    void handWrittenWindows1251FileShowsRussianNames()
    {
        // "Ковш", "Цех №2", "Бетонный завод" in Windows-1251.
        Started s("[Config]\r\nNumRS485=2\r\nFirmName00=\xD6\xE5\xF5 \xB9" "2\r\n"
                  "FirmName01=\xC1\xE5\xF2\xEE\xED\xED\xFB\xE9 \xE7\xE0\xE2\xEE\xE4\r\n"
                  "FirmName=1\r\n[Block2]\r\nCh1=\xCA\xEE\xE2\xF8\r\n");
        // NumRS485=2 selects block 2, whose chambers are 9 to 16; Ch1 of [Block2] renames the
        // first tab.
        QCOMPARE(s.tab(0), QStringLiteral("Ковш"));
        QCOMPARE(s.tab(1), QStringLiteral("Камера №10"));
        QCOMPARE(s.tab(7), QStringLiteral("Камера №16"));
        QCOMPARE(s.rig->firmList()->count(), 2);  // the placeholder went with FirmName00
        QCOMPARE(s.rig->firmList()->item(0)->text(), QStringLiteral("Бетонный завод"));
        // The stored FirmName is a position in the sorted list. Position 1 comes after "Бетонный
        // завод", so it picks "Цех №2".
        QCOMPARE(s.rig->firmList()->topIndex(), 1);
        QCOMPARE(s.firmName(), QStringLiteral("Цех №2"));
    }

    void firmListSortsAsTheDesktopListBox()
    {
        // Stored in the order of a hand-edited file; the stored index 4 must pick "ёлочный цех".
        Started s(lvk9::platform::utf8ToCp1251("[Config]\r\nFirmName00=Яблоко\r\nFirmName01=ёлочный цех\r\n"
                                               "FirmName02=Елабуга\r\nFirmName03=бетон\r\n"
                                               "FirmName04=Азот\r\nFirmName05=Zavod\r\n"
                                               "FirmName06=Ель\r\nFirmName=4\r\n"));
        QStringList shown;
        for (int i = 0; i < s.rig->firmList()->count(); ++i)
            shown << s.rig->firmList()->item(i)->text();
        // Latin names come before Cyrillic ones and case is ignored. Ё is compared as Е, so
        // "Елабуга" < "ёлочный цех" < "Ель" are ordered by their later letters.
        QCOMPARE(shown,
            (QStringList{QStringLiteral("Zavod"), QStringLiteral("Азот"), QStringLiteral("бетон"),
                QStringLiteral("Елабуга"), QStringLiteral("ёлочный цех"), QStringLiteral("Ель"),
                QStringLiteral("Яблоко")}));
        // The stored index 4 counts in the sorted list: Zavod, Азот, бетон, Елабуга, then ёлочный
        // цех.
        QCOMPARE(s.firmName(), QStringLiteral("ёлочный цех"));

        // The toolkit's order and the console's agree on the names of a plant.
        const std::vector<std::string> names{"Цех №2", "цех 10", "Бетонный завод", "ЖБИ-3",
            "Ёмкости", "Емкость", "АБЗ", "Zavod 1", "завод", "Завод"};
        std::vector<std::string> byToolkit = names;
        std::vector<std::string> byCore = names;
        // The same names are sorted once with the toolkit's collation and once with the core's
        // default; the two orders must be equal.
        lvk9::app::sortFirmNames(byToolkit, lvk9::app::firmNameCollation());
        lvk9::app::sortFirmNames(byCore);
        QCOMPARE(byToolkit, byCore);
    }

    void placeholderStaysWithoutTheFirstFirmName()
    {
        Started s("[Config]\r\nFirmName01=Zavod\r\nFirmName=0\r\n");
        // Without FirmName00, the list holds the placeholder and Zavod.
        QCOMPARE(s.rig->firmList()->count(), 2);
        QCOMPARE(s.firmName(), QStringLiteral("Zavod"));  // sorted first
    }

    void blockSelectorRenamesTheTabs()
    {
        Started s("[Block1]\r\nCh3=\xD1\xF3\xF8\xEA\xE0\r\n");  // "Сушка"
        QCOMPARE(s.tab(2), QStringLiteral("Сушка"));
        // Each pair is a selector index and the first chamber number it shows: index b gives
        // (b−1)·8+1, so 2 gives 9 and 15 gives 113. Index 0 gives 121, the number of a sixteenth
        // block.
        const std::pair<int, int> cases[] = {{2, 9}, {15, 113}, {0, 121}, {1, 1}};
        for (const auto& [block, first] : cases) {
            s.rig->blockSelector()->setCurrentIndex(block);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is emitted by hand.
            emit s.rig->blockSelector()->activated(block);
            // The chosen block is written to the settings file at once.
            QCOMPARE(s.settingsFile().readInt("Config", "NumRS485", -1), block);
            QCOMPARE(s.tab(0), QStringLiteral("Камера №") + QString::number(first));
            QCOMPARE(s.tab(7), QStringLiteral("Камера №") + QString::number(first + 7));
        }
        // Back on block 1, the stored name of Ch3 returns.
        QCOMPARE(s.tab(2), QStringLiteral("Сушка"));
    }

    void startUpPutsAnOutOfRangeBlockRight()
    {
        // An out-of-range 16 falls back to block 1 and is written back as "1".
        Started high("[Config]\r\nNumRS485=16\r\n");
        QCOMPARE(high.rig->model->blockNumber(), 1);
        QCOMPARE(high.settingsFile().readText("Config", "NumRS485"),
            std::optional<std::string>("1"));
        // A value that does not parse also gives block 1, but the file keeps "x".
        Started junk("[Config]\r\nNumRS485=x\r\n");
        QCOMPARE(junk.rig->model->blockNumber(), 1);
        QCOMPARE(junk.settingsFile().readText("Config", "NumRS485"),
            std::optional<std::string>("x"));
    }

    void rightClickOnTheComPanelPopsUpThePortMenu()
    {
        Started s({}, {1, 3});  // a short menu fits below the click on any screen
        const int w0 = s.rig->statusBar()->panelWidth(0);
        const int w1 = s.rig->statusBar()->panelWidth(1);
        // An x past panels 0 and 1 lands in panel 2, the COM panel.
        const QPoint onCom(w0 + w1 + 10, 6);
        QTest::mousePress(s.rig->statusBar(), Qt::RightButton, {}, onCom);
        QVERIFY(s.rig->child<QMenu>("PopupMenuCOMportChange")->isVisible());
        // The menu opens at the click's global position.
        QCOMPARE(s.rig->child<QMenu>("PopupMenuCOMportChange")->pos(), s.rig->statusBar()->mapToGlobal(onCom));
        s.rig->child<QMenu>("PopupMenuCOMportChange")->hide();

        // The points fall in panel 0, in panel 1 and past panel 2; none of them opens the menu.
        for (const int x : {5, w0 + 5, w0 + w1 + s.rig->statusBar()->panelWidth(2) + 5}) {
            QTest::mousePress(s.rig->statusBar(), Qt::RightButton, {}, QPoint(x, 6));
            QVERIFY2(!s.rig->child<QMenu>("PopupMenuCOMportChange")->isVisible(), qPrintable(QString::number(x)));
        }
        // A left click on the COM panel does not open the menu either.
        QTest::mousePress(s.rig->statusBar(), Qt::LeftButton, {}, onCom);
        QVERIFY(!s.rig->child<QMenu>("PopupMenuCOMportChange")->isVisible());
    }

    void portMenuEntriesChangeNothing()
    {
        Started s("[Config]\r\nCOMPortNumber=3\r\n", {1, 3});
        // With ports 1 and 3, entries follow the existing ports in order: ACOM1 shows COM1, ACOM2
        // shows COM3 and is checked as the configured port, and ACOM3 is hidden.
        QVERIFY(s.rig->action("ACOM1")->isVisible());
        QVERIFY(!s.rig->action("ACOM3")->isVisible());
        QCOMPARE(s.rig->action("ACOM2")->text(), QStringLiteral("COM3"));
        // Picking another entry leaves the checked entry where it was.
        s.rig->action("ACOM1")->trigger();
        QVERIFY(!s.rig->action("ACOM1")->isChecked());
        QVERIFY(s.rig->action("ACOM2")->isChecked());
    }

    void hintRuleWritesTheLongPartUnlessAnExchangeRuns()
    {
        Started s;
        TForm1& f = *s.form;
        // The window must be active before hints are written to panel 0.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Sends a synthetic mouse move at (3, 3) straight to the widget.
        const auto moveOver = [](QWidget* w) {
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
        };
        moveOver(s.rig->button("SpeedButtonRead"));
        // Only the part after "|" in the button's hint is shown.
        QCOMPARE(s.panel0(), QStringLiteral("Считывание данных из прибора"));
        moveOver(s.rig->button("SpeedButtonHelp"));  // no "|": the whole hint
        QCOMPARE(s.panel0(), QStringLiteral("Помощь (hlp)..."));
        moveOver(s.rig->tab(0).grid()->viewport());  // no hint: unchanged
        QCOMPARE(s.panel0(), QStringLiteral("Помощь (hlp)..."));
        moveOver(s.rig->tab(1).grid()->viewport());
        QCOMPARE(s.panel0(),
            QStringLiteral("Просмотр данных, выделение мышью, копирование по \"Ctrl-C\""));

        // While the progress bar is visible, as during an exchange, hovering leaves panel 0
        // unchanged.
        s.rig->host.setProgressVisible(true);
        moveOver(s.rig->button("SpeedButtonExit"));
        QCOMPARE(s.panel0(),
            QStringLiteral("Просмотр данных, выделение мышью, копирование по \"Ctrl-C\""));
        s.rig->host.setProgressVisible(false);
        moveOver(s.rig->button("SpeedButtonExit"));
        QCOMPARE(s.panel0(), QStringLiteral("Кнопка окончания работы с программой"));
    }

    void panel0KeepsItsMessageUntilAnotherWindowOfTheProgramIsActive()
    {
        Started s;
        TForm1& f = *s.form;
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QString message = QStringLiteral("Журнал пропарки не принят");
        // Set directly, so the test sees whether later events keep or clear it.
        s.rig->statusBar()->setPanelText(0, message);

        // A message box in front and gone again.
        QString whileUp;
        bool boxWasActive = false;
        // Polls every 10 ms until the message box is the active window. It then records what the
        // panel and the main form show and clicks the box's first button.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || QApplication::activeWindow() != box) {
                QTimer::singleShot(10, answer);
                return;
            }
            boxWasActive = !f.isActiveWindow();
            whileUp = s.panel0();
            box->buttons().front()->click();
        };
        // Queued before messageBox, because messageBox runs a modal loop and returns only after
        // the box is answered.
        QTimer::singleShot(0, answer);
        lvk9::platform::QtDialogs dialogs(&f);
        lvk9::platform::MessageBoxRequest request;
        request.text = "Выбранный COM-порт отсутствует";
        dialogs.messageBox(request);
        QVERIFY(boxWasActive);
        QCOMPARE(whileUp, message);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(s.panel0(), message);

        // Opening a menu changes nothing in it.
        auto* commands = f.findChild<QMenu*>(QStringLiteral("itmCommands"));
        commands->popup(f.mapToGlobal(QPoint(10, 10)));
        // Waits until the popup actually has focus before hiding it.
        QTRY_COMPARE(QGuiApplication::focusWindow(), commands->windowHandle());
        commands->hide();
        QCOMPARE(s.panel0(), message);

        // A changed menu item clears the panel.
        s.rig->action("itmPrint")->setEnabled(false);
        QCOMPARE(s.panel0(), QString());
        s.rig->action("itmPrint")->setEnabled(true);

        // Another window of the program becoming active clears it too.
        s.rig->statusBar()->setPanelText(0, message);
        // A separate top-level window that is a child of the main form.
        QWidget other(&f, Qt::Window);
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), other.windowHandle());
        QCOMPARE(s.panel0(), QString());
    }

    void firmNameLineNeverShowsASelection()
    {
        Started s("[Config]\r\nFirmName00=A\r\nFirmName01=B\r\nFirmName02=C\r\nFirmName=0\r\n");
        auto* list = s.rig->firmList();
        // Neither a click nor the Down key makes a selection or a current row. The shown firm
        // follows the list's top index alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(list->selectedItems().isEmpty());
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(s.firmName(), list->item(list->topIndex())->text());
    }

    void allEightTabsShowAtTheMinimumSize_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("default names") << QByteArray();
        // Names of 60 and 200 letters test whether long tab texts still fit.
        QTest::newRow("long names") << QByteArray(
            "[Block1]\r\nCh1=" + QByteArray(60, 'A') + " 1\r\nCh2=" + QByteArray(60, 'B')
            + " 2\r\nCh8=" + QByteArray(200, 'H') + " 8\r\n");
    }
    void allEightTabsShowAtTheMinimumSize()
    {
        QFETCH(QByteArray, stored);
        Started s(stored.toStdString());
        TForm1& f = *s.form;
        f.resize(f.minimumSize());
        // The minimum size is 474×400.
        QCOMPARE(f.size(), QSize(474, 400));
        QTabBar* bar = s.rig->pages()->tabBar();
        // Tab bar geometry settles after the resize, so the width is polled.
        QTRY_VERIFY(bar->width() <= s.rig->pages()->width());
        QCOMPARE(bar->count(), 8);
        for (int k = 0; k < 8; ++k) {
            const QRect r = bar->tabRect(k);
            QVERIFY2(r.left() >= 0 && r.right() < bar->width() && r.width() > 0,
                qPrintable(QString::number(k)));
            QVERIFY(!bar->tabText(k).isEmpty());
        }
        // No scroll arrows: the tab bar's own buttons stay hidden.
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            QVERIFY(!arrow->isVisible());
        // The chamber's number is still to be read on every tab.
        if (stored.isEmpty()) {
            QStyleOptionTab option;
            // Each tab text is elided from the left to its tab's width, less the style's
            // horizontal tab padding; with default names, the chamber number k+1 must remain at
            // the end.
            for (int k = 0; k < 8; ++k) {
                const QString shown = bar->fontMetrics().elidedText(bar->tabText(k), Qt::ElideLeft,
                    bar->tabRect(k).width() - bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar));
                QVERIFY2(shown.endsWith(QString::number(k + 1)), qPrintable(shown));
            }
        }
        // The last tab's tooltip carries its full text.
        QCOMPARE(bar->tabToolTip(7), s.tab(7));
    }

    void narrowestWindowKeepsAllColumnsInsideTheTab()
    {
        Started s;
        TForm1& f = *s.form;
        f.resize(f.minimumWidth(), f.minimumHeight());
        const QTableView* grid = s.rig->tab(0).grid();
        int sum = 0;
        for (int c = 0; c < 5; ++c) {
            QVERIFY(grid->columnWidth(c) > 0);
            sum += grid->columnWidth(c);
        }
        // The grid is exactly as wide as its five columns plus 24.
        QCOMPARE(grid->width(), sum + 24);
        // The grid, the status bar and the Exit button must all fit inside their containers at the
        // narrowest size.
        QVERIFY(grid->geometry().right() < s.rig->pages()->width());
        QVERIFY(grid->geometry().bottom() < s.rig->tab(0).height());
        QCOMPARE(s.rig->statusBar()->width(), f.centralWidget()->width());
        QVERIFY(s.rig->button("SpeedButtonExit")->geometry().right() < s.rig->child<QWidget>("ToolBar1")->width());
    }

    void clearingAChannelKeepsRowNumbersAndTitles()
    {
        Started s;
        auto* model = s.rig->tab(2).model();
        lvk9::process::ProcessTable table;
        table.rows.push_back({"05.03.16", "14:07", "20.0", "20.0"});
        table.rows.push_back({"05.03.16", "14:08", "   -", "20.5"});
        // Two data rows, so rowCount is 2 and cellText row 2 is the second row.
        model->setProcessTable(table);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->cellText(2, 3), QStringLiteral("   -"));
        s.rig->tab(2).selector()->addItem(QStringLiteral("x"));
        s.rig->tab(2).comment()->setText(QStringLiteral("комментарий"));
        // Clearing empties the data cells, the selector and the comment. Row numbers and the title
        // row stay, so cellText(2, 0) is still "2".
        s.rig->model->clearChannel(2);
        QCOMPARE(model->cellText(1, 1), QString());
        QCOMPARE(model->cellText(2, 0), QStringLiteral("2"));
        QCOMPARE(model->cellText(0, 1), QStringLiteral("Дата"));
        QCOMPARE(s.rig->tab(2).selector()->count(), 0);
        QVERIFY(s.rig->tab(2).comment()->text().isEmpty());
    }

    // The serial component raises while the window starts (the adapter fails as it is opened):
    // the message is shown, the port stays failed and the program goes on.
    void serialExceptionAtStartUpIsShownAndTheProgramGoesOn()
    {
        OnTheLine o({1});
        // The port exists, so there is no missing-port question; opening it fails instead.
        o.line.setDeviceFails(true);
        o.rig->dialogs.acknowledgeOkBoxes();
        o.rig->start();

        QVERIFY(o.rig->form && o.rig->form->isVisible());
        const auto& boxes = o.rig->dialogs.messageRequests();
        // The only box is the component's error, with an Ok button alone.
        QCOMPARE(boxes.size(), std::size_t(1));
        QVERIFY2(boxes[0].text.ends_with("(Error: 31)"), boxes[0].text.c_str());
        QCOMPARE(boxes[0].buttons, lvk9::platform::MsgButtons::Ok);
        QVERIFY(o.rig->model->line().state().PortFailed);
        // No exit code was recorded, so the program is still running.
        QVERIFY(!o.rig->exitCode.has_value());
        QCOMPARE(o.rig->pages()->count(), 8);
    }

    // An exception of the serial component during "Считать" is shown by the command itself; it
    // never reaches the toolkit's event handling, and the line is free again.
    void serialExceptionDuringADownloadIsShownByTheCommand()
    {
        OnTheLine o({1});
        o.rig->start();
        // A clean start: no messages and the line is open.
        QVERIFY(o.rig->dialogs.messageRequests().empty());
        QVERIFY(o.line.isOpen());
        o.line.setEscapeFails(true);
        o.rig->dialogs.acknowledgeOkBoxes();

        o.rig->button("SpeedButtonRead")->click();

        const auto texts = o.rig->dialogs.messageTexts();
        QCOMPARE(texts.size(), std::size_t(1));
        // The read command shows the component's error itself; afterwards the line is no longer
        // busy and the cancel button is hidden.
        QVERIFY2(texts[0].starts_with("EscapeCommFunction failure (Error: 31)"), texts[0].c_str());
        QVERIFY(!o.rig->model->line().busy());
        QVERIFY(!o.rig->cancelButton()->isVisible());
        QVERIFY(!o.rig->exitCode.has_value());
    }

    // After Ignore on a missing COM3, "Считать" opens no other port (not COM1, which is
    // there) and says there is none; once COM3 appears it is the one used.
    void afterIgnoreOnlyTheConfiguredPortIsOpened()
    {
        OnTheLine o({1}, "[Config]\r\nCOMPortNumber=3\r\n");
        // Answers the missing-COM3 question at start-up.
        o.rig->dialogs.answerMessage(lvk9::platform::MsgResult::Ignore);
        o.rig->start();
        QCOMPARE(o.rig->dialogs.messageRequests().size(), std::size_t(1));
        o.rig->model->setMaxAttempts(1);

        o.rig->button("SpeedButtonRead")->click();
        // COM1 exists but is not opened; panel 1 says there is no port.
        QCOMPARE(o.rig->panel(1), QStringLiteral("Нет COM-порта..."));
        QVERIFY(!o.line.isOpen());

        // COM3 appears after start-up, and the next read opens it.
        o.plug(3);
        // Line time stands still here: the bytes sent never leave, which the transmit wait
        // reports as a write error.
        o.rig->dialogs.acknowledgeOkBoxes();
        o.rig->button("SpeedButtonRead")->click();
        QVERIFY(o.line.isOpen());
        QVERIFY(QString::fromStdString(o.rig->model->line().comm().DeviceName()).endsWith(QStringLiteral("COM3")));
        QVERIFY(!o.rig->model->line().busy());
    }

    void cancelButtonSetsTheFlag()
    {
        Started s;
        // The cancel button is made visible first so that the click reaches it.
        s.rig->host.setCancelVisible(true);
        s.rig->cancelButton()->click();
        // Clicking only sets the line's CancelRequested flag.
        QVERIFY(s.rig->model->line().state().CancelRequested);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
