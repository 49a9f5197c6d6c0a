/*
 * Converts data bits, parity, stop bits, parity check and the XON/XOFF characters between
 * LineSettings and a termios structure. lineToTermios validates first and then edits only those
 * bits. termiosToLine reads the same bits back, so a setting sent and reread keeps its values.
 */
#include "platform/TermiosLine.h"

#include <array>

namespace lvk9::platform {

bool lineToTermios(const LineSettings& settings, termios& tio)
{
    // Everything is checked before tio is touched, so a refused setting leaves tio as it was.
    const bool badStopBits = (settings.stopBits == StopBits::OnePointFive && settings.dataBits != 5) ||
                             (settings.stopBits == StopBits::Two && settings.dataBits == 5);
    // The parity test takes Space as the highest enum value and refuses any number past it.
    if (settings.dataBits < 5 || settings.dataBits > 8 || badStopBits ||
        static_cast<int>(settings.parity) > static_cast<int>(Parity::Space))
        return false;

    // The old size, parity and stop bits are cleared first so they cannot combine with the new
    // ones.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    static constexpr std::array<tcflag_t, 4> kSizes{CS5, CS6, CS7, CS8};
    // dataBits 7 picks kSizes[2], which is CS7.
    tio.c_cflag |= kSizes[settings.dataBits - 5];
    switch (settings.parity) {
    case Parity::None: break;
    case Parity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: tio.c_cflag |= PARENB; break;
    // Mark and space parity both use CMSPAR, with PARODD for mark and without it for space.
    case Parity::Mark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    // With 5 data bits the UART sends 1.5 stop bits for CSTOPB.
    if (settings.stopBits != StopBits::One)
        tio.c_cflag |= CSTOPB;
    if (settings.parityCheck)
        tio.c_iflag |= INPCK;
    else
        tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    tio.c_cc[VSTART] = settings.xonChar;
    tio.c_cc[VSTOP] = settings.xoffChar;
    return true;
}

void termiosToLine(const termios& tio, LineSettings& settings)
{
    switch (tio.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    // Any size other than CS5 to CS7 reads back as 8 data bits.
    default: settings.dataBits = 8; break;
    }
    if (!(tio.c_cflag & PARENB))
        settings.parity = Parity::None;
    else if (tio.c_cflag & CMSPAR)
        settings.parity = (tio.c_cflag & PARODD) ? Parity::Mark : Parity::Space;
    else
        settings.parity = (tio.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
    if (!(tio.c_cflag & CSTOPB))
        settings.stopBits = StopBits::One;
    else
        settings.stopBits = settings.dataBits == 5 ? StopBits::OnePointFive : StopBits::Two;
    settings.parityCheck = (tio.c_iflag & INPCK) != 0;
    settings.xonChar = tio.c_cc[VSTART];
    settings.xoffChar = tio.c_cc[VSTOP];
}

} // namespace lvk9::platform
