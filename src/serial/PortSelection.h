#pragma once

#include "platform/Clock.h"
#include "platform/Host.h"
#include "serial/LineState.h"
#include "platform/PortMap.h"
#include "serial/Comm.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace lvk9::serial {

inline constexpr int kMaxListedPorts = 20;

// SelectSerialPort results.
inline constexpr int kPortSelected = 0;
inline constexpr int kPortMissing = 1;
inline constexpr int kPortBusy = 2;
// Abort was chosen and the end-program call came back (only a test's does).
inline constexpr int kPortAborted = -1;
inline constexpr int kAbortExitCode = 1;

// The line the missing-port question ends with where the simulator runs (not on Windows):
// how to try the program without an adapter. `lvk9-sim` registers itself as port `number`
// in the `ports` folder of `programDir`, and "Повторить" finds it there. Empty where there is
// no simulator or no program folder.
std::string simulatorHint(int number, const std::filesystem::path& programDir);

// One of the port actions ACOM1 .. ACOM20 of the main window, shown in the COM panel's menu.
struct PortAction {
    bool Visible = true;
    int Tag = 0;
    std::string Caption;
    bool Checked = false;
};

// Finds the machine's COM ports, binds and opens Comm1 on the configured one, asks the user
// about a missing or busy port and keeps PortFailed. UI thread only.
class PortSelection {
public:
    // Ends the program at once with the given exit code (the window passes std::exit).
    using EndProgram = std::function<void(int exitCode)>;

    PortSelection(TThreadComm& comm, platform::PortMap portMap, platform::Host& host, platform::Clock& clock,
                  serial::LineState& state, EndProgram endProgram);

    // Refills the port list: at most the first 20 listed ports, ascending; returns the count.
    int EnumerateSerialPorts();
    // kPortSelected, kPortMissing, kPortBusy, or kPortAborted after Abort. Exceptions of the
    // component pass through.
    int SelectSerialPort(int number, bool silent);
    bool ReopenPort();
    void ClosePort();
    bool IsSelectedPortPresent();
    bool EnsurePortReady();
    // The execute handler of all port actions: choosing a port in the menu changes nothing.
    void ACOM1Execute(int /*actionIndex*/) {}

    int portCount() const { return m_portCount; }
    const std::array<int, kMaxListedPorts>& ports() const { return m_ports; }
    // ACOM1 .. ACOM20 as actions()[0] .. [19].
    const std::array<PortAction, kMaxListedPorts>& actions() const { return m_actions; }

private:
    platform::MsgResult ask(const std::string& text);
    void setUpLines();
    void pauseWithMessages(int times);

    TThreadComm& m_comm;
    platform::PortMap m_portMap;
    platform::Host& m_host;
    platform::Clock& m_clock;
    serial::LineState& m_state;
    EndProgram m_endProgram;

    std::array<int, kMaxListedPorts> m_ports{};
    int m_portCount = 0;
    std::array<PortAction, kMaxListedPorts> m_actions{};
};

} // namespace lvk9::serial
