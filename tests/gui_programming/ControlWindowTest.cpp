/*
 * Tests the programming window, TfrmControl, against the lvk9-sim device simulator, which is
 * started as a child process and registered as COM1. Bench starts the simulator and the main
 * window on block 2 and opens the window through the main window's action. It counts line
 * exchanges through the line's busy signal and reads chambers straight from the simulated block,
 * bypassing the window. The tests check how edits convert and clamp into the ParamBlock. They also
 * check how reads and writes change the modified flag and the bold Write button, and that the Read
 * and Write buttons send nothing while the line is busy. Each test builds its own Bench, so no
 * state carries over between tests.
 */
#include "app/ProgrammeCommands.h"
#include "platform/SettingsFile.h"
#include "programming/Control.h"
#include "programming/ProgrammeTexts.h"
#include "widgets/chart/ChartWidget.h"

#include "MainWindowRig.h"
#include "SimChild.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

using lvk9::programming::ParamBlock;
using lvk9::programming::ProgrammeOutcome;
using lvk9::programming::TfrmControl;
using lvk9::test::MainWindowRig;
using lvk9::test::SimChild;
using lvk9::test::TempDir;

namespace {

// Block number the main window is set to through NumRS485=2; every direct read and write uses it.
constexpr int kBlock = 2;

// lvk9-sim registered as COM1 in a fresh ProgramDir, the main window on block 2, and the
// programming window opened from it.
struct Bench {
    TempDir dir;
    std::unique_ptr<SimChild> sim;
    std::unique_ptr<MainWindowRig> rig;
    // Counts every change of the line to busy, so each read or write the window starts adds
    // exactly one.
    int exchanges = 0;
    lvk9::app::Subscription busy;

    explicit Bench(std::vector<std::string> simArgs = {})
    {
        // The simulator gets the test folder through --dir, presumably so it can register itself
        // there as COM1. Extra arguments from a test come first.
        simArgs.insert(simArgs.end(), {"--fast", "--com", "1", "--dir", dir.root().string()});
        sim = std::make_unique<SimChild>(LVK9_SIM_PATH, simArgs);
        dir.write("LVK-9.ini", "[Config]\nCOMPortNumber=1\nNumRS485=2\n");
        rig = std::make_unique<MainWindowRig>(dir.root().string());
        // Acknowledges OK boxes automatically, so that error messages do not block a test; tests
        // then read them through messages().
        rig->dialogs.acknowledgeOkBoxes();
        rig->start();
        busy = rig->model->line().busyChanged().subscribe([this](const lvk9::app::LineBusyChanged& e) {
            exchanges += e.busy ? 1 : 0;
        });
    }

    // True once the simulator has reported its device path and the line did not fail to open the
    // port.
    bool ready() const { return !sim->devicePath().empty() && !rig->model->line().state().PortFailed; }

    TfrmControl* open()
    {
        rig->action("AControl")->trigger();
        // Takes the last TfrmControl child of the main window, so a window opened after a closed
        // one is found instead of the old one.
        const auto windows = rig->form->findChildren<TfrmControl*>();
        return windows.isEmpty() ? nullptr : windows.back();
    }

    // The chamber as the block holds it, read past the window.
    ParamBlock programmeOf(int chamber)
    {
        const auto r = lvk9::app::readProgramme(rig->model->line(), kBlock, chamber);
        // A default ParamBlock stands in when the read returned no parameters.
        return r.params.value_or(ParamBlock{});
    }

    std::vector<std::string> messages() const { return rig->dialogs.messageTexts(); }
};

template <class T>
T* control(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

QLineEdit* edit(QWidget* w, const char* name)
{
    return control<QLineEdit>(w, name);
}

void type(QLineEdit* e, const QString& text)
{
    e->setText(text);
}

// The Write button's bold font is how the window marks an unwritten programme.
bool bold(QWidget* w)
{
    return control<QPushButton>(w, "BitBtnWrite")->font().bold();
}

} // namespace

class ControlWindowTest : public QObject {
    Q_OBJECT

private slots:
    void hiddenForOperatorsShownForService()
    {
        Bench b;
        // By default the programming commands are hidden and the action has no shortcut.
        QVERIFY(b.rig->button("SpeedButtonControl")->isHidden());
        QVERIFY(!b.rig->action("AControl1")->isVisible());
        QVERIFY(b.rig->action("AControl")->shortcut().isEmpty());
        const int drawAt = b.rig->button("SpeedButtonDraw")->x();
        b.rig->form->showServiceCommands();
        QVERIFY(!b.rig->button("SpeedButtonControl")->isHidden());
        QVERIFY(b.rig->action("AControl1")->isVisible());
        // Once shown, the Control button takes the Draw button's old position and Draw moves to
        // its right.
        QVERIFY(b.rig->button("SpeedButtonDraw")->x() > b.rig->button("SpeedButtonControl")->x());
        QCOMPARE(b.rig->button("SpeedButtonControl")->x(), drawAt);
    }

    // The window opens on the main window's block and chamber 1 and reads it at once; what it
    // shows is what the block holds.
    void opensAndReadsTheChamberAtOnce()
    {
        Bench b;
        QVERIFY(b.ready());
        TfrmControl* w = b.open();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Управление термообработкой (программирование)"));
        QCOMPARE(w->size(), QSize(422, 416));
        QCOMPARE(control<QComboBox>(w, "ComboBoxRS485Num")->currentText(), QStringLiteral("Блок № 2"));
        QCOMPARE(control<QComboBox>(w, "ComboBoxCameraNum")->currentText(), QStringLiteral("Камера № 1"));
        // Opening makes exactly one exchange: the read of chamber 1, which the simulator answers,
        // so no message is shown.
        QCOMPARE(b.exchanges, 1);
        QVERIFY(b.messages().empty());

        // Chamber index 0 is the one shown as "Камера № 1".
        const ParamBlock p = b.programmeOf(0);
        QVERIFY(w->paramBlock() == p);
        QVERIFY(!w->programmeModified());
        QVERIFY(!bold(w));
        QCOMPARE(edit(w, "MaskEdit_t1")->displayText().trimmed().toStdString(), lvk9::programming::durationText(p.Time1));
        QCOMPARE(edit(w, "MaskEdit_t3")->displayText().trimmed().toStdString(), lvk9::programming::durationText(p.Time3));
        QCOMPARE(edit(w, "MaskEdit__T3")->displayText().trimmed().toStdString(), lvk9::programming::temperatureText(p.T3));
        QCOMPARE(control<QComboBox>(w, "ComboBoxWarmMode")->currentIndex(), int(p.HeatMode));
        QCOMPARE(control<QTimeEdit>(w, "dtpStartTime")->time(), QTime(p.Start.hour, p.Start.minute));
        // The block keeps a two-digit year; the picker shows it as 2000 plus that year.
        QCOMPARE(control<QDateEdit>(w, "dtpStartDate")->date(), QDate(2000 + p.Start.year, p.Start.month, p.Start.day));
        QVERIFY(control<QPushButton>(w, "BitBtnRead")->isEnabled());
        QVERIFY(!w->exchangeBusy());
    }

    void clampsAndConversions()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);

        // 4 h 75 min is 315 minutes, above t1's limit of 300, so the edit shows 05:00. 3 h 75 min
        // is 255 minutes, within the limit, and is kept as typed.
        type(edit(w, "MaskEdit_t1"), QStringLiteral("04:75"));
        QCOMPARE(edit(w, "MaskEdit_t1")->displayText(), QStringLiteral("05:00"));
        QCOMPARE(int(w->paramBlock().Time1), 300);
        type(edit(w, "MaskEdit_t1"), QStringLiteral("03:75"));
        QCOMPARE(edit(w, "MaskEdit_t1")->displayText(), QStringLiteral("03:75"));
        QCOMPARE(int(w->paramBlock().Time1), 255);

        // Temperatures are capped at 125 and stored in tenths, so 130 becomes 1250.
        type(edit(w, "MaskEdit__T1"), QStringLiteral("130"));
        QCOMPARE(edit(w, "MaskEdit__T1")->displayText(), QStringLiteral("125"));
        QCOMPARE(int(w->paramBlock().T1), 1250);

        // t3 is capped at 744 hours, stored in minutes as 744 × 60 = 44640.
        type(edit(w, "MaskEdit_t3"), QStringLiteral("999:00"));
        QCOMPARE(edit(w, "MaskEdit_t3")->displayText(), QStringLiteral("744:00"));
        QCOMPARE(int(w->paramBlock().Time3), 44640);

        // Hysteresis is kept between 0.1 and 5.0 and stored in tenths, from 1 to 50.
        type(edit(w, "MaskEditHyst"), QStringLiteral("0.0"));
        QCOMPARE(edit(w, "MaskEditHyst")->displayText(), QStringLiteral("0.1"));
        QCOMPARE(int(w->paramBlock().Hysteresis), 1);
        type(edit(w, "MaskEditHyst"), QStringLiteral("9.9"));
        QCOMPARE(edit(w, "MaskEditHyst")->displayText(), QStringLiteral("5.0"));
        QCOMPARE(int(w->paramBlock().Hysteresis), 50);

        // A period of 0 becomes 1. The period digit sits in the low six bits, and the unit index
        // sits above them: 12 with unit 2 gives 2 × 64 + 12 = 0x8C.
        type(edit(w, "MaskEditPeriodDigit"), QStringLiteral("00"));
        QCOMPARE(edit(w, "MaskEditPeriodDigit")->displayText().trimmed(), QStringLiteral("1"));
        QCOMPARE(int(w->paramBlock().SamplePeriod & 0x3F), 1);
        type(edit(w, "MaskEditPeriodDigit"), QStringLiteral("12"));
        control<QComboBox>(w, "ComboBoxPeriodDim")->setCurrentIndex(2);
        QCOMPARE(int(w->paramBlock().SamplePeriod), 0x8C);

        // Cooling mode 1 gives flag 0x02; heating-cooling index 1 adds 0x01.
        control<QComboBox>(w, "ComboBoxCoolMode")->setCurrentIndex(1);
        control<QComboBox>(w, "ComboBoxCoolModeWarm")->setCurrentIndex(0);
        QCOMPARE(int(w->paramBlock().ModeFlags), 0x02);
        control<QComboBox>(w, "ComboBoxCoolModeWarm")->setCurrentIndex(1);
        QCOMPARE(int(w->paramBlock().ModeFlags), 0x03);

        // At periodicity index 3, Monday and Sunday alone give 0x41. Switching to index 1 hides
        // the day boxes and the value becomes 0xC1, keeping the day bits.
        control<QComboBox>(w, "ComboBoxPeriodicity")->setCurrentIndex(3);
        for (const char* day : {"CheckBoxMon", "CheckBoxTue", "CheckBoxWed", "CheckBoxThu", "CheckBoxFri",
                 "CheckBoxSat", "CheckBoxSun"})
            control<QCheckBox>(w, day)->setChecked(false);
        control<QCheckBox>(w, "CheckBoxMon")->setChecked(true);
        control<QCheckBox>(w, "CheckBoxSun")->setChecked(true);
        QCOMPARE(int(w->paramBlock().Schedule), 0x41);
        QVERIFY(control<QCheckBox>(w, "CheckBoxMon")->isVisible());
        control<QComboBox>(w, "ComboBoxPeriodicity")->setCurrentIndex(1);
        QVERIFY(!control<QCheckBox>(w, "CheckBoxMon")->isVisible());
        QCOMPARE(int(w->paramBlock().Schedule), 0xC1);
        QVERIFY(w->programmeModified());
        QVERIFY(bold(w));
    }

    void ratesAndPreviewAxis()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        // Temperatures are typed right-aligned in three places, as the mask expects.
        type(edit(w, "MaskEdit__T1"), QStringLiteral(" 20"));
        type(edit(w, "MaskEdit__T3"), QStringLiteral(" 80"));
        // A heating time of zero shows a rate of 0.0, not a division by zero. 20 to 80 over 4 h
        // gives 60 / 4 = 15.0 per hour, and over 8 h of cooling gives 7.5.
        type(edit(w, "MaskEdit_t2"), QStringLiteral("00:00"));
        QCOMPARE(edit(w, "EditWarmTemp")->text(), QStringLiteral("0.0"));
        type(edit(w, "MaskEdit_t2"), QStringLiteral("04:00"));
        QCOMPARE(edit(w, "EditWarmTemp")->text(), QStringLiteral("15.0"));
        type(edit(w, "MaskEdit_t4"), QStringLiteral("08:00"));
        QCOMPARE(edit(w, "EditCoolTemp")->text(), QStringLiteral("7.5"));

        // Typed keys never reach the rate edits.
        QTest::keyClicks(edit(w, "EditWarmTemp"), QStringLiteral("99"));
        QCOMPARE(edit(w, "EditWarmTemp")->text(), QStringLiteral("15.0"));

        auto* chart = control<lvk9::chart::ChartWidget>(w, "ChartProcess");
        // The chart's values are in tenths of a degree. With T1 = 5 and T3 = 80, the fixed axis
        // runs from -50 to 1000. Raising T3 to 120 lifts the top to 1300, and the third point of
        // the five-point curve to 1200.
        type(edit(w, "MaskEdit__T1"), QStringLiteral("  5"));
        QVERIFY(chart->content().leftFixed.has_value());
        QCOMPARE(chart->content().leftFixed->min, -50.0);
        QCOMPARE(chart->content().leftFixed->max, 1000.0);
        type(edit(w, "MaskEdit__T3"), QStringLiteral("120"));
        QCOMPARE(chart->content().leftFixed->max, 1300.0);
        QCOMPARE(chart->content().series.at(0).points.size(), std::size_t(5));
        QCOMPARE(chart->content().series.at(0).points.at(2).y, 1200.0);
        QVERIFY(!chart->content().showAxes);
    }

    void heatingPreviewFollowsTheList()
    {
        // The simulator serves no blocks, so the read on open fails, one message is shown and the
        // window keeps its defaults.
        Bench b({"--blocks", "0"});  // block 2 is not there: the first read fails
        TfrmControl* w = b.open();
        QVERIFY(w);
        QCOMPARE(b.messages(), std::vector<std::string>{"Нет связи с прибором"});
        auto* chart = control<lvk9::chart::ChartWidget>(w, "ChartWarmMode");
        QCOMPARE(control<QComboBox>(w, "ComboBoxWarmMode")->currentIndex(), 0);
        const auto& points = chart->content().series.at(0).points;
        QCOMPARE(points.size(), std::size_t(100));
        // Heating mode 0 draws y = x over 100 points; mode 5 bends the curve so that point 50 sits
        // at 0.25.
        QCOMPARE(points.at(50).y, points.at(50).x);  // mode 0 at creation: the straight line
        control<QComboBox>(w, "ComboBoxWarmMode")->setCurrentIndex(5);
        QVERIFY(qAbs(chart->content().series.at(0).points.at(50).y - 0.25) < 1e-9);
        QCOMPARE(int(w->paramBlock().HeatMode), 5);

        // The defaults are stored as they are shown.
        const ParamBlock& p = w->paramBlock();
        QCOMPARE(int(p.Hysteresis), 1);
        // 0x45 is unit 1 with period 5, by the layout shown in clampsAndConversions. The defaults
        // count as modified, since the block never confirmed them.
        QCOMPARE(int(p.SamplePeriod), 0x45);
        QCOMPARE(int(p.Time3), 600);
        QCOMPARE(int(p.T1), 200);
        QVERIFY(w->programmeModified());
        QVERIFY(control<QPushButton>(w, "BitBtnRead")->isEnabled());
    }

    void periodUnitListIsFixed()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        auto* unit = control<QComboBox>(w, "ComboBoxPeriodDim");
        QVERIFY(!unit->isEditable());
        // The unit list is not editable, so typed letters can at most move between the three
        // entries, and the unit bits stay at 2 or below.
        QTest::keyClicks(unit, QStringLiteral("xyz"));
        QVERIFY(unit->currentIndex() >= 0 && unit->currentIndex() <= 2);
        QVERIFY((w->paramBlock().SamplePeriod >> 6) <= 2);
    }

    void autoStartOff()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        control<QComboBox>(w, "ComboBoxPeriodicity")->setCurrentIndex(2);
        // Auto start off switches to single-shot start, puts the start date on yesterday and
        // disables the button. The schedule's top two bits then read 0x80.
        control<QPushButton>(w, "ButtonAutoStartOff")->click();
        QCOMPARE(control<QComboBox>(w, "ComboBoxPeriodicity")->currentText(), QStringLiteral("Однократно"));
        const QDate yesterday = QDate::currentDate().addDays(-1);
        QCOMPARE(control<QDateEdit>(w, "dtpStartDate")->date(), yesterday);
        QVERIFY(!control<QPushButton>(w, "ButtonAutoStartOff")->isEnabled());
        QCOMPARE(int(w->paramBlock().Start.day), yesterday.day());
        QCOMPARE(int(w->paramBlock().Schedule) & 0xC0, 0x80);
    }

    // While an exchange waits, the window's events run: the buttons are off meanwhile, the
    // other controls stay usable and leave the programme alone.
    void buttonsAreOffDuringAnExchange()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        const ParamBlock read = w->paramBlock();
        bool ran = false;
        // A zero-delay timer runs inside the event processing the read allows while it waits. The
        // edits made there must be dropped: when the read ends, the window shows the chamber as
        // read and is unmodified.
        QTimer::singleShot(0, w, [&] {
            ran = true;
            QVERIFY(w->exchangeBusy());
            QVERIFY(!control<QPushButton>(w, "BitBtnRead")->isEnabled());
            QVERIFY(!control<QPushButton>(w, "BitBtnWrite")->isEnabled());
            type(edit(w, "MaskEdit__T1"), QStringLiteral("  1"));
            control<QComboBox>(w, "ComboBoxWarmMode")->setCurrentIndex(5);
        });
        control<QPushButton>(w, "BitBtnRead")->click();
        QVERIFY(ran);
        QVERIFY(w->paramBlock() == read);
        QCOMPARE(edit(w, "MaskEdit__T1")->displayText().trimmed().toStdString(),
            lvk9::programming::temperatureText(read.T1));
        QCOMPARE(control<QComboBox>(w, "ComboBoxWarmMode")->currentIndex(), int(read.HeatMode));
        QVERIFY(!w->programmeModified());
        QVERIFY(control<QPushButton>(w, "BitBtnRead")->isEnabled());
    }

    // Another exchange holds the line: "Считать" and "Записать" send nothing and say nothing.
    void refusedWhileTheLineIsBusy()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        type(edit(w, "MaskEdit__T3"), QStringLiteral(" 90"));
        // The lease keeps the line held by a download until the end of the test, so the window
        // cannot acquire it.
        const auto lease = b.rig->model->line().tryAcquire(lvk9::app::Exchange::Download);
        QVERIFY(lease.has_value());
        const int before = b.exchanges;
        control<QPushButton>(w, "BitBtnWrite")->click();
        control<QPushButton>(w, "BitBtnRead")->click();
        // No exchange starts and no message appears; the edited T3 of 90 stays as 900 and still
        // counts as modified.
        QCOMPARE(b.exchanges, before);
        QVERIFY(b.messages().empty());
        QVERIFY(w->programmeModified());
        QCOMPARE(int(w->paramBlock().T3), 900);
        QVERIFY(control<QPushButton>(w, "BitBtnRead")->isEnabled());
    }

    void writeSendsNothingWhenUnmodified()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        QCOMPARE(b.exchanges, 1);
        // With the programme unmodified, Write sends nothing, so the count stays at the single
        // read from opening.
        control<QPushButton>(w, "BitBtnWrite")->click();
        QCOMPARE(b.exchanges, 1);
    }

    // Another chamber chosen: nothing is read, and "Записать" writes what is shown there.
    void selectorChangeReadsNothingThenWritesThere()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        const ParamBlock shown = w->paramBlock();
        // Choosing chamber index 5 reads nothing and marks the programme modified, keeping the
        // parameters shown.
        control<QComboBox>(w, "ComboBoxCameraNum")->setCurrentIndex(5);
        QCOMPARE(b.exchanges, 1);
        QVERIFY(w->programmeModified());
        QVERIFY(bold(w));
        QVERIFY(w->paramBlock() == shown);

        control<QPushButton>(w, "BitBtnWrite")->click();
        QCOMPARE(b.exchanges, 2);
        QVERIFY(b.messages().empty());
        QVERIFY(!w->programmeModified());
        QVERIFY(!bold(w));
        // The block stores the start without seconds, so the expected value has its seconds
        // cleared before the comparison.
        ParamBlock expected = shown;
        expected.Start.second = 0;
        QVERIFY(b.programmeOf(5) == expected);
    }

    // An edited programme written and read back in a new window.
    void writeAndReadBack()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        type(edit(w, "MaskEdit__T3"), QStringLiteral(" 95"));
        // 123 h 45 min is 123 × 60 + 45 = 7425 minutes.
        type(edit(w, "MaskEdit_t3"), QStringLiteral("123:45"));
        control<QComboBox>(w, "ComboBoxWarmMode")->setCurrentIndex(3);
        control<QPushButton>(w, "BitBtnWrite")->click();
        QVERIFY(b.messages().empty());
        QVERIFY(!w->programmeModified());
        w->close();

        TfrmControl* again = b.open();
        // The closed window is not reused: the new window reads the chamber again and shows what
        // was written.
        QVERIFY(again && again != w);
        QCOMPARE(int(again->paramBlock().T3), 950);
        QCOMPARE(int(again->paramBlock().Time3), 7425);
        QCOMPARE(edit(again, "MaskEdit_t3")->displayText(), QStringLiteral("123:45"));
        QCOMPARE(control<QComboBox>(again, "ComboBoxWarmMode")->currentIndex(), 3);
        QVERIFY(!again->programmeModified());
    }

    void failedWriteKeepsTheProgrammeModified()
    {
        // With --no-ack the simulator does not confirm the write, so the window reports it and
        // keeps its edits.
        Bench b({"--no-ack"});
        TfrmControl* w = b.open();
        QVERIFY(w);
        type(edit(w, "MaskEdit__T3"), QStringLiteral(" 70"));
        control<QPushButton>(w, "BitBtnWrite")->click();
        QCOMPARE(b.messages(), std::vector<std::string>{"Нет подтверждения записи в прибор"});
        QVERIFY(w->programmeModified());
        QVERIFY(control<QPushButton>(w, "BitBtnWrite")->isEnabled());
        QVERIFY(control<QPushButton>(w, "BitBtnRead")->isEnabled());
        QCOMPARE(int(w->paramBlock().T3), 700);
    }

    // A start with day and month 0 has no date: the picker's minimum stands in and the
    // programme is marked modified, holding the date shown.
    void startWithoutADate()
    {
        Bench b;
        QVERIFY(b.ready());
        ParamBlock p = b.programmeOf(0);
        p.Start.day = 0;
        p.Start.month = 0;
        // The dateless start is written past the window, so the window meets it on its first read.
        QCOMPARE(lvk9::app::writeProgramme(b.rig->model->line(), kBlock, 0, p), ProgrammeOutcome::Done);
        TfrmControl* w = b.open();
        QVERIFY(w);
        QCOMPARE(control<QDateEdit>(w, "dtpStartDate")->date(), QDate(2000, 1, 1));
        QVERIFY(w->programmeModified());
        QVERIFY(bold(w));
        // The picker's minimum, 1 January 2000, is stored as day 1, month 1 and year 0, while the
        // rest of the programme stays as read.
        QCOMPARE(int(w->paramBlock().Start.day), 1);
        QCOMPARE(int(w->paramBlock().Start.month), 1);
        QCOMPARE(int(w->paramBlock().Start.year), 0);
        QCOMPARE(int(w->paramBlock().Time1), int(p.Time1));
    }

    void arrowKeysMoveTheFocus()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const char* order[] = {"MaskEdit_t1", "MaskEdit_t2", "MaskEdit_t3", "MaskEdit_t4", "MaskEdit__T1", "MaskEdit__T3"};
        edit(w, order[0])->setFocus();
        // Only key releases are sent, so the move happens on release. Up on the first edit and
        // Down on the last one leave the focus where it is.
        QTest::keyRelease(edit(w, order[0]), Qt::Key_Up);
        QVERIFY(edit(w, order[0])->hasFocus());
        for (int i = 1; i < 6; ++i) {
            QTest::keyRelease(edit(w, order[i - 1]), Qt::Key_Down);
            QVERIFY(edit(w, order[i])->hasFocus());
        }
        QTest::keyRelease(edit(w, order[5]), Qt::Key_Down);
        QVERIFY(edit(w, order[5])->hasFocus());
        QTest::keyRelease(edit(w, order[5]), Qt::Key_Up);
        QVERIFY(edit(w, order[4])->hasFocus());
    }

    void placementInSectionFrmControl()
    {
        Bench b;
        TfrmControl* w = b.open();
        QVERIFY(w);
        w->move(40, 30);
        w->close();
        // The window's placement is stored in the frmControl section when it closes.
        const lvk9::platform::SettingsFile settings(lvk9::platform::settingsFilePath(b.dir.root().string()));
        QCOMPARE(settings.readText("frmControl", "Maximized", "", 25), std::string("0"));
        QCOMPARE(settings.readInt("frmControl", "Left", -1, 25), w->x());

        TfrmControl* again = b.open();
        QVERIFY(again);
        // The new window opens at the position saved from the closed one.
        QCOMPARE(again->x(), 40);
        QCOMPARE(again->y(), 30);
    }
};

QTEST_MAIN(ControlWindowTest)
#include "ControlWindowTest.moc"
