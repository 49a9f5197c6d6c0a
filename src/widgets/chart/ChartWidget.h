#pragma once

#include "widgets/chart/ChartModel.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class QPrinter;

namespace lvk9::chart {

// How a chart goes onto paper: margins in percent of the page, and the resolution: at -100
// (or 100) the chart keeps its screen proportions of text to lines; a larger magnitude prints
// finer, a smaller coarser.
struct PrintSettings {
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int resolution = -100;
};

QColor toQColor(Color color);
Color fromQColor(const QColor& color);

// A line chart on QPainter: date-time or numeric bottom axis, fixed or automatic left axis,
// line series with per-point colours and circle marks, grid, title lines. The same paint
// function draws the screen, the print, the image and the vector copies.
//
// Mouse: a rubber band dragged down and to the right zooms into it, one dragged up or left
// or a click undoes the zoom; the wheel zooms about the middle unless its owner handles it.
class ChartWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void setContent(ChartContent content);
    const ChartContent& content() const { return m_content; }

    // The axes' ranges now: the zoomed view, or the automatic bottom and fixed or automatic
    // left axis.
    View currentView() const;
    bool isZoomed() const { return m_zoom.zoomed(); }
    void zoomPercent(double percent);
    void zoomTo(View view);
    void undoZoom();

    // Text shown in the top right corner of the plot (the readout); empty hides it.
    void setReadout(const QString& text);
    QString readout() const { return m_readout; }
    // Small previews show a fixed picture: no rubber band, click or wheel zoom.
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    // Whether the context menu offers "Сохранить как..." (its owner answers saveAsRequested).
    void setSaveAsOffered(bool offered) { m_saveAsOffered = offered; }

    // One paint path for every target: the chart in `rect` of `painter`'s device.
    void paintChart(QPainter& painter, const QRectF& rect) const;
    // The plot area (inside the axes) for a chart drawn in `rect`, with the widget's font.
    QRectF plotArea(const QRectF& rect) const;

    QImage renderImage(QSize size) const;
    QByteArray renderSvg(QSize size) const;
    // The chart onto the clipboard, as an image and as SVG.
    void copyToClipboard() const;
    // PNG, SVG or PDF by the file's extension; false when the file could not be written or
    // the extension is none of these.
    bool saveToFile(const QString& path) const;
    // The chart on the page of `printer` within the margins.
    void printOn(QPrinter& printer, const PrintSettings& settings) const;

signals:
    void zoomUndone();
    void zoomed();
    // The wheel turned over the chart; a listener that sets *handled keeps the chart's own
    // zoom from running.
    void wheelTurned(int delta, bool* handled);
    // The pointer over the plot, in axis values.
    void pointerMoved(double x, double y);
    void pointerLeft();
    void saveAsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Frame;
    Frame frameFor(const QRectF& rect, const QFont& font, const View& view) const;
    void paintSeries(QPainter& painter, const Series& series, const Mapping& xMap,
        const Mapping& yMap) const;

    ChartContent m_content;
    ZoomState m_zoom;
    QString m_readout;
    bool m_saveAsOffered = false;
    bool m_zoomEnabled = true;
    std::optional<QPoint> m_bandStart;
    QPoint m_bandEnd;
};

} // namespace lvk9::chart
