/*
 * Draws prepared pages with Qt. Design fonts become QFonts, millimetre rectangles become device
 * rectangles at the device's logical resolution, and each text is drawn in its box before its
 * frame lines. pageLayoutOf gives a printer or PDF writer the paper, so that the device's top left
 * is the paper's.
 */
#include "widgets/report/ReportPainter.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace lvk9::report {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerScreenPixel = 72.0 / 96.0;
// Text keeps this far from a frame, as the designer's cells do.
constexpr double kTextInsetMm = 0.5;

int alignmentFlags(const PreparedText& t)
{
    int flags = 0;
    switch (t.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (t.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (t.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

// An installed family is used as it is. Only a missing Arial, Times New Roman or Courier New, in
// any letter case, turns into its Liberation counterpart; any other missing name is passed on to
// Qt's own font matching.
QString drawnFamily(const std::string& family)
{
    const QString name = QString::fromStdString(family);
    if (QFontDatabase::hasFamily(name))
        return name;
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

QFont drawnFont(const Font& font)
{
    QFont f(drawnFamily(font.family));
    // Pixels of a 96 dpi screen to points: 13 px is 9.75 pt.
    f.setPointSizeF(font.pixelHeight * kPointsPerScreenPixel);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

void paintPage(QPainter& painter, const PreparedPage& page)
{
    const QPaintDevice* device = painter.device();
    // Device dots per millimetre: at 1200 dpi, 1200 / 25.4 ≈ 47.2.
    const double dotsX = device->logicalDpiX() / kMmPerInch;
    const double dotsY = device->logicalDpiY() / kMmPerInch;
    const auto rectOf = [&](const Rect& r) {
        return QRectF(r.left * dotsX, r.top * dotsY, r.width * dotsX, r.height * dotsY);
    };

    // The caller's painter state comes back at restore, so one painter can go on to the next page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont current;
    bool haveFont = false;
    Font currentDesign;
    for (const PreparedText& t : page.items) {
        const QRectF box = rectOf(t.rect);
        // setFont runs only when the design font changes; haveFont forces it for the first text.
        if (!haveFont || t.font.family != currentDesign.family
            || t.font.pixelHeight != currentDesign.pixelHeight || t.font.bold != currentDesign.bold
            || t.font.italic != currentDesign.italic) {
            current = drawnFont(t.font);
            currentDesign = t.font;
            haveFont = true;
            painter.setFont(current);
        }
        if (!t.text.empty()) {
            painter.setPen(Qt::black);
            // Inset on the left and right only, so vertical alignment still uses the whole box
            // height.
            const QRectF inner = box.adjusted(kTextInsetMm * dotsX, 0, -kTextInsetMm * dotsX, 0);
            painter.drawText(inner, alignmentFlags(t), QString::fromStdString(t.text));
        }
        // Frames come after the text, so their lines lie over it; an empty text still gets its
        // frame.
        if (t.frame != kFrameNone) {
            QPen pen(Qt::black);
            // Points to device dots: 1 pt at 1200 dpi is about 16.7 dots.
            pen.setWidthF(t.frameWidth * device->logicalDpiX() / 72.0);
            painter.setPen(pen);
            if (t.frame & kFrameTop)
                painter.drawLine(box.topLeft(), box.topRight());
            if (t.frame & kFrameBottom)
                painter.drawLine(box.bottomLeft(), box.bottomRight());
            if (t.frame & kFrameLeft)
                painter.drawLine(box.topLeft(), box.bottomLeft());
            if (t.frame & kFrameRight)
                painter.drawLine(box.topRight(), box.bottomRight());
        }
    }
    painter.restore();
}

QPageLayout pageLayoutOf(const PageDesign& page)
{
    // ExactMatch keeps the design's size rather than a nearby standard size; the portrait paper is
    // given and the orientation passed apart.
    const QPageSize size(QSizeF(page.paperWidth, page.paperHeight), QPageSize::Millimeter,
        QString(), QPageSize::ExactMatch);
    return QPageLayout(size,
        page.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace lvk9::report
