/*
 * Declares the enumerations behind the port properties, their conversions to platform values, and
 * the handler and dispatcher signatures used by the port's events.
 */
#pragma once

#include "platform/SerialDevice.h"
#include "serial/EnumSet.h"

#include <cstdint>
#include <functional>

namespace lvk9::serial {

// The ordinals index the rate table in baudRateValue and divide the write time-out base in
// UpdateCommTimeouts, so reordering changes both.
enum TBaudRate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
    br38400, br56000, br57600, br115200, br128000, br256000
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
enum TStopBits { sb10, sb15, sb20 };
// dataBitsValue adds 4 to the ordinal, so da5 stands for 5 data bits.
enum TDataBits { da4, da5, da6, da7, da8 };
// eventMask loops from evBreak to evTxEmpty, so a value added after evTxEmpty would never reach
// the mask.
enum TCommEventType { evBreak, evCts, evDsr, evError, evRing, evRlsd, evRxChar, evRxFlag, evTxEmpty };
enum TCommOption { coParityCheck, coDsrSensitivity, coIgnoreXOff, coErrorChar, coNullStrip };
enum TFlowControl { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };

using TCommEventTypes = EnumSet<TCommEventType>;
using TCommOptions = EnumSet<TCommOption>;

// Every event type; this is the port's default MonitorEvents.
inline constexpr TCommEventTypes kAllCommEvents{evBreak, evCts,    evDsr,    evError,  evRing,
                                                evRlsd,  evRxChar, evRxFlag, evTxEmpty};

// The values the enumerations give the line settings and the event mask.
std::uint32_t baudRateValue(TBaudRate rate);
platform::Parity parityValue(TParity parity);
platform::StopBits stopBitsValue(TStopBits stopBits);
std::uint8_t dataBitsValue(TDataBits dataBits);
platform::FlowControl flowControlValue(TFlowControl flowControl);
std::uint32_t eventMaskBit(TCommEventType event);
std::uint32_t eventMask(TCommEventTypes events);

// Forward declaration so that the handler types can take the port by reference.
class TThreadComm;

using TNotifyEvent = std::function<void(TThreadComm& Sender)>;
using TCommErrorEvent = std::function<void(TThreadComm& Sender, int Errors)>;
using TCommRxCharEvent = std::function<void(TThreadComm& Sender, std::uint32_t Count)>;
using TCommStatEvent =
    std::function<void(TThreadComm& Sender, std::uint32_t Status, const platform::ComStat& ComStat)>;

// Hands a call to the owner's thread (the window's UI thread, a test's queue).
using CommDispatcher = std::function<void(std::function<void()>)>;

} // namespace lvk9::serial
