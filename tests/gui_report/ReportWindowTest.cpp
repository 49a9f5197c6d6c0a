/*
 * Drives the main window end to end for printing, export and copying, against a simulated block
 * line and against the command-line reporter. initTestCase downloads block 3 once, picks the
 * process with the most rows, sets a padded comment and saves the whole archive. Later slots reuse
 * that window, channel, process and archive file. Qt runs the slots in declaration order, and the
 * clipboard slot clears the comment, so it has to stay after the slots that compare the report
 * title and the command-line PDF. The decimal-comma and empty-channel slots build windows of their
 * own and leave the shared one alone.
 */
#include "views/ChannelTab.h"
#include "views/ChannelTableModel.h"
#include "widgets/report/ReportPreview.h"

#include "MainWindowRig.h"
#include "SimChild.h"
#include "TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using lvk9::platform::FileDialogAnswer;
using lvk9::platform::MsgResult;
using lvk9::report::BandKind;
using lvk9::report::ReportPreview;
using lvk9::test::MainWindowRig;
using lvk9::test::SimChild;
using lvk9::test::TempDir;

namespace {

// A main window in a ProgramDir of its own; with a simulator its COM1 is the simulated line,
// without one the start-up question about COM1 is answered with Ignore.
struct Window {
    // Declared first so the directory exists before the simulator and the window use it, and is
    // destroyed after both.
    TempDir dir;
    std::unique_ptr<SimChild> sim;
    std::unique_ptr<MainWindowRig> rig;

    // `decimalSeparator` is handed to the rig as given; the comma slot passes "," and the others
    // ".".
    Window(bool withSimulator, const std::string& decimalSeparator)
    {
        // The simulator writes into the same directory that is the window's ProgramDir, and is
        // started before the window so COM1 is already there when the window opens.
        if (withSimulator)
            sim = std::make_unique<SimChild>(LVK9_SIM_PATH,
                std::vector<std::string>{"--fast", "--com", "1", "--dir", dir.root().string()});
        rig = std::make_unique<MainWindowRig>(dir.root().string(), decimalSeparator);
        // Queued before start() so any OK boxes shown during start-up are already answered.
        rig->dialogs.acknowledgeOkBoxes();
        if (!withSimulator)
            rig->dialogs.answerMessage(MsgResult::Ignore);
        rig->start();
    }

    // Row 0 is the header row, so data rows run from 1 to dataRows().
    QString cell(int channel, int row, int column) const
    {
        // Reads the text as the channel's table model renders it, so expected values follow the
        // window's own formatting, such as the decimal separator.
        return rig->tab(channel).model()->cellText(row, column);
    }

    int dataRows(int channel) const { return rig->tab(channel).model()->rowCount(); }

    // Chooses process `item` of `channel` in its selector and makes its tab the active one.
    void show(int channel, int item)
    {
        rig->pages()->setCurrentIndex(channel);
        QComboBox* selector = rig->tab(channel).selector();
        selector->setCurrentIndex(item);
        // setCurrentIndex alone does not emit activated, which is only sent for user choices, so
        // the signal is raised by hand to make the window load the process.
        emit selector->activated(item);
    }

    // Runs "Печать отчета"; `inPreview` runs while the modal preview is up, then it closes.
    // False when no preview came.
    bool print(const std::function<void(ReportPreview&)>& inPreview)
    {
        // Captured by reference in the timer below, which is why the timer must not outlive this
        // call.
        bool shown = false;
        // Queued before the click: the preview runs its own modal loop inside click(), and this
        // zero-delay timer fires inside that loop and finds the preview as the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            shown = true;
            inPreview(*preview);
            // Closing the preview lets click() return, so this function never blocks while a
            // preview is up.
            preview->accept();
        });
        rig->button("SpeedButtonPrint")->click();
        // Without a preview the timer is still pending; let it find nothing.
        QCoreApplication::processEvents();
        return shown;
    }
};

// Returns the PDF's text with its layout kept (-layout), written to standard output ("-"). On a
// time-out after 60 s or a non-zero exit it returns a fixed message that no expected text
// contains, so the callers' checks fail and show it.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral(PDFTOTEXT_PATH), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

private:
    // Shared by every slot. Built once in initTestCase and holds the downloaded data.
    std::unique_ptr<Window> m_window;
    std::unique_ptr<TempDir> m_files;
    int m_channel = -1;   // the channel with the longest process
    // Index of the longest process in the channel's selector, starting at 0.
    int m_process = -1;
    // Path of the saved archive that the command-line and decimal-comma slots read back.
    std::string m_all;

private slots:
    // One download from the simulated block 3; the longest process of it is shown.
    void initTestCase()
    {
        m_window = std::make_unique<Window>(true, ".");
        QVERIFY(!m_window->sim->devicePath().empty());
        MainWindowRig& rig = *m_window->rig;
        // Index 3 of the block selector; activated is emitted by hand, as in show().
        rig.blockSelector()->setCurrentIndex(3);
        emit rig.blockSelector()->activated(3);
        rig.button("SpeedButtonRead")->click();
        // SaveAll turns enabled only once there is data, so this confirms the download finished.
        QVERIFY(rig.button("SpeedButtonSaveAll")->isEnabled());

        int longest = 0;
        // Visits every process of all 8 channels. The strict ">" keeps the first one found when
        // two have the same length.
        for (int channel = 0; channel < 8; ++channel) {
            for (int item = 0; item < rig.tab(channel).selector()->count(); ++item) {
                m_window->show(channel, item);
                if (m_window->dataRows(channel) > longest) {
                    longest = m_window->dataRows(channel);
                    m_channel = channel;
                    m_process = item;
                }
            }
        }
        // Two pages at least: the first holds 100 rows.
        QVERIFY2(longest > 100, qPrintable(QString::number(longest)));
        // The scan leaves the last visited process on screen, so the longest one is shown again.
        m_window->show(m_channel, m_process);
        // The blanks around the comment are deliberate: the report title must show it trimmed,
        // while the clipboard copy keeps it as typed.
        rig.tab(m_channel).comment()->setText(QStringLiteral("  Партия №7 "));

        m_files = std::make_unique<TempDir>();
        m_all = (m_files->root() / "block3.lvka").string();
        // Queued answer for the save dialog: the archive path, with 2 as the dialog's second
        // field.
        rig.dialogs.answerFile(FileDialogAnswer{m_all, 2});
        rig.button("SpeedButtonSaveAll")->click();
        QVERIFY(std::filesystem::exists(m_all));
    }

    void previewShowsTheTableAndDisablesPrinting()
    {
        MainWindowRig& rig = *m_window->rig;
        const int channel = m_channel;
        const int rows = m_window->dataRows(channel);
        // Both start true so that a callback that never runs cannot make the "disabled" checks
        // below pass.
        bool buttonEnabled = true;
        bool itemEnabled = true;
        // MasterData items come four per table row, in the order the prepared pages list them; a
        // new record is started whenever the last one holds four texts.
        std::vector<std::vector<QString>> records;  // four texts each
        std::vector<QString> title;
        int pages = 0;
        QVERIFY(m_window->print([&](ReportPreview& preview) {
            buttonEnabled = rig.button("SpeedButtonPrint")->isEnabled();
            itemEnabled = rig.action("itmPrint")->isEnabled();
            pages = preview.pageCount();
            for (const auto& page : preview.prepared().pages) {
                for (const auto& t : page.items) {
                    if (t.band == BandKind::ReportTitle)
                        title.push_back(QString::fromStdString(t.text));
                    if (t.band != BandKind::MasterData)
                        continue;
                    if (records.empty() || records.back().size() == 4)
                        records.emplace_back();
                    records.back().push_back(QString::fromStdString(t.text));
                }
            }
            // Page 2 must exist, since the longest process has more than 100 rows and the first
            // page holds 100.
            preview.nextPage();
            QCOMPARE(preview.currentPage(), 2);
            preview.lastPage();
            QCOMPARE(preview.currentPage(), preview.pageCount());
        }));
        QVERIFY(!buttonEnabled);
        QVERIFY(!itemEnabled);
        // Once the preview closes, both print controls are enabled again.
        QVERIFY(rig.button("SpeedButtonPrint")->isEnabled());
        QVERIFY(rig.action("itmPrint")->isEnabled());
        QVERIFY(pages >= 2);

        // All four header flags are set by default: firm, chamber and start date, comment.
        const QString chamber = rig.pages()->tabText(channel);
        // One ReportTitle text of three lines: the firm placeholder, then the chamber (the tab's
        // title) with the date of the first data row, then the comment trimmed of its blanks.
        QCOMPARE(title, std::vector<QString>{QStringLiteral("Название цеха, предприятия и т.п.\n")
            + chamber + QStringLiteral(", ") + m_window->cell(channel, 1, 1).trimmed()
            + QStringLiteral("\nПартия №7")});

        // Every row of the table, as the table shows it.
        QCOMPARE(static_cast<int>(records.size()), rows);
        // A missing reading "   -" prints as a lone "-". Any other reading gets " °C", so "21.5"
        // becomes "21.5 °C".
        const auto degrees = [](const QString& cell) {
            return cell == QStringLiteral("   -") ? QStringLiteral("-") : cell + QStringLiteral(" °C");
        };
        // Record r-1 holds table row r: the row number, then the time with the date in brackets
        // (columns 2 and 1), then temperature and setpoint (columns 3 and 4).
        for (int r = 1; r <= rows; ++r) {
            const auto& record = records[static_cast<std::size_t>(r - 1)];
            QCOMPARE(record[0], QString::number(r));
            QCOMPARE(record[1], m_window->cell(channel, r, 2) + QStringLiteral(" (")
                + m_window->cell(channel, r, 1) + QStringLiteral(")"));
            QCOMPARE(record[2], degrees(m_window->cell(channel, r, 3)));
            QCOMPARE(record[3], degrees(m_window->cell(channel, r, 4)));
        }
    }

    void exportedPdfReadsBackAndMatchesLvk9CliReport()
    {
        MainWindowRig& rig = *m_window->rig;
        const std::string pdf = (m_files->root() / "window.pdf").string();
        // Given without an extension; the export adds ".csv", which is why the file is opened as
        // csv + ".csv".
        const std::string csv = (m_files->root() / "window").string();  // extension added
        // The two answers are used in order: the first by the PDF export, the second by the CSV
        // export.
        rig.dialogs.answerFile(FileDialogAnswer{pdf, 1});
        rig.dialogs.answerFile(FileDialogAnswer{csv, 1});
        QVERIFY(m_window->print([](ReportPreview& preview) {
            preview.exportAs(lvk9::report::ExportKind::Pdf);
            preview.exportAs(lvk9::report::ExportKind::Csv);
        }));
        // Both queued answers were taken, so each export opened exactly one file dialog.
        QVERIFY(rig.dialogs.exhausted());

        const QString text = pdfText(QString::fromStdString(pdf));
        QVERIFY2(text.contains(QStringLiteral("Название цеха, предприятия и т.п.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Партия №7")));
        QVERIFY(text.contains(QStringLiteral("Дата и время")));
        QVERIFY(text.contains(QStringLiteral(" °C")));
        // pdftotext closes up the blanks of "- 2 -".
        const QStringList pageTexts = text.split(QLatin1Char('\f'));
        QVERIFY(pageTexts.size() >= 2);
        // Matches a footer such as "-2-" or "- 2 -" at the very end of a page's text and captures
        // its number.
        const QRegularExpression pageNumber(QStringLiteral("\\n\\s*-\\s*(\\d+)\\s*-\\s*$"));
        // The first page has no page number. Page piece k (from 0) must show k+1, so pageTexts[1]
        // shows "2".
        QVERIFY2(!pageNumber.match(pageTexts[0]).hasMatch(), qPrintable(pageTexts[0].right(200)));
        for (qsizetype k = 1; k < pageTexts.size(); ++k) {
            if (pageTexts[k].trimmed().isEmpty())
                continue;  // after the last form feed
            QCOMPARE(pageNumber.match(pageTexts[k]).captured(1), QString::number(k + 1));
        }
        // Two columns of 50 rows on the first page: rows 1 and 51 side by side, 50 and 100.
        const QString firstPage = pageTexts[0];
        // Builds a pattern for row `left` with its hh:mm time and, further on, row `right` with
        // its time. The first page sets rows out in two columns of 50 side by side.
        const auto sideBySide = [](int left, int right) {
            return QRegularExpression(QStringLiteral("^\\s*%1\\s+\\d\\d:\\d\\d.*\\s%2\\s+\\d\\d:\\d\\d")
                .arg(left).arg(right), QRegularExpression::MultilineOption);
        };
        QVERIFY2(firstPage.contains(sideBySide(1, 51)), qPrintable(firstPage.left(600)));
        QVERIFY(firstPage.contains(sideBySide(50, 100)));
        // Row 101 belongs to page 2, so it must not show up beside row 51.
        QVERIFY(!firstPage.contains(sideBySide(51, 101)));

        QFile csvFile(QString::fromStdString(csv + ".csv"));
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QByteArray csvBytes = csvFile.readAll();
        // The CSV must begin with this fixed three-byte prefix.
        QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"));
        // With "." as the decimal separator, fields are separated by commas and lines end in CRLF;
        // row 1 starts a line as "1,".
        QVERIFY(csvBytes.contains("\r\n1,"));

        // The same report without a display, from the saved file and the same settings.
        const std::string cliPdf = (m_files->root() / "cli.pdf").string();
        QProcess cli;
        // The channel is passed counting from 1, the process as the selector index from 0. The
        // comment keeps its blanks and the program dir is the window's, so the report is built
        // from the same settings.
        cli.start(QStringLiteral(LVK9_CLI_PATH), {QStringLiteral("report"), QString::fromStdString(m_all),
            QStringLiteral("--channel"), QString::number(m_channel + 1), QStringLiteral("--process"),
            QString::number(m_process), QStringLiteral("--comment"), QStringLiteral("  Партия №7 "),
            QStringLiteral("--program-dir"), QString::fromStdString(m_window->dir.root().string()),
            QStringLiteral("--pdf"), QString::fromStdString(cliPdf)});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        // Whole-text equality: the command line must lay out the same pages, footers and figures
        // as the window's export.
        QCOMPARE(pdfText(QString::fromStdString(cliPdf)), text);
    }

    // What lvk9-cli report refuses, with its exit status and nothing written.
    void lvk9CliReportRefusals()
    {
        const QString out = QString::fromStdString((m_files->root() / "refused.pdf").string());
        const QString all = QString::fromStdString(m_all);
        // A file of 100 zero bytes, written before the cases run.
        const QString damaged = QString::fromStdString((m_files->root() / "short.lvka").string());
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(100, '\0'));
        }
        struct Case {
            QStringList args;
            int status;
        };
        // Expected exit statuses: an out-of-range process gives 11, the damaged file gives 9,
        // channel 9 (channels run from 1 to 8) gives 2, and --pdf with no path gives 2.
        const Case cases[] = {
            {{all, QStringLiteral("--process"), QStringLiteral("500")}, 11},
            {{damaged}, 9},
            {{all, QStringLiteral("--channel"), QStringLiteral("9")}, 2},
            {{all, QStringLiteral("--pdf")}, 2},
        };
        for (const Case& c : cases) {
            QProcess cli;
            QStringList args{QStringLiteral("report")};
            args << c.args;
            // Every case that has no --pdf of its own gets the shared output path, so the check
            // that nothing was written looks at the same file each time.
            if (!c.args.contains(QStringLiteral("--pdf")))
                args << QStringLiteral("--pdf") << out;
            cli.start(QStringLiteral(LVK9_CLI_PATH), args);
            QVERIFY(cli.waitForFinished(60000));
            QCOMPARE(cli.exitCode(), c.status);
            // Each refusal must also write a message to standard error.
            QVERIFY(!cli.readAllStandardError().isEmpty());
            QVERIFY(!QFile::exists(out));
        }
    }

    void decimalCommaReachesTheReportAndTheCsv()
    {
        // A second window with no simulator and "," as the decimal separator; it reads the archive
        // saved by initTestCase.
        Window comma(false, ",");
        MainWindowRig& rig = *comma.rig;
        rig.dialogs.answerFile(FileDialogAnswer{m_all, 2});
        rig.button("SpeedButtonOpen")->click();
        comma.show(m_channel, m_process);
        int row = 1;
        // Skips rows with no reading ("   -") to find the first real temperature. The check below
        // also fails if every row is empty.
        while (row <= comma.dataRows(m_channel) && comma.cell(m_channel, row, 3) == QStringLiteral("   -"))
            ++row;
        const QString temperature = comma.cell(m_channel, row, 3);
        QVERIFY2(temperature.contains(QLatin1Char(',')), qPrintable(temperature));

        // Given with its extension here, unlike the export slot's path.
        const std::string csv = (m_files->root() / "comma.csv").string();
        rig.dialogs.answerFile(FileDialogAnswer{csv, 1});
        QString shown;
        QVERIFY(comma.print([&](ReportPreview& preview) {
            // Only the first page is searched. The first MasterData item that is 21.0 wide and not
            // "-" must be that same temperature with " °C".
            for (const auto& t : preview.prepared().pages.at(0).items) {
                if (t.band == BandKind::MasterData && t.rect.width == 21.0 && shown.isEmpty()
                    && t.text != "-")
                    shown = QString::fromStdString(t.text);
            }
            preview.exportAs(lvk9::report::ExportKind::Csv);
        }));
        QCOMPARE(shown, temperature + QStringLiteral(" °C"));
        QFile file(QString::fromStdString(csv));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // With a decimal comma the CSV separates fields with ";". The row starts as number;time (,
        // so the comma inside the number cannot split a field.
        QVERIFY(bytes.contains(("\r\n" + QString::number(row) + QStringLiteral(";") + comma.cell(m_channel, row, 2)
            + QStringLiteral(" (")).toUtf8()));
    }

    void emptyChannelPrintsAndCopiesNothing()
    {
        // No simulator and nothing downloaded, so every channel is empty.
        Window empty(false, ".");
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // No preview may open, and the print button stays enabled afterwards.
        QVERIFY(!empty.print([](ReportPreview&) {}));
        QVERIFY(empty.rig->button("SpeedButtonPrint")->isEnabled());
        empty.rig->button("SpeedButtonClipboard")->click();
        // Copying an empty channel leaves the clipboard as it was and puts no message in panel 0.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(empty.rig->panel(0), QString());
    }

    void clipboardButtonCopiesTheProcess()
    {
        MainWindowRig& rig = *m_window->rig;
        m_window->show(m_channel, m_process);
        const int channel = m_channel;
        // The comment is copied as typed, blanks included, on a first line of its own.
        QString expected = QStringLiteral("  Партия №7 \r\n");
        // Starts at row 0 so the header row is part of the copy; each row is its 5 cells joined by
        // tabs and ended by CRLF.
        for (int row = 0; row <= m_window->dataRows(channel); ++row) {
            QStringList cells;
            for (int column = 0; column < 5; ++column)
                cells << m_window->cell(channel, row, column);
            expected += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        // Checks that row 0 really is the header, followed by data row 1.
        QVERIFY(expected.contains(QStringLiteral("\r\n № \tДата\tВремя\tТемпература, °C\tЗадание, °C\r\n1\t")));
        rig.action("itmClipboard")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QCOMPARE(rig.panel(0), QStringLiteral("Данные скопированы в буфер обмена."));

        // With the comment cleared, a fixed title line takes its place. The comment stays cleared
        // for the slots that follow.
        rig.tab(channel).comment()->clear();
        rig.button("SpeedButtonClipboard")->click();
        QVERIFY(QApplication::clipboard()->text().startsWith(
            QStringLiteral("Процесс терморегулирования\r\n № \t")));
    }

    void ctrlCCopiesTheSelectedRange()
    {
        MainWindowRig& rig = *m_window->rig;
        const int channel = m_channel;
        m_window->show(channel, m_process);
        QTableView* grid = rig.tab(channel).grid();
        grid->setFocus();
        // Moves the current index without touching the selection, then selects the rectangle from
        // (top, left) to (bottom, right), replacing any earlier selection.
        const auto select = [&](int top, int left, int bottom, int right) {
            const auto* model = grid->model();
            grid->selectionModel()->setCurrentIndex(model->index(top, left), QItemSelectionModel::NoUpdate);
            grid->selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)),
                QItemSelectionModel::ClearAndSelect);
        };
        // Table rows are one ahead of view rows because table row 0 is the header, so view row 4
        // is table row 5.
        const auto c = [&](int row, int column) { return m_window->cell(channel, row, column); };

        // Three cells of view row 4 (table row 5).
        select(4, 1, 4, 3);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // A plain C copies nothing; the clipboard must still read "before".
        QTest::keyClick(grid, Qt::Key_C);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
            c(5, 1) + QLatin1Char('\t') + c(5, 2) + QLatin1Char('\t') + c(5, 3) + QStringLiteral("\r\n"));

        // Two rows of two columns, with Ctrl-Shift-C.
        select(0, 3, 1, 4);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), c(1, 3) + QLatin1Char('\t') + c(1, 4)
            + QStringLiteral("\r\n") + c(2, 3) + QLatin1Char('\t') + c(2, 4) + QStringLiteral("\r\n"));

        // Without a range, the focused cell.
        grid->selectionModel()->clearSelection();
        grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 2), QItemSelectionModel::NoUpdate);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        // With no selection, the focused cell at view (2, 2), which is table cell (3, 2), is
        // copied alone.
        QCOMPARE(QApplication::clipboard()->text(), c(3, 2) + QStringLiteral("\r\n"));
    }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
