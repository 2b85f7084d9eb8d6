#include "engine/files/normalize_path.h"

#include <gtest/gtest.h>

namespace {

struct NormalizeCase {
    const char* path;
    const char* expected;
};

// Current drive C:, current folder \DATA\.
const NormalizeCase kNormalizeCases[] = {
    {"gfx\\pict\\..\\zaba\\tlo.bmp", "C:\\DATA\\GFX\\ZABA\\TLO.BMP"},
    {"D:..\\x", ""},
    {"", ""},
    {"tlo.bmp", "C:\\DATA\\TLO.BMP"},
    {"\\wav\\a.wav", "C:\\WAV\\A.WAV"},
    {"E:\\Inny\\Plik.txt", "E:\\INNY\\PLIK.TXT"},
    {"E:plik", "E:\\PLIK"},
    {"E:", "E:\\"},
    // "\.\" collapses to one separator; a trailing "\." goes too.
    {"a\\.\\b", "C:\\DATA\\A\\B"},
    {".\\a", "C:\\DATA\\A"},
    {"C:\\x\\.", "C:\\X"},
    {"C:.\\x", "C:\\X"},
    // ".." steps climb one folder each, down to the root and not beyond.
    {"..\\a", "C:\\A"},
    {"..\\..\\a", ""},
    {"C:\\a\\b\\..\\..\\c", "C:\\C"},
    {"C:\\a\\..", "C:\\"},
    {"C:\\..", ""},
    {"\\..\\x", ""},
    // ".." inside a name is no path at all; a single dot inside one is kept.
    {"a..b", ""},
    {"C:\\x\\a..b\\c", ""},
    {"C:\\x\\a.b\\..\\c.txt", "C:\\X\\C.TXT"},
    // Letters of the code page are upper-cased too.
    {"C:\\\xBF"
     "aba\\\xB9\xEA",
     "C:\\\xAF"
     "ABA\\\xA5\xCA"},
};

class NormalizePathTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizePathTest, GivesTheCleanUpperCaseAbsolutePath) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(NormalizePath(c.path, "C:", "\\DATA\\"), c.expected) << "path: " << c.path;
}

INSTANTIATE_TEST_SUITE_P(Paths, NormalizePathTest, testing::ValuesIn(kNormalizeCases));

TEST(NormalizePath, WithoutCurrentDriveARelativePathStaysRelative) {
    EXPECT_EQ(NormalizePath("gfx\\a.bmp", "", ""), "GFX\\A.BMP");
    EXPECT_EQ(NormalizePath(".", "", ""), ".");
}

}  // namespace
