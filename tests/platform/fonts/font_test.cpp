/*
 * Tests font enumeration, face lookup, sizing and byte decoding against a fixed set of families,
 * so results do not depend on what else the machine has installed. An asked face is matched by
 * family name or declared alias. Enumeration reports nothing for an unknown face, whereas font
 * creation falls back to the family used for Arial. FontHolder wraps the creation, and the tests
 * then inspect the font object behind the handle.
 */
#include <cstring>

#include "pinned_fonts.h"

namespace {

// Registered during static initialisation, so the environment is set up before the first test
// runs. GoogleTest takes ownership of it, so it must not be deleted here.
const auto* const kPinned = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

struct InstalledCase {
    const char* face;
    bool installed;
};

class FontInstalled : public ::testing::TestWithParam<InstalledCase> {};

// param must point to a std::string, which receives the face name. Returning 0 ends the
// enumeration after this one call.
int StopAtFirst(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
    *reinterpret_cast<std::string*>(param) = lf->lfFaceName;
    return 0;
}

TEST_P(FontInstalled, FamilyOrDeclaredAliasCounts) {
    const InstalledCase& c = GetParam();
    EXPECT_EQ(FontFamilyInstalled(c.face), c.installed);

    // The enumeration a face test relies on: called once, with the asked name.
    LOGFONTA lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer name to LF_FACESIZE - 1 characters and always ends it with a null.
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", c.face);
    // Stays empty if the callback is never called, which is the expected outcome for a face that
    // is not installed.
    std::string given;
    EnumFontFamiliesExA(nullptr, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&given), 0);
    EXPECT_EQ(given, c.installed ? std::string(c.face) : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    PinnedSet, FontInstalled,
    ::testing::Values(InstalledCase{"Arial", true}, InstalledCase{"ARIAL", true},
                      InstalledCase{"Times New Roman", true}, InstalledCase{"Courier New", true},
                      InstalledCase{"Liberation Serif", true},
                      // Only declared aliases count, never fontconfig's fallback.
                      InstalledCase{"Tahoma", false}, InstalledCase{"Microsoft Sans Serif", false},
                      InstalledCase{"Zgadnij Grotesk", false},
                      // On the machine, but outside the pinned set.
                      InstalledCase{"DejaVu Sans", false}));

TEST(FontEnumeration, WithoutFaceVisitsEveryFamilyUntilStopped) {
    LOGFONTA lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::string> names;
    // Captures nothing, so it converts to the plain callback pointer; the vector travels through
    // the LPARAM instead. Returning 1 keeps the enumeration going.
    auto collect = [](const LOGFONTA* f, const TEXTMETRICA*, DWORD, LPARAM p) {
        reinterpret_cast<std::vector<std::string>*>(p)->push_back(f->lfFaceName);
        return 1;
    };
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, collect, reinterpret_cast<LPARAM>(&names), 0), 1);
    EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Sans"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());
    std::string first;
    // The enumeration returns the callback's last value, 1 above and 0 here. Comparing with
    // names.front() also requires both passes to use the same order.
    EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&first), 0), 0);
    EXPECT_EQ(first, names.front());
}

TEST(CreateFont, FacesResolveThroughAliasesAndMissingOnesFallBackToArial) {
    // Asked face and the family it must resolve to. The last two have no alias and end up at the
    // family that stands in for Arial.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Zgadnij Grotesk", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const auto& [face, family] : cases) {
        FontHolder f(19, face);
        ASSERT_NE(f.font, nullptr) << face;
        EXPECT_EQ(f.font->FamilyName(), family) << face;
        LOGFONTA back;
        EXPECT_EQ(GetObjectA(f.font, sizeof back, &back), int(sizeof back));
        // The font reports the face that was asked for, not the family found for it.
        EXPECT_STREQ(back.lfFaceName, face);
    }
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

// A height of 19 makes the whole cell 19 high, internal leading included. A height of -19 makes
// the cell without its internal leading 19, so the cell itself comes out taller.
TEST(CreateFont, PositiveHeightIsTheCellNegativeTheCharacter) {
    for (LONG h : {10L, 19L, 22L, 45L, 100L}) {
        for (const char* face : {"Arial", "Times New Roman"}) {
            FontHolder cell(h, face);
            const TEXTMETRICA& tm = cell.font->Metrics();
            EXPECT_EQ(tm.tmHeight, h) << face << " " << h;
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            EXPECT_GT(tm.tmInternalLeading, 0);

            FontHolder character(-h, face);
            const TEXTMETRICA& tc = character.font->Metrics();
            EXPECT_EQ(tc.tmHeight - tc.tmInternalLeading, h) << face << " " << h;
            EXPECT_GT(tc.tmHeight, h);
        }
    }
}

TEST(CreateFont, StyleAndWidthChangeTheFace) {
    TextTarget dc;
    // Leaves f selected in dc, so each measurement selects its own font first.
    auto width = [&](HFONT f, const char* s) {
        dc.font = f;
        SIZE size;
        GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &size);
        return size.cx;
    };
    FontHolder regular(30), bold(30, "Arial", FW_BOLD);
    EXPECT_GT(width(bold.font, "mmmm"), width(regular.font, "mmmm"));
    EXPECT_EQ(bold.font->Metrics().tmWeight, FW_BOLD);
    EXPECT_EQ(regular.font->Metrics().tmWeight, FW_NORMAL);

    LOGFONTA lf;
    lf.lfHeight = 30;
    // Asks for twice the regular average width. The text must grow by more than half while the
    // height stays at 30.
    lf.lfWidth = 2 * regular.font->Metrics().tmAveCharWidth;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT stretched = CreateFontIndirectA(&lf);
    EXPECT_GT(width(stretched, "mmmm"), width(regular.font, "mmmm") * 3 / 2);
    EXPECT_EQ(stretched->Metrics().tmHeight, 30);
    // Created without a FontHolder, so it is deleted by hand.
    DeleteObject(stretched);
}

struct CodePointCase {
    BYTE charset;
    unsigned char byte;
    unsigned codePoint;
};

TEST(CreateFont, BytesDecodeByTheCharacterSet) {
    // Character sets 0 and 1 decode like 238 here: byte EA gives U+0119, where a Western table
    // would give U+00EA. A result of 0 marks a byte with no character in its set, such as 98 in
    // set 204 and D2 in set 161.
    const CodePointCase cases[] = {
        {238, 0xB9, 0x0105}, {238, 0xA3, 0x0141}, {238, 0x9C, 0x015B}, {238, 0xBF, 0x017C},
        {0, 0xEA, 0x0119},   {1, 0x8C, 0x015A},   {255, 0xF3, 0x00F3}, {238, 'A', 'A'},
        {204, 0xC0, 0x0410}, {204, 0xFF, 0x044F}, {204, 0xA8, 0x0401}, {204, 0x98, 0},
        {161, 0xC1, 0x0391}, {161, 0xF9, 0x03C9}, {161, 0xD2, 0},      {161, 0xA2, 0x0386},
    };
    for (const CodePointCase& c : cases) {
        FontHolder f(19, "Arial", 0, c.charset);
        EXPECT_EQ(f.font->CodePointOf(c.byte), c.codePoint)
            << int(c.charset) << " " << int(c.byte);
    }
}

}  // namespace
