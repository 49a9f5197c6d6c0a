#pragma once

#include <QListWidget>

namespace lvk9::views {

// ListBoxFirmName: a list one line high of the firm names in the order the model keeps them.
// The line shown is the current firm name; no line is ever shown selected, so the user
// scrolls rather than picks.
class FirmNameList final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 17;

    explicit FirmNameList(QWidget* parent = nullptr);

    // Shows `names` with line `top` first; nothing changes when both are already shown.
    void showNames(const QStringList& names, int top);
    // The first visible line; 0 for an empty list, like the Windows list box.
    int topIndex() const;
    void setTopIndex(int index);

    void ListBoxFirmNameKeyPress();
    void ListBoxFirmNameMouseUp();

signals:
    // Another line is shown at the top: the user scrolled, or a line set by setTopIndex is in
    // place.
    void topIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyPendingTop();
    void clearHighlight();
    void addName(const QString& name);
    QStringList names() const;

    int m_pendingTop = -1;
};

} // namespace lvk9::views
