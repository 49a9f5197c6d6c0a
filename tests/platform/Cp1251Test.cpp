#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace lvk9::platform;

TEST(Cp1251, RussianTextRoundTrips)
{
    const std::string utf8 = "Камера №12 ёЁ «цех»";
    const std::string cp = utf8ToCp1251(utf8);
    EXPECT_EQ(cp, "\xCA\xE0\xEC\xE5\xF0\xE0 \xB9" "12 \xB8\xA8 \xAB\xF6\xE5\xF5\xBB");
    EXPECT_EQ(cp1251ToUtf8(cp), utf8);
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(utf8ToCp1251("a\xE2\x82\xAC" "b"), "a\x88" "b");  // the euro sign exists in 1251
    EXPECT_EQ(utf8ToCp1251("\xE4\xB8\xAD"), "?");                  // a CJK character does not
    EXPECT_EQ(utf8ToCp1251("x\xC3"), "x?");                        // truncated sequence
    EXPECT_EQ(cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");               // the one unassigned byte
}
