/*
 * Checks the graph window that the main window's draw button opens on the process of the active
 * tab, with the rig's scripted dialogs in place of real ones. Program gives each test its own
 * ProgramDir, optional starting settings and an archive that ArchiveBuilder decodes into channel
 * 0, with the start-up port question answered by Ignore. Each test opens a TfrmGraphic through
 * Program::open and then reads its controls, the chart's content, LVK-9.ini, the clipboard or
 * written files. Colour choices go through the static chooser that init() resets before every
 * slot, so no real colour dialog is ever shown.
 */
#include "graph/Grahpic.h"
#include "widgets/chart/ChartPrintDialog.h"
#include "widgets/chart/ChartWidget.h"

#include "ArchiveBuilder.h"
#include "MainWindowRig.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using lvk9::graph::TfrmGraphic;
using lvk9::platform::FileDialogAnswer;
using lvk9::platform::MsgResult;
using lvk9::test::MainWindowRig;
using lvk9::test::TempDir;
namespace ts = lvk9::testsupport;

namespace {

// The sample value that stands for a missing reading; the rows overwritten with it form the gap
// the tests look for.
constexpr std::uint16_t kNoReading = 0xAAAA;

// 20 one-minute samples from 08:00 with two missing readings at rows 5 and 6.
std::vector<std::uint8_t> channelWithGap()
{
    // Starts at 08:00 on 5 March 2016, which the title check expects as ", 5 марта 2016", and the
    // last of the 20 rows as the time label "08.19".
    ts::LayoutBProcess p;
    p.start = ts::at(2016, 3, 5, 8, 0);
    p.time1 = 10;
    p.time2 = 10;
    p.time3 = 20;
    p.time4 = 20;
    p.t1 = 200;
    p.t3 = 600;
    // Twenty samples, one per row; the opening test expects 20 points in series 0 and 2.
    p.samples = ts::ramp(200, 400, 20);
    // The two missing rows are why series 1 is expected to hold 18 points, and why point 6 of
    // series 2 is expected in the colour made from 0xC0C0F0.
    p.samples[5] = kNoReading;
    p.samples[6] = kNoReading;
    ts::ArchiveBuilder b;
    b.add(p).endMarker();
    return b.ring();
}

// A process of a single sample: the window opens on it with empty series and only the title, and
// decoding it over the gapped process shows the window following the model.
std::vector<std::uint8_t> channelWithOneRow()
{
    ts::LayoutBProcess p;
    p.start = ts::at(2016, 3, 5, 8, 0);
    p.time1 = 10;
    p.samples = {250};
    ts::ArchiveBuilder b;
    b.add(p).endMarker();
    return b.ring();
}

// The program on a folder of its own, with a process in channel 1 (the active tab).
struct Program {
    TempDir dir;
    std::unique_ptr<MainWindowRig> rig;

    // Empty settings leave LVK-9.ini unwritten before start-up; an empty archive decodes nothing,
    // so the draw button has no process to open.
    explicit Program(const std::string& settings = {}, const std::vector<std::uint8_t>& archive = channelWithGap())
    {
        if (!settings.empty())
            dir.write("LVK-9.ini", settings);
        rig = std::make_unique<MainWindowRig>(dir.root().string());
        // No simulator runs, so the start-up question about COM1 is queued an Ignore before
        // start().
        rig->dialogs.answerMessage(MsgResult::Ignore);  // no COM port
        rig->start();
        if (!archive.empty())
            rig->model->decodeChannel(0, archive);
    }

    // Every graph window is a child of the main form; the size of this list is how the tests see
    // windows open and close.
    QList<TfrmGraphic*> graphs() const { return rig->form->findChildren<TfrmGraphic*>(); }

    // Yields the new window only when the click added exactly one, otherwise nullptr, so a test
    // can tell "nothing opened" from "opened".
    TfrmGraphic* open()
    {
        const auto before = graphs().size();
        rig->button("SpeedButtonDraw")->click();
        const auto now = graphs();
        if (now.size() != before + 1)
            return nullptr;
        return now.back();
    }

    // Reads the whole file each time, so the tests see what the window has written so far.
    std::string ini() const { return dir.read("LVK-9.ini"); }
    // A substring search over the text, not a key lookup: it passes wherever the text appears in
    // any section.
    bool iniHas(const std::string& line) const { return ini().find(line) != std::string::npos; }
};

template <class T>
T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    // Stops the whole run on a missing object name instead of returning null into the checks.
    if (!found)
        qFatal("no control %s", name);
    return found;
}

const lvk9::chart::ChartContent& content(TfrmGraphic* g)
{
    return g->chart().content();
}

// Sends a plain move with no button held straight to the widget, so the readout updates without a
// real cursor.
void hover(QWidget* w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Wheel at the widget's centre with a vertical angle delta; 120 is one notch in Qt's units,
// positive zooming in in these tests.
void wheel(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test slot; a test that installs its own chooser leaves it behind, so this
    // puts back one that cancels.
    void init()
    {
        TfrmGraphic::setColorChooser([](const QColor&, QWidget*) -> std::optional<QColor> {
            return std::nullopt;
        });
    }

    // Neither the button nor the menu action opens a window when channel 0 holds no process.
    void nothingOpensWithoutAProcess()
    {
        Program p({}, {});
        p.rig->button("SpeedButtonDraw")->click();
        p.rig->action("itmDraw")->trigger();
        QVERIFY(p.graphs().isEmpty());
    }

    void opensOnTheActiveProcessAndSeveralMayBeOpen()
    {
        Program p;
        TfrmGraphic* g = p.open();
        QVERIFY(g);
        QVERIFY(g->isVisible());
        QCOMPARE(g->windowTitle(), QStringLiteral(" "));
        QCOMPARE(g->minimumSize(), QSize(500, 330));
        // With no stored geometry the window opens at its default 500 x 400.
        QCOMPARE(g->size(), QSize(500, 400));  // the stored size's default
        QCOMPARE(child<QGroupBox>(g, "GroupBox1")->title(), QStringLiteral("Цвет и толщина графиков"));
        QCOMPARE(child<QGroupBox>(g, "GroupBox1")->size(), QSize(154, 132));
        for (const char* name : {"CSpinEditT", "CSpinEditContr", "CSpinEditGrid"}) {
            auto* spin = child<QSpinBox>(g, name);
            QCOMPARE(spin->minimum(), 0);
            QCOMPARE(spin->maximum(), 5);
            QCOMPARE(spin->value(), 1);
            QVERIFY(spin->findChild<QLineEdit*>()->isReadOnly());
        }
        QVERIFY(child<QCheckBox>(g, "CheckBoxPoints")->isChecked());
        QCOMPARE(child<QPushButton>(g, "ButtonZoomOut")->text(), QStringLiteral("Уменьшить"));

        // FormResize: group box 2 px from the right edge, the chart on the rest.
        const auto* box = child<QGroupBox>(g, "GroupBox1");
        // At the default width of 500: the group box of width 154 sits at 500 - 154 - 2 = 344, the
        // chart gets 500 - 159 = 341 and OK is centred inside the box.
        QCOMPARE(box->x(), g->width() - 154 - 2);
        QCOMPARE(g->chart().width(), g->width() - 154 - 5);
        const auto* ok = child<QPushButton>(g, "btnOK");
        QCOMPARE(ok->x(), box->x() + (154 - ok->width()) / 2);

        // The process: 20 rows, a gap of two rows bridged.
        const auto& c = content(g);
        QCOMPARE(c.series.size(), std::size_t(3));
        QCOMPARE(c.series[0].points.size(), std::size_t(20));
        QCOMPARE(c.series[2].points.size(), std::size_t(20));
        QCOMPARE(c.series[1].points.size(), std::size_t(18));
        QCOMPARE(c.series[2].points[6].color, lvk9::graph::fromColorref(0xC0C0F0));
        QCOMPARE(lvk9::chart::timeLabel(c.series[0].points[19].x), std::string("08.19"));
        // Title: placeholder firm name, chamber and date.
        QCOMPARE(c.titleLines.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(c.titleLines[1]),
            QString::fromStdString(p.rig->model->chamberTitles()[0]) + QStringLiteral(", 5 марта 2016"));

        // A second click opens another window rather than raising the first.
        TfrmGraphic* second = p.open();
        QVERIFY(second && second != g);
        QCOMPARE(p.graphs().size(), 2);
        // Opening writes nothing.
        QVERIFY(!p.iniHas("frmGraphic"));
        g->close();
        // QTRY_COMPARE keeps the event loop running, since the closed window leaves the child list
        // only after deferred deletion.
        QTRY_COMPARE(p.graphs().size(), 1);
    }

    void optionsAreWrittenWhenChangedAndReadWhenOpened()
    {
        Program p;
        TfrmGraphic* g = p.open();
        // Each option is written to the file as soon as it changes, and the chart's content
        // follows at once.
        child<QSpinBox>(g, "CSpinEditT")->setValue(3);
        QVERIFY(p.iniHas("OnT=3"));
        QCOMPARE(content(g).series[2].lineWidth, 3);
        child<QSpinBox>(g, "CSpinEditContr")->setValue(0);
        QVERIFY(p.iniHas("OnContr=0"));
        // A width of 0 leaves series 0 with no points at all.
        QVERIFY(content(g).series[0].points.empty());
        child<QSpinBox>(g, "CSpinEditGrid")->setValue(2);
        QVERIFY(p.iniHas("Grid=2"));
        QCOMPARE(content(g).gridWidth, 2);
        child<QCheckBox>(g, "CheckBoxPoints")->click();
        QVERIFY(p.iniHas("Points=0"));
        QVERIFY(!content(g).series[2].marksVisible);

        // Colours go in as a Windows COLORREF: orange (255, 128, 0) is 0x0080FF.
        TfrmGraphic::setColorChooser([](const QColor&, QWidget*) -> std::optional<QColor> {
            return QColor(255, 128, 0);
        });
        QTest::mouseClick(child<QFrame>(g, "PanelT"), Qt::LeftButton);
        // COLORREF keeps red in the low byte: 255 + 128 * 256 = 33023 = 0x0080FF.
        QVERIFY(p.iniHas("ColorT=33023"));
        QCOMPARE(content(g).series[2].points[0].color, (lvk9::chart::Color{255, 128, 0}));
        // The background panel takes its colour on a right click as well.
        QTest::mouseClick(child<QFrame>(g, "PanelBackColor"), Qt::RightButton);
        QVERIFY(p.iniHas("BackColor=33023"));
        QCOMPARE(content(g).background, (lvk9::chart::Color{255, 128, 0}));
        // A cancelled colour dialog changes nothing.
        TfrmGraphic::setColorChooser([](const QColor&, QWidget*) -> std::optional<QColor> {
            return std::nullopt;
        });
        QTest::mouseClick(child<QFrame>(g, "PanelContr"), Qt::LeftButton);
        // A cancelled choice writes no key for that colour.
        QVERIFY(!p.iniHas("ColorContr"));

        g->move(30, 40);
        g->resize(620, 410);
        // The position is read back after the move because the platform may place the window
        // elsewhere than asked.
        const QPoint place = g->pos();  // as the platform put it
        // OK closes the window, and closing is when position, size and the maximized flag are
        // written.
        child<QPushButton>(g, "btnOK")->click();
        QTRY_VERIFY(p.graphs().isEmpty());
        const std::string left = "Left=" + std::to_string(place.x());
        const std::string top = "Top=" + std::to_string(place.y());
        for (const std::string& line : {std::string("Maximized=0"), left, top,
                 std::string("Width=620"), std::string("Height=410")})
            QVERIFY2(p.iniHas(line), p.ini().c_str());

        const std::string before = p.ini();
        // A window opened later reads every option and its geometry back from the file.
        TfrmGraphic* again = p.open();
        QCOMPARE(child<QSpinBox>(again, "CSpinEditT")->value(), 3);
        QCOMPARE(child<QSpinBox>(again, "CSpinEditContr")->value(), 0);
        QCOMPARE(child<QSpinBox>(again, "CSpinEditGrid")->value(), 2);
        QVERIFY(!child<QCheckBox>(again, "CheckBoxPoints")->isChecked());
        QCOMPARE(again->size(), QSize(620, 410));
        QCOMPARE(again->pos(), place);
        QCOMPARE(content(again).background, (lvk9::chart::Color{255, 128, 0}));
        QCOMPARE(p.ini(), before);  // reading the options back wrote nothing
    }

    void zoomButtonsWheelLimitsAndUndoOnClick()
    {
        Program p;
        TfrmGraphic* g = p.open();
        lvk9::chart::ChartWidget& chart = g->chart();
        const lvk9::chart::View full = chart.currentView();
        // The unzoomed vertical range is 0 to 100.
        QCOMPARE(full.y, (lvk9::chart::Range{0, 100}));

        child<QPushButton>(g, "ButtonZoomIn")->click();
        // One zoom-in step multiplies the factor by 1.15 and narrows the vertical range to 15 ..
        // 85; a zoom-out step multiplies by 0.79.
        QCOMPARE(g->zoomFactor(), 1.15);
        QCOMPARE(chart.currentView().y.min, 15.0);
        QCOMPARE(chart.currentView().y.max, 85.0);
        child<QPushButton>(g, "ButtonZoomOut")->click();
        QVERIFY(qAbs(g->zoomFactor() - 1.15 * 0.79) < 1e-12);

        // The wheel zooms in until the factor passes 50, and no further.
        for (int k = 0; k < 40; ++k)
            wheel(&chart, 120);
        // Forty notches are more than enough to pass 50; the factor must stop within one 1.15 step
        // of it.
        QVERIFY(g->zoomFactor() > 50);
        QVERIFY(g->zoomFactor() < 50 * 1.15);
        const lvk9::chart::View deepest = chart.currentView();
        wheel(&chart, 120);
        // At the limit a further notch changes no view at all.
        QCOMPARE(chart.currentView(), deepest);
        // The buttons have no limit.
        child<QPushButton>(g, "ButtonZoomIn")->click();
        QVERIFY(g->zoomFactor() > 50 * 1.15 - 1e-9);

        // A click undoes every zoom.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(chart.width() / 2, chart.height() / 2));
        QCOMPARE(g->zoomFactor(), 1.0);
        QVERIFY(!chart.isZoomed());
        QCOMPARE(chart.currentView(), full);

        // And out: no zoom out below 0.02.
        for (int k = 0; k < 40; ++k)
            wheel(&chart, -120);
        // Zooming out stops within one 0.79 step below 0.02.
        QVERIFY(g->zoomFactor() < 0.02);
        QVERIFY(g->zoomFactor() > 0.02 * 0.79);

        // A rubber band zooms into it without touching the factor.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(10, 10));
        // Points are taken inside the plot area so the drag lands on the data and not on the axes.
        const QRectF plot = chart.plotArea(QRectF(chart.rect()));
        const QPoint from = plot.topLeft().toPoint() + QPoint(20, 20);
        const QPoint to = plot.center().toPoint();
        QTest::mousePress(&chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
        QVERIFY(chart.isZoomed());
        QCOMPARE(g->zoomFactor(), 1.0);
        QVERIFY(chart.currentView().y.max < 100);
    }

    void copyPutsImageAndSvgOnTheClipboardAndSaysSo()
    {
        Program p;
        TfrmGraphic* g = p.open();
        QApplication::clipboard()->clear();
        // The confirmation box after copying needs one queued answer.
        p.rig->dialogs.answerMessage(MsgResult::Ok);
        child<QPushButton>(g, "ButtonClipboard")->click();
        const auto& requests = p.rig->dialogs.messageRequests();
        QVERIFY(!requests.empty());
        const auto& shown = requests.back();
        QCOMPARE(QString::fromStdString(shown.text), QStringLiteral("Данные скопированы в буфер обмена Windows"));
        QCOMPARE(shown.icon, lvk9::platform::MsgIcon::Information);
        // The message is parented to the graph window, not to the main form.
        QCOMPARE(shown.parent.window, static_cast<void*>(static_cast<QWidget*>(g)));
        QVERIFY(shown.caption.empty());  // the application title
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QVERIFY(mime->hasImage());
        // Besides the bitmap the clipboard carries SVG text that must hold a drawn line.
        const QByteArray svg = mime->data(QStringLiteral("image/svg+xml"));
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("polyline") || svg.contains("<path"));
    }

    void printPreviewUsesAndWritesBackTheStoredMargins()
    {
        Program p("[frmGraphic]\r\nPrintTopMargin=5\r\nPrintLeftMargin=12\r\n");
        TfrmGraphic* g = p.open();
        bool seen = false;
        // Fires once the preview's modal loop is running; if no print dialog is the active modal
        // widget, seen stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<lvk9::chart::ChartPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            const lvk9::chart::PrintSettings s = dialog->settings();
            // The bottom margin is changed only when the dialog started from the stored margins
            // and the default resolution of -100.
            if (s.topMargin == 5 && s.leftMargin == 12 && s.resolution == -100)
                dialog->findChild<QSpinBox*>(QStringLiteral("PrintBottomMargin"))->setValue(8);
            dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        });
        child<QPushButton>(g, "btnPrint")->click();
        QVERIFY(seen);
        // Closing the preview writes back all five settings, the untouched ones included.
        for (const char* line : {"PrintTopMargin=5", "PrintBottomMargin=8", "PrintLeftMargin=12",
                 "PrintRightMargin=0", "PrintResolution=-100"})
            QVERIFY2(p.iniHas(line), line);
    }

    void saveAsWritesPngSvgOrPdf()
    {
        Program p;
        TfrmGraphic* g = p.open();
        TempDir out;
        struct Case {
            std::string name;
            int filterIndex;
            std::string written;
            QByteArray head;
        };
        // A name without an extension gets the one of the chosen filter: "b" with filter 2 becomes
        // b.svg, "d" with filter 3 becomes d.pdf.
        const std::vector<Case> cases = {
            {"a.png", 1, "a.png", QByteArray("\x89PNG")},
            {"b", 2, "b.svg", QByteArray("<?xml")},
            {"c.pdf", 3, "c.pdf", QByteArray("%PDF")},
            {"d", 3, "d.pdf", QByteArray("%PDF")},
        };
        for (const Case& c : cases) {
            p.rig->dialogs.answerFile(FileDialogAnswer{out.path(c.name), c.filterIndex});
            // The chart's signal is emitted directly, as its own menu would.
            emit g->chart().saveAsRequested();
            QFile file(QString::fromStdString(out.path(c.written)));
            QVERIFY2(file.open(QIODevice::ReadOnly), c.written.c_str());
            QVERIFY2(file.read(c.head.size()) == c.head, c.written.c_str());
        }
        // Filters use description|pattern pairs, and filter indexes count from 1 in that order.
        QCOMPARE(QString::fromStdString(p.rig->dialogs.fileRequests().front().filter),
            QStringLiteral("Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg|Документ PDF (*.pdf)|*.pdf"));
        // A folder that cannot be written: said so, nothing else.
        p.rig->dialogs.answerFile(FileDialogAnswer{out.path("none/x.png"), 1});
        p.rig->dialogs.answerMessage(MsgResult::Ok);
        emit g->chart().saveAsRequested();
        QVERIFY(QString::fromStdString(p.rig->dialogs.messageTexts().back()).startsWith(QStringLiteral("Не удалось")));
    }

    void readoutShowsTheNearestRow()
    {
        Program p;
        TfrmGraphic* g = p.open();
        lvk9::chart::ChartWidget& chart = g->chart();
        const QRectF plot = chart.plotArea(QRectF(chart.rect()));
        const lvk9::chart::View v = chart.currentView();
        // Row 3 (08:03) at its x.
        const double x3 = 8.0 / 24 + 3.0 / 1440;
        const int px = int(plot.left() + (x3 - v.x.min) / v.x.width() * plot.width() + 0.5);
        hover(&chart, QPoint(px, int(plot.center().y())));
        QVERIFY2(chart.readout().startsWith(QStringLiteral("08:03\n")), qPrintable(chart.readout()));
        QVERIFY(chart.readout().contains(QStringLiteral("Задание: 20.0")));
        // Over a missing reading the temperature shows as a dash.
        const double x5 = 8.0 / 24 + 5.0 / 1440;
        const int px5 = int(plot.left() + (x5 - v.x.min) / v.x.width() * plot.width() + 0.5);
        hover(&chart, QPoint(px5, int(plot.center().y())));
        // Row 5 holds a missing reading, so the readout shows a dash in place of the temperature.
        QVERIFY2(chart.readout().contains(QStringLiteral("Температура: -")), qPrintable(chart.readout()));
    }

    void redrawsFromTheModelWhenTold()
    {
        // Two stored firm names with the second selected, so switching to index 0 must change the
        // title's first line.
        Program p("[Config]\r\nFirmName00=Завод ЖБИ\r\nFirmName01=Цех 2\r\nFirmName=1\r\n");
        TfrmGraphic* g = p.open();
        const std::string firstTitle = content(g).titleLines.front();
        p.rig->model->setFirmTopIndex(0);
        QVERIFY(content(g).titleLines.front() != firstTitle);
        QCOMPARE(QString::fromStdString(content(g).titleLines.front()),
            QString::fromStdString(p.rig->model->currentFirmName()));

        // Another process decoded into the active tab: the graph follows it.
        p.rig->model->decodeChannel(0, channelWithOneRow());
        QVERIFY(content(g).series[0].points.empty());
    }

    void aProcessOfOneRowOpensWithTheTitleOnly()
    {
        Program p({}, channelWithOneRow());
        TfrmGraphic* g = p.open();
        QVERIFY(g);
        for (const auto& s : content(g).series)
            QVERIFY(s.points.empty());
        QVERIFY(!content(g).titleLines.empty());
        // It still paints, and zooms.
        QVERIFY(!g->chart().renderImage(QSize(300, 200)).isNull());
        child<QPushButton>(g, "ButtonZoomIn")->click();
    }
};

// QTEST_MAIN creates the QApplication these widgets need and runs every private slot in turn.
QTEST_MAIN(GraphWindowTest)
#include "GraphWindowTest.moc"
