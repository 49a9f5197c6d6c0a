#include "app/Main.h"
#include "app/StatusBar.h"
#include "platform/ScriptedDialogs.h"
#include "views/ChannelTab.h"

#include "SimChild.h"
#include "TempDir.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using lvk9::app::TForm1;
using lvk9::platform::ScriptedDialogs;
using lvk9::test::SimChild;
using lvk9::test::TempDir;

namespace {

namespace fs = std::filesystem;

// A simulated line registered as COM1 in a fresh ProgramDir, and the main window started
// there: it binds COM1 silently, as on a machine where the adapter is plugged in.
struct Bench {
    TempDir dir;
    std::unique_ptr<SimChild> sim;
    ScriptedDialogs dialogs;
    std::optional<int> exitCode;
    std::unique_ptr<TForm1> form;

    explicit Bench(std::vector<std::string> simArgs)
    {
        simArgs.insert(simArgs.end(), {"--fast", "--com", "1", "--dir", dir.root().string()});
        sim = std::make_unique<SimChild>(LVK9_SIM_PATH, simArgs);
        lvk9::platform::SystemSerialRoots noSystemPorts;
        noSystemPorts.enabled = false;
        form = std::make_unique<TForm1>(dir.root().string(), dialogs,
            [this](int code) { exitCode = code; }, noSystemPorts);
    }

    bool ready() const { return !sim->devicePath().empty() && !form->state().PortFailed; }

    void read(int block)
    {
        form->ComboBoxNumRS485->setCurrentIndex(block);
        form->SpeedButtonReadClick();
    }

    int channelsWithProcesses() const
    {
        int n = 0;
        for (int c = 0; c < 8; ++c)
            n += form->channelTab(c).selector()->count() > 0 ? 1 : 0;
        return n;
    }

    QString cell(int channel, int row, int column) const
    {
        return form->channelTab(channel).model()->cellText(row, column);
    }

    // The .rlg month files under Log/<firm>/<block>.
    std::vector<fs::path> monthFiles(const std::string& block) const
    {
        std::vector<fs::path> found;
        const fs::path log = dir.root() / "Log";
        if (!fs::exists(log))
            return found;
        for (const auto& entry : fs::recursive_directory_iterator(log)) {
            if (entry.path().extension() == ".rlg" && entry.path().parent_path().filename() == block)
                found.push_back(entry.path());
        }
        return found;
    }

    QString panel(int k) const { return form->StatusBar1->panelText(k); }
    bool exchangeControlsHidden() const
    {
        return form->ProgressBar1->isHidden() && form->btnCancel->isHidden();
    }
};

} // namespace

class DownloadWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Block 1 answers in the acknowledged variant, block 2 in the plain one (the simulator's
    // default); both fill the eight tabs and the block's log folder, and the tab that was
    // active at the start is active again.
    void wholeDownloadInBothVariants()
    {
        Bench b({});
        QVERIFY(b.ready());
        for (const int block : {1, 2}) {
            b.form->PageControl1->setCurrentIndex(3);
            b.read(block);
            QCOMPARE(b.channelsWithProcesses(), 8);
            QCOMPARE(b.form->PageControl1->currentIndex(), 3);
            for (int c = 0; c < 8; ++c) {
                QVERIFY(!b.cell(c, 1, 1).trimmed().isEmpty());
                QVERIFY(!b.cell(c, 1, 3).trimmed().isEmpty());
            }
            QVERIFY(b.exchangeControlsHidden());
            QVERIFY(b.panel(1).isEmpty());
            QVERIFY(!b.form->state().DownloadBusy);
            QVERIFY(b.form->SpeedButtonSave->isEnabled());
            QVERIFY(!b.monthFiles(block == 1 ? "01" : "02").empty());
        }
        // The placeholder firm name files its journal under the name without its last dot.
        QVERIFY(fs::is_directory(b.dir.root() / "Log"
            / fs::path(std::u8string(u8"Название цеха, предприятия и т.п")) / "01"));
        QVERIFY(b.dialogs.messageRequests().empty());
    }

    // A damaged page in the acknowledged variant is asked for again; in the plain variant the
    // transfer starts over. A stall longer than the page time-out costs one more try. Either
    // way the download ends complete.
    void damagedAndStalledPagesAreRecovered()
    {
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"--bad-page", "3"}, {"--stall", "2:3500"}}) {
            for (const int block : {1, 2}) {
                Bench b(args);
                QVERIFY(b.ready());
                b.read(block);
                QCOMPARE(b.channelsWithProcesses(), 8);
                QVERIFY(!b.monthFiles(block == 1 ? "01" : "02").empty());
                QVERIFY(b.exchangeControlsHidden());
            }
        }
    }

    // "Отмена" while page 5 is on its way: pages 0 .. 4 stay decoded, no journal is stored,
    // the lamp and the status bar come back to rest.
    void cancelDuringPageFive()
    {
        Bench b({"--plain"});
        QVERIFY(b.ready());
        connect(b.form->PageControl1, &QTabWidget::currentChanged, b.form.get(), [&b](int index) {
            if (index == 4)
                b.form->btnCancel->click();
        });
        b.read(1);
        int decoded = 0;
        for (int c = 0; c < 8; ++c)
            decoded += b.form->channelTab(c).selector()->count() > 0 ? 1 : 0;
        QCOMPARE(decoded, 5);
        QVERIFY(b.monthFiles("01").empty());
        QVERIFY(b.exchangeControlsHidden());
        QVERIFY(b.panel(1).isEmpty());
        QVERIFY(!b.form->state().DownloadBusy);
    }

    // A block that stops after its channel pages: after twelve seconds of silence the journal
    // is reported as not received; the channels stay on screen and nothing is stored.
    void journalNotReceived()
    {
        Bench b({"--stop-after-channels"});
        QVERIFY(b.ready());
        b.read(1);
        QCOMPARE(b.panel(0), QStringLiteral("Журнал пропарки не принят"));
        QCOMPARE(b.channelsWithProcesses(), 8);
        QVERIFY(b.monthFiles("01").empty());
        QVERIFY(b.exchangeControlsHidden());
    }
};

QTEST_MAIN(DownloadWindowTest)
#include "DownloadWindowTest.moc"
