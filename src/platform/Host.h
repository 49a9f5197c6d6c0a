#pragma once

#include "platform/Dialogs.h"

#include <string>

namespace lvk9::platform {

enum class LampColor { ButtonFace, Lime, Red, Yellow };

// What the core needs of the window it runs in: the message pump, the link lamp, the
// progress bar and "Отмена" on the status bar, the status panels, and the dialogs modal to it.
// The main window implements it, the console host of lvk9-cli implements it for a terminal,
// and tests implement it as a recorder.
class Host {
public:
    virtual ~Host() = default;

    // Runs pending window events once (the window stays live during waits).
    virtual void pumpMessages() = 0;

    virtual void setLinkLamp(LampColor color) = 0;
    virtual LampColor linkLamp() const = 0;

    // Panels 0 .. 4 of the main window's status bar.
    virtual void setStatusText(int panel, const std::string& text) = 0;

    virtual void setProgressVisible(bool visible) = 0;
    virtual bool progressVisible() const = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual int progressPosition() const = 0;

    virtual void setCancelVisible(bool visible) = 0;

    // The one dialogs seam; questions of the core (a missing port, a journal conflict, a file
    // that cannot be written) are asked there.
    virtual Dialogs& dialogs() = 0;
};

} // namespace lvk9::platform
