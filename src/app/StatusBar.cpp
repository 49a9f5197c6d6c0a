/*
 * Two painted widgets for the main window's bottom strip. StatusBar draws kPanels sunken frames
 * left to right, each as wide as its entry in m_widths and holding left-aligned text, and passes
 * mouse presses and double clicks on as signals. LinkLamp draws a filled circle in its current
 * colour. The setters store the value and call update, so repainting happens later on the event
 * loop.
 */
#include "app/StatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace lvk9::app {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setFixedHeight(kHeight);
}

void StatusBar::setPanelWidths(const std::array<int, kPanels>& widths)
{
    m_widths = widths;
    update();
}

int StatusBar::panelWidth(int panel) const
{
    // Out-of-range panel numbers read as width 0 and empty text, and setPanelText ignores them.
    return panel >= 0 && panel < kPanels ? m_widths[static_cast<std::size_t>(panel)] : 0;
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= kPanels)
        return;
    m_texts[static_cast<std::size_t>(panel)] = text;
    update();
}

QString StatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < kPanels ? m_texts[static_cast<std::size_t>(panel)] : QString();
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int x = 0;
    for (int i = 0; i < kPanels; ++i) {
        const int w = m_widths[static_cast<std::size_t>(i)];
        // Each frame is 2 px narrower than its slot and 1 px in from the top and bottom, e.g.
        // width 100 at x 0 draws 98 px wide; x still advances by the full width.
        const QRect cell(x, 1, std::max(0, w - 2), height() - 2);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = cell;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.drawText(cell.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
            m_texts[static_cast<std::size_t>(i)]);
        x += w;
    }
}

void StatusBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), p.x(), p.y());
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

// Starts in the palette's button colour, the same colour WindowHost uses for ButtonFace.
LinkLamp::LinkLamp(QWidget* parent) : QWidget(parent), m_color(palette().button().color())
{
    setObjectName(QStringLiteral("PanelShapeLink"));
}

void LinkLamp::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LinkLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().windowText().color(), 1));
    painter.setBrush(m_color);
    // The diameter is the smaller side less 2, and the circle is centred, so the 1 px pen stays
    // inside the widget.
    const int d = std::min(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
}

} // namespace lvk9::app
