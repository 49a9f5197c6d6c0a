/*
 * Stands in for the window's host on a console, writing status texts, message boxes and progress
 * to err. A progress percentage is rewritten in place after '\r' and stays open until a new line
 * or hiding the progress ends it with a newline, so text never lands on the progress line. Message
 * boxes are answered without asking: Ok, Cancel, Abort, or Yes/No as m_yes says.
 */
#include "cli/ConsoleHost.h"

namespace lvk9::cli {
namespace {

// Panels 0 and 1 carry what the download and the log store report; the others show the port
// and hints, which mean nothing on a console.
constexpr int kReportedPanels = 2;
constexpr int kPercent = 100;

} // namespace

ConsoleHost::ConsoleHost(std::ostream& err, bool showProgress) : m_err(err), m_showProgress(showProgress)
{
}

void ConsoleHost::pumpMessages()
{
    if (m_onPump)
        m_onPump();
}

void ConsoleHost::line(const std::string& text)
{
    endProgressLine();
    m_err << text << '\n';
    m_err.flush();
}

// Resetting the shown percent to -1 makes the next progress update print even when its percentage
// has not changed.
void ConsoleHost::endProgressLine()
{
    if (!m_progressLineOpen)
        return;
    m_err << '\n';
    m_progressLineOpen = false;
    m_shownPercent = -1;
}

void ConsoleHost::setStatusText(int panel, const std::string& text)
{
    // Panels outside the array are ignored; every other panel keeps its last text, but only panels
    // 0 and 1 print it, and empty texts print nothing.
    if (panel < 0 || panel >= static_cast<int>(m_panels.size()))
        return;
    auto& shown = m_panels[static_cast<std::size_t>(panel)];
    // The download repeats "Ждите..." on every attempt; one line says it.
    if (text == shown)
        return;
    shown = text;
    if (panel < kReportedPanels && !text.empty())
        line(text);
}

void ConsoleHost::setProgressVisible(bool visible)
{
    m_progressVisible = visible;
    if (!visible)
        endProgressLine();
}

void ConsoleHost::setProgressRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void ConsoleHost::setProgressPosition(int position)
{
    m_position = position;
    // The position is stored even when nothing is printed; a range whose maximum is not above its
    // minimum prints nothing.
    if (!m_showProgress || !m_progressVisible || m_maximum <= m_minimum)
        return;
    // Clamped to the range and computed in long long, e.g. for 0..400 a position of 150 gives 150
    // * 100 / 400 = 37, and 500 is clamped to 400, which gives 100.
    const long long span = static_cast<long long>(m_maximum) - m_minimum;
    long long done = static_cast<long long>(position) - m_minimum;
    done = done < 0 ? 0 : (done > span ? span : done);
    const int percent = static_cast<int>(done * kPercent / span);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    m_progressLineOpen = true;
    m_err << '\r' << percent << " %";
    m_err.flush();
}

platform::MsgResult ConsoleHost::messageBox(const platform::MessageBoxRequest& request)
{
    // Counts every box, whatever the answer.
    ++m_messages;
    line(request.caption.empty() ? request.text : request.caption + ": " + request.text);
    using platform::MsgButtons;
    using platform::MsgResult;
    // Boxes offering Cancel are cancelled, Abort/Retry/Ignore is aborted, and Yes/No boxes get
    // m_yes.
    switch (request.buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::RetryCancel:
        return MsgResult::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return m_yes ? MsgResult::Yes : MsgResult::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    }
    return MsgResult::Cancel;
}

} // namespace lvk9::cli
