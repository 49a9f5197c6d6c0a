#pragma once

#include "platform/Dialogs.h"
#include "platform/Host.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace lvk9::cli {

// The host and dialogs seams on a console: status texts and message boxes become lines on the
// error stream, the progress bar a percentage on one line (only on a terminal), and questions
// get the answers fixed by the command line, since nobody is there to answer them. File
// dialogs are cancelled.
class ConsoleHost final : public platform::Host, private platform::Dialogs {
public:
    ConsoleHost(std::ostream& err, bool showProgress);

    // The answer to Yes/No questions (the log store's "replace the stored values?").
    void setYesAnswer(bool yes) { m_yes = yes; }
    // Runs on every pump, where a window would handle its events.
    void setOnPump(std::function<void()> onPump) { m_onPump = std::move(onPump); }

    void pumpMessages() override;
    void setLinkLamp(platform::LampColor color) override { m_lamp = color; }
    platform::LampColor linkLamp() const override { return m_lamp; }
    void setStatusText(int panel, const std::string& text) override;
    void setProgressVisible(bool visible) override;
    bool progressVisible() const override { return m_progressVisible; }
    void setProgressRange(int minimum, int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override { return m_position; }
    void setCancelVisible(bool) override {}
    platform::Dialogs& dialogs() override { return *this; }

    // Error stream lines written so far for message boxes.
    int messageCount() const { return m_messages; }

private:
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request) override;
    std::optional<platform::FileDialogAnswer> getOpenFileName(const platform::FileDialogRequest&) override
    {
        return std::nullopt;
    }
    std::optional<platform::FileDialogAnswer> getSaveFileName(const platform::FileDialogRequest&) override
    {
        return std::nullopt;
    }
    void line(const std::string& text);
    void endProgressLine();

    std::ostream& m_err;
    bool m_showProgress;
    bool m_yes = false;
    std::function<void()> m_onPump;
    platform::LampColor m_lamp = platform::LampColor::ButtonFace;
    std::array<std::string, 5> m_panels;
    bool m_progressVisible = false;
    bool m_progressLineOpen = false;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    int m_shownPercent = -1;
    int m_messages = 0;
};

} // namespace lvk9::cli
