#pragma once

#include <QWidget>

#include <array>

namespace lvk9::app {

// StatusBar1: five sunken panels side by side; other controls (the progress bar, "Отмена",
// the link lamp) live on it over their panels.
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanels = 5;
    static constexpr int kHeight = 20;

    explicit StatusBar(QWidget* parent = nullptr);

    void setPanelWidths(const std::array<int, kPanels>& widths);
    int panelWidth(int panel) const;
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

signals:
    void mousePressed(Qt::MouseButton button, int x, int y);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::array<int, kPanels> m_widths{};
    std::array<QString, kPanels> m_texts;
};

// The round link lamp in panel 3 (ShapeLink on PanelShapeLink).
class LinkLamp final : public QWidget {
    Q_OBJECT
public:
    explicit LinkLamp(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace lvk9::app
