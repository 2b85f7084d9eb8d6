#include "engine/pictures/app_fonts.h"

#include <filesystem>
#include <cstring>
#include <string>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "tests/engine/pictures/scene/scene_fixture.h"

namespace {

struct FontsOnly : ::testing::Test {
    void SetUp() override { UseFontFolders({kLiberationFolder}); }
    void TearDown() override {
        ResetAppFonts();
        UseFontFolders({});
    }
};

TEST_F(FontsOnly, ConfiguredValueGivesTheCharacterSet) {
    struct Case {
        int value;
        int charset;
    };
    for (const Case& c : {Case{852, 238}, Case{204, 204}, Case{1250, 1}, Case{238, 238}, Case{255, 255},
                          Case{256, 1}, Case{-5, 1}}) {
        SCOPED_TRACE(c.value);
        ResetAppFonts();
        InitAppFonts(c.value);
        EXPECT_EQ(AppFontCharset(), c.charset);
        EXPECT_EQ(AppFontFace(0), "Arial");
        EXPECT_EQ(AppFontFace(1), "Times New Roman");
    }
}

TEST_F(FontsOnly, StartUpSettingsApplyInOrderAndAConfiguredFaceWins) {
    struct Case {
        const char* config;
        int charset;
        const char* face0;
        int scale0;
        const char* face1;
        int scale1;
    };
    const Case cases[] = {
        {"", 255, "Arial", 100, "Times New Roman", 100},
        {"Charset=0 BaseFontScale=150", 255, "Arial", 100, "Times New Roman", 100},
        {"Charset=852", 238, "Arial", 100, "Times New Roman", 100},
        {"Charset=852 BaseFont=\"Tahoma\" BaseFontScale=90", 238, "Tahoma", 90, "Times New Roman", 100},
        {"SecondFont=\"Courier New\" SecondFontScale=150", 255, "Arial", 100, "Courier New", 150},
        {"SecondFont=\"\" SecondFontScale=150", 255, "Arial", 100, "Times New Roman", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        ResetAppFonts();
        Registry store;
        ParseConfigString(store, (std::string("[\\TROVIK] ") + c.config).c_str());
        SetUpAppFonts(store);
        EXPECT_EQ(AppFontCharset(), c.charset);
        EXPECT_EQ(AppFontFace(0), c.face0);
        EXPECT_EQ(AppFontPercentage(0), c.scale0);
        EXPECT_EQ(AppFontFace(1), c.face1);
        EXPECT_EQ(AppFontPercentage(1), c.scale1);
    }
}

TEST_F(FontsOnly, SecondFontTakesTheBaseFaceWhenTimesIsMissing) {
    // A font set of Liberation Sans alone: "Arial" is there, "Times New Roman" is not.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "trovik_sans_only";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(kLiberationFolder) + "/LiberationSans-Regular.ttf",
                               folder / "LiberationSans-Regular.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    UseFontFolders({folder.string()});
    HDC dc = GetDC(nullptr);
    EXPECT_TRUE(FontIsInstalled(dc, "Arial"));
    EXPECT_FALSE(FontIsInstalled(dc, "Times New Roman"));
    const char* const list[] = {"Tahoma", "Times New Roman", "Arial", "Courier New", nullptr};
    EXPECT_STREQ(FirstInstalledFont(list, dc), "Arial");
    const char* const stopped[] = {"Tahoma", "", "Arial", nullptr};
    EXPECT_EQ(FirstInstalledFont(stopped, dc), nullptr);
    ReleaseDC(nullptr, dc);

    InitAppFonts(238);
    EXPECT_EQ(AppFontFace(0), "Arial");
    EXPECT_EQ(AppFontFace(1), "Arial");
    UseFontFolders({kLiberationFolder});
    std::filesystem::remove_all(folder);
}

TEST_F(FontsOnly, AppFontScalesTheSizeAndCarriesStyleAndCharacterSet) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK] Charset=852 SecondFontScale=150 SecondFont=\"Times New Roman\"");
    SetUpAppFonts(store);
    HFONT font = CreateAppFont(1, 30, 700, kFontItalic);
    ASSERT_NE(font, nullptr);
    const LOGFONTA& lf = font->LogFont();
    EXPECT_EQ(lf.lfHeight, 45);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 238);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(font->FamilyName(), "Liberation Serif");
    EXPECT_EQ(font->Metrics().tmHeight, 45);
    DeleteObject(font);

    // Integer division of the scaled size; explicit faces take no percentage.
    SetBaseFont("Arial", 33);
    font = CreateAppFont(0, 10, 0, 0);
    EXPECT_EQ(font->LogFont().lfHeight, 3);
    DeleteObject(font);
    font = CreateFontWithFace(10, "Courier New", 0, 0);
    EXPECT_EQ(font->LogFont().lfHeight, 10);
    EXPECT_STREQ(font->LogFont().lfFaceName, "Courier New");
    DeleteObject(font);
}

TEST_F(FontsOnly, StyleBitsMakeItalicUnderlineAndStrikeOut) {
    struct Case {
        int style;
        BYTE italic, underline, strike;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{2, 1, 0, 0}, Case{4, 0, 1, 0}, Case{8, 0, 0, 1},
                          Case{14, 1, 1, 1}, Case{1, 0, 0, 0}}) {
        SCOPED_TRACE(c.style);
        HFONT font = CreateFontHandle(19, "Arial", 0, c.style, 238);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->LogFont().lfItalic, c.italic);
        EXPECT_EQ(font->LogFont().lfUnderline, c.underline);
        EXPECT_EQ(font->LogFont().lfStrikeOut, c.strike);
        EXPECT_EQ(font->LogFont().lfCharSet, 238);
        DeleteObject(font);
    }
    // A face longer than the record's field is cut, not overrun.
    HFONT font = CreateFontHandle(19, "An unusually long face name that does not fit", 0, 0, 238);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::strlen(font->LogFont().lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
    DeleteObject(font);
}

}  // namespace
