/*
 * Renders ChartWidget to images and SVG to check its drawing rules pixel by pixel, and drives
 * mouse and wheel events to check zooming. bare builds content with no axes, grid or title so the
 * plot fills the image, flatLine puts point i at x = i, y = 5 with its own colour, and countColor
 * counts pixels close to a colour inside a rectangle. Tests place their sample rectangles with
 * plotArea so they follow the widget's own layout.
 */
#include "widgets/chart/ChartWidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace lvk9::chart;

namespace {

const Color kRed{255, 0, 0};
const Color kBlue{0, 0, 255};
const Color kGreen{0, 160, 0};

// A chart without axes or title, so that the plot fills the image: x 0..4, y 0..10.
ChartContent bare(std::vector<Series> series)
{
    ChartContent c;
    c.series = std::move(series);
    c.showAxes = false;
    c.bottomDateTime = false;
    // A fixed 0..10 left range puts y = 5 at mid-height, so in a 100 px image the line runs near
    // row 50, inside the rows 40..59 the checks sample.
    c.leftFixed = Range{0, 10};
    c.gridWidth = 0;
    c.background = {255, 255, 255};
    return c;
}

Series flatLine(std::vector<Color> colors, int width = 3)
{
    Series s;
    for (std::size_t i = 0; i < colors.size(); ++i)
        s.points.push_back({static_cast<double>(i), 5, colors[i]});
    s.lineWidth = width;
    return s;
}

int countColor(const QImage& image, const QRect& area, Color color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by under 40 to allow antialiasing; red and blue differ by
            // 255 in two channels, so one pixel never counts as both.
            if (std::abs(c.red() - color.r) < 40 && std::abs(c.green() - color.g) < 40
                && std::abs(c.blue() - color.b) < 40)
                ++n;
        }
    }
    return n;
}

} // namespace

class ChartWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void aSegmentTakesTheColourOfThePointItLeadsTo()
    {
        // Points 0 red, 1 red, 2 blue, 3 blue, 4 red: segments 0-1 red, 1-2 blue, 2-3 blue,
        // 3-4 red.
        ChartWidget chart;
        chart.setContent(bare({flatLine({kRed, kRed, kBlue, kBlue, kRed})}));
        const QImage image = chart.renderImage(QSize(408, 100));
        const QRectF plot = chart.plotArea(QRectF(0, 0, 408, 100));
        // With five points the plot spans four x units of width w; the rectangle starts a quarter
        // unit into the segment and covers half of it, away from the points where colours change.
        // For a plot 408 px wide starting at 0, w = 102 and segment(1, 2) covers x 127..177.
        const auto segment = [&](double from, double to) {
            const double w = plot.width() / 4;
            return QRect(int(plot.left() + from * w + w / 4), 40, int((to - from) * w / 2), 20);
        };
        QVERIFY(countColor(image, segment(0, 1), kRed) > 0);
        QCOMPARE(countColor(image, segment(0, 1), kBlue), 0);
        QVERIFY(countColor(image, segment(1, 2), kBlue) > 0);
        QCOMPARE(countColor(image, segment(1, 2), kRed), 0);
        QVERIFY(countColor(image, segment(2, 3), kBlue) > 0);
        QVERIFY(countColor(image, segment(3, 4), kRed) > 0);
        QCOMPARE(countColor(image, segment(3, 4), kBlue), 0);
    }

    void widthZeroHidesTheSeriesAndItsMarks()
    {
        // Width 0 with marks switched on checks that the width hides the marks too, not only the
        // line.
        Series hidden = flatLine({kGreen, kGreen, kGreen}, 0);
        hidden.marksVisible = true;
        hidden.markBrush = kGreen;
        ChartWidget chart;
        chart.setContent(bare({hidden}));
        const QImage image = chart.renderImage(QSize(200, 100));
        QCOMPARE(countColor(image, image.rect(), kGreen), 0);
    }

    void marksAreCirclesInTheBrushColour()
    {
        Series s = flatLine({kRed, kRed, kRed}, 1);
        s.marksVisible = true;
        s.markSize = 6;
        s.markBrush = kGreen;
        ChartWidget chart;
        chart.setContent(bare({s}));
        const QImage image = chart.renderImage(QSize(200, 100));
        const QRectF plot = chart.plotArea(QRectF(0, 0, 200, 100));
        // Around the middle point: a filled green disc about 12 px across (113 px).
        const QPoint middle = plot.center().toPoint();
        // The 17 x 17 square holds the whole disc around point x = 1; the 80..160 bounds allow for
        // antialiasing and the 1 px red line crossing it.
        const int green = countColor(image, QRect(middle - QPoint(8, 8), QSize(17, 17)), kGreen);
        QVERIFY2(green > 80 && green < 160, qPrintable(QString::number(green)));
    }

    void mouseZoomsByBandUndoesByClickAndWheelZoomsAboutTheMiddle()
    {
        ChartWidget chart;
        chart.setContent(bare({flatLine({kRed, kRed, kRed, kRed, kRed})}));
        chart.resize(400, 300);
        chart.show();
        QSignalSpy undone(&chart, &ChartWidget::zoomUndone);
        const View full = chart.currentView();

        // Dragging from (100,100) to (200,200) must narrow both axes, which the two checks below
        // compare against the full view.
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&chart, QPoint(200, 200));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(chart.isZoomed());
        const View band = chart.currentView();
        QVERIFY(band.x.min > full.x.min && band.x.max < full.x.max);
        QVERIFY(band.y.min > full.y.min && band.y.max < full.y.max);

        // A click without a drag undoes the zoom, emits zoomUndone once and returns exactly to the
        // full view.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!chart.isZoomed());
        QCOMPARE(undone.count(), 1);
        QCOMPARE(chart.currentView(), full);

        const QPointF at(200, 150);
        // An angle delta of 120 is one wheel notch upward; it is expected to give
        // zoomPercent(full, 115) about the middle.
        QWheelEvent up(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &up);
        QCOMPARE(chart.currentView(), zoomPercent(full, 115));

        // A preview does not zoom.
        chart.undoZoom();
        // undoZoom first so that the isZoomed check below reflects only what happens while zooming
        // is disabled.
        chart.setZoomEnabled(false);
        QApplication::sendEvent(&chart, &up);
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(!chart.isZoomed());
    }

    void svgAndImageCopiesCarryTheChart()
    {
        ChartWidget chart;
        ChartContent c = bare({flatLine({kRed, kRed, kBlue})});
        c.titleLines = {"Заголовок"};
        chart.setContent(c);
        const QByteArray svg = chart.renderSvg(QSize(300, 200));
        QVERIFY(svg.contains("Заголовок"));
        // Colours are looked up as lowercase hex, so the blue and red segments must both appear in
        // the SVG.
        QVERIFY(svg.contains("#0000ff"));
        QVERIFY(svg.contains("#ff0000"));
    }
};

QTEST_MAIN(ChartWidgetTest)
#include "ChartWidgetTest.moc"
