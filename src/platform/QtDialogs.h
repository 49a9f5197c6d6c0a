#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace lvk9::platform {

// The window as the dialogs seam knows it.
inline DialogParent dialogParentOf(QWidget* window)
{
    return {window};
}

// The toolkit's message boxes and file dialogs, modal to the request's parent window, or to
// `parent` (the main window) when the request names none.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgResult messageBox(const MessageBoxRequest& request) override;
    std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) override;
    std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) override;

private:
    QWidget* parentFor(const DialogParent& parent) const;

    QWidget* m_parent;
};

} // namespace lvk9::platform
