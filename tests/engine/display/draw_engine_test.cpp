/*
 * Checks how changed screen areas are gathered into dirty rectangles and how a draw engine
 * repaints just those areas. The first tests work on DirtyRegion and the rectangle helpers alone;
 * the rest queue whole frames on a small display and look at the blits that result. Each frame is
 * queued, flushed into the back surface and presented to the primary surface, while an observer
 * records the blits into both. What a frame repaints depends on the frame before it, so the tests
 * run frames in pairs and call ForgetFrames where a case must start afresh.
 */
#include <functional>

#include "engine/display/display_setup.h"
#include "tests/engine/display/display_fixture.h"

// RECT lives in the global namespace, so its test helpers do too.
static bool operator==(const RECT& a, const RECT& b) { return RectsEqual(a, b); }

// Lets a failed expectation print a RECT as its four edges. Argument-dependent lookup finds it
// because it sits in the same namespace as RECT.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Rectangles are half-open, so {0, 0, kWidth, kHeight} is the whole screen and x = 80 is already
// outside it.
constexpr int kWidth = 80;
constexpr int kHeight = 60;

TEST(DirtyRegion, MergesTouchingRectanglesPassAfterPass) {
    struct Case {
        const char* name;
        std::vector<RECT> in, out;
    };
    // Touching counts as overlapping, and a merge gives the bounding box even if that adds area
    // neither rectangle had: {0,0,10,10} and {10,10,20,20} share one corner and become
    // {0,0,20,20}. A gap of a single pixel keeps two rectangles apart.
    const Case cases[] = {
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"one pixel apart", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 10, 10}, {11, 0, 20, 10}}},
        {"below with a gap", {{0, 0, 10, 10}, {0, 11, 10, 20}}, {{0, 0, 10, 10}, {0, 11, 10, 20}}},
        {"sharing a corner", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 20, 20}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"a bridge needs a second pass",
         {{0, 0, 10, 10}, {30, 0, 40, 10}, {9, 0, 31, 5}},
         {{0, 0, 40, 10}}},
        {"the same twice", {{1, 1, 2, 2}, {1, 1, 2, 2}}, {{1, 1, 2, 2}}},
    };
    for (const Case& c : cases) {
        DirtyRegion region;
        for (const RECT& r : c.in) region.Add(r);
        region.MergeOverlaps();
        EXPECT_EQ(region.Rects(), c.out) << c.name;
    }
}

TEST(DirtyRegion, ClipsToTheScreenAndOverflowsToTheWholeScreen) {
    DirtyRegion region;
    const RECT screen{0, 0, kWidth, kHeight};
    region.SetBound(screen);
    // Clipping cuts this one to {0,0,5,5}. The next starts at x = 80, the exclusive right edge, so
    // nothing of it is left and it must vanish from the list instead of staying as an empty entry.
    region.Add({-5, -5, 5, 5});
    region.Add({kWidth, 0, kWidth + 9, 9});
    region.ClipTo(screen);
    EXPECT_EQ(region.Rects(), (std::vector<RECT>{{0, 0, 5, 5}}));

    region.Clear();
    // Exactly kCapacity rectangles still fit. The one after that makes the region full, and from
    // then on it reports the bound as its single rectangle. The bound was set before Clear, so
    // Clear must empty the list and the full state but keep the bound.
    for (int i = 0; i < DirtyRegion::kCapacity; ++i) region.Add({i % 70, 0, i % 70 + 1, 1});
    EXPECT_FALSE(region.IsFull());
    EXPECT_EQ(region.Count(), DirtyRegion::kCapacity);
    region.Add({3, 3, 4, 4});
    EXPECT_TRUE(region.IsFull());
    region.Add({5, 5, 6, 6});
    EXPECT_EQ(region.Rects(), (std::vector<RECT>{screen}));
    region.Clear();
    EXPECT_FALSE(region.IsFull());
    EXPECT_EQ(region.Count(), 0);
}

TEST(Rects, OverlapTouchAndClipWithSource) {
    EXPECT_TRUE(RectsOverlap({0, 0, 2, 2}, {1, 1, 3, 3}));
    // A shared edge is no overlap but does count as touching, and a rectangle of zero width
    // overlaps nothing.
    EXPECT_FALSE(RectsOverlap({0, 0, 2, 2}, {2, 0, 4, 2}));
    EXPECT_FALSE(RectsOverlap({0, 0, 0, 2}, {0, 0, 4, 2}));
    EXPECT_TRUE(RectsTouch({0, 0, 2, 2}, {2, 0, 4, 2}));
    EXPECT_FALSE(RectsTouch({0, 0, 2, 2}, {3, 0, 4, 2}));
    // Both rectangles are 13 by 14, so each edge of the source moves by what its destination edge
    // loses: 3 on the left, 2 at the top, 2 on the right and 4 at the bottom, which gives
    // {3,2,11,10}.
    RECT dest{-3, -2, 10, 12}, src{0, 0, 13, 14};
    ClipRectWithSource(dest, src, {0, 0, 8, 8});
    EXPECT_EQ(dest, (RECT{0, 0, 8, 8}));
    EXPECT_EQ(src, (RECT{3, 2, 11, 10}));
}

struct Recorded {
    bool toPrimary;
    BltCall call;
};

// The draw engine on a small screen, with every blit into the back or the
// primary surface recorded.
class DrawEngineTest : public DisplayTest {
  protected:
    // The observer is installed after the display is set up, so the blits in blits_ come from the
    // test itself. It needs the surfaces of screen_ to tell the back from the primary.
    void SetUp() override {
        ResetSurfaceStamps();
        ASSERT_TRUE(SetUpDisplay(display_, nullptr, true, kWidth, kHeight, engine_, screen_));
        SetBltObserver([this](const BltCall& c) {
            // Blits into other surfaces, such as the pictures, are left out so that counts cover
            // the engine's output alone.
            if (c.dest == screen_.back_.Get() || c.dest == screen_.primary_.Get()) {
                blits_.push_back({c.dest == screen_.primary_.Get(), c});
            }
        });
    }

    // A picture of one colour with an optional keyed hole.
    Surface Picture(int width, int height, DWORD colour, const RECT* keyedHole = nullptr) {
        Surface s = MakeSurface(display_.Interface(), width, height);
        s.Fill(colour, nullptr);
        if (keyedHole) {
            RECT hole = *keyedHole;
            // The hole is filled with the key colour 48, so a picture's own colour must differ
            // from 48. The key takes effect just in draws that pass DDBLT_KEYSRC; without the flag
            // the hole is copied like any other pixels.
            s.Fill(48, &hole);
            s.SetColorKey(48);
        }
        return s;
    }

    // Runs one frame in the order the engine needs: begin, queue, flush, present. The record is
    // cleared first, so afterwards blits_ holds this frame alone, and presented_ keeps the result
    // of Present for tests that expect a failure.
    void Frame(const std::function<void()>& queue, POINT origin = {0, 0}) {
        blits_.clear();
        engine_.BeginFrame();
        queue();
        engine_.Flush();
        presented_ = engine_.Present(origin);
    }

    // Queues the whole picture unscaled at (x, y), taking its size from the surface description.
    // Positions may lie partly or wholly off the screen.
    void Draw(const Surface& s, int x, int y, DWORD flags = 0) {
        DDSURFACEDESC d;
        s->GetSurfaceDesc(&d);
        const LONG w = static_cast<LONG>(d.dwWidth), h = static_cast<LONG>(d.dwHeight);
        engine_.QueueBlt({x, y, x + w, y + h}, flags, &s, {0, 0, w, h});
    }

    // Keeps the order of the blits, which tests use to check that lower pictures are painted
    // first. Blits that failed are in it too, with their result in the call.
    std::vector<Recorded> ToBack() const {
        std::vector<Recorded> r;
        for (const Recorded& b : blits_)
            if (!b.toPrimary) r.push_back(b);
        return r;
    }
    std::vector<RECT> ToPrimary() const {
        std::vector<RECT> r;
        for (const Recorded& b : blits_)
            if (b.toPrimary) r.push_back(b.call.destRect);
        return r;
    }
    DWORD Back(int x, int y) const { return ReadRawSurfacePixel(screen_.back_, POINT{x, y}); }

    Display display_;
    DrawEngine engine_;
    ScreenSurfaces screen_;
    std::vector<Recorded> blits_;
    HRESULT presented_ = DD_OK;
};

TEST_F(DrawEngineTest, AStillFrameBlitsNothing) {
    Surface sprite = Picture(16, 16, 0xF800);
    auto scene = [&] {
        engine_.QueueFill({0, 0, kWidth, kHeight}, 0x1111);
        Draw(sprite, 10, 10);
    };
    Frame(scene);
    // The first frame has no predecessor, so the fill and the sprite are both painted. The
    // sprite's area lies inside the fill's, hence one rectangle goes to the primary.
    EXPECT_EQ(ToBack().size(), 2u);
    EXPECT_EQ(ToPrimary(), (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
    Frame(scene);
    EXPECT_TRUE(blits_.empty());
    EXPECT_EQ(engine_.Dirty().Count(), 0);
    EXPECT_EQ(presented_, DD_OK);
    // The still frame is remembered although nothing was blitted, so a third frame would have both
    // entries to compare with.
    EXPECT_EQ(engine_.LastFrame().Entries().size(), 2u);
}

TEST_F(DrawEngineTest, ASpriteMovingFivePixelsRepaintsOneMergedRectangle) {
    Surface sprite = Picture(16, 16, 0xF800);
    Frame([&] {
        engine_.QueueFill({0, 0, kWidth, kHeight}, 0x1111);
        Draw(sprite, 10, 10);
    });
    Frame([&] {
        engine_.QueueFill({0, 0, kWidth, kHeight}, 0x1111);
        Draw(sprite, 15, 10);
    });
    // The old place {10,10,26,26} and the new one {15,10,31,26} overlap and merge into this box.
    // The fill is clipped to it, and the sprite repaints its own 16 by 16 pixels.
    const RECT merged{10, 10, 31, 26};
    EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{merged}));
    const auto back = ToBack();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].call.destRect, merged);  // the background under it first
    EXPECT_NE(back[0].call.flags & DDBLT_COLORFILL, 0u);
    EXPECT_EQ(back[1].call.destRect, (RECT{15, 10, 31, 26}));
    EXPECT_EQ(ToPrimary(), (std::vector<RECT>{merged}));
    // x = 12 was sprite before the move and must show background now; x = 15 is the first column
    // of the sprite's new place.
    EXPECT_EQ(Back(12, 12), 0x1111u);
    EXPECT_EQ(Back(15, 12), 0xF800u);
}

TEST_F(DrawEngineTest, ChangesSideBySideMergeButNotAcrossAGap) {
    Surface sprite = Picture(4, 4, 0xF800);
    for (int gap : {0, 1}) {
        engine_.ForgetFrames();
        // An empty frame comes first, so the next one differs from it by the two sprites and
        // nothing else. With gap 0 they share the edge x = 4; with gap 1 column 4 lies between
        // them and they stay separate.
        Frame([&] {});
        Frame([&] {
            Draw(sprite, 0, 0);
            Draw(sprite, 4 + gap, 0);
        });
        if (gap == 0) {
            EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{{0, 0, 8, 4}}));
        } else {
            EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{{0, 0, 4, 4}, {5, 0, 9, 4}}));
        }
    }
}

TEST_F(DrawEngineTest, AnOpaqueCoverStopsTheWalkAndAKeyedOneDoesNot) {
    Surface under = Picture(10, 10, 0x0001);
    Surface cover = Picture(kWidth, kHeight, 0x07E0);
    // The hole is the upper half, rows 0 to 29. The lower picture at rows 5 to 14 lies behind it,
    // while row 31 is solid cover.
    const RECT hole{0, 0, kWidth, kHeight / 2};
    Surface keyedCover = Picture(kWidth, kHeight, 0x07E0, &hole);
    for (bool keyed : {false, true}) {
        const Surface& top = keyed ? keyedCover : cover;
        auto scene = [&] {
            engine_.QueueFill({0, 0, kWidth, kHeight}, 0x1111);
            Draw(under, 5, 5);
            Draw(top, 0, 0, keyed ? DDBLT_KEYSRC : 0);
        };
        engine_.ForgetFrames();
        Frame(scene);
        // Position, flags and order stay the same, so the touched content is the one difference
        // between the two frames.
        under.Touch();  // its content changed
        Frame(scene);
        EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{{5, 5, 15, 15}}));
        const auto back = ToBack();
        if (!keyed) {
            // The opaque cover hides the whole changed area, so neither the touched picture nor
            // the fill is painted, although the picture is what made the area dirty.
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0].call.src, cover.Get());
            EXPECT_EQ(Back(7, 7), 0x07E0u);
        } else {
            // The walk goes on below the keyed cover and stops at the opaque
            // picture that covers the changed area itself: no fill under it.
            ASSERT_EQ(back.size(), 2u);
            EXPECT_EQ(back[0].call.src, under.Get());
            EXPECT_EQ(back[1].call.src, keyedCover.Get());
            EXPECT_EQ(Back(7, 7), 0x0001u);   // seen through the hole
            EXPECT_EQ(Back(7, 31), 0x07E0u);  // covered
        }
    }
}

TEST_F(DrawEngineTest, AKeyedPictureOverItsBackground) {
    Surface background = Picture(kWidth, kHeight, 0x1111);
    const RECT hole{2, 2, 6, 6};
    Surface sprite = Picture(8, 8, 0xF800, &hole);
    Frame([&] {
        Draw(background, 0, 0);
        Draw(sprite, 20, 20, DDBLT_KEYSRC);
    });
    const auto back = ToBack();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].call.src, background.Get());
    EXPECT_EQ(back[1].call.src, sprite.Get());
    // The engine adds DDBLT_WAIT to the flags that were queued.
    EXPECT_EQ(back[1].call.flags, DDBLT_WAIT | DDBLT_KEYSRC);
    EXPECT_EQ(Back(20, 20), 0xF800u);
    // The hole spans 2 to 5 in the sprite, so at (20, 20) it covers 22 to 25 on the screen: (23,
    // 23) shows background and (27, 27) is the sprite's last pixel.
    EXPECT_EQ(Back(23, 23), 0x1111u);
    EXPECT_EQ(Back(27, 27), 0xF800u);

    // Moving the sprite repaints the background first, then the keyed picture.
    Frame([&] {
        Draw(background, 0, 0);
        Draw(sprite, 22, 20, DDBLT_KEYSRC);
    });
    const auto again = ToBack();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].call.src, background.Get());
    // The places x = 20 to 28 and 22 to 30 merge into 20 to 30. The background is drawn at the
    // origin, so its source rectangle has the same numbers as the dirty one.
    EXPECT_EQ(again[0].call.srcRect, (RECT{20, 20, 30, 28}));
    EXPECT_EQ(Back(20, 20), 0x1111u);
    EXPECT_EQ(Back(25, 23), 0x1111u);
    EXPECT_EQ(Back(22, 20), 0xF800u);
}

// A mirrored picture must lose the source columns or rows at the opposite end from the screen edge
// that cuts it. Each source pixel has its own value, 0x100 * (y + 1) + x + 1, so a span that is
// off by one shows at once.
TEST_F(DrawEngineTest, APartlyClippedMirroredBlitTakesTheRightSourceSpan) {
    Surface strip = MakeSurface(display_.Interface(), 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(strip, x, y, static_cast<DWORD>(0x100 * (y + 1) + x + 1));
    strip.Touch();
    struct Case {
        const char* name;
        RECT dest;
        DWORD mirror;
        // Expected source pixel (x, y) shown at screen pixel (sx, sy).
        std::function<POINT(int, int)> source;
    };
    // In the first case screen x = 0 is the fourth column of the destination, so it shows source
    // column 7 - 3 = 4, and x = 4 shows column 0. The visible span is thus columns 0 to 4, where
    // an unmirrored blit would show 3 to 7.
    const Case cases[] = {
        {"left to right, cut on the left",
         {-3, 0, 5, 8},
         DDBLTFX_MIRRORLEFTRIGHT,
         [](int x, int y) {
             return POINT{7 - (x + 3), y};
         }},
        {"left to right, cut on the right",
         {kWidth - 4, 10, kWidth + 4, 18},
         DDBLTFX_MIRRORLEFTRIGHT,
         [](int x, int y) {
             return POINT{7 - (x - (kWidth - 4)), y - 10};
         }},
        {"up and down, cut at the top",
         {20, -5, 28, 3},
         DDBLTFX_MIRRORUPDOWN,
         [](int x, int y) {
             return POINT{x - 20, 7 - (y + 5)};
         }},
        {"both ways, cut at the bottom right",
         {kWidth - 2, kHeight - 3, kWidth + 6, kHeight + 5},
         DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN,
         [](int x, int y) {
             return POINT{7 - (x - (kWidth - 2)), 7 - (y - (kHeight - 3))};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDBLTFX fx;
        fx.dwDDFX = c.mirror;
        auto scene = [&] {
            engine_.QueueFill({0, 0, kWidth, kHeight}, 0);
            engine_.QueueBltFx(c.dest, DDBLT_DDFX, &strip, {0, 0, 8, 8}, fx);
        };
        engine_.ForgetFrames();
        Frame(scene);
        RECT visible = c.dest;
        IntersectRectInPlace(visible, {0, 0, kWidth, kHeight});
        auto check = [&] {
            for (int y = visible.top; y < visible.bottom; ++y)
                for (int x = visible.left; x < visible.right; ++x) {
                    const POINT p = c.source(x, y);
                    EXPECT_EQ(Back(x, y), static_cast<DWORD>(0x100 * (p.y + 1) + p.x + 1))
                        << x << "," << y;
                }
        };
        check();
        // A dirty rectangle that cuts the picture again inside the screen.
        RECT part{visible.left + 1, visible.top + 1, visible.right, visible.bottom};
        // The scene is queued unchanged, so the added dirty rectangle is what brings the repaint.
        // Any pixel it misses keeps 0xDEAD and fails the check. The part leaves out the first
        // visible row and column, which cuts the mirrored picture at a second place: {0,0,5,8}
        // becomes {1,1,5,8}.
        screen_.back_.Fill(0xDEAD, &part);
        Frame([&] {
            scene();
            engine_.AddDirtyRect(part);
        });
        check();
    }
}

TEST_F(DrawEngineTest, RequestsOffTheScreen) {
    Surface sprite = Picture(16, 16, 0xF800);
    Frame([&] {
        Draw(sprite, -20, 0);      // wholly left
        Draw(sprite, 0, kHeight);  // wholly below
        Draw(sprite, -8, 4);       // half off
    });
    // The two requests wholly outside are dropped when queued. The third covers x = -8 to 8, so
    // its left 8 columns are cut from both destination and source.
    ASSERT_EQ(engine_.Requests().size(), 1u);
    EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{{0, 4, 8, 20}}));
    const auto back = ToBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].call.destRect, (RECT{0, 4, 8, 20}));
    EXPECT_EQ(back[0].call.srcRect, (RECT{8, 0, 16, 16}));
    // A dirty rectangle wholly off the screen adds nothing, so the count stays at the one from the
    // frame.
    engine_.AddDirtyRect({-10, -10, -1, -1});
    EXPECT_EQ(engine_.Dirty().Count(), 1);
}

TEST_F(DrawEngineTest, ForgetFramesRepaintsEverything) {
    Surface a = Picture(10, 10, 0xF800), b = Picture(10, 10, 0x07E0);
    auto scene = [&] {
        Draw(a, 0, 0);
        Draw(b, 40, 30);
    };
    Frame(scene);
    Frame(scene);
    EXPECT_TRUE(blits_.empty());
    engine_.ForgetFrames();
    Frame(scene);
    // The scene has no background, so forgetting the frames dirties the areas of its two pictures
    // and not the whole screen. They lie apart and are presented one by one.
    EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{{0, 0, 10, 10}, {40, 30, 50, 40}}));
    EXPECT_EQ(ToBack().size(), 2u);
    EXPECT_EQ(ToPrimary().size(), 2u);
}

TEST_F(DrawEngineTest, WhatChangedInPlaceIsRepainted) {
    Surface sprite = Picture(8, 8, 0xF800);
    // The top row holds 1 to 8 from left to right, so its first screen pixel tells a plain picture
    // (1) from a mirrored one (8).
    for (int x = 0; x < 8; ++x) Put(sprite, x, 0, static_cast<DWORD>(x + 1));
    sprite.Touch();
    struct Case {
        const char* name;
        std::function<void()> first, second;
    };
    DDBLTFX plain, mirrored;
    mirrored.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    const RECT at{30, 30, 38, 38}, all{0, 0, 8, 8};
    // Each pair queues the same destination and differs in one property: effect, flags, content or
    // fill colour. Comparing positions alone would miss all of them.
    const Case cases[] = {
        {"mirror switched on", [&] { engine_.QueueBltFx(at, DDBLT_DDFX, &sprite, all, plain); },
         [&] { engine_.QueueBltFx(at, DDBLT_DDFX, &sprite, all, mirrored); }},
        {"key switched on", [&] { engine_.QueueBlt(at, 0, &sprite, all); },
         [&] { engine_.QueueBlt(at, DDBLT_KEYSRC, &sprite, all); }},
        {"new content", [&] { engine_.QueueBlt(at, 0, &sprite, all); },
         [&] {
             sprite.Touch();
             engine_.QueueBlt(at, 0, &sprite, all);
         }},
        {"fill colour", [&] { engine_.QueueFill(at, 1); }, [&] { engine_.QueueFill(at, 2); }},
    };
    for (const Case& c : cases) {
        engine_.ForgetFrames();
        Frame(c.first);
        Frame(c.second);
        EXPECT_EQ(engine_.Dirty().Rects(), (std::vector<RECT>{at})) << c.name;
        EXPECT_EQ(ToBack().size(), 1u) << c.name;
    }
    // The mirrored picture really shows mirrored.
    engine_.ForgetFrames();
    Frame([&] { engine_.QueueBltFx(at, DDBLT_DDFX, &sprite, all, plain); });
    EXPECT_EQ(Back(30, 30), 1u);
    Frame([&] { engine_.QueueBltFx(at, DDBLT_DDFX, &sprite, all, mirrored); });
    EXPECT_EQ(Back(30, 30), 8u);
}

TEST_F(DrawEngineTest, AChangedDrawingOrderIsRepaintedWhereItShows) {
    // Two overlapping pictures and one apart from them, over a background.
    Surface a = Picture(20, 20, 0xF800), b = Picture(20, 20, 0x001F), c = Picture(10, 10, 0x07E0);
    const auto background = [&] { engine_.QueueFill({0, 0, kWidth, kHeight}, 0x1111); };
    const auto drawA = [&] { Draw(a, 10, 10); };
    const auto drawB = [&] { Draw(b, 20, 20); };
    const auto drawC = [&] { Draw(c, 60, 10); };
    struct Case {
        const char* name;
        std::vector<std::function<void()>> first, second;
        DWORD overlap, a, c;  // at (25, 25), (12, 12) and (62, 12) after the change
    };
    // The same requests appear in both frames, so order is the one thing that changes. Swapping a
    // and b puts a on top at (25, 25), while sending both behind the background leaves 0x1111
    // there. The third scene has no c, so its place shows background.
    const Case cases[] = {
        {"swapped", {background, drawA, drawB, drawC}, {background, drawB, drawA, drawC}, 0xF800, 0xF800, 0x07E0},
        {"sent behind the background", {background, drawA, drawB, drawC}, {drawA, drawB, background, drawC},
         0x1111, 0x1111, 0x07E0},
        {"brought before the background", {drawA, drawB, background}, {background, drawA, drawB}, 0x001F,
         0xF800, 0x1111},
        {"the one apart moved down", {background, drawA, drawB, drawC}, {background, drawC, drawA, drawB},
         0x001F, 0xF800, 0x07E0},
    };
    for (const Case& k : cases) {
        engine_.ForgetFrames();
        Frame([&] {
            for (const auto& q : k.first) q();
        });
        Frame([&] {
            for (const auto& q : k.second) q();
        });
        EXPECT_EQ(Back(25, 25), k.overlap) << k.name;
        EXPECT_EQ(Back(12, 12), k.a) << k.name;
        EXPECT_EQ(Back(62, 12), k.c) << k.name;
        EXPECT_EQ(Back(75, 55), 0x1111u) << k.name;
    }
    // The same order again repaints nothing.
    Frame([&] {
        // This frame sets the new order as the one to compare with; the frame after it repeats the
        // order and must blit nothing.
        background();
        drawB();
        drawA();
    });
    Frame([&] {
        background();
        drawB();
        drawA();
    });
    EXPECT_TRUE(blits_.empty());
}

TEST_F(DrawEngineTest, ALostSurfaceIsRestoredAndTheFrameRepaintedInFull) {
    const DWORD colour = 0x07E0;
    Surface background = Picture(kWidth, kHeight, 0x1111);
    Surface sprite = Picture(8, 8, colour);
    auto scene = [&](int x) {
        // x is captured by value because the returned function outlives the parameter; the
        // pictures live as long as the test and are captured by reference.
        return [&, x] {
            Draw(background, 0, 0);
            Draw(sprite, x, 10);
        };
    };
    Frame(scene(10));
    LoseAllSurfaces();
    Frame(scene(12));
    EXPECT_EQ(presented_, DDERR_SURFACELOST);

    // What the main window does: restore, let the pictures reload, forget the frames.
    EXPECT_EQ(screen_.primary_->Restore(), DD_OK);
    EXPECT_EQ(screen_.back_->Restore(), DD_OK);
    for (Surface* s : {&background, &sprite}) {
        ASSERT_TRUE(s->IsLost());
        ASSERT_EQ(s->Get()->Restore(), DD_OK);
    }
    // Restoring gives a surface its memory back but not its pixels, so the pictures must be filled
    // again before the next frame draws from them.
    background.Fill(0x1111, nullptr);
    sprite.Fill(colour, nullptr);
    engine_.ForgetFrames();
    // The failed frame had the sprite at x = 12 too, so a move is not what causes the repaint. The
    // pixel check covers the whole back surface for that reason.
    Frame(scene(12));
    EXPECT_EQ(presented_, DD_OK);
    EXPECT_EQ(ToPrimary(), (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool onSprite = x >= 12 && x < 20 && y >= 10 && y < 18;
            ASSERT_EQ(Back(x, y), onSprite ? colour : 0x1111u) << x << "," << y;
        }
}

TEST_F(DrawEngineTest, OnlyEffectBlitsRetryWhileTheDeviceIsBusy) {
    Surface sprite = Picture(4, 4, 0xF800);
    DDBLTFX fx;
    // The next three blits answer that the device is busy. An effect blit is tried until it
    // succeeds, and every try is recorded.
    SetStillDrawing(3);
    Frame([&] { engine_.QueueBltFx({0, 0, 4, 4}, DDBLT_DDFX, &sprite, {0, 0, 4, 4}, fx); });
    EXPECT_EQ(Back(0, 0), 0xF800u);
    EXPECT_EQ(ToBack().size(), 4u);  // three busy answers, then the blit

    SetStillDrawing(1);
    Frame([&] { Draw(sprite, 10, 0); });
    // A plain blit is tried once, so its busy answer leaves the pixels at 0. The place the first
    // sprite left gets no blit either, because no request covers it.
    EXPECT_EQ(ToBack().size(), 1u);
    EXPECT_EQ(ToBack()[0].call.result, DDERR_WASSTILLDRAWING);
    EXPECT_EQ(Back(10, 0), 0u);
}

TEST_F(DrawEngineTest, PresentMovesByTheClientOrigin) {
    Surface sprite = Picture(4, 4, 0xF800);
    Frame([&] { Draw(sprite, 1, 2); }, POINT{100, 50});
    // The origin moves the destination alone: {1,2,5,6} plus (100, 50) is {101,52,105,56}, while
    // the source stays in back surface coordinates. This must hold before the search below, whose
    // result is used without a check for the end.
    ASSERT_EQ(ToPrimary(), (std::vector<RECT>{{101, 52, 105, 56}}));
    const auto p =
        std::find_if(blits_.begin(), blits_.end(), [](const Recorded& r) { return r.toPrimary; });
    EXPECT_EQ(p->call.srcRect, (RECT{1, 2, 5, 6}));
    EXPECT_EQ(p->call.flags, DDBLT_WAIT);
    EXPECT_EQ(ReadRawSurfacePixel(screen_.primary_, POINT{101, 52}), 0xF800u);
}

}  // namespace
