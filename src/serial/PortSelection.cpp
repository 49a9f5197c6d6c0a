/*
 * Lists the COM ports from the port map, binds the serial component to the chosen one, opens it
 * and keeps LineState::PortFailed in step. SelectSerialPort first loops until the requested number
 * is among the listed ports, refreshing the menu actions on each pass. It then loops until the
 * component opens. Each loop asks Abort, Retry or Ignore unless silent, and only a run that gets
 * through both clears PortFailed. EnsurePortReady checks that the bound port is still listed and,
 * if PortFailed is set, tries one reopen, flashing the link lamp red when that fails.
 */
#include "serial/PortSelection.h"

#include "platform/HostHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace lvk9::serial {

using platform::MsgResult;

namespace {

// Only the length of the prefix is used: the first three characters of a listed value are skipped
// without being checked.
constexpr std::size_t kValuePrefixLength = 3;  // "COM"
constexpr std::uint32_t kLineSetupPauseMs = 50;
constexpr std::uint32_t kFailedPortPauseMs = 200;
// Comm1 is bound by a device path made of this prefix and the port number, so port 3 gives
// \\.\COM3.
constexpr const char* kDeviceNamePrefix = "\\\\.\\COM";
constexpr const char* kPortMissingStatus = "Выбранный COM-порт отсутствует";

std::string portMissingText(int number)
{
    return "Выбранный COM-порт (COM" + std::to_string(number) +
           ") не существует. \nОбмен с терморегулятором работать не будет.\nПродолжить выполнение?";
}

#ifndef _WIN32
// A folder as one shell word, so the hint's command can be pasted as it stands.
std::string shellWord(const std::string& text)
{
    // Text made only of these characters needs no quoting; an empty folder is quoted so it still
    // counts as one word.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    });
    if (plain)
        return text;
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

std::string portBusyText(int number)
{
    return "Выбранный COM-порт (COM" + std::to_string(number) +
           ") открыт другой программой. \nОбмен с терморегулятором работать не будет.\nПродолжить выполнение?";
}

// The number in a listed value such as "COM3": the text after its first three characters
// as a decimal integer. A value whose rest is not one names no port.
std::optional<int> listedPortNumber(const std::string& value)
{
    // EnumerateSerialPorts passes only values of four or more characters, so the rest is never
    // empty here; "COM12" gives 12, while "COM3a" fails the full-length check.
    const std::string_view rest = std::string_view(value).substr(kValuePrefixLength);
    int number = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (ec != std::errc() || end != rest.data() + rest.size())
        return std::nullopt;
    return number;
}

} // namespace

std::string simulatorHint(int number, const std::filesystem::path& programDir)
{
#ifdef _WIN32
    (void)number;
    (void)programDir;
    return {};
#else
    if (programDir.empty())
        return {};
    return "Без адаптера программу можно опробовать на имитаторе блоков: запустите "
           "lvk9-sim --com " + std::to_string(number) + " --dir " + shellWord(programDir.string()) +
           " и нажмите «Повторить».";
#endif
}

PortSelection::PortSelection(TThreadComm& comm, platform::PortMap portMap, platform::Host& host,
                             platform::Clock& clock, serial::LineState& state, EndProgram endProgram)
    : m_comm(comm), m_portMap(std::move(portMap)), m_host(host), m_clock(clock), m_state(state),
      m_endProgram(std::move(endProgram))
{
    // Actions start as COM1 .. COM20 in order; SelectSerialPort renumbers the visible ones with
    // the listed port numbers.
    for (int k = 0; k < kMaxListedPorts; ++k) {
        m_actions[k].Tag = k + 1;
        m_actions[k].Caption = "COM" + std::to_string(k + 1);
    }
}

int PortSelection::EnumerateSerialPorts()
{
    // Only the first 20 entries of the map are looked at, and entries that do not parse leave no
    // gap, so m_portCount can end below kept.
    m_portCount = 0;
    m_ports.fill(0);
    const auto listed = m_portMap.entries();
    const std::size_t kept = std::min<std::size_t>(listed.size(), kMaxListedPorts);
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string& value = listed[i].value;
        if (value.size() < kValuePrefixLength + 1)
            continue;
        if (const auto number = listedPortNumber(value))
            m_ports[m_portCount++] = *number;
    }
    // Exchange sort, as the port menu has always ordered them.
    for (int i = 0; i < m_portCount; ++i) {
        for (int j = i + 1; j < m_portCount; ++j) {
            if (m_ports[j] < m_ports[i])
                std::swap(m_ports[i], m_ports[j]);
        }
    }
    return m_portCount;
}

MsgResult PortSelection::ask(const std::string& text)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.buttons = platform::MsgButtons::AbortRetryIgnore;
    request.icon = platform::MsgIcon::Question;
    request.defaultButton = 1;  // Retry
    return m_host.dialogs().messageBox(request);
}

int PortSelection::SelectSerialPort(int number, bool silent)
{
    // PortFailed stays set on every early return; only reaching the end of both loops clears it.
    m_state.PortFailed = true;

    for (;;) {
        // Each pass relists the ports, so a Retry finds a port that has appeared since. The first
        // m_portCount actions show the sorted numbers, with the one equal to number checked, and
        // the rest are hidden.
        EnumerateSerialPorts();
        bool present = false;
        for (int k = 0; k < kMaxListedPorts; ++k) {
            PortAction& action = m_actions[k];
            action.Visible = k < m_portCount;
            if (!action.Visible)
                continue;
            action.Tag = m_ports[k];
            action.Caption = "COM" + std::to_string(m_ports[k]);
            action.Checked = m_ports[k] == number;
        }
        for (int k = 0; k < m_portCount; ++k)
            present = present || m_ports[k] == number;
        if (present)
            break;
        // In silent mode nothing is asked and Comm1 keeps its previous device name.
        if (silent)
            return kPortMissing;
        std::string text = portMissingText(number);
        if (const std::string hint = simulatorHint(number, m_portMap.programDir()); !hint.empty())
            text += "\n\n" + hint;
        const MsgResult answer = ask(text);
        if (answer == MsgResult::Abort) {
            m_endProgram(kAbortExitCode);
            return kPortAborted;
        }
        if (answer != MsgResult::Retry) {
            // The user's port is the only one an exchange may open later, once it appears;
            // Comm1 must not go on naming another one.
            if (m_comm.Enabled())
                ClosePort();
            m_comm.SetDeviceName(kDeviceNamePrefix + std::to_string(number));
            return kPortMissing;
        }
    }

    for (;;) {
        // The component is closed before its device name changes, so that the next Open uses the
        // new name; each Retry repeats the close and the open.
        if (m_comm.Enabled())
            ClosePort();
        m_comm.SetDeviceName(kDeviceNamePrefix + std::to_string(number));
        // Status panel 2 shows the port even when the open below fails.
        m_host.setStatusText(2, "COM" + std::to_string(number));
        if (!m_comm.Enabled())
            m_comm.Open();
        if (m_comm.Enabled())
            break;
        if (silent)
            return kPortBusy;
        const MsgResult answer = ask(portBusyText(number));
        if (answer == MsgResult::Abort) {
            m_endProgram(kAbortExitCode);
            return kPortAborted;
        }
        if (answer != MsgResult::Retry)
            return kPortBusy;
    }

    // The lines are set up only after a successful open and before PortFailed clears.
    setUpLines();
    m_state.PortFailed = false;
    return kPortSelected;
}

void PortSelection::pauseWithMessages(int times)
{
    for (int i = 0; i < times; ++i)
        platform::DelayWithMessages(m_host, m_clock, kLineSetupPauseMs);
}

// Wakes an adapter that takes its power from the modem lines; the port is left receiving
// (RTS off) with DTR on.
void PortSelection::setUpLines()
{
    m_comm.SetRTSState(true);
    m_comm.SetDTRState(false);
    // Two pauses of kLineSetupPauseMs, 100 ms in all, during which the host keeps handling
    // messages.
    pauseWithMessages(2);
    // Read while RTS is on and DTR off; when cts comes back set and dsr clear, the adapter gets
    // another 100 ms after the lines switch.
    const bool cts = m_comm.GetModemState(1);
    const bool dsr = m_comm.GetModemState(2);
    m_comm.SetRTSState(false);
    m_comm.SetDTRState(true);
    if (cts && !dsr)
        pauseWithMessages(2);
}

bool PortSelection::ReopenPort()
{
    m_comm.Close();
    m_comm.Open();
    // PortFailed follows the result of the open, so a failed reopen leaves the port marked
    // unusable.
    m_state.PortFailed = !m_comm.Enabled();
    return m_comm.Enabled();
}

void PortSelection::ClosePort()
{
    if (m_comm.Enabled())
        m_comm.Close();
    // Set even when the port was already closed.
    m_state.PortFailed = true;
}

bool PortSelection::IsSelectedPortPresent()
{
    // The name is upper-cased and cut to start at its first COM, so \\.\com3 compares as COM3. A
    // name without COM is compared whole and can never equal a listed COMn.
    std::string name = m_comm.DeviceName();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto at = name.find("COM");
    if (at != std::string::npos)
        name.erase(0, at);
    EnumerateSerialPorts();
    for (int k = 0; k < m_portCount; ++k) {
        if (name == "COM" + std::to_string(m_ports[k]))
            return true;
    }
    return false;
}

bool PortSelection::EnsurePortReady()
{
    // A port that is no longer listed marks the line failed without any attempt to open it.
    if (!IsSelectedPortPresent()) {
        m_state.PortFailed = true;
        return false;
    }
    // An open port is not reopened; a failed one gets a single reopen attempt.
    if (!m_state.PortFailed)
        return true;
    ReopenPort();
    if (!m_state.PortFailed)
        return true;
    // The lamp turns red for kFailedPortPauseMs (200 ms) and is then reset, while the status line
    // keeps the missing-port text.
    platform::SetLinkColor(m_host, m_clock, platform::LampColor::Red);
    m_host.setStatusText(0, kPortMissingStatus);
    m_host.setStatusText(1, "");
    m_clock.sleepMs(kFailedPortPauseMs);
    platform::SetLinkColor(m_host, m_clock, platform::LampColor::ButtonFace);
    return false;
}

} // namespace lvk9::serial
