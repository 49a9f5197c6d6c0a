/*
 * Drives the steaming-journal dialog, TfrmLogQuestion, the way the main window uses it, against a
 * program started in a temporary folder whose settings name port 9 while the ports folder is
 * empty. Program builds that folder and the main window; whenModal lets a test reach a modal
 * window that blocks the call that opened it. The tests check how the dialog's controls load from
 * the settings file's [Log] section and write back to it. They also check the firm and signer
 * lists, the date pickers and the printed preview. Settings are read back from disk after each
 * dialog closes, so each check depends on the dialog having written the file by then.
 */
#include "app/Main.h"
#include "log/LogFolder.h"
#include "log/LogQuestion.h"
#include "log/MonthLogFile.h"
#include "platform/Cp1251.h"
#include "platform/SettingsFile.h"
#include "widgets/report/ReportPreview.h"

#include "MainWindowRig.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using lvk9::log::TfrmLogQuestion;
using lvk9::platform::MsgButtons;
using lvk9::platform::MsgResult;
using lvk9::test::MainWindowRig;
namespace fs = std::filesystem;

namespace {

// The program on a folder of its own, started with no usable port (its question answered
// Ignore).
struct Program {
    // Owns the program folder; it must outlive the rig, which is declared after it and so is
    // destroyed first.
    lvk9::test::TempDir dir;
    std::unique_ptr<MainWindowRig> rig;

    // The settings are written in CP1251 because the program reads its settings file in that
    // encoding. The caller's text is appended after [Config], so it can add keys there or open
    // further sections.
    explicit Program(const std::string& settings)
    {
        dir.write("LVK-9.ini", lvk9::platform::utf8ToCp1251("[Config]\r\nCOMPortNumber=9\r\n" + settings));
        // An empty ports folder with port 9 configured leaves the program no usable port, so it
        // asks its startup question.
        fs::create_directories(dir.root() / "ports");
        rig = std::make_unique<MainWindowRig>(dir.str());
        // The answer is queued before start() because the question comes up while the main window
        // starts.
        rig->dialogs.answerMessage(MsgResult::Ignore);
        rig->start();
    }

    lvk9::app::ProgramModel& model() const { return *rig->model; }
    lvk9::app::TForm1* form() const { return rig->form.get(); }
    // Reads a key of the [Log] section straight from the file; "<missing>" stands for an absent
    // key, so a test can tell it from an empty value.
    std::string key(const std::string& name) const
    {
        return lvk9::platform::SettingsFile(dir.path("LVK-9.ini")).readText("Log", name).value_or("<missing>");
    }
};

// Finds a named child control; a missing name ends the whole run through qFatal, not just the
// current test.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// Runs `act` on the first modal window of type T once it is up; the test's event loop keeps
// running meanwhile.
template <class T>
void whenModal(std::function<void(T*)> act)
{
    // Parented to the application so it outlives the calling scope while the opened window's modal
    // loop runs.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // Polls every 5 ms until the active modal widget is a T. The timer is stopped and scheduled
    // for deletion before act runs, so act runs at most once even if it opens further windows. If
    // no such window ever appears, the timer keeps polling.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

// A month of block 1 of firm "Цех 2" written by the store's month writer: chamber c holds
// 20 + c °C at every hour.
void writeMarch2017(const fs::path& programDir)
{
    // The firm name goes through pathFromUtf8 so the Cyrillic folder name matches the one the
    // program builds. "01" is block 1's folder.
    const fs::path folder = programDir / "Log" / lvk9::log::pathFromUtf8("Цех 2") / "01";
    fs::create_directories(folder);
    lvk9::log::LogMonths months;
    auto& march = months.month(3);
    march.year = 17;
    // Marked changed so SaveMonthLog writes this month.
    march.changed = true;
    // Each storage byte takes one of eight values chosen by i % 8, so the pattern repeats every
    // eight bytes across the month.
    for (std::size_t i = 0; i < march.size(); ++i)
        march.storage[i] = static_cast<std::uint8_t>(70 + 1 + i % 8);
    QVERIFY(lvk9::log::SaveMonthLog(months, folder, 3));
}

// Settings that make the main window show firm "Цех 2" on one RS-485 block; tests append their own
// sections after it.
const char* const kFirmShown = "FirmName00=Цех 2\r\nFirmName=0\r\nNumRS485=1\r\n";

} // namespace

class JournalWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The dialog is opened from the main window's menu, and the Log section is checked once it has
    // closed.
    void mainWindowOpensTheDialogAndItsCloseWritesSectionLog()
    {
        Program p(kFirmShown);
        bool seen = false;
        // Registered before the trigger, because trigger() runs the dialog's modal loop and
        // returns only after the dialog closes.
        whenModal<TfrmLogQuestion>([&](TfrmLogQuestion* dialog) {
            seen = dialog->windowTitle() == QStringLiteral("Журнал пропарки");
            // The firm the main window shows, in the disabled edit; both dates at 1 January 2002.
            auto* firm = child<QLineEdit>(dialog, "EditFirmName");
            QCOMPARE(firm->text(), QStringLiteral("Цех 2"));
            QVERIFY(!firm->isEnabled());
            QCOMPARE(child<QDateEdit>(dialog, "DateTimePickerStartDate")->date(), QDate(2002, 1, 1));
            QCOMPARE(child<QDateEdit>(dialog, "DateTimePickerStopDate")->date(), QDate(2002, 1, 1));
            child<QLineEdit>(dialog, "EditSpanNum")->setText(QStringLiteral("4"));
            // Button2 closes the dialog; the Log keys checked below are written by that close.
            child<QPushButton>(dialog, "Button2")->click();
        });
        p.rig->action("itmLog")->trigger();
        QVERIFY(seen);
        // No modal window remains, so Button2 closed the dialog instead of leaving another window
        // up.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(p.key("CheckBoxCopyFirmName"), std::string("1"));
        QCOMPARE(p.key("FirmName"), std::string("Цех 2"));
        QCOMPARE(p.key("SpanNum"), std::string("4"));
        // Dates are stored as day numbers. The last test shows 42795 read back as 1 March 2017, so
        // 37257 is the 1 January 2002 shown above.
        QCOMPARE(p.key("StartDate"), std::string("37257"));
        QCOMPARE(p.key("StopDate"), std::string("37257"));
        QCOMPARE(p.key("Subscript1_Text"), std::string("Иванов И.И."));
        // The default signer shown in the edit is stored as the first list entry, because the list
        // in the file was empty.
        QCOMPARE(p.key("Subscript1_01"), std::string("Иванов И.И."));  // a new name joins the list
    }

    void theCheckBoxTakesTheFirmFromTheMainWindowOrTheSettings()
    {
        // With the box cleared in the settings, the edit starts from the stored FirmName instead
        // of the main window's firm.
        Program p(std::string(kFirmShown) + "[Log]\r\nCheckBoxCopyFirmName=0\r\nFirmName=Завод\r\n");
        TfrmLogQuestion dialog(p.model(), p.form());
        auto* box = child<QCheckBox>(&dialog, "CheckBoxCopyFirmName");
        auto* firm = child<QLineEdit>(&dialog, "EditFirmName");
        QVERIFY(!box->isChecked());
        QCOMPARE(firm->text(), QStringLiteral("Завод"));
        firm->setText(QStringLiteral("Завод ЖБИ"));
        // The file is checked at once, without closing the dialog, so the click itself writes
        // FirmName.
        box->click();  // ticked: the edit's text is kept at once, the main window's firm shown
        QCOMPARE(p.key("FirmName"), std::string("Завод ЖБИ"));
        QCOMPARE(firm->text(), QStringLiteral("Цех 2"));
        QVERIFY(!firm->isEnabled());
        box->click();  // cleared: the kept name returns
        QCOMPARE(firm->text(), QStringLiteral("Завод ЖБИ"));
        QVERIFY(firm->isEnabled());
        dialog.reject();

        // No firm shown in the main window (a name of blanks; a bare empty value would count as
        // missing and leave the placeholder): the edit keeps its text and stays enabled.
        Program empty("FirmName00=\"   \"\r\nFirmName=0\r\n");
        TfrmLogQuestion second(empty.model(), empty.form());
        // The edit keeps its own initial text, since there is no firm to copy.
        QCOMPARE(child<QLineEdit>(&second, "EditFirmName")->text(), QStringLiteral("Название предприятия"));
        QVERIFY(child<QLineEdit>(&second, "EditFirmName")->isEnabled());
        second.reject();
    }

    void deleteOrBackspaceOnAnEmptiedNameAsksAndRemovesTheNameThatWasThere()
    {
        // Two signers are stored out of alphabetical order, with the second of them as the current
        // text.
        Program p(std::string(kFirmShown)
            + "[Log]\r\nSubscript1_01=Сидоров С.С.\r\nSubscript1_02=Алексеев А.А.\r\nSubscript1_Text=Сидоров С.С.\r\n");
        TfrmLogQuestion dialog(p.model(), p.form());
        dialog.show();
        auto* names = child<QComboBox>(&dialog, "ComboBoxSubscript1");
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->itemText(0), QStringLiteral("Алексеев А.А."));  // sorted

        // No: nothing changes.
        p.rig->dialogs.answerMessage(MsgResult::No);
        // Selecting all before Delete empties the edit; only a key that leaves it empty asks the
        // question.
        names->lineEdit()->selectAll();
        QTest::keyClick(names->lineEdit(), Qt::Key_Delete);
        QCOMPARE(names->count(), 2);
        // The last message request is the one the Delete key raised.
        const auto& asked = p.rig->dialogs.messageRequests().back();
        QCOMPARE(asked.text, std::string("Удалить запись?"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);

        // Yes: the name that stood in the edit before the key leaves the list.
        names->setEditText(QStringLiteral("Сидоров С.С."));
        p.rig->dialogs.answerMessage(MsgResult::Yes);
        names->lineEdit()->selectAll();
        QTest::keyClick(names->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->itemText(0), QStringLiteral("Алексеев А.А."));

        // A key that leaves text asks nothing.
        const std::size_t before = p.rig->dialogs.messageRequests().size();
        // Backspace here leaves "И" in the edit, which is why "И" is stored as a signer when the
        // dialog closes.
        names->setEditText(QStringLiteral("Ив"));
        QTest::keyClick(names->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(p.rig->dialogs.messageRequests().size(), before);
        dialog.reject();
        // The file keeps the sorted list: "Алексеев А.А." before the "И" kept from the edit. There
        // is no third entry, so the removed name was not written.
        QCOMPARE(p.key("Subscript1_01"), std::string("Алексеев А.А."));
        QCOMPARE(p.key("Subscript1_02"), std::string("И"));
        QCOMPARE(p.key("Subscript1_03"), std::string("<missing>"));
    }

    void thePickersAlwaysLeaveOneJournalDate()
    {
        // 42795 and 42797 are 1 and 3 March 2017, as the first two comparisons show.
        Program p(std::string(kFirmShown) + "[Log]\r\nStartDate=42795\r\nStopDate=42797\r\n");
        TfrmLogQuestion dialog(p.model(), p.form());
        auto* start = child<QDateEdit>(&dialog, "DateTimePickerStartDate");
        auto* stop = child<QDateEdit>(&dialog, "DateTimePickerStopDate");
        QCOMPARE(start->date(), QDate(2017, 3, 1));
        QCOMPARE(stop->date(), QDate(2017, 3, 3));
        QCOMPARE(start->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(start->maximumDate(), QDate(2030, 12, 1));
        // A start on the stop date pushes the stop one day later, from 3 to 4 March.
        start->setDate(QDate(2017, 3, 3));
        QCOMPARE(stop->date(), QDate(2017, 3, 4));
        // A stop on the start's day or before it pulls the start to one day earlier. On 2 March
        // the start becomes 1 March; on 10 February it becomes 9 February.
        stop->setDate(QDate(2017, 3, 2));
        QCOMPARE(start->date(), QDate(2017, 3, 1));
        stop->setDate(QDate(2017, 2, 10));
        QCOMPARE(start->date(), QDate(2017, 2, 9));
        // Even a rejected dialog writes its dates: 42775 and 42776 are 9 and 10 February, 20 days
        // before the day numbers read at the start.
        dialog.reject();
        QCOMPARE(p.key("StartDate"), std::string("42775"));
        QCOMPARE(p.key("StopDate"), std::string("42776"));
    }

    void previewShowsAPageForEveryJournalDate()
    {
        // Names chamber 3 of block 1, whose name must then appear on the page.
        Program p(std::string(kFirmShown) + "[Block1]\r\nCh3=Сушилка\r\n[Log]\r\nStartDate=42795\r\nStopDate=42797\r\n");
        writeMarch2017(p.dir.root());
        int pages = 0;
        QStringList texts;
        // Registered before the click, because the preview runs modally inside it. The page texts
        // are read there, before the preview is rejected.
        whenModal<lvk9::report::ReportPreview>([&](lvk9::report::ReportPreview* preview) {
            pages = preview->pageCount();
            for (const auto& item : preview->prepared().pages.front().items)
                texts << QString::fromStdString(item.text);
            preview->reject();
        });
        TfrmLogQuestion dialog(p.model(), p.form());
        dialog.show();
        child<QPushButton>(&dialog, "Button1")->click();
        // 1 to 3 March gives two pages, for 1 and 2 March only, so the stop date itself gets no
        // page.
        QCOMPARE(pages, 2);
        QVERIFY(texts.contains(QStringLiteral("Дата: 01.03.2017")));
        QVERIFY(texts.contains(QStringLiteral("Дата: 02.03.2017")));
        QVERIFY(texts.contains(QStringLiteral("Сушилка")));
        QVERIFY(texts.contains(QStringLiteral("Цех 2")));
        QCOMPARE(texts.count(QStringLiteral("23")), 1 + 24);  // the hour cell and chamber 3 all day
        // Button1 accepts the dialog and hides it once the preview is closed.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(JournalWindowTest)
#include "JournalWindowTest.moc"
