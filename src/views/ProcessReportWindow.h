#pragma once

#include <string>

class QAction;
class QWidget;

namespace lvk9::app {
class ProgramModel;
}

namespace lvk9::views {

// SpeedButtonPrintClick: the process of the active tab in the modal report preview. The print
// button and menu item are disabled while the preview is open.
void printProcessReport(app::ProgramModel& model, QWidget* parent, QWidget* printButton,
    QAction* printItem);

// SpeedButtonClipboardClick: the process of the active tab on the clipboard; false (nothing
// copied) when its table is empty.
bool copyProcessToClipboard(const app::ProgramModel& model);

// Puts text on the clipboard as Unicode text.
void putOnClipboard(const std::string& text);

} // namespace lvk9::views
