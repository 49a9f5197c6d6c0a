/*
 * Drives the settings dialog, the chamber-names dialog and the about box against a running main
 * window, and checks their effects on the settings file, the model, the main window and the log
 * folders. Program writes an INI in CP1251 into a scratch folder with an empty ports folder,
 * starts MainWindowRig with the start-up question answered Ignore, and offers helpers to link COM
 * names to devices, create files and read keys back. HeldPort keeps a pseudo-terminal exclusively
 * open so a port reads as busy. Counting the rig's recorded message requests proves which
 * questions a dialog asked.
 */
#include "app/Main.h"
#include "app/SettingsCommands.h"
#include "dialogs/About.h"
#include "dialogs/ChamberName.h"
#include "dialogs/Config.h"
#include "platform/Cp1251.h"
#include "platform/SettingsFile.h"
#include "views/ChannelTab.h"
#include "views/ChannelTableModel.h"
#include "views/FirmNameList.h"

#include "MainWindowRig.h"
#include "PtyPair.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using lvk9::dialogs::TAboutBox;
using lvk9::dialogs::TfrmChamberName;
using lvk9::dialogs::TfrmConfig;
using lvk9::platform::MsgButtons;
using lvk9::platform::MsgResult;
using lvk9::test::MainWindowRig;
namespace fs = std::filesystem;

namespace {

// The program on a folder of its own, started with no usable port (its question answered
// Ignore), and the main window shown.
struct Program {
    lvk9::test::TempDir dir;
    // Held by pointer so the rig is built only after the INI and the ports folder exist.
    std::unique_ptr<MainWindowRig> rig;

    // No link ever provides COM9 unless a test makes one, so the start-up port question is asked
    // and answered Ignore.
    explicit Program(const std::string& settings = "[Config]\r\nCOMPortNumber=9\r\n")
    {
        // The settings text is written in CP1251, the encoding the program reads.
        dir.write("LVK-9.ini", lvk9::platform::utf8ToCp1251(settings));  // as Windows keeps it
        fs::create_directories(dir.root() / "ports");
        // The file and the ports folder must exist before the rig starts.
        rig = std::make_unique<MainWindowRig>(dir.str());
        rig->dialogs.answerMessage(MsgResult::Ignore);
        rig->start();
    }

    // A new SettingsFile is built on each call, so every read goes through the file on disk.
    lvk9::platform::SettingsFile settings() const { return lvk9::platform::SettingsFile(dir.path("LVK-9.ini")); }
    std::string key(const std::string& section, const std::string& name) const
    {
        // "<missing>" lets a test compare an absent key as an ordinary string.
        return settings().readText(section, name).value_or("<missing>");
    }
    void link(int port, const fs::path& device) const
    {
        // create_symlink fails if the name exists, so any old link is removed first; removing a
        // missing name does nothing.
        fs::remove(dir.root() / "ports" / ("COM" + std::to_string(port)));
        fs::create_symlink(device, dir.root() / "ports" / ("COM" + std::to_string(port)));
    }
    void touch(const fs::path& relative) const
    {
        fs::create_directories((dir.root() / relative).parent_path());
        // One byte makes the file exist and non-empty, so it counts as a journal file.
        std::ofstream(dir.root() / relative) << "x";
    }
    bool exists(const fs::path& relative) const { return fs::exists(dir.root() / relative); }
    lvk9::app::ProgramModel& model() const { return *rig->model; }
    lvk9::app::TForm1* form() const { return rig->form.get(); }
    QStringList mainFirms() const
    {
        QStringList names;
        for (int row = 0; row < rig->firmList()->count(); ++row)
            names << rig->firmList()->item(row)->text();
        return names;
    }
};

template <class T>
T* child(QWidget* w, const char* name)
{
    // qFatal stops the run with the missing name instead of letting a null pointer crash a later
    // line.
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

QStringList listItems(QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Types `text` key by key, Cyrillic included (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    // Key_unknown with the character as event text lets line edits take any Unicode character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Press and release on the viewport at the item's centre, as a user would, so the dialog's mouse
// handling runs rather than a direct selection change.
void pressRow(QListWidget* list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A pseudo-terminal held by another open, as another program would hold a COM port.
class HeldPort {
public:
    explicit HeldPort(const std::string& path)
    {
        // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_fd >= 0) {
            ::ioctl(m_fd, TIOCEXCL);
            ::flock(m_fd, LOCK_EX | LOCK_NB);
        }
    }
    ~HeldPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_fd >= 0; }

private:
    // -1 means nothing is open, so the destructor closes only a real descriptor.
    int m_fd = -1;
};

} // namespace

class DialogsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // --- "Параметры" ---

    void portTestShowsEachResultAndWritesThePort()
    {
        Program p;
        // COM2 leads to a free pseudo-terminal, COM3 to one held by HeldPort, COM5 to /dev/null;
        // the dialog lists exactly these three.
        lvk9::serial::test::PtyPair free;
        lvk9::serial::test::PtyPair taken;
        HeldPort holder(taken.slavePath());
        QVERIFY(holder.held());
        p.link(2, free.slavePath());
        p.link(3, taken.slavePath());
        p.link(5, "/dev/null");

        // The configured COM9 is not there: the first port is selected, tested and written.
        TfrmConfig dialog(p.model(), p.form());
        auto* combo = child<QComboBox>(&dialog, "ComboBoxCOMPortNum");
        auto* label = child<QLabel>(&dialog, "LabelCOMPortHelp");
        // The configured COM9 is absent, so the dialog falls back to the first listed port, COM2,
        // tests it and writes 2.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), QStringLiteral("COM2"));
        QCOMPARE(label->text(), QStringLiteral("COM2 - OK"));
        // The label's left edge is set per result, which is why its x is compared with a different
        // constant for each case.
        QCOMPARE(label->x(), TfrmConfig::kLabelLeftOk);
        QCOMPARE(p.key("Config", "COMPortNumber"), std::string("2"));
        // A successful test clears PortFailed and enables the port object, and the model records 2
        // as the checked port.
        QVERIFY(!p.model().line().state().PortFailed);
        QVERIFY(p.model().line().comm().Enabled());
        QVERIFY(combo->isEnabled());
        QCOMPARE(p.model().line().checkedPort(), 2);

        // Choosing the held COM3 still writes 3, but marks the line failed and disables the port
        // object.
        combo->setCurrentIndex(1);
        QCOMPARE(label->text(), QStringLiteral("COM3-занят"));
        QCOMPARE(label->x(), TfrmConfig::kLabelLeftBusy);
        QCOMPARE(p.key("Config", "COMPortNumber"), std::string("3"));
        QVERIFY(p.model().line().state().PortFailed);
        QVERIFY(!p.model().line().comm().Enabled());

        // The port goes away between the listing and the choice.
        fs::remove(p.dir.root() / "ports" / "COM5");
        // COM5's link was removed after the listing, so the test finds nothing and reports it
        // missing; 5 is still written and becomes the model's port number.
        combo->setCurrentIndex(2);
        QCOMPARE(label->text(), QStringLiteral("COM5-не существует"));
        QCOMPARE(label->x(), TfrmConfig::kLabelLeftMissing);
        QCOMPARE(p.key("Config", "COMPortNumber"), std::string("5"));
        QVERIFY(p.model().line().state().PortFailed);
        QVERIFY(combo->isEnabled());
        QCOMPARE(p.model().comPortNumber(), 5);

        // Only the test's own questions were asked: the start-up's, none of the dialog's.
        QCOMPARE(p.rig->dialogs.messageRequests().size(), std::size_t(1));
    }

    void portTestIsRefusedWhileADownloadHoldsTheLine()
    {
        Program p("[Config]\r\nCOMPortNumber=2\r\n");
        lvk9::serial::test::PtyPair free;
        p.link(2, free.slavePath());
        // Holding a Download lease on the line makes the dialog's port test refuse to open it.
        auto lease = p.model().line().tryAcquire(lvk9::app::Exchange::Download);
        QVERIFY(lease.has_value());
        // Writing 7 behind the model's back makes the dialog read a port that is not listed.
        p.settings().writeText("Config", "COMPortNumber", "7");
        TfrmConfig dialog(p.model(), p.form());
        // The dialog reads 7 (absent), picks COM2, but the test may not touch the line.
        QCOMPARE(child<QLabel>(&dialog, "LabelCOMPortHelp")->text(), QStringLiteral("COM2-занят"));
        // The refused test writes nothing, so the file keeps 7 even though COM2 is shown as busy.
        QCOMPARE(p.key("Config", "COMPortNumber"), std::string("7"));
        QVERIFY(child<QComboBox>(&dialog, "ComboBoxCOMPortNum")->isEnabled());
    }

    void headerFlagsAreWrittenAtOnceAndCoolModeRefillsTheTable()
    {
        // FlagDateToHeader=1 makes the date box start checked.
        Program p("[Config]\r\nCOMPortNumber=9\r\nFlagDateToHeader=1\r\n");
        // A process whose cooling differs between the two curves, shown on its channel.
        p.rig->dialogs.answerFile(lvk9::platform::FileDialogAnswer{
            std::string(LVK9_TEST_DATA) + "/cli/a-process.lvk", 1});
        // The scripted file answer makes the Open button load a process whose cell (6, 4) depends
        // on the cooling mode.
        p.rig->button("SpeedButtonOpen")->click();
        const int channel = p.model().activeChannel();
        const auto* table = p.rig->tab(channel).model();
        QCOMPARE(table->cellText(6, 4), QStringLiteral("67.3"));

        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        int flagsTold = 0;
        // flagsTold counts header-flag notifications; the subscription handle is kept until the
        // test ends.
        auto listening = p.model().notifications().headerFlagsChanged.subscribe(
            [&](const lvk9::app::HeaderFlagsChanged&) { ++flagsTold; });
        auto* date = child<QCheckBox>(&dialog, "CheckBoxDateTime");
        QVERIFY(date->isChecked());
        // A real mouse click near the left edge, over the check indicator, must toggle the box
        // just as click() does.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(6, date->height() / 2));
        QVERIFY(!date->isChecked());
        QCOMPARE(p.key("Config", "FlagDateToHeader"), std::string("0"));
        QVERIFY(!p.model().headerFlags().FlagDateToHeader);
        // Each toggle is written and announced at once, before OK is pressed.
        QCOMPARE(flagsTold, 1);

        for (const char* name : {"CheckBoxFirmName", "CheckBoxChamberNum", "CheckBoxComment"})
            child<QCheckBox>(&dialog, name)->click();
        QCOMPARE(p.key("Config", "FlagFirmNameToHeader"), std::string("0"));
        QCOMPARE(p.key("Config", "FlagChamberNumToHeader"), std::string("0"));
        QCOMPARE(p.key("Config", "FlagCommentToHeader"), std::string("0"));

        child<QCheckBox>(&dialog, "CheckBoxCoolMode")->click();
        QCOMPARE(p.key("Config", "CoolMode54321"), std::string("0"));
        // Turning cooling mode off refills the open channel's table, changing cell (6, 4) from
        // 67.3 to 62.5.
        QCOMPARE(table->cellText(6, 4), QStringLiteral("62.5"));
        QCOMPARE(flagsTold, 5);

        auto* archive = child<QCheckBox>(&dialog, "CheckBoxArchive");
        QCOMPARE(archive->text(), QStringLiteral("Сохранять каждое считывание в архив"));
        QCOMPARE(archive->parentWidget()->objectName(), QStringLiteral("GroupBox3"));
        QVERIFY(archive->isChecked());
        QVERIFY(archive->isVisible());
        // The archive box must lie wholly inside its group box, or part of it would be clipped
        // from view.
        QVERIFY(archive->parentWidget()->rect().contains(archive->geometry()));
        archive->click();
        QCOMPARE(p.key("Config", "Archive"), std::string("0"));
        QVERIFY(!p.model().archiveEnabled());

        // A dialog opened later starts from what was written.
        child<QPushButton>(&dialog, "btnOK")->click();
        // A new dialog reads the values written so far, and OK also stored the dialog's position
        // under frmConfig.
        TfrmConfig again(p.model(), p.form());
        QVERIFY(!child<QCheckBox>(&again, "CheckBoxDateTime")->isChecked());
        QVERIFY(!child<QCheckBox>(&again, "CheckBoxCoolMode")->isChecked());
        QVERIFY(!child<QCheckBox>(&again, "CheckBoxArchive")->isChecked());
        QVERIFY(p.key("frmConfig", "Left") != "<missing>");
    }

    void firmNameEditRefusesWhatNoFolderNameTakes()
    {
        Program p;
        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        auto* edit = child<QLineEdit>(&dialog, "EditFirmName");
        edit->setFocus();
        // The colon is dropped while the Cyrillic letters and the space are kept; none of the
        // ASCII characters sent next gets in.
        typeText(edit, QStringLiteral("Цех: 2"));
        QCOMPARE(edit->text(), QStringLiteral("Цех 2"));
        QTest::keyClicks(edit, QStringLiteral("?*/\\\"@!"));
        QCOMPARE(edit->text(), QStringLiteral("Цех 2"));
        // Backspace still edits, so the filter only blocks characters and not editing keys.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("Цех "));
    }

    void changingANameRenamesItsFolderInBothLists()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nFirmName00=А\r\nFirmName01=Б\r\nFirmName02=Г\r\n");
        // A journal file under Б's folder lets the rename be checked on disk.
        p.touch("Log/Б/01/2026_01.rlg");
        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        auto* list = child<QListWidget>(&dialog, "ListBoxFirmName");
        auto* edit = child<QLineEdit>(&dialog, "EditFirmName");
        QCOMPARE(listItems(list), (QStringList{"А", "Б", "Г"}));

        // Selecting a row in the dialog also selects that firm in the model and scrolls the main
        // list to it.
        pressRow(list, 1);
        QCOMPARE(p.model().currentFirmName(), std::string("Б"));
        QCOMPARE(p.rig->firmList()->topIndex(), 1);
        // Modify loads the selected name into the edit; Add then replaces it in place, at index 1,
        // rather than appending.
        child<QPushButton>(&dialog, "ButtonModify")->click();
        QCOMPARE(edit->text(), QStringLiteral("Б"));
        edit->setText(QStringLiteral("В"));
        child<QPushButton>(&dialog, "ButtonFirmNameAdd")->click();

        QCOMPARE(listItems(list), (QStringList{"А", "В", "Г"}));
        QCOMPARE(p.mainFirms(), (QStringList{"А", "В", "Г"}));
        QCOMPARE(p.model().currentFirmName(), std::string("В"));
        QCOMPARE(p.key("Config", "FirmName01"), std::string("В"));
        // The folder is renamed with its contents, and no question is asked.
        QVERIFY(p.exists("Log/В/01/2026_01.rlg"));
        QVERIFY(!p.exists("Log/Б"));
        QCOMPARE(p.rig->dialogs.messageRequests().size(), std::size_t(1));  // the start-up's only
    }

    void deleteKeyRemovesAtOnceAndTheJournalOnlyWhenAgreed()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nFirmName00=А\r\nFirmName01=Б\r\nFirmName02=В\r\n");
        p.touch("Log/Б/01/2026_01.rlg");
        p.touch("Log/Б/0A/2026_01.ini");
        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        auto* list = child<QListWidget>(&dialog, "ListBoxFirmName");

        // No journal folder: the name goes without a question.
        pressRow(list, 2);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(listItems(list), (QStringList{"А", "Б"}));
        QCOMPARE(p.mainFirms(), (QStringList{"А", "Б"}));
        QCOMPARE(p.key("Config", "FirmName02"), std::string("<missing>"));
        QCOMPARE(p.rig->dialogs.messageRequests().size(), std::size_t(1));

        // With a journal the question comes once, naming the folder and its files; No keeps it.
        pressRow(list, 1);
        p.rig->dialogs.answerMessage(MsgResult::No);
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(listItems(list), (QStringList{"А"}));
        QCOMPARE(p.rig->dialogs.messageRequests().size(), std::size_t(2));
        const auto& question = p.rig->dialogs.messageRequests().back();
        QCOMPARE(QString::fromStdString(question.text),
            QStringLiteral("Удалить журнал пропарки \"%1\" (2 файла)?")
                .arg(QString::fromStdString((p.dir.root() / "Log" / "Б").string())));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        // The question is parented on the dialog, not the main window.
        QCOMPARE(question.parent.window, static_cast<void*>(&dialog));
        QVERIFY(p.exists("Log/Б/01/2026_01.rlg"));
        // Answering No keeps the files, yet the name is still removed and no old name is left
        // pending.
        QVERIFY(p.model().settingsCommands().PendingOldFirmName().empty());
    }

    void emptyAddWithAPendingChangeRemovesTheOldName()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nFirmName00=А\r\nFirmName01=Б\r\n");
        p.touch("Log/Б/01/2026_01.rlg");
        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        auto* list = child<QListWidget>(&dialog, "ListBoxFirmName");
        // Modify, then an empty edit and Add, with Yes ready for the journal question, removes Б
        // and its folder but leaves the Log folder.
        pressRow(list, 1);
        child<QPushButton>(&dialog, "ButtonModify")->click();
        child<QLineEdit>(&dialog, "EditFirmName")->clear();
        p.rig->dialogs.answerMessage(MsgResult::Yes);
        child<QPushButton>(&dialog, "ButtonFirmNameAdd")->click();
        // The empty name takes a place in both lists alongside А.
        QCOMPARE(listItems(list), (QStringList{"", "А"}));
        QCOMPARE(p.mainFirms(), (QStringList{"", "А"}));
        QVERIFY(!p.exists("Log/Б"));
        QVERIFY(p.exists("Log"));
    }

    void addingANameWhoseFolderExistsKeepsTheFolder()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nFirmName00=А\r\n");
        // Adding Г, whose folder already exists, keeps the folder's files and asks nothing.
        p.touch("Log/Г/01/2026_01.rlg");
        TfrmConfig dialog(p.model(), p.form());
        dialog.show();
        child<QLineEdit>(&dialog, "EditFirmName")->setText(QStringLiteral("Г"));
        child<QPushButton>(&dialog, "ButtonFirmNameAdd")->click();
        QCOMPARE(listItems(child<QListWidget>(&dialog, "ListBoxFirmName")), (QStringList{"А", "Г"}));
        QVERIFY(p.exists("Log/Г/01/2026_01.rlg"));
        QCOMPARE(p.rig->dialogs.messageRequests().size(), std::size_t(1));

        // A new one gets its folder.
        child<QLineEdit>(&dialog, "EditFirmName")->setText(QStringLiteral("Д"));
        child<QPushButton>(&dialog, "ButtonFirmNameAdd")->click();
        // A name without a folder gets an empty one under Log.
        QVERIFY(fs::is_directory(p.dir.root() / "Log" / "Д"));
    }

    void mainWindowOpensTheSettingsModally()
    {
        Program p;
        bool seen = false;
        // The zero-delay shot fires inside the modal loop the button opens; pressing OK ends it so
        // click() returns and no modal widget is left.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmConfig*>(QApplication::activeModalWidget());
            seen = dialog && dialog->windowTitle() == QStringLiteral("Параметры");
            if (dialog)
                child<QPushButton>(dialog, "btnOK")->click();
        });
        p.rig->button("SpeedButtonParam")->click();
        QVERIFY(seen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // --- "Названия пропарочных камер" ---

    void chamberNamesSaveFiveSecondsAfterTheLastChange()
    {
        // NumRS485=2 shows block 2, whose default channel names run from 8 x (2 - 1) + 1 = 9 to
        // 16.
        Program p("[Config]\r\nCOMPortNumber=9\r\nNumRS485=2\r\n");
        lvk9::platform::VirtualClock clock;
        TfrmChamberName dialog(p.model(), clock, p.form());
        dialog.show();
        auto* block = child<QComboBox>(&dialog, "ComboBoxNumRS485");
        auto* edit1 = child<QLineEdit>(&dialog, "Edit1");
        auto* timer = child<QTimer>(&dialog, "Timer1");
        QCOMPARE(block->currentText(), QStringLiteral("2"));
        QCOMPARE(dialog.logic().ShownBlock(), 2);
        QCOMPARE(edit1->text(), QStringLiteral("Камера №9"));
        QCOMPARE(child<QLineEdit>(&dialog, "Edit8")->text(), QStringLiteral("Камера №16"));
        QVERIFY(timer->isActive());  // the loading counts as a change

        // The edit happens at 4000 ms; 4999 ms later the timer fires early and saves nothing, and
        // 1 ms more reaches the 5000 ms wait and saves all eight channels.
        clock.advance(4000);
        edit1->setText(QStringLiteral("Пропарка 1"));
        clock.advance(4999);
        // Timer1Timer is called directly because only the virtual clock moves; the QTimer itself
        // is never waited on.
        dialog.Timer1Timer();  // early: it waits for the rest
        QCOMPARE(p.key("Block2", "Ch1"), std::string("<missing>"));
        QVERIFY(timer->isActive());
        clock.advance(1);
        dialog.Timer1Timer();
        QCOMPARE(p.key("Block2", "Ch1"), std::string("Пропарка 1"));
        QCOMPARE(p.key("Block2", "Ch2"), std::string("Камера №10"));
        QVERIFY(!timer->isActive());
        QCOMPARE(p.rig->tab(0).objectName(), QStringLiteral("tsChannel1"));
        // The first tab shows block 2's channel 1, so it takes the saved name.
        QCOMPARE(p.rig->pages()->tabText(0), QStringLiteral("Пропарка 1"));  // block 2 is shown
    }

    void chamberNamesBlockSwitchSavesUnderTheFirstBlockAndKeysAreFiltered()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nNumRS485=1\r\n");
        lvk9::platform::VirtualClock clock;
        TfrmChamberName dialog(p.model(), clock, p.form());
        dialog.show();
        auto* block = child<QComboBox>(&dialog, "ComboBoxNumRS485");
        child<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("Третья"));
        // 2000 ms is well before the five seconds, so only the block switch can save the edit.
        clock.advance(2000);

        QTest::keyClick(block, Qt::Key_A);  // "a": above "F", so block F
        QCOMPARE(block->currentText(), QStringLiteral("F"));
        // Switching away saves the pending edit under the block being left, 1, not under the new
        // one.
        QCOMPARE(p.key("Block1", "Ch3"), std::string("Третья"));
        QCOMPARE(p.key("BlockF", "Ch3"), std::string("<missing>"));
        QCOMPARE(p.key("Block15", "Ch3"), std::string("<missing>"));
        // Block F is section Block15, and its first channel is 8 x 14 + 1 = 113.
        QCOMPARE(child<QLineEdit>(&dialog, "Edit1")->text(), QStringLiteral("Камера №113"));

        QTest::keyClicks(block, QStringLiteral("?"));  // between "9" and "A": block A
        QCOMPARE(block->currentText(), QStringLiteral("A"));
        // The switch to A saves F's freshly loaded names, since loading counts as a change.
        QCOMPARE(p.key("Block15", "Ch1"), std::string("Камера №113"));  // its load was pending
        QTest::keyClicks(block, QStringLiteral(" "));  // discarded
        QCOMPARE(block->currentText(), QStringLiteral("A"));

        child<QLineEdit>(&dialog, "Edit8")->setText(QStringLiteral("Восьмая"));
        // Enter accepts the dialog and saves the edit under block A, section Block10.
        QTest::keyClick(block, Qt::Key_Return);  // Enter closes and saves
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(p.key("Block10", "Ch8"), std::string("Восьмая"));
    }

    void tabsTakeTheNamesAfterTheDialogCloses()
    {
        Program p("[Config]\r\nCOMPortNumber=9\r\nNumRS485=3\r\n");
        // Block 3's channel 2 defaults to 8 x 2 + 2 = 18.
        QCOMPARE(p.rig->pages()->tabText(1), QStringLiteral("Камера №18"));
        // The shot fires inside the modal loop the menu action starts, renames channel 2 and
        // closes with Enter, so trigger() returns only after the dialog has finished.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmChamberName*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* edit = child<QLineEdit>(dialog, "Edit2");
            edit->setText(QStringLiteral("Сушилка"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        p.rig->action("itmChamerName")->trigger();
        QCOMPARE(p.rig->pages()->tabText(1), QStringLiteral("Сушилка"));
        QCOMPARE(p.key("Block3", "Ch2"), std::string("Сушилка"));
        // Channel 1 was not edited yet is written with its default name, so every channel is saved
        // on close.
        QCOMPARE(p.key("Block3", "Ch1"), std::string("Камера №17"));
    }

    // --- "О программе..." ---

    void aboutBoxTextsForAGivenVersionAndBuildDate()
    {
        Program p;
        // The date string has the layout of the standard __DATE__ macro, day padded with a space.
        lvk9::dialogs::VersionResource resource;
        resource.internalName = "lvk9";
        resource.fileVersion = "3.5";
        resource.legalCopyright = "© Изготовитель";
        std::vector<QUrl> opened;
        TAboutBox box(p.form(), QStringLiteral("ЛВК-9. Программа связи с терморегулятором"),
            {resource, "Feb  6 2017"}, [&](const QUrl& url) { opened.push_back(url); });
        box.show();
        // The title takes the internal name, and the version label joins the file version with the
        // date written out in Russian.
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе lvk9"));
        QCOMPARE(child<QLabel>(&box, "ProductName")->text(),
            QStringLiteral("ЛВК-9. Программа связи с терморегулятором"));
        QCOMPARE(child<QLabel>(&box, "Version")->text(), QStringLiteral("Версия 3.5 от 6 февраля 2017 г."));
        QCOMPARE(child<QLabel>(&box, "txtCopyright")->text(), QStringLiteral("© Изготовитель"));

        // All four labels go through the given opener; the web label and the image open the same
        // http address, and both mail labels open mailto addresses built from their own text.
        QTest::mouseClick(child<QLabel>(&box, "LabelWWW"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(&box, "Image1"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(&box, "LabelEMail"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(&box, "Label2"), Qt::LeftButton);
        QCOMPARE(opened.size(), std::size_t(4));
        QCOMPARE(opened[0], QUrl(QStringLiteral("http://") + child<QLabel>(&box, "LabelWWW")->text()));
        QCOMPARE(opened[1], opened[0]);
        QCOMPARE(opened[2], QUrl(QStringLiteral("mailto:") + child<QLabel>(&box, "LabelEMail")->text()));
        QCOMPARE(opened[3], QUrl(QStringLiteral("mailto:") + child<QLabel>(&box, "Label2")->text()));

        // Without a resource every label keeps its design text.
        TAboutBox bare(p.form(), QStringLiteral("Заголовок"), {std::nullopt, "Feb  6 2017"}, [](const QUrl&) {});
        QCOMPARE(bare.windowTitle(), QStringLiteral("О программе..."));
        QCOMPARE(child<QLabel>(&bare, "ProductName")->text(), QStringLiteral("Product Name"));
        QCOMPARE(child<QLabel>(&bare, "Version")->text(), QStringLiteral("Version"));
    }

    void aboutBoxShowsTheProjectVersionOfThisBuild()
    {
        Program p;
        // Without explicit version data the box uses this build's project version; only the parts
        // not tied to the build date are compared.
        TAboutBox box(p.form(), QStringLiteral("ЛВК-9"));
        const QString version = child<QLabel>(&box, "Version")->text();
        QVERIFY2(version.startsWith(QStringLiteral("Версия ") + QStringLiteral(LVK9_PROJECT_VERSION)
                     + QStringLiteral(" от ")),
            qPrintable(version));
        QVERIFY(version.endsWith(QStringLiteral(" г.")));
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе lvk9"));
    }
};

// QTEST_MAIN creates the QApplication the dialogs and modal loops need.
QTEST_MAIN(DialogsWindowTest)
#include "DialogsWindowTest.moc"
