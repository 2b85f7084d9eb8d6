#include "engine/pictures/surface_picture.h"

#include <cctype>
#include <functional>

#include "engine/config/asset_paths.h"

#include "engine/pictures/flood_fill_surface.h"
#include "tests/engine/pictures/scene/scene_fixture.h"

namespace {

class BitmapPictureTest : public PictureScene {
protected:
    // A 24-bit file at a path below the data folder with the given 0xRRGGBB colours.
    void PutBmp(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& rgb) {
        BmpSpec spec;
        spec.width = width;
        spec.height = height;
        files_.Put(name, WriteBmp(spec, rgb));
    }
    static RefPtr<BitmapPicture> Open(const char* name, bool systemMemory = false, int mode = 0) {
        return MakeRef<BitmapPicture>(name, systemMemory, mode, false);
    }
    PictureFiles files_;
};

uint32_t Corners(int x, int y) {
    if (x == 0 && y == 0) return 0x000000;
    if (x == 1 && y == 0) return 0xFFFFFF;
    return 0xFF0000;
}

TEST_F(BitmapPictureTest, LoadsFromTheModulePathWithTheSizeOfTheFile) {
    PutBmp("gfx\\BALL.BMP", 5, 3, Corners);
    auto picture = Open("ball.bmp");
    EXPECT_STREQ(picture->GetName(), "ball.bmp");
    EXPECT_EQ(picture->Path(), "gfx\\ball.bmp");
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(picture->GetPixel(POINT{1, 0}), RGB(255, 255, 255));
    EXPECT_EQ(picture->GetPixel(POINT{2, 2}), RGB(255, 0, 0));
    EXPECT_EQ(picture->GetPixel(POINT{0, 0}), 0u);
    for (POINT outside : {POINT{-1, 0}, POINT{5, 0}, POINT{0, 3}, POINT{0, -1}}) {
        EXPECT_EQ(picture->GetPixel(outside), 0u);
    }
    // Reading a pixel is no change of content.
    const uint32_t stamp = picture->GetSurface()->Stamp();
    picture->GetPixel(POINT{1, 0});
    EXPECT_EQ(picture->GetSurface()->Stamp(), stamp);
    picture->Touch();
    EXPECT_NE(picture->GetSurface()->Stamp(), stamp);
}

// Files only under the language folder "PL".
class LanguageOnlyFiles : public MemoryFileSystem {
public:
    std::unique_ptr<Stream> Open(const char* path, int flags) override {
        std::string p = path;
        for (char& ch : p) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (p.find("\\PL\\") == std::string::npos) return nullptr;
        return MemoryFileSystem::Open(path, flags);
    }
};

TEST_F(BitmapPictureTest, ModulePathComesFirstThenTheLanguagePath) {
    SetModuleFolder("MOD");
    TheAssetPaths->SetLanguage("PL");
    PutBmp("gfx\\MOD\\BALL.BMP", 5, 3, Corners);
    auto both = Open("ball.bmp");
    EXPECT_EQ(both->Path(), "gfx\\MOD\\ball.bmp");
    EXPECT_EQ(files_.Memory().opened.size(), 1u);

    auto memory = std::make_unique<LanguageOnlyFiles>();
    LanguageOnlyFiles* files = memory.get();
    auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(std::move(memory), nullptr, nullptr);
    SetTheFileSystem(vfs.get());
    BmpSpec spec;
    spec.width = 7;
    spec.height = 2;
    files->Put("PL\\gfx\\MOD\\BALL.BMP", WriteBmp(spec, Corners));
    auto language = Open("ball.bmp");
    EXPECT_EQ(language->Path(), "PL\\gfx\\MOD\\ball.bmp");
    int w = 0, h = 0;
    language->GetSize(&w, &h);
    EXPECT_EQ(w, 7);

    // Without a language there is no second path.
    TheAssetPaths->SetLanguage("");
    auto none = Open("ball.bmp");
    none->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    SetTheFileSystem(nullptr);
    SetModuleFolder("");
}

TEST_F(BitmapPictureTest, AMissingFileGivesAnEmptyPictureThatDrawsNothing) {
    auto picture = Open("missing.bmp");
    int w = -1, h = -1;
    picture->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(*picture->GetSurface());
    picture->Draw(POINT{3, 3});
    EXPECT_TRUE(engine_->Requests().empty());
    EXPECT_EQ(picture->GetPixel(POINT{0, 0}), 0u);
    EXPECT_FALSE(picture->IsTransparentAt(POINT{0, 0}));
    EXPECT_TRUE(picture->IsReady());
}

TEST_F(BitmapPictureTest, DrawQueuesTheWholeSurfaceKeyedOnlyWithAKey) {
    PutBmp("gfx\\BALL.BMP", 5, 3, Corners);
    auto picture = Open("ball.bmp");
    picture->Draw(POINT{100, 50});
    picture->SetColourKey(0);
    picture->Draw(POINT{-2, 7});
    ASSERT_EQ(engine_->Requests().size(), 2u);
    const BlitRequest& opaque = engine_->Requests()[0];
    EXPECT_EQ(opaque.flags_, DDBLT_WAIT);
    EXPECT_TRUE(RectsEqual(opaque.dest_, RECT{100, 50, 105, 53}));
    EXPECT_TRUE(RectsEqual(opaque.src_, RECT{0, 0, 5, 3}));
    EXPECT_EQ(opaque.source_, picture->GetSurface());
    const BlitRequest& keyed = engine_->Requests()[1];
    EXPECT_EQ(keyed.flags_, DDBLT_WAIT | DDBLT_KEYSRC);
    EXPECT_TRUE(RectsEqual(keyed.dest_, RECT{-2, 7, 3, 10}));
}

TEST_F(BitmapPictureTest, TransparencyFollowsTheModeAndTheKey) {
    PutBmp("gfx\\BALL.BMP", 5, 3, Corners);
    struct Case {
        int mode;
        long key;
        POINT at;
        bool transparent;
    };
    const Case cases[] = {
        {0, 0, {0, 0}, false},       {0, -1, {2, 2}, false},      {1, -1, {2, 2}, true},
        {1, 0, {0, 0}, true},        {2, 0, {0, 0}, true},        {2, 0, {1, 0}, false},
        {2, -1, {0, 0}, false},      {2, 0xFFFF, {1, 0}, true},   {2, 0xF800, {3, 1}, true},
        {2, 0, {9, 9}, true},  // outside reads as 0
        {2, 0xFFFF, {9, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.key << " " << c.at.x << "," << c.at.y);
        auto picture = Open("ball.bmp", false, c.mode);
        picture->SetColourKey(c.key);
        EXPECT_EQ(picture->IsTransparentAt(c.at), c.transparent);
    }
}

TEST_F(BitmapPictureTest, IsReadyReloadsVideoMemoryAndKeepsSystemMemory) {
    PutBmp("gfx\\BALL.BMP", 16, 8, [](int x, int y) { return (x * 16 + y * 5) * 0x010203u & 0xFFFFFF; });
    struct Case {
        bool systemMemory;
        DWORD memoryCap;
        size_t reads;  // file opens by IsReady
    };
    for (const Case& c : {Case{false, DDSCAPS_VIDEOMEMORY, 1}, Case{true, DDSCAPS_SYSTEMMEMORY, 0}}) {
        SCOPED_TRACE(c.systemMemory);
        auto picture = Open("ball.bmp", c.systemMemory);
        DDSURFACEDESC desc;
        (*picture->GetSurface())->GetSurfaceDesc(&desc);
        ASSERT_NE(desc.ddsCaps.dwCaps & c.memoryCap, 0u);
        const SurfacePixels loaded = ReadSurface(*picture->GetSurface());
        EXPECT_TRUE(picture->IsReady());

        LoseAllSurfaces();
        const size_t opened = files_.Memory().opened.size();
        EXPECT_TRUE(picture->IsReady());
        EXPECT_EQ(files_.Memory().opened.size() - opened, c.reads);
        EXPECT_FALSE(picture->GetSurface()->IsLost());
        EXPECT_EQ(ReadSurface(*picture->GetSurface()), loaded);
    }
}

TEST_F(BitmapPictureTest, IsReadyFailsWhenTheFileIsGoneAfterALoss) {
    PutBmp("gfx\\BALL.BMP", 4, 4, Corners);
    auto picture = Open("ball.bmp");
    files_.Put("gfx\\BALL.BMP", {});  // an empty file no longer decodes
    LoseAllSurfaces();
    EXPECT_FALSE(picture->IsReady());
}

// A 12 x 10 white page with black lines; each case fills from one point.
struct FillCase {
    const char* name;
    std::function<bool(int, int)> black;
    POINT from;
    std::function<bool(int, int)> filled;
};

TEST_F(BitmapPictureTest, FloodFillSurfaceFillsExactlyTheRegionInsideBlackLines) {
    auto box = [](int x, int y) { return (x >= 2 && x <= 8 && (y == 2 || y == 7)) || ((x == 2 || x == 8) && y >= 2 && y <= 7); };
    auto inside = [](int x, int y) { return x > 2 && x < 8 && y > 2 && y < 7; };
    const FillCase cases[] = {
        {"closed box", box, {5, 5}, inside},
        {"outside the box", box, {0, 0}, [&](int x, int y) { return !box(x, y) && !inside(x, y); }},
        {"box with a gap", [&](int x, int y) { return box(x, y) && !(x == 8 && y == 4); }, {5, 5},
         [&](int x, int y) { return !(box(x, y) && !(x == 8 && y == 4)); }},
        // Diagonal neighbours do not count: a diagonal line of black closes the corner.
        {"diagonal wall", [](int x, int y) { return x + y == 6; }, {0, 0}, [](int x, int y) { return x + y < 6; }},
        {"on a black pixel", box, {2, 2}, [](int, int) { return false; }},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PutBmp("gfx\\PAGE.BMP", 12, 10, [&](int x, int y) { return c.black(x, y) ? 0u : 0xFFFFFFu; });
        auto picture = Open("page.bmp");
        const uint32_t stamp = picture->GetSurface()->Stamp();
        EXPECT_EQ(FloodFillSurface(RGB(255, 0, 0), c.from, *picture), DD_OK);
        EXPECT_NE(picture->GetSurface()->Stamp(), stamp);
        const SurfacePixels p = ReadSurface(*picture->GetSurface());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const uint32_t want = c.filled(x, y) ? 0xF800u : c.black(x, y) ? 0u : 0xFFFFu;
                ASSERT_EQ(p.pixels[static_cast<size_t>(y) * 12 + x], want) << x << "," << y;
            }
    }
}

TEST_F(BitmapPictureTest, FloodFillSurfaceReportsASurfaceItCannotReach) {
    auto missing = Open("missing.bmp");
    EXPECT_TRUE(FAILED(FloodFillSurface(RGB(255, 0, 0), POINT{0, 0}, *missing)));
    PutBmp("gfx\\PAGE.BMP", 4, 4, [](int, int) { return 0xFFFFFFu; });
    auto picture = Open("page.bmp");
    DDSURFACEDESC desc;
    ASSERT_EQ((*picture->GetSurface())->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Locked by this thread: no device context.
    EXPECT_EQ(FloodFillSurface(RGB(255, 0, 0), POINT{0, 0}, *picture), DDERR_WASSTILLDRAWING);
    (*picture->GetSurface())->Unlock(nullptr);
    EXPECT_EQ(FloodFillSurface(RGB(255, 0, 0), POINT{0, 0}, *picture), DD_OK);
}

}  // namespace
