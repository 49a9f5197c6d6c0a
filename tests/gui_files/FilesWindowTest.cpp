#include "views/ChannelTab.h"
#include "views/ChannelTableModel.h"

#include "MainWindowRig.h"
#include "SimChild.h"
#include "TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using lvk9::platform::FileDialogAnswer;
using lvk9::platform::MsgResult;
using lvk9::test::MainWindowRig;
using lvk9::test::SimChild;
using lvk9::test::TempDir;

namespace {

namespace fs = std::filesystem;

// A main window in a ProgramDir of its own. Without a simulator there is no COM1, and the
// start-up question about it is answered with Ignore.
struct Window {
    TempDir dir;
    std::unique_ptr<SimChild> sim;
    std::unique_ptr<MainWindowRig> rig;

    explicit Window(bool withSimulator)
    {
        if (withSimulator)
            sim = std::make_unique<SimChild>(LVK9_SIM_PATH,
                std::vector<std::string>{"--fast", "--com", "1", "--dir", dir.root().string()});
        rig = std::make_unique<MainWindowRig>(dir.root().string());
        if (!withSimulator)
            rig->dialogs.answerMessage(MsgResult::Ignore);
        rig->start();
    }

    QStringList selectorItems(int channel) const
    {
        QStringList items;
        const QComboBox* selector = rig->tab(channel).selector();
        for (int i = 0; i < selector->count(); ++i)
            items << selector->itemText(i);
        return items;
    }

    // Every cell of columns 1 to 4 of a channel's table, row by row, up to the last row with
    // a date.
    QStringList cells(int channel) const
    {
        QStringList all;
        const auto* model = rig->tab(channel).model();
        for (int row = 1; row <= model->rowCount(); ++row) {  // row 0 holds the titles
            if (model->cellText(row, 1).isEmpty() && model->cellText(row, 2).isEmpty())
                break;
            QStringList line;
            for (int column = 1; column <= 4; ++column)
                line << model->cellText(row, column);
            all << line.join(QLatin1Char('\t'));
        }
        return all;
    }

    void open(const std::string& path, int filterIndex)
    {
        rig->dialogs.answerFile(FileDialogAnswer{path, filterIndex});
        rig->button("SpeedButtonOpen")->click();
    }
};

} // namespace

class FilesWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Window> m_source;
    std::unique_ptr<TempDir> m_files;
    std::string m_all;
    std::string m_one;

private slots:
    // One download from the simulated block 3 (acknowledged variant), saved both ways.
    void initTestCase()
    {
        m_source = std::make_unique<Window>(true);
        QVERIFY(!m_source->sim->devicePath().empty());
        m_source->rig->blockSelector()->setCurrentIndex(3);
        emit m_source->rig->blockSelector()->activated(3);
        m_source->rig->button("SpeedButtonRead")->click();
        QVERIFY(m_source->rig->button("SpeedButtonSaveAll")->isEnabled());

        m_files = std::make_unique<TempDir>();
        // A name without the extension comes back in the dialog with it added.
        m_all = (m_files->root() / "block3").string();
        m_source->rig->dialogs.answerFile(FileDialogAnswer{m_all, 2});
        m_all += ".lvka";
        m_source->rig->dialogs.answerFile(FileDialogAnswer{m_all, 2});
        m_source->rig->button("SpeedButtonSaveAll")->click();
        QCOMPARE(fs::file_size(m_all), std::uintmax_t(8 * 4096 + 2048));

        m_source->rig->pages()->setCurrentIndex(2);
        m_source->rig->tab(2).comment()->setText(QStringLiteral("Партия №7"));
        m_one = (m_files->root() / "chamber3.lvk").string();
        m_source->rig->dialogs.answerFile(FileDialogAnswer{m_one, 1});
        m_source->rig->button("SpeedButtonSave")->click();
        QVERIFY(fs::exists(m_one));
        QVERIFY(m_source->rig->dialogs.exhausted());
    }

    // Another PC opens the all-processes file: the same selectors and tables, the block of the
    // file in the block selector, and the journal merged into its own Log folder.
    void allProcessesFileShowsWhatTheDownloadShowed()
    {
        Window other(false);
        other.open(m_all, 2);
        QCOMPARE(other.rig->blockSelector()->currentIndex(), 3);
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(other.selectorItems(c), m_source->selectorItems(c));
            QCOMPARE(other.cells(c), m_source->cells(c));
        }
        bool monthFile = false;
        for (const auto& entry : fs::recursive_directory_iterator(other.dir.root() / "Log"))
            monthFile = monthFile || entry.path().extension() == ".rlg";
        QVERIFY(monthFile);
    }

    // A one-process file replaces only its channel: one selector item with the period suffix,
    // the table of that process, the comment back in its line.
    void processFileReplacesOneChannel()
    {
        Window other(false);
        other.open(m_all, 2);
        const QStringList channel5Before = other.cells(5);
        other.open(m_one, 1);
        const QStringList items = other.selectorItems(2);
        QCOMPARE(items.size(), 1);
        const QString newest = m_source->selectorItems(2).last();
        QVERIFY2(items[0].startsWith(newest), qPrintable(items[0] + " / " + newest));
        QVERIFY(items[0].size() > newest.size());
        QCOMPARE(other.cells(2), m_source->cells(2));
        QCOMPARE(other.rig->tab(2).comment()->text(), QStringLiteral("Партия №7"));
        QCOMPARE(other.cells(5), channel5Before);
    }

    // lvk9-cli's dump of the file lists, for every process of every channel, the caption and
    // the rows exactly as the window's selector and table show them when that process is chosen.
    void cliDumpAgreesWithTheWindowsTables()
    {
        QProcess cli;
        cli.start(QStringLiteral(LVK9_CLI_PATH), {QStringLiteral("dump"), QString::fromStdString(m_all)});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));

        Window other(false);
        other.open(m_all, 2);
        int processes = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(QStringLiteral("channel\t")))
                continue;
            const QStringList head = lines[i].split(QLatin1Char('\t'));
            QCOMPARE(head.size(), 5);
            const int channel = head[1].toInt() - 1;
            const int process = head[3].toInt();
            QCOMPARE(head[4], other.selectorItems(channel).at(process));
            other.rig->tab(channel).selector()->setCurrentIndex(process);
            emit other.rig->tab(channel).selector()->activated(process);
            QStringList rows;
            for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
                const QStringList cells = lines[i].split(QLatin1Char('\t'));
                QCOMPARE(cells.size(), 5);
                QCOMPARE(cells[0], QString::number(rows.size() + 1));
                rows << cells.mid(1).join(QLatin1Char('\t'));
            }
            QCOMPARE(rows, other.cells(channel));
            ++processes;
        }
        int listed = 0;
        for (int c = 0; c < 8; ++c)
            listed += static_cast<int>(other.selectorItems(c).size());
        QCOMPARE(processes, listed);
        QVERIFY(processes > 8);
    }
};

QTEST_MAIN(FilesWindowTest)
#include "FilesWindowTest.moc"
