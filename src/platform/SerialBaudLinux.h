#pragma once

#include <cstdint>

namespace lvk9::platform {

// Baud rates outside the termios B-constants (14400, 56000, 128000, 256000) through the
// kernel's termios2. Kept apart: <asm/termbits.h> and <termios.h> do not mix.
bool setCustomBaudRate(int fd, std::uint32_t rate, int& error);
// The output baud rate the driver actually runs at.
bool readBaudRate(int fd, std::uint32_t& rate, int& error);

} // namespace lvk9::platform
