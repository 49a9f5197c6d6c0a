/*
 * Checks lineToTermios and termiosToLine without a device. Each case maps parity, stop bits and
 * data bits into a termios whose masked flags were all set beforehand, checks the resulting bits,
 * and maps back to confirm the round trip. A second test covers input parity checking and the
 * start and stop characters.
 */
#include "platform/TermiosLine.h"

#include <gtest/gtest.h>

namespace lvk9::platform {
namespace {

// A pseudo-terminal forces 8 data bits and no parity, so the mapping is checked on its own.
TEST(TermiosLine, ParityStopAndDataBits)
{
    struct Case {
        Parity parity;
        StopBits stopBits;
        std::uint8_t dataBits;
        bool valid;
        tcflag_t expected;  // of PARENB | PARODD | CMSPAR | CSTOPB | CSIZE
    };
    // Mark is PARENB|PARODD|CMSPAR and Space is PARENB|CMSPAR. One and a half stop bits is CSTOPB
    // with 5 data bits only, and two stop bits with 5 data bits is refused. Data sizes outside 5
    // to 8 and an unknown parity are also refused.
    const Case cases[] = {
        {Parity::None, StopBits::One, 8, true, CS8},
        {Parity::Odd, StopBits::One, 8, true, PARENB | PARODD | CS8},
        {Parity::Even, StopBits::Two, 7, true, PARENB | CSTOPB | CS7},
        {Parity::Mark, StopBits::One, 6, true, PARENB | PARODD | CMSPAR | CS6},
        {Parity::Space, StopBits::Two, 8, true, PARENB | CMSPAR | CSTOPB | CS8},
        {Parity::None, StopBits::OnePointFive, 5, true, CSTOPB | CS5},
        {Parity::None, StopBits::One, 5, true, CS5},
        {Parity::None, StopBits::One, 4, false, 0},
        {Parity::None, StopBits::One, 9, false, 0},
        {Parity::None, StopBits::OnePointFive, 8, false, 0},
        {Parity::None, StopBits::Two, 5, false, 0},
        {static_cast<Parity>(5), StopBits::One, 8, false, 0},
    };
    const tcflag_t mask = PARENB | PARODD | CMSPAR | CSTOPB | CSIZE;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "parity " << int(c.parity) << " stop " << int(c.stopBits) << " data "
                                          << int(c.dataBits));
        LineSettings settings;
        settings.parity = c.parity;
        settings.stopBits = c.stopBits;
        settings.dataBits = c.dataBits;
        termios tio{};
        tio.c_cflag = mask | CREAD;  // everything set before: what is not wanted must be cleared
        ASSERT_EQ(lineToTermios(settings, tio), c.valid);
        // A refused setting is only checked for its false result; tio is not inspected.
        if (!c.valid)
            continue;
        EXPECT_EQ(tio.c_cflag & mask, c.expected);
        // CREAD lies outside the mask and must survive the mapping.
        EXPECT_TRUE(tio.c_cflag & CREAD);

        LineSettings back;
        // Reading back must give the same parity, stop bits and data bits, which separates CSTOPB
        // with 5 bits from two stop bits.
        termiosToLine(tio, back);
        EXPECT_EQ(back.parity, c.parity);
        EXPECT_EQ(back.stopBits, c.stopBits);
        EXPECT_EQ(back.dataBits, c.dataBits);
    }
}

TEST(TermiosLine, ParityCheckAndFlowCharacters)
{
    LineSettings settings;
    settings.parityCheck = true;
    settings.xonChar = 0x11;
    settings.xoffChar = 0x13;
    termios tio{};
    ASSERT_TRUE(lineToTermios(settings, tio));
    EXPECT_TRUE(tio.c_iflag & INPCK);
    EXPECT_EQ(tio.c_cc[VSTART], 0x11);
    EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
    settings.parityCheck = false;
    // The same tio is reused, so INPCK must be actively cleared and not merely left unset.
    ASSERT_TRUE(lineToTermios(settings, tio));
    EXPECT_FALSE(tio.c_iflag & INPCK);
}

} // namespace
} // namespace lvk9::platform
