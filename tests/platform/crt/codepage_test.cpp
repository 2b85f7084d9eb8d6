#include "platform/crt/codepage.h"

#include <gtest/gtest.h>

#include "platform/crt/crt_rand.h"

namespace {

TEST(Codepage, PolishLettersFold) {
    // ą ć ę ł ń ó ś ź ż and their capitals in Windows-1250.
    const unsigned char lower[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF};
    const unsigned char upper[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Cp1250Upper(lower[i]), upper[i]) << i;
        EXPECT_EQ(Cp1250Lower(upper[i]), lower[i]) << i;
    }
    EXPECT_EQ(Cp1250Upper(0xDF), 0xDF);  // sharp s has no single capital
    EXPECT_EQ(Cp1250Upper(0xF7), 0xF7);  // division sign
    char text[] = "gfx\\\xB3\xF3\x64\xBC";
    CharUpperBuffA(text, sizeof text - 1);
    EXPECT_STREQ(text, "GFX\\\xA3\xD3\x44\xBC");
}

TEST(Codepage, Comparisons) {
    EXPECT_EQ(lstrcmpiA("\xB3\xF3\x64\xBC", "\xA3\xD3\x44\xBC"), 0);
    EXPECT_LT(lstrcmpiA("abc", "abd"), 0);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "gfx\\a", 4, "GFX\\", 4),
              CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "gfx\\", 4, "GFX\\", 4), CSTR_GREATER_THAN);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "ab", -1, "abc", -1), CSTR_LESS_THAN);
}

TEST(Codepage, Utf8RoundTrip) {
    const std::string utf8 = Cp1250ToUtf8("\xA3\xF3\x64\xBC \x80");
    EXPECT_EQ(utf8, "\xC5\x81\xC3\xB3" "d\xC4\xBD \xE2\x82\xAC");  // ŁódĽ €
    EXPECT_EQ(Utf8ToCp1250(utf8), "\xA3\xF3\x64\xBC \x80");
    // Characters outside the code page are dropped or replaced; broken UTF-8 does not overrun.
    EXPECT_EQ(Utf8ToCp1250("a\xE4\xB8\xADz"), "az");
    EXPECT_EQ(Utf8ToCp1250("a\xE4\xB8\xADz", '?'), "a?z");
    EXPECT_EQ(Utf8ToCp1250("a\xC3"), "a");
}

TEST(CrtRand, ClassicSequence) {
    CrtSrand(1);
    // The classic generator's first values for seed 1.
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    EXPECT_EQ(CrtRand(), 6334);
    SetCrtRandHook([] { return 7; });
    EXPECT_EQ(CrtRand(), 7);
    SetCrtRandHook(nullptr);
    EXPECT_EQ(CrtRand(), 26500);
}

}  // namespace
