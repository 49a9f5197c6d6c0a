/*
 * Paints a line chart through one routine, paintChart, which the paint event, image and SVG
 * rendering, PDF export and printing all share. frameFor lays out the title, axis labels, ticks
 * and plot rectangle for a given rectangle, font and view, and builds the value-to-pixel mappings.
 * Painting and the mouse handlers both call it, so pointer values and rubber-band zoom use the
 * same geometry as the drawing. Zoom history lives in m_zoom, and currentView falls back to
 * automatic ranges when nothing is zoomed. Press, move and release track a rubber band in
 * m_bandStart and m_bandEnd, and release turns it into a new view or an undo.
 */
#include "widgets/chart/ChartWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lvk9::chart {
namespace {

// Distances in paint units: widget pixels on screen, or the scaled units that PDF export and
// printing set up before calling paintChart.
constexpr double kOuterMargin = 4;
constexpr double kTickLength = 4;
constexpr double kMinorTickLength = 2;
constexpr double kLabelPad = 3;
// The wheel passes 115 when turned up and 79 when turned down to chart::zoomPercent.
constexpr double kZoomInPercent = 115;
constexpr double kZoomOutPercent = 79;
// PDF and print scale by device resolution divided by this, so a chart keeps its screen
// proportions; at 300 dpi the scale is 3.125.
constexpr double kScreenDpi = 96;
const QColor kGridColor(160, 160, 160);

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// frameFor reserves title space with this font and paintChart draws the titles with it; both must
// use the same font, or the drawn lines will not fit the reserved height.
QFont titleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    return font;
}

} // namespace

QColor toQColor(Color color)
{
    return QColor(color.r, color.g, color.b);
}

// The alpha channel is dropped; only red, green and blue are kept.
Color fromQColor(const QColor& color)
{
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

// Geometry of one chart drawing, computed afresh by frameFor for every paint and mouse event and
// never cached.
struct ChartWidget::Frame {
    QRectF plot;
    Mapping xMap;
    Mapping yMap;
    Ticks xTicks;
    Ticks yTicks;
    double titleHeight = 0;
};

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking makes moves without a pressed button reach mouseMoveEvent, which emits
    // pointerMoved.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Opaque painting holds because paintChart fills the whole rectangle with the background
    // colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::setContent(ChartContent content)
{
    m_content = std::move(content);
    update();
}

View ChartWidget::currentView() const
{
    if (m_zoom.view())
        return *m_zoom.view();
    View view;
    view.x = automaticXRange(m_content.series);
    view.y = m_content.leftFixed ? *m_content.leftFixed : automaticYRange(m_content.series);
    return view;
}

// The factor applies to the view now shown, so the first zoom starts from the automatic ranges;
// the result is pushed onto the zoom history.
void ChartWidget::zoomPercent(double percent)
{
    m_zoom.set(chart::zoomPercent(currentView(), percent));
    update();
    emit zoomed();
}

void ChartWidget::zoomTo(View view)
{
    m_zoom.set(view);
    update();
    emit zoomed();
}

// zoomUndone is emitted even when there was no zoom to undo.
void ChartWidget::undoZoom()
{
    m_zoom.undo();
    update();
    emit zoomUndone();
}

void ChartWidget::setReadout(const QString& text)
{
    // Mouse moves may set the same text again and again; this skips the repaint when nothing
    // changed.
    if (text == m_readout)
        return;
    m_readout = text;
    update();
}

ChartWidget::Frame ChartWidget::frameFor(const QRectF& rect, const QFont& font,
    const View& view) const
{
    Frame f;
    const QFontMetricsF fm(font);
    const QFontMetricsF tm(titleFont());
    f.titleHeight = tm.height() * static_cast<double>(m_content.titleLines.size());
    double top = rect.top() + kOuterMargin + f.titleHeight + (f.titleHeight > 0 ? kLabelPad : 0);
    double left = rect.left() + kOuterMargin;
    double right = rect.right() - kOuterMargin;
    double bottom = rect.bottom() - kOuterMargin;
    if (m_content.showAxes) {
        // The left labels' width depends on the ticks, which depend on the height: take
        // the height first, it does not depend on the width.
        bottom -= kTickLength + kLabelPad + fm.height();
        if (!m_content.bottomTitle.empty())
            bottom -= fm.height();
        top += fm.height() / 2;  // room for the top label's upper half
        const double height = std::max(1.0, bottom - top);
        // The content's fixed left step applies only while the left axis is fixed and not zoomed;
        // once zoomed, step 0 lets valueTicks choose.
        const bool fixedStep = m_content.leftFixed && !m_zoom.zoomed();
        f.yTicks = valueTicks(view.y, height, fm.height(), fixedStep ? m_content.leftStep : 0);
        double labelWidth = 0;
        for (const Tick& t : f.yTicks.major)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(qt(t.label)));
        left += labelWidth + kLabelPad + kTickLength;
        if (!m_content.leftTitle.empty())
            left += fm.height() + kLabelPad;
        // Half a sample label's width is kept free on the right, so a label centred on the plot's
        // right edge is not cut off.
        right -= fm.horizontalAdvance(QStringLiteral("00.00")) / 2;
    }
    // The plot is at least 1 unit in each direction, so the mappings never get an empty pixel span
    // in a tiny rectangle.
    f.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
    f.xMap = {view.x, f.plot.left(), f.plot.right()};
    // The pixel ends are reversed, so larger values map higher on screen.
    f.yMap = {view.y, f.plot.bottom(), f.plot.top()};
    if (m_content.showAxes) {
        // Bottom ticks are computed only after the plot width is known, with a sample label width:
        // "00.00" for date-time, "00000" for numbers.
        if (m_content.bottomDateTime) {
            f.xTicks = dateTimeTicks(view.x, f.plot.width(),
                fm.horizontalAdvance(QStringLiteral("00.00")));
        } else {
            f.xTicks = valueTicks(view.x, f.plot.width(),
                fm.horizontalAdvance(QStringLiteral("00000")), 0);
        }
    }
    return f;
}

QRectF ChartWidget::plotArea(const QRectF& rect) const
{
    return frameFor(rect, font(), currentView()).plot;
}

// Lines first, then marks, both through the same mappings; an empty series draws nothing.
void ChartWidget::paintSeries(QPainter& painter, const Series& series, const Mapping& xMap,
    const Mapping& yMap) const
{
    const auto& points = series.points;
    if (points.empty())
        return;
    if (series.lineWidth > 0 && points.size() > 1) {
        QPen pen;
        pen.setWidth(series.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        QPolygonF run;
        run.reserve(static_cast<qsizetype>(points.size()));
        // Segment i leads to point i and takes its colour; runs of one colour go in one
        // polyline.
        std::size_t i = 1;
        // Trace with colours A, A, B: i=1 starts a run at point 0 in A and adds point 1; point 2
        // is B, so the run ends and is drawn in A. Next, a run from point 1 to point 2 is drawn in
        // B.
        while (i < points.size()) {
            const Color color = points[i].color;
            run.clear();
            run << QPointF(xMap.toPixel(points[i - 1].x), yMap.toPixel(points[i - 1].y));
            while (i < points.size() && points[i].color == color) {
                const QPointF at(xMap.toPixel(points[i].x), yMap.toPixel(points[i].y));
                // Points that land on the pixel of the one before add nothing but work.
                const QPointF& prev = run.constLast();
                // A point within half a pixel of the last kept one on both axes is dropped, except
                // the series' last point or a run's last point, so each run still ends exactly
                // where the next begins.
                if (run.size() == 1 || std::fabs(at.x() - prev.x()) >= 0.5
                    || std::fabs(at.y() - prev.y()) >= 0.5 || i + 1 == points.size()
                    || !(points[i + 1].color == color))
                    run << at;
                ++i;
            }
            pen.setColor(toQColor(color));
            painter.setPen(pen);
            painter.drawPolyline(run);
        }
    }
    // Marks are drawn only when the series also has a line width above zero.
    if (series.lineWidth > 0 && series.marksVisible) {
        // One antialiased circle drawn once and stamped at every point: thousands of
        // ellipses would cost the paint most of its time.
        const double r = series.markSize;
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The image is a little larger than the circle so its antialiased edge fits; r=3 gives
        // side 8, times the device pixel ratio on high-density screens.
        const int side = static_cast<int>(std::ceil(2 * r + 2));
        QImage mark(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
        mark.setDevicePixelRatio(dpr);
        mark.fill(Qt::transparent);
        {
            QPainter p(&mark);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(series.markBrush));
            p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
        }
        // Non-raster engines draw real ellipses; the stamped image would print as a bitmap.
        const bool vector = painter.paintEngine()
            && painter.paintEngine()->type() != QPaintEngine::Raster;
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(series.markBrush));
        // The clip is widened by one mark size so marks partly inside are still drawn; without
        // clipping the null rectangle means that every point is drawn.
        const QRectF visible = painter.hasClipping()
            ? painter.clipBoundingRect().adjusted(-side, -side, side, side)
            : QRectF();
        for (const ChartPoint& p : points) {
            const QPointF at(xMap.toPixel(p.x), yMap.toPixel(p.y));
            if (!visible.isNull() && !visible.contains(at))
                continue;
            if (vector)  // SVG, PDF and printers keep true circles
                painter.drawEllipse(at, r, r);
            else
                painter.drawImage(at - QPointF(side / 2.0, side / 2.0), mark);
        }
        painter.setBrush(Qt::NoBrush);
    }
}

// Order matters: background, titles, grid, clipped series, then the frame, ticks and labels over
// the lines. The outer save and restore leave the caller's painter as it was. Text is measured
// with the painter's font, so callers set it first.
void ChartWidget::paintChart(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    const QFont font = painter.font();
    const View view = currentView();
    const Frame f = frameFor(rect, font, view);
    const QFontMetricsF fm(font);

    painter.fillRect(rect, toQColor(m_content.background));

    if (!m_content.titleLines.empty()) {
        painter.setFont(titleFont());
        painter.setPen(toQColor(m_content.titleColor));
        const QFontMetricsF tm(titleFont());
        double y = rect.top() + kOuterMargin;
        for (const std::string& line : m_content.titleLines) {
            painter.drawText(QRectF(rect.left(), y, rect.width(), tm.height()),
                Qt::AlignHCenter | Qt::AlignVCenter, qt(line));
            y += tm.height();
        }
        painter.setFont(font);
    }

    if (m_content.showAxes && m_content.gridWidth > 0) {
        QPen grid(kGridColor, m_content.gridWidth, Qt::DotLine);
        painter.setPen(grid);
        for (const Tick& t : f.xTicks.major) {
            const double x = f.xMap.toPixel(t.value);
            painter.drawLine(QPointF(x, f.plot.top()), QPointF(x, f.plot.bottom()));
        }
        for (const Tick& t : f.yTicks.major) {
            const double y = f.yMap.toPixel(t.value);
            painter.drawLine(QPointF(f.plot.left(), y), QPointF(f.plot.right(), y));
        }
    }

    painter.save();
    // The clip extends one unit past the plot so lines lying on its edge are not cut in half;
    // antialiasing is switched on only for the series.
    painter.setClipRect(f.plot.adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Series& s : m_content.series)
        paintSeries(painter, s, f.xMap, f.yMap);
    painter.restore();

    if (m_content.showAxes) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // The frame is drawn after the series so it covers line ends at the plot edge.
        painter.drawRect(f.plot);
        for (const Tick& t : f.xTicks.major) {
            const double x = f.xMap.toPixel(t.value);
            painter.drawLine(QPointF(x, f.plot.bottom()), QPointF(x, f.plot.bottom() + kTickLength));
            const QString label = qt(t.label);
            const double w = fm.horizontalAdvance(label);
            painter.drawText(QPointF(x - w / 2, f.plot.bottom() + kTickLength + kLabelPad + fm.ascent()),
                label);
        }
        for (const double v : f.xTicks.minor) {
            const double x = f.xMap.toPixel(v);
            painter.drawLine(QPointF(x, f.plot.bottom()), QPointF(x, f.plot.bottom() + kMinorTickLength));
        }
        for (const Tick& t : f.yTicks.major) {
            const double y = f.yMap.toPixel(t.value);
            painter.drawLine(QPointF(f.plot.left() - kTickLength, y), QPointF(f.plot.left(), y));
            const QString label = qt(t.label);
            const double w = fm.horizontalAdvance(label);
            // The baseline sits at y + (ascent - descent) / 2, which centres the label's glyphs on
            // the tick.
            painter.drawText(QPointF(f.plot.left() - kTickLength - kLabelPad - w,
                                 y + fm.ascent() / 2 - fm.descent() / 2),
                label);
        }
        for (const double v : f.yTicks.minor) {
            const double y = f.yMap.toPixel(v);
            painter.drawLine(QPointF(f.plot.left() - kMinorTickLength, y), QPointF(f.plot.left(), y));
        }
        if (!m_content.bottomTitle.empty()) {
            // The bottom title sits in the strip that frameFor removed from the bottom.
            painter.drawText(QRectF(f.plot.left(), rect.bottom() - kOuterMargin - fm.height(),
                                 f.plot.width(), fm.height()),
                Qt::AlignCenter, qt(m_content.bottomTitle));
        }
        if (!m_content.leftTitle.empty()) {
            painter.save();
            // The origin moves to the left margin at the plot's middle height; after turning -90
            // degrees, the text rectangle centred on it reads from bottom to top along the plot.
            painter.translate(rect.left() + kOuterMargin, f.plot.center().y());
            painter.rotate(-90);
            painter.drawText(QRectF(-f.plot.height() / 2, 0, f.plot.height(), fm.height()),
                Qt::AlignCenter, qt(m_content.leftTitle));
            painter.restore();
        }
    }
    painter.restore();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    // The painter gets the widget font because paintChart and plotArea both measure with it; a
    // different font would misplace the readout box.
    QPainter painter(this);
    painter.setFont(font());
    paintChart(painter, QRectF(rect()));
    if (!m_readout.isEmpty()) {
        const QRectF plot = plotArea(QRectF(rect()));
        const QFontMetricsF fm(font());
        const QStringList lines = m_readout.split(QLatin1Char('\n'));
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        // The box's right edge ends 2 px inside the plot (right - w - 10 + w + 8), with 4 px of
        // text padding left and right.
        const QRectF box(plot.right() - w - 10, plot.top() + 2, w + 8,
            fm.height() * static_cast<double>(lines.size()) + 4);
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.setBrush(QColor(255, 255, 225));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, m_readout);
    }
    // The band is drawn last, over the readout, and normalized so a drag in any direction shows a
    // rectangle.
    if (m_bandStart) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(*m_bandStart, m_bandEnd).normalized());
    }
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    // A band starts only with the left button and only while zoom is enabled.
    if (event->button() == Qt::LeftButton && m_zoomEnabled) {
        m_bandStart = event->position().toPoint();
        m_bandEnd = *m_bandStart;
    }
    QWidget::mousePressEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // While dragging, the band's end follows the pointer and the widget repaints; pointer values
    // are emitted either way.
    if (m_bandStart) {
        m_bandEnd = pos.toPoint();
        update();
    }
    const Frame f = frameFor(QRectF(rect()), font(), currentView());
    if (f.plot.contains(pos))
        emit pointerMoved(f.xMap.toValue(pos.x()), f.yMap.toValue(pos.y()));
    else
        emit pointerLeft();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bandStart) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint start = *m_bandStart;
    const QPoint end = event->position().toPoint();
    // The band is cleared before zooming so the next paint does not draw it; the frame still uses
    // the view that was shown while dragging, which the band's pixels refer to.
    m_bandStart.reset();
    update();
    const Frame f = frameFor(QRectF(rect()), font(), currentView());
    if (const auto view = rubberBandView(f.xMap, f.yMap, start.x(), start.y(), end.x(), end.y()))
        zoomTo(*view);
    else
        undoZoom();  // a click, or a band dragged up or to the left
}

void ChartWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Ignored when zoom is off, so the event goes on to a parent such as a scroll area.
    if (!m_zoomEnabled) {
        event->ignore();
        return;
    }
    event->accept();
    // A purely horizontal turn is accepted but does nothing.
    if (delta == 0)
        return;
    bool handled = false;
    emit wheelTurned(delta, &handled);
    if (!handled)
        zoomPercent(delta > 0 ? kZoomInPercent : kZoomOutPercent);
}

void ChartWidget::leaveEvent(QEvent* event)
{
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Without the offer no menu is shown and the event is not passed to the base class.
    if (!m_saveAsOffered)
        return;
    QMenu menu(this);
    QAction* saveAs = menu.addAction(QStringLiteral("Сохранить как..."));
    saveAs->setObjectName(QStringLiteral("actionSaveAs"));
    if (menu.exec(event->globalPos()) == saveAs)
        emit saveAsRequested();
}

QImage ChartWidget::renderImage(QSize size) const
{
    // A white fill comes first; paintChart then paints the content background over the whole
    // image.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QByteArray ChartWidget::renderSvg(QSize size) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // The view box equals the size, so one SVG unit is one paint unit.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(m_content.titleLines.empty() ? QString() : qt(m_content.titleLines.front()));
    QPainter painter(&svg);
    painter.setFont(font());
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ending the painter lets the generator finish writing into the buffer before the bytes are
    // returned.
    painter.end();
    return bytes;
}

void ChartWidget::copyToClipboard() const
{
    // A widget that was never laid out has an empty size; 640 × 480 is used then.
    const QSize size = this->size().isEmpty() ? QSize(640, 480) : this->size();
    auto* mime = new QMimeData;
    mime->setImageData(renderImage(size));
    mime->setData(QStringLiteral("image/svg+xml"), renderSvg(size));
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
}

bool ChartWidget::saveToFile(const QString& path) const
{
    // The suffix is compared in lower case, so "chart.PNG" saves as PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize size = this->size().isEmpty() ? QSize(640, 480) : this->size();
    if (suffix == QLatin1String("png"))
        return renderImage(size).save(path, "PNG");
    if (suffix == QLatin1String("svg")) {
        QFile file(path);
        const QByteArray bytes = renderSvg(size);
        // The write counts as successful only if every byte was written.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    if (suffix == QLatin1String("pdf")) {
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(300);
        pdf.setTitle(m_content.titleLines.empty() ? QString() : qt(m_content.titleLines.front()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        // The chart keeps its screen proportions on the page.
        const double scale = 300 / kScreenDpi;
        // With a 3.125 scale the chart is painted in screen units, and the page rectangle is
        // divided by the same scale so it fills the printable area.
        painter.scale(scale, scale);
        painter.setFont(font());
        const QRect page = pdf.pageLayout().paintRectPixels(300);
        paintChart(painter, QRectF(0, 0, page.width() / scale, page.height() / scale));
        return painter.end();
    }
    return false;
}

void ChartWidget::printOn(QPrinter& printer, const PrintSettings& settings) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Margins are fractions of the full page, each clamped to 0–45 %, so left plus right leaves at
    // least 10 % of the width; a 10 % left margin on a 4960 px wide page starts at 496 px.
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    const auto percent = [](int value) { return std::clamp(value, 0, 45) / 100.0; };
    const QRectF area(page.left() + page.width() * percent(settings.leftMargin),
        page.top() + page.height() * percent(settings.topMargin),
        page.width() * (1 - percent(settings.leftMargin) - percent(settings.rightMargin)),
        page.height() * (1 - percent(settings.topMargin) - percent(settings.bottomMargin)));
    // The printer's own paint rectangle starts at its printable area.
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    // Painter coordinates start at the printable area, so the area is shifted by its top-left
    // corner.
    const QRectF target = area.translated(-printable.topLeft());
    // The sign is ignored, 0 counts as 100, and the magnitude is kept within 10–1000.
    int magnitude = std::abs(settings.resolution);
    if (magnitude == 0)
        magnitude = 100;
    magnitude = std::clamp(magnitude, 10, 1000);
    // At 600 dpi with resolution -100 the scale is 6.25; with 200 it is 3.125, so the chart is
    // painted over twice as many units and its text and lines come out finer.
    const double scale = printer.resolution() / kScreenDpi * 100.0 / magnitude;
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.setFont(font());
    paintChart(painter, QRectF(0, 0, target.width() / scale, target.height() / scale));
    painter.end();
}

} // namespace lvk9::chart
