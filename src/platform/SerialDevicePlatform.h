#pragma once

#include "platform/PortMap.h"
#include "platform/SerialDevice.h"

#include <memory>

namespace lvk9::platform {

// Opens the machine's serial devices: on Linux termios ttys and pseudo-terminals, with names
// resolved through `portMap`; on Windows the Win32 serial API with the names as they stand.
// The open is exclusive: a device held by another program (or another open in this one)
// gives no device and EBUSY / ERROR_ACCESS_DENIED.
std::shared_ptr<SerialDeviceFactory> makePlatformSerialDeviceFactory(PortMap portMap = {});

} // namespace lvk9::platform
