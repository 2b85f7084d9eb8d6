/*
 * Checks how asset paths are put together from a kind folder, a module folder and a language. The
 * first two tests use AssetPaths objects of their own; the last goes through the free functions,
 * which work on whatever object TheAssetPaths points to.
 */
#include "engine/config/asset_paths.h"

#include <gtest/gtest.h>

namespace {

// At most one backslash goes from each end, so doubled ones leave one behind. A lone backslash is
// used up as the leading one and gives an empty folder.
TEST(AssetPaths, ModuleFolderDropsOneLeadingAndOneTrailingBackslash) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"zaba", "zaba"}, {"\\zaba\\", "zaba"}, {"\\\\zaba\\\\", "\\zaba\\"},
        {"a\\b", "a\\b"}, {"\\", ""},           {"", ""},
    };
    AssetPaths paths;
    for (const auto& c : cases) {
        paths.SetModuleFolder(c.given);
        EXPECT_EQ(paths.GetModuleFolder(), c.kept) << c.given;
    }
}

TEST(AssetPaths, PathsGoUnderTheKindTheModuleAndTheLanguage) {
    AssetPaths paths;
    EXPECT_EQ(paths.GfxPath("a.bmp"), "gfx\\a.bmp");
    // Without a language the result is empty, not a path that merely lacks its language folder.
    EXPECT_TRUE(paths.GfxLanguagePath("a.bmp").IsEmpty());

    paths.SetModuleFolder("zaba");
    paths.SetLanguage("polish");
    // A name that already starts with its own kind's folder, in any case, skips both kind and
    // module. The other kind's prefix does not count: "gfx\common\wait" as a sound goes below
    // wav\zaba.
    const struct {
        const char* name;
        const char* gfx;
        const char* wav;
        const char* gfxLanguage;
    } cases[] = {
        {"N", "gfx\\zaba\\N", "wav\\zaba\\N", "polish\\gfx\\zaba\\N"},
        {"gfx\\common\\wait", "gfx\\common\\wait", "wav\\zaba\\gfx\\common\\wait",
         "polish\\gfx\\common\\wait"},
        {"GFX\\X", "GFX\\X", "wav\\zaba\\GFX\\X", "polish\\GFX\\X"},
        {"WaV\\s.wav", "gfx\\zaba\\WaV\\s.wav", "WaV\\s.wav", "polish\\gfx\\zaba\\WaV\\s.wav"},
        // Names shorter than the prefix are compared only as far as they go.
        {"gfx", "gfx\\zaba\\gfx", "wav\\zaba\\gfx", "polish\\gfx\\zaba\\gfx"},
        {"g", "gfx\\zaba\\g", "wav\\zaba\\g", "polish\\gfx\\zaba\\g"},
        {"", "gfx\\zaba\\", "wav\\zaba\\", "polish\\gfx\\zaba\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paths.GfxPath(c.name), c.gfx);
        EXPECT_EQ(paths.WavPath(c.name), c.wav);
        EXPECT_EQ(paths.GfxLanguagePath(c.name), c.gfxLanguage);
    }
    EXPECT_EQ(paths.WavLanguagePath("s"), "polish\\wav\\zaba\\s");

    // A folder that still ends in a backslash gets no second one.
    paths.SetModuleFolder("a\\\\");
    // Of the two trailing backslashes given, one was dropped on setting, which leaves "a\" as the
    // folder.
    EXPECT_EQ(paths.GfxPath("N"), "gfx\\a\\N");
}

TEST(AssetPaths, TheFreeFunctionsUseTheInstalledState) {
    // mine lives on the stack, so the old pointer has to be back before the test returns. The
    // checks are EXPECT, which carry on after a failure and so reach the restore.
    AssetPaths* saved = TheAssetPaths;
    AssetPaths mine;
    TheAssetPaths = &mine;
    SetModuleFolder("\\lab\\");
    mine.SetLanguage("english");
    EXPECT_EQ(GetModuleFolder(), "lab");
    EXPECT_EQ(GetLanguage(), "english");
    EXPECT_EQ(GfxPath("x"), "gfx\\lab\\x");
    EXPECT_EQ(WavLanguagePath("x"), "english\\wav\\lab\\x");
    EXPECT_EQ(ModuleDataPath("avi\\", "f"), "avi\\lab\\f");
    EXPECT_EQ(LanguageDataPath("avi\\", "f"), "english\\avi\\lab\\f");
    // An empty module takes its separator with it: "wav\x", not "wav\\x".
    SetModuleFolder("");
    EXPECT_EQ(WavPath("x"), "wav\\x");
    EXPECT_EQ(GfxLanguagePath("x"), "english\\gfx\\x");
    TheAssetPaths = saved;
}

}  // namespace
