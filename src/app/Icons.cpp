/*
 * Draws each toolbar glyph into a transparent 16 by 16 pixmap with QPainter and wraps it as a
 * QIcon, so every icon comes from code alone. toolIcon makes the pixmap, draw picks the shapes for
 * one ToolIcon, and page and disk are shared pieces that several icons reuse. Coordinates are in
 * pixels of that pixmap.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lvk9::app {
namespace {

constexpr int kSize = 16;

// A white sheet with a one-pixel black outline; it leaves the brush white for the caller.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

// A diskette: the body in `body`, then a white label strip over the top 40 percent, inset 3 pixels
// on each side.
void disk(QPainter& p, const QRectF& r, const QColor& body)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    p.drawRect(r);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 3, r.top(), r.width() - 6, r.height() * 0.4));
}

void draw(QPainter& p, ToolIcon icon)
{
    // With antialiasing on, a one-pixel pen centred on a .5 coordinate covers exactly one pixel
    // column or row, which is why most outlines start at x.5.
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case ToolIcon::Read: {  // data flowing down from the block into the PC
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0, 120, 0));
        p.drawRect(QRectF(2.5, 11.5, 11, 3));
        // A closed downward arrow: a shaft 4 pixels wide from y 1 to 6, then a head from x 3 to 13
        // whose tip at y 10.5 stops just above the bar.
        QPainterPath arrow;
        arrow.moveTo(6, 1);
        arrow.lineTo(10, 1);
        arrow.lineTo(10, 6);
        arrow.lineTo(13, 6);
        arrow.lineTo(8, 10.5);
        arrow.lineTo(3, 6);
        arrow.lineTo(6, 6);
        arrow.closeSubpath();
        p.setBrush(QColor(0, 90, 200));
        p.drawPath(arrow);
        break;
    }
    case ToolIcon::Control:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(8, 8), QPointF(11, 4));
        break;
    case ToolIcon::Draw: {  // a temperature curve over axes
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
        p.setPen(QPen(QColor(220, 0, 0), 1.6));
        QPainterPath curve;
        curve.moveTo(2.5, 12);
        curve.lineTo(5, 12);
        curve.lineTo(8, 4);
        curve.lineTo(12, 4);
        curve.lineTo(14.5, 10);
        // The curve is an open path, so the brush is cleared; a filled brush would shade the area
        // under it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        break;
    }
    case ToolIcon::Clipboard:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        page(p, QRectF(4.5, 4.5, 7, 8));
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(QRectF(5.5, 1.5, 5, 2));
        break;
    case ToolIcon::Open: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 80));
        QPainterPath folder;
        folder.moveTo(1.5, 13.5);
        folder.lineTo(1.5, 3.5);
        folder.lineTo(6, 3.5);
        folder.lineTo(7.5, 5);
        folder.lineTo(13.5, 5);
        folder.lineTo(13.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case ToolIcon::Save:
        disk(p, QRectF(2.5, 2.5, 11, 11), QColor(40, 60, 160));
        break;
    case ToolIcon::SaveAll:
        disk(p, QRectF(4.5, 0.5, 10, 10), QColor(40, 60, 160));
        disk(p, QRectF(1.5, 5.5, 10, 10), QColor(40, 60, 160));
        break;
    case ToolIcon::Print:
        page(p, QRectF(4.5, 1.5, 7, 6));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(1.5, 7.5, 13, 5));
        page(p, QRectF(4.5, 11.5, 7, 3));
        break;
    case ToolIcon::Log:  // the journal
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0, 110, 110));
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(Qt::white, 1));
        // Three white lines at y 4, 7 and 10 stand for text on the cover.
        for (int y = 4; y <= 10; y += 3)
            p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
        break;
    case ToolIcon::Param:
        p.setPen(QPen(Qt::black, 1));
        // Three sliders at y 3, 8 and 13; the knob's x is 4 + (y * 7 % 9), which gives 7, 6 and 5,
        // so the knobs stand at staggered positions.
        for (int y = 3; y <= 13; y += 5) {
            p.drawLine(QPointF(2, y + 0.5), QPointF(14, y + 0.5));
            p.setBrush(QColor(200, 200, 200));
            const double x = 4 + (y * 7 % 9);
            p.drawRect(QRectF(x - 1.5, y - 1.5, 3, 4));
        }
        break;
    case ToolIcon::Help:
    case ToolIcon::ChmHelp: {
        p.setPen(QPen(Qt::black, 1));
        // Help and ChmHelp differ only in the disc colour, yellow or light blue.
        p.setBrush(icon == ToolIcon::Help ? QColor(250, 230, 100) : QColor(120, 180, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont font = p.font();
        // A pixel size, not a point size, keeps the question mark the same on any screen
        // resolution.
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case ToolIcon::Exit: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(150, 90, 40));
        p.drawRect(QRectF(2.5, 1.5, 8, 13));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(7, 8), QPointF(14, 8));
        p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
        p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
        break;
    }
    }
}

} // namespace

// Any enum value without a case leaves the pixmap fully transparent.
QIcon toolIcon(ToolIcon icon)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        draw(painter, icon);
    }
    return QIcon(pixmap);
}

} // namespace lvk9::app
