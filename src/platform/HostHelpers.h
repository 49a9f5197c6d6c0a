#pragma once

#include "platform/Clock.h"
#include "platform/Host.h"

#include <cstdint>

namespace lvk9::platform {

// Waits `ms` milliseconds while the window stays live. Sleeps a few milliseconds between
// pumps so that a wait costs the processor nothing.
void DelayWithMessages(Host& host, Clock& clock, std::uint32_t ms);

// A red lamp stays visible for at least 20 ms before it changes.
void SetLinkColor(Host& host, Clock& clock, LampColor color);

} // namespace lvk9::platform
