#pragma once

#include "platform/PortMap.h"
#include "serial/Comm.h"
#include "serial/PortSelection.h"

#include <memory>

namespace lvk9::app {

class TForm1;

// Comm1 of the main window and its port selection: the port is bound at start-up, kept open
// for the whole run, reopened before exchanges when it failed, and closed at exit.
class WindowPort {
public:
    explicit WindowPort(TForm1& form);
    ~WindowPort();

    // SelectSerialPort, not silent; Abort in its questions ends the program with exit code 1.
    int bind(int number);
    void close();
    bool EnsurePortReady();
    bool ReopenPort();

    serial::TComm& comm() { return m_comm; }
    serial::PortSelection& selection() { return *m_selection; }

private:
    void showPortActions();

    TForm1& m_form;
    platform::PortMap m_portMap;
    serial::TComm m_comm;
    std::unique_ptr<serial::PortSelection> m_selection;
};

} // namespace lvk9::app
