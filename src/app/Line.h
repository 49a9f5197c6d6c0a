#pragma once

#include "app/Signal.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/PortMap.h"
#include "platform/SerialDevice.h"
#include "protocol/ArchiveDownload.h"
#include "protocol/LinkLayer.h"
#include "serial/Comm.h"
#include "serial/LineState.h"
#include "serial/PortSelection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lvk9::app {

// The exchanges that take the line. Only one runs at a time.
enum class Exchange { Download, Programme, PortTest };

struct LineBusyChanged {
    bool busy = false;
};

enum class PortOpen { Open, Missing, Busy };

struct LineConfig {
    platform::PortMap portMap;
    // Opens the devices; null: the machine's own, through `portMap`. Tests put the in-memory
    // line here.
    std::shared_ptr<platform::SerialDeviceFactory> deviceFactory;
    // Runs the serial component's event handlers on the UI thread; null: on its watcher thread.
    serial::CommDispatcher dispatcher;
};

// The RS-485 line: Comm1, the port selection, the link layer and the download on it, and the
// one busy gate that every exchange passes. UI thread only.
class Line {
public:
    // Held for the length of one exchange; the line is free again when it goes.
    class Lease {
    public:
        Lease(Lease&& other) noexcept : m_line(std::exchange(other.m_line, nullptr)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();

    private:
        friend class Line;
        explicit Lease(Line& line) : m_line(&line) {}
        Line* m_line;
    };

    // `endProcess` ends the program at once; the port question's Abort calls it with 1.
    Line(LineConfig config, platform::Host& host, platform::Clock& clock,
        std::function<void(int)> endProcess);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // The gate. Nothing is taken while an exchange runs: every waiting exchange pumps the
    // window's events, so a second command would otherwise run inside the first.
    [[nodiscard]] std::optional<Lease> tryAcquire(Exchange exchange);
    bool busy() const { return m_busyWith.has_value(); }
    std::optional<Exchange> busyWith() const { return m_busyWith; }
    Signal<LineBusyChanged>& busyChanged() { return m_busyChanged; }

    // The window's start-up binding: SelectSerialPort with its questions; Abort ends the
    // program with exit code 1. Returns the selection's result.
    int bind(int number);
    // The console's binding: "COM<n>" without questions, or a device path as it stands.
    [[nodiscard]] PortOpen openCom(int number);
    [[nodiscard]] PortOpen openDevice(const std::string& path);
    // The settings dialog's binding: SelectSerialPort without questions; its result.
    int selectSilent(int number);
    // EnumerateSerialPorts: the machine's ports, ascending, at most 20.
    std::vector<int> enumeratePorts();
    // ClosePort at exit.
    void close();
    // What an exchange asks before it sends: the port is there and open (reopened if not).
    bool EnsurePortReady();
    bool ReopenPort();

    // The ports the COM panel's menu lists, ascending, and the configured one (0: none).
    std::vector<int> listedPorts() const;
    int checkedPort() const;

    // "Отмена": every wait of the running exchange stops.
    void cancel() { m_state.CancelRequested = true; }

    serial::TComm& comm() { return m_comm; }
    serial::LineState& state() { return m_state; }
    const serial::LineState& state() const { return m_state; }
    protocol::LinkLayer& link() { return m_link; }
    protocol::ArchiveDownload& download() { return m_download; }

private:
    void release();

    platform::PortMap m_portMap;
    serial::LineState m_state;
    serial::TComm m_comm;
    std::function<void(int)> m_endProcess;
    // The console's device path replaces the selection.
    std::optional<serial::PortSelection> m_selection;
    std::string m_devicePath;
    protocol::LinkLayer m_link;
    protocol::ArchiveDownload m_download;
    std::optional<Exchange> m_busyWith;
    Signal<LineBusyChanged> m_busyChanged;
};

} // namespace lvk9::app
