#pragma once

#include "platform/SerialDevice.h"

#include <termios.h>

namespace lvk9::platform {

// The line settings in termios terms. Refuses (false) the combinations a UART cannot run, as
// the Windows driver refuses them: data bits outside 5 .. 8, 1.5 stop bits other than with 5
// data bits, 2 stop bits with 5. The baud rate is set apart (it may need termios2).
bool lineToTermios(const LineSettings& settings, termios& tio);
// Data bits, parity, stop bits, parity check and XON/XOFF characters; the rest is kept.
void termiosToLine(const termios& tio, LineSettings& settings);

} // namespace lvk9::platform
