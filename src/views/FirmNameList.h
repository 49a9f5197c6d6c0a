#pragma once

#include <QListWidget>

namespace lvk9::views {

// ListBoxFirmName: a sorted list one line high. The line shown is the current firm name; no
// line is ever shown selected, so the user scrolls rather than picks.
class FirmNameList final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 17;
    static constexpr const char* kPlaceholder = "Название цеха, предприятия и т.п.";

    explicit FirmNameList(QWidget* parent = nullptr);

    void addName(const QString& name);
    // The first visible line; 0 for an empty list, like the Windows list box.
    int topIndex() const;
    void setTopIndex(int index);
    // The trimmed text of the line shown.
    QString currentFirmName() const;

    void ListBoxFirmNameKeyPress();
    void ListBoxFirmNameMouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyPendingTop();
    void clearHighlight();

    int m_pendingTop = -1;
};

} // namespace lvk9::views
