/*
 * Converts the component's enumerations into the values that the platform line settings and event
 * mask take.
 */
#include "serial/CommTypes.h"

#include <array>

namespace lvk9::serial {

std::uint32_t baudRateValue(TBaudRate rate)
{
    static constexpr std::array<std::uint32_t, 15> kRates{
        110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    // at() throws std::out_of_range for an ordinal outside the 15 entries; br19200 (ordinal 8)
    // gives 19200.
    return kRates.at(static_cast<std::size_t>(rate));
}

platform::Parity parityValue(TParity parity)
{
    // A plain cast by ordinal, so paEven (2) becomes the platform value with ordinal 2; stop bits
    // below work the same way.
    return static_cast<platform::Parity>(parity);
}

platform::StopBits stopBitsValue(TStopBits stopBits)
{
    return static_cast<platform::StopBits>(stopBits);
}

std::uint8_t dataBitsValue(TDataBits dataBits)
{
    // Ordinal plus 4: da4 gives 4, and da8 (ordinal 4) gives 8.
    return static_cast<std::uint8_t>(4 + static_cast<int>(dataBits));
}

platform::FlowControl flowControlValue(TFlowControl flowControl)
{
    switch (flowControl) {
    case fcNone: return platform::FlowControl::None;
    case fcCTS: return platform::FlowControl::Cts;
    case fcDTR: return platform::FlowControl::Dtr;
    case fcSoftware: return platform::FlowControl::Software;
    case fcDefault: break;
    }
    // fcDefault, like any value outside the enumeration, leaves flow control to the driver's
    // default.
    return platform::FlowControl::DriverDefault;
}

std::uint32_t eventMaskBit(TCommEventType event)
{
    using namespace platform;
    switch (event) {
    case evBreak: return kEvBreak;
    case evCts: return kEvCts;
    case evDsr: return kEvDsr;
    case evError: return kEvErr;
    case evRing: return kEvRing;
    case evRlsd: return kEvRlsd;
    case evRxChar: return kEvRxChar;
    case evRxFlag: return kEvRxFlag;
    case evTxEmpty: return kEvTxEmpty;
    }
    // A value outside the enumeration contributes no bit.
    return 0;
}

std::uint32_t eventMask(TCommEventTypes events)
{
    std::uint32_t mask = 0;
    // Walks the ordinals from evBreak to evTxEmpty and ORs in the bit of each member; {evRxChar}
    // yields only kEvRxChar.
    for (int e = evBreak; e <= evTxEmpty; ++e) {
        const auto event = static_cast<TCommEventType>(e);
        if (events.contains(event))
            mask |= eventMaskBit(event);
    }
    return mask;
}

} // namespace lvk9::serial
