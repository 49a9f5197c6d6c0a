#include "platform/SettingsFile.h"
#include "views/ChannelTab.h"
#include "views/ChannelTableModel.h"

#include "MainWindowRig.h"
#include "SimChild.h"
#include "TempDir.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using lvk9::test::MainWindowRig;
using lvk9::test::SimChild;
using lvk9::test::TempDir;

namespace {

namespace fs = std::filesystem;

// A simulated line registered as COM1 in a fresh ProgramDir, and the main window started
// there: it binds COM1 silently, as on a machine where the adapter is plugged in.
struct Bench {
    TempDir dir;
    std::unique_ptr<SimChild> sim;
    std::unique_ptr<MainWindowRig> rig;

    explicit Bench(std::vector<std::string> simArgs)
    {
        simArgs.insert(simArgs.end(), {"--fast", "--com", "1", "--dir", dir.root().string()});
        sim = std::make_unique<SimChild>(LVK9_SIM_PATH, simArgs);
        rig = std::make_unique<MainWindowRig>(dir.root().string());
        rig->start();
    }

    bool ready() const { return !sim->devicePath().empty() && !rig->model->line().state().PortFailed; }

    // The block chosen in the selector as the user chooses it, then "Считать".
    void choose(int block)
    {
        rig->blockSelector()->setCurrentIndex(block);
        emit rig->blockSelector()->activated(block);
    }

    void read(int block)
    {
        choose(block);
        rig->button("SpeedButtonRead")->click();
    }

    int channelsWithProcesses() const
    {
        int n = 0;
        for (int c = 0; c < 8; ++c)
            n += rig->tab(c).selector()->count() > 0 ? 1 : 0;
        return n;
    }

    QString cell(int channel, int row, int column) const
    {
        return rig->tab(channel).model()->cellText(row, column);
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

    QString panel(int k) const { return rig->panel(k); }
    bool exchangeControlsHidden() const
    {
        return rig->progress()->isHidden() && rig->cancelButton()->isHidden();
    }
};

} // namespace

class DownloadWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A first start without an adapter: the port question says how to try the program on the
    // simulator. Doing just that while the question is up, then "Повторить", binds the port,
    // and "Считать" reads a block.
    void firstStartWithoutAnAdapterFollowsTheSimulatorHint()
    {
        TempDir dir;
        MainWindowRig rig(dir.root().string());
        std::unique_ptr<SimChild> sim;
        rig.dialogs.answerMessage(lvk9::platform::MsgResult::Retry, [&] {
            const std::string text = rig.dialogs.messageRequests().back().text;
            const std::string program = "lvk9-sim ";
            const auto from = text.find(program);
            const auto to = text.find(" и нажмите «Повторить».");
            QVERIFY(from != std::string::npos && to != std::string::npos && from < to);
            std::vector<std::string> args{"--fast"};
            std::istringstream words(text.substr(from + program.size(), to - from - program.size()));
            for (std::string word; words >> word;)
                args.push_back(word);
            const std::vector<std::string> expected{
                "--fast", "--com", "1", "--dir", dir.root().string()};
            QCOMPARE(args, expected);
            sim = std::make_unique<SimChild>(LVK9_SIM_PATH, args);
        });
        rig.start();
        QVERIFY(rig.dialogs.exhausted());
        QCOMPARE(rig.dialogs.messageRequests().size(), std::size_t(1));
        QVERIFY(QString::fromStdString(rig.dialogs.messageRequests()[0].text)
                    .startsWith(QStringLiteral("Выбранный COM-порт (COM1) не существует. \n")));
        QVERIFY(sim && !sim->devicePath().empty());
        QVERIFY(!rig.model->line().state().PortFailed);

        rig.blockSelector()->setCurrentIndex(1);
        emit rig.blockSelector()->activated(1);
        rig.button("SpeedButtonRead")->click();
        QVERIFY(!rig.tab(0).model()->cellText(1, 3).trimmed().isEmpty());
        QVERIFY(rig.panel(1).isEmpty());
    }

    // Block 1 answers in the acknowledged variant, block 2 in the plain one (the simulator's
    // default); both fill the eight tabs and the block's log folder, and the tab that was
    // active at the start is active again.
    void wholeDownloadInBothVariants()
    {
        Bench b({});
        QVERIFY(b.ready());
        for (const int block : {1, 2}) {
            b.rig->pages()->setCurrentIndex(3);
            b.read(block);
            QCOMPARE(b.channelsWithProcesses(), 8);
            QCOMPARE(b.rig->pages()->currentIndex(), 3);
            for (int c = 0; c < 8; ++c) {
                QVERIFY(!b.cell(c, 1, 1).trimmed().isEmpty());
                QVERIFY(!b.cell(c, 1, 3).trimmed().isEmpty());
            }
            QVERIFY(b.exchangeControlsHidden());
            QVERIFY(b.panel(1).isEmpty());
            QVERIFY(!b.rig->model->line().state().DownloadBusy);
            QVERIFY(b.rig->button("SpeedButtonSave")->isEnabled());
            QVERIFY(!b.monthFiles(block == 1 ? "01" : "02").empty());
        }
        // The placeholder firm name files its journal under the name without its last dot.
        QVERIFY(fs::is_directory(b.dir.root() / "Log"
            / fs::path(std::u8string(u8"Название цеха, предприятия и т.п")) / "01"));
        QVERIFY(b.rig->dialogs.messageRequests().empty());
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
        connect(b.rig->pages(), &QTabWidget::currentChanged, b.rig->form.get(), [&b](int index) {
            if (index == 4)
                b.rig->cancelButton()->click();
        });
        b.read(1);
        int decoded = 0;
        for (int c = 0; c < 8; ++c)
            decoded += b.rig->tab(c).selector()->count() > 0 ? 1 : 0;
        QCOMPARE(decoded, 5);
        QVERIFY(b.monthFiles("01").empty());
        QVERIFY(b.exchangeControlsHidden());
        QVERIFY(b.panel(1).isEmpty());
        QVERIFY(!b.rig->model->line().state().DownloadBusy);
    }

    // While a download runs, commands that would change the block data, the block or the port
    // are refused without a trace: "Открыть..." asks for no file, the block selector goes back
    // to the block being read and nothing is stored, a second "Считать" starts nothing. The
    // download ends complete, and all of them work again afterwards.
    void commandsThatChangeTheBlockAreRefusedDuringADownload()
    {
        Bench b({"--plain"});
        QVERIFY(b.ready());
        b.choose(2);
        const std::string settingsBefore = b.dir.read("LVK-9.ini");
        bool acted = false;
        std::vector<bool> busyStates;
        auto busy = b.rig->model->line().busyChanged().subscribe(
            [&busyStates](const lvk9::app::LineBusyChanged& e) { busyStates.push_back(e.busy); });
        connect(b.rig->pages(), &QTabWidget::currentChanged, b.rig->form.get(), [&](int index) {
            if (index != 3 || acted)
                return;
            acted = true;
            b.rig->button("SpeedButtonOpen")->click();
            b.rig->blockSelector()->setCurrentIndex(5);
            emit b.rig->blockSelector()->activated(5);
            b.rig->button("SpeedButtonRead")->click();
        });
        b.rig->button("SpeedButtonRead")->click();
        QVERIFY(acted);
        QVERIFY(b.rig->dialogs.fileRequests().empty());
        QCOMPARE(b.rig->blockSelector()->currentIndex(), 2);
        QCOMPARE(b.rig->model->blockNumber(), 2);
        QCOMPARE(b.dir.read("LVK-9.ini"), settingsBefore);
        QCOMPARE(b.channelsWithProcesses(), 8);
        QVERIFY(!b.monthFiles("02").empty());
        QVERIFY(b.monthFiles("05").empty());
        QCOMPARE(busyStates, (std::vector<bool>{true, false}));

        b.choose(5);
        QCOMPARE(b.rig->model->blockNumber(), 5);
        QCOMPARE(lvk9::platform::SettingsFile(b.dir.path("LVK-9.ini")).readText("Config", "NumRS485"),
            std::optional<std::string>("5"));
        b.rig->dialogs.answerFile(std::nullopt);
        b.rig->button("SpeedButtonOpen")->click();
        QCOMPARE(b.rig->dialogs.fileRequests().size(), std::size_t(1));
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
        // Only a whole download is archived.
        QVERIFY(!fs::exists(b.dir.root() / "Archive"));
    }

    // Two reads of a block that did not change keep one file, where "Открыть..." then starts.
    void everyReadIsArchivedOnce()
    {
        Bench b({});
        QVERIFY(b.ready());
        b.read(1);
        b.read(1);
        const fs::path folder = b.dir.root() / "Archive"
            / fs::path(std::u8string(u8"Название цеха, предприятия и т.п")) / "01";
        QVERIFY(fs::is_directory(folder));
        const auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        QCOMPARE(files, 1);
        QVERIFY(b.panel(0).startsWith(QStringLiteral("Журнал пропарки")));

        b.rig->dialogs.answerFile(std::nullopt);
        b.rig->button("SpeedButtonOpen")->click();
        QCOMPARE(b.rig->dialogs.fileRequests().back().initialDir, folder.string());
        QVERIFY(b.rig->dialogs.messageRequests().empty());
    }

    // A file where the Archive folder should be (no permission stops root): the journal is
    // stored all the same, and panel 0 says what was not kept.
    void archiveThatCannotBeWrittenIsToldInPanelZero()
    {
        Bench b({});
        QVERIFY(b.ready());
        std::ofstream(b.dir.root() / "Archive") << "x";
        b.read(1);
        QCOMPARE(b.channelsWithProcesses(), 8);
        QVERIFY(!b.monthFiles("01").empty());
        QVERIFY(b.panel(0).startsWith(QStringLiteral("Журнал пропарки: добавлено ")));
        QVERIFY2(b.panel(0).endsWith(QStringLiteral(". Считывание не сохранено в архив (")
                     + QString::fromStdString((b.dir.root() / "Archive").string()) + ")"),
            qPrintable(b.panel(0)));
        QVERIFY(b.rig->dialogs.messageRequests().empty());
    }
};

QTEST_MAIN(DownloadWindowTest)
#include "DownloadWindowTest.moc"
