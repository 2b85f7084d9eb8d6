/*
 * Tests the pictures and sprites that wrap, list, time and group other pictures. A stub counts
 * what reaches it, so a wrapper is judged by the calls it passes on, while pictures that queue
 * fills or blits are judged by the requests in the fixture's engine. Time comes from a virtual
 * clock that the tests advance by hand, and sound goes to a log installed as the sound system.
 * Surfaces of the software display are made only for the tests of colour keys and blitted
 * rectangles.
 */
#include <stdexcept>

#include "engine/pictures/picture_context.h"
#include "engine/sound/sound_system.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/delayed_sound.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/picture_sprite_base.h"
#include "platform/kernel/clock.h"
#include "tests/framework/scene/scene_fixtures.h"

namespace {

// A picture with a hotspot whose draws, starts and readiness are recorded;
// its pixel is x + 100 y + 1 inside, and it is transparent left of column 2.
class StubPicture : public Picture {
public:
    StubPicture(int w, int h, POINT hot = {0, 0}) : w_(w), h_(h), hot_(hot) {}
    void Draw(POINT at) override { draws.push_back(at); }
    // The added 1 keeps the pixel at (0, 0) apart from 0, which PictureHitAt returns for a point
    // outside.
    COLORREF GetPixel(POINT at) override { return static_cast<COLORREF>(at.x + 100 * at.y + 1); }
    bool IsTransparentAt(POINT at) override { return at.x < 2; }
    void GetHotspot(POINT* hot) override { *hot = hot_; }
    void Touch() override { ++touches; }
    void GetSize(int* w, int* h) override {
        *w = w_;
        *h = h_;
    }
    bool IsReady() override {
        ++readyCalls;
        return ready;
    }
    void Start() override { ++starts; }
    bool IsFinished() override { return finished; }
    int GetFrameCount() override { return 20; }
    int GetFrameIndex() override { return frameIndex; }

    int w_, h_;
    POINT hot_;
    std::vector<POINT> draws;
    int touches = 0, readyCalls = 0, starts = 0, frameIndex = 0;
    bool ready = true, finished = false;
};

RefPtr<StubPicture> Stub(int w, int h, POINT hot = {0, 0}) { return MakeRef<StubPicture>(w, h, hot); }

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

class ScenePictureTest : public SceneTest {
protected:
    VirtualClock clock_{5000};
    // Takes the address of clock_ and so must be declared after it: members are destroyed in
    // reverse order, and the clock then outlives this object.
    ScopedKernelClock scoped_{&clock_};
};

TEST_F(ScenePictureTest, HotspotPlacementOfDrawsAndHitTests) {
    auto p = Stub(10, 8, POINT{3, 2});
    DrawPicture(*p, POINT{50, 60});
    ASSERT_EQ(p->draws.size(), 1u);
    // The hotspot is taken off the draw point: 50 - 3 and 60 - 2.
    EXPECT_TRUE(Same(p->draws[0], POINT{47, 58}));
    EXPECT_TRUE(RectsEqual(PictureRectAroundHotspot(*p), RECT{-3, -2, 7, 6}));
    // Points are relative to the hotspot; left and top inclusive.
    EXPECT_EQ(PictureHitAt(POINT{-3, -2}, *p), 1u);
    // The hotspot itself is pixel (3, 2) of the picture, hence 204, while (-3, -2) above is pixel
    // (0, 0) with the value 1.
    EXPECT_EQ(PictureHitAt(POINT{0, 0}, *p), 3u + 200u + 1u);
    // Right and bottom are exclusive: x = 7 would be pixel column 10 and y = 6 pixel row 8, both
    // just past the 10 x 8 picture.
    EXPECT_EQ(PictureHitAt(POINT{7, 0}, *p), 0u);
    EXPECT_EQ(PictureHitAt(POINT{0, 6}, *p), 0u);
    // Column -4 + 3 = -1 lies outside, which counts as transparent.
    EXPECT_TRUE(IsPictureTransparentAt(POINT{-4, 0}, *p));
    EXPECT_TRUE(IsPictureTransparentAt(POINT{-2, 0}, *p));  // the picture's own answer
    EXPECT_FALSE(IsPictureTransparentAt(POINT{0, 0}, *p));
}

TEST_F(ScenePictureTest, AnOffsetMovesTheWrappedPictureAgainstTheDrawPoint) {
    auto fill = MakeRef<FilledRectPicture>(SIZE{5, 4}, 0x1234);
    auto offset = MakeRef<OffsetPicture>(POINT{26, 21}, fill);
    DrawPicture(*offset, POINT{100, 100});
    ASSERT_EQ(Requests().size(), 1u);
    // The offset acts as a hotspot: 100 - 26 = 74 and 100 - 21 = 79, then the 5 x 4 size is added
    // for the far edges.
    EXPECT_TRUE(RectsEqual(Requests()[0].dest_, RECT{74, 79, 79, 83}));
    EXPECT_EQ(Requests()[0].key_, 0x1234u);
    EXPECT_FALSE(Requests()[0].HasSource());
    EXPECT_EQ(PictureHitAt(POINT{-26, -21}, *offset), 0x1234u);
    EXPECT_EQ(PictureHitAt(POINT{0, 0}, *offset), 0u);  // outside the 5 x 4 picture
    EXPECT_FALSE(offset->IsTransparentAt(POINT{0, 0}));

    auto stub = Stub(4, 4, POINT{1, 1});
    auto shifted = MakeRef<OffsetPicture>(POINT{2, 3}, stub);
    POINT hot{};
    shifted->GetHotspot(&hot);
    // The offset is added to the wrapped picture's own hotspot: (2, 3) + (1, 1).
    EXPECT_TRUE(Same(hot, POINT{3, 4}));
    // From here on the calls must pass through to the wrapped picture, and its state must come
    // back unchanged.
    shifted->Start();
    shifted->Touch();
    stub->finished = true;
    stub->frameIndex = 7;
    EXPECT_TRUE(shifted->IsFinished());
    EXPECT_EQ(shifted->GetFrameIndex(), 7);
    EXPECT_EQ(stub->starts, 1);
    EXPECT_EQ(stub->touches, 1);
}

class TestPictureSprite : public PictureSpriteBase {
public:
    using PictureSpriteBase::PictureSpriteBase;
    // Read anew from the field, so a test can swap the sprite's picture or leave it null.
    RefPtr<Picture> GetPicture() override { return picture_; }
    RefPtr<Picture> picture_;
};

TEST_F(ScenePictureTest, PictureSpritesDrawAndHitTestTheirPicture) {
    // Without a picture the sprite has no width and can't be hit, drawing it does nothing, and it
    // counts as ready, so nothing waits for it.
    auto sprite = MakeRef<TestPictureSprite>(POINT{20, 30});
    int w = -1, h = -1;
    sprite->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(sprite->HitTest(POINT{20, 30}));
    sprite->Draw();
    EXPECT_TRUE(sprite->IsReady());

    auto p = Stub(10, 8);
    sprite->picture_ = p;
    EXPECT_TRUE(RectsEqual(sprite->GetRect(), RECT{20, 30, 30, 38}));
    // Less the position (20, 30) this is column 2, the stub's first opaque one. The next point
    // falls on column 1 and misses.
    EXPECT_TRUE(sprite->HitTest(POINT{22, 30}));
    EXPECT_FALSE(sprite->HitTest(POINT{21, 30}));
    sprite->Draw();
    ASSERT_EQ(p->draws.size(), 1u);
    EXPECT_TRUE(Same(p->draws[0], POINT{20, 30}));
    sprite->SetShowPicture(false);
    sprite->Draw();
    EXPECT_EQ(p->draws.size(), 1u);

    p->ready = false;
    EXPECT_FALSE(sprite->IsReady());
    p->ready = true;
    auto pointer = Stub(1, 1);
    pointer->ready = false;
    // The cursor picture counts for readiness too. The sprite's own picture is ready again, so
    // only the pointer holds it back here.
    sprite->SetCursorPicture(pointer);
    EXPECT_FALSE(sprite->IsReady());

    // An opaque blank picture is an invisible hit area.
    sprite->picture_ = MakeRef<BlankPicture>(SIZE{5, 5}, false);
    // Showing is still switched off at this point, so the hit test doesn't depend on the picture
    // being drawn.
    EXPECT_TRUE(sprite->HitTest(POINT{20, 30}));
    sprite->picture_ = MakeRef<BlankPicture>(SIZE{5, 5}, true);
    EXPECT_FALSE(sprite->HitTest(POINT{20, 30}));
    sprite->SetShowPicture(true);
    sprite->Draw();
    // The stub records its draws without queueing them, and the blank picture queues nothing even
    // when shown.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ScenePictureTest, AFrameListShowsItsCurrentFrameWithThatFramesHotspot) {
    auto a = Stub(4, 10);
    auto b = Stub(12, 3, POINT{2, 1});
    auto list = MakeRef<FrameList>(a);
    EXPECT_EQ(a->starts, 1);  // frame 0 is selected at construction
    list->Add(b);
    int w = 0, h = 0;
    // The size is the largest width and the largest height over the frames, here 12 from b and 10
    // from a, and no single frame need have it.
    list->GetSize(&w, &h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(list->Count(), 2);
    list->Draw(POINT{10, 10});
    list->SetIndex(1);
    EXPECT_EQ(b->starts, 1);
    list->Draw(POINT{10, 10});
    ASSERT_EQ(a->draws.size(), 1u);
    ASSERT_EQ(b->draws.size(), 1u);
    // b's hotspot (2, 1) is taken off by the list's own Draw, which a direct call shows.
    EXPECT_TRUE(Same(b->draws[0], POINT{8, 9}));
    // Pixels are asked for relative to the current frame's hotspot too: (0, 0) is pixel (2, 1) of
    // b. One column to the left is column 1, which is transparent.
    EXPECT_EQ(list->GetPixel(POINT{0, 0}), 2u + 100u + 1u);
    EXPECT_TRUE(list->IsTransparentAt(POINT{-1, 0}));

    // Indices outside the list are ignored, so the current frame stays 1. GetFrame answers them
    // with null.
    list->SetIndex(2);
    list->SetIndex(-1);
    EXPECT_EQ(list->GetIndex(), 1);
    EXPECT_FALSE(list->GetFrame(2));
    b->frameIndex = 4;
    EXPECT_EQ(list->GetFrameIndex(), 4);
    // Only the current frame is touched.
    list->Touch();
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(a->touches, 0);

    a->ready = false;
    EXPECT_FALSE(list->IsReady());
    EXPECT_EQ(b->readyCalls, 1);  // every frame restores, also after a failure

    // A list without frames must accept the same calls: it draws nothing, is transparent and
    // counts as ready.
    auto empty = FrameList::FrameListEmpty();
    empty->Draw(POINT{0, 0});
    EXPECT_EQ(empty->GetPixel(POINT{0, 0}), 0u);
    EXPECT_TRUE(empty->IsTransparentAt(POINT{0, 0}));
    EXPECT_TRUE(empty->IsReady());
}

TEST_F(ScenePictureTest, AnIndexedPictureOverAFinishedClockKeepsItsLastFrame) {
    auto list = FrameList::FrameListEmpty();
    std::vector<RefPtr<StubPicture>> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(Stub(5 + i, 5));
        list->Add(frames.back());
    }
    auto clock = MakeRef<FrameClock>(10, 1, false);
    clock->AddFrameRange(0, 2);
    auto picture = MakeRef<IndexedPicture>(list, clock);
    EXPECT_EQ(picture->GetFrameCount(), 3);
    // The clock moves one step each 100 ms, so 150 ms falls in step 1, whose frame is 6 wide.
    clock_.AdvanceMs(150);
    EXPECT_EQ(picture->CurrentIndex(), 1);
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    EXPECT_EQ(w, 6);
    // 250 ms in all is step 2, still running, and gives the first of the two draws of the last
    // frame.
    clock_.AdvanceMs(100);
    picture->Draw(POINT{0, 0});
    // Now well past the 300 ms of the three steps. The index must not run off the list, so the
    // second draw shows frame 2 again.
    clock_.AdvanceMs(1000);
    EXPECT_TRUE(picture->IsFinished());
    picture->Draw(POINT{0, 0});
    EXPECT_EQ(frames[2]->draws.size(), 2u);
    EXPECT_EQ(picture->GetFrameIndex(), 3);  // the total once the clock ended
    // Starting again rewinds a finished sequence.
    picture->Start();
    EXPECT_EQ(picture->CurrentIndex(), 0);
    EXPECT_EQ(picture->GetFrameIndex(), 0);
    EXPECT_FALSE(picture->IsFinished());
}

// Records the calls as text in the order they come. The number after stop is the fade, not the
// handle.
class SoundLog : public NullSoundSystem {
public:
    int PlaySample(const char* name, int, int, int) override {
        calls.push_back(std::string("play ") + name);
        // Not zero, because Stop leaves out handle 0 and the tests expect to see the stops.
        return 1;
    }
    int LoadSample(const char* name) override {
        calls.push_back(std::string("load ") + name);
        return 1;
    }
    void Stop(int handle, int fade) override {
        if (handle) calls.push_back("stop " + std::to_string(fade));
    }
    std::vector<std::string> calls;
};

TEST_F(ScenePictureTest, AnAnimationPlaysItsSoundEachTimeTheSequenceReachesTheStep) {
    SoundLog sound;
    SetTheSoundSystem(&sound);
    {
        // The inner block lets the animation and its sound go while the log is still installed.
        auto list = MakeRef<FrameList>(Stub(2, 2));
        list->Add(Stub(2, 2));
        auto clock = MakeRef<FrameClock>(10, 0, false);
        clock->AddFrameRange(0, 1);
        // Makes the sequence 0, 1, 0: two frames but three steps, so a step number isn't a frame
        // number.
        clock->AddFrame(0);
        auto anim = MakeRef<AnimationPicture>(list, clock);
        anim->SetSound(MakeRef<SampleSound>("ding", 100), 1, true);
        EXPECT_EQ(sound.calls, (std::vector<std::string>{"load wav\\ding"}));
        sound.calls.clear();
        // Seven passes 100 ms apart make two full rounds and one step more. Step 1 is reached at
        // 100 and at 400 ms.
        for (int i = 0; i < 7; ++i) {
            anim->Draw(POINT{0, 0});
            anim->Draw(POINT{0, 0});  // the same step twice: one play
            clock_.AdvanceMs(100);
        }
        // Steps 0 1 2 0 1 2 0: the sound's step comes twice.
        EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop 0", "play wav\\ding", "stop 0", "play wav\\ding"}));
        sound.calls.clear();
    }
    // The global pointer must not outlast the local log.
    SetTheSoundSystem(nullptr);
}

TEST_F(ScenePictureTest, AGroupStartsItsEntriesWhenTheMasterReachesTheirStartValue) {
    auto second = Stub(4, 4, POINT{5, 0});
    auto master = Stub(10, 10);
    auto group = MakeRef<PictureGroup>(second, 5);
    group->Add(master, 2);  // the smallest start value: the master
    int w = 0, h = 0;
    group->GetSize(&w, &h);
    // The box joins both entries around a common hotspot: second spans -5 to -1 and the master 0
    // to 10.
    EXPECT_EQ(w, 15);  // from -5 to 10
    EXPECT_EQ(h, 10);

    group->Start();
    EXPECT_EQ(master->starts, 1);
    // One short of second's start value 5, so only the master is drawn.
    master->frameIndex = 4;
    group->Draw(POINT{50, 50});
    EXPECT_EQ(master->draws.size(), 1u);
    EXPECT_TRUE(second->draws.empty());
    EXPECT_FALSE(group->IsFinished());
    master->frameIndex = 5;
    // Two draws at value 5 start the second entry once but draw it both times.
    group->Draw(POINT{50, 50});
    group->Draw(POINT{50, 50});
    EXPECT_EQ(second->starts, 1);
    ASSERT_EQ(second->draws.size(), 2u);
    EXPECT_TRUE(Same(second->draws[0], POINT{45, 50}));
    // Frame index and count are the master's alone.
    EXPECT_EQ(group->GetFrameIndex(), 5);
    EXPECT_EQ(group->GetFrameCount(), 20);
    EXPECT_EQ(group->GetPixel(POINT{1, 1}), 102u);  // the master's

    // Once the master has finished every entry is drawn.
    group->Start();
    // Starting the group has made the second entry wait again. Index 0 is below its start value,
    // but the finished master lets it start a second time, and it is drawn once more.
    master->frameIndex = 0;
    master->finished = true;
    group->Draw(POINT{0, 0});
    EXPECT_EQ(second->starts, 2);
    EXPECT_EQ(second->draws.size(), 3u);
    // The master's end isn't enough: the group is finished once its second entry is as well.
    second->finished = true;
    EXPECT_TRUE(group->IsFinished());
    group->Touch();
    EXPECT_EQ(second->touches + master->touches, 2);
}

// A surface picture over a surface of the software display.
class SurfaceStub : public SurfacePicture {
public:
    SurfaceStub(Surface s, int w, int h) : surface_(std::move(s)), w_(w), h_(h) {}
    Surface* GetSurface() override { return &surface_; }
    void GetSize(int* w, int* h) override {
        *w = w_;
        *h = h_;
    }
    // Not (0, 0), so a draw that takes the hotspot off lands elsewhere than one that doesn't.
    void GetHotspot(POINT* hot) override { *hot = POINT{1, 2}; }
    Surface surface_;
    int w_, h_;
};

class SurfacePictureTest : public ScenePictureTest {
protected:
    // Creates the display and trades the first interface for IDirectDraw2. Failures throw, as
    // googletest's fatal assertions can't be used in a constructor.
    SurfacePictureTest() {
        IDirectDraw* first = nullptr;
        if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("no display");
        void* second = nullptr;
        const HRESULT result = first->QueryInterface(IID_IDirectDraw2, &second);
        // Released whether or not the query worked, since a successful query gives the second
        // interface a reference of its own.
        first->Release();
        if (FAILED(result)) throw std::runtime_error("no IDirectDraw2");
        dd_ = static_cast<IDirectDraw2*>(second);
    }
    ~SurfacePictureTest() override { dd_->Release(); }
    RefPtr<SurfaceStub> MakePicture(int w, int h) {
        DDSURFACEDESC desc;
        InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
        // DirectDraw reads width and height only when these flags are set.
        desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(w);
        desc.dwHeight = static_cast<DWORD>(h);
        IDirectDrawSurface2* made = nullptr;
        if (FAILED(CreateSurface(&made, dd_, &desc))) throw std::runtime_error("no surface");
        return MakeRef<SurfaceStub>(Surface(made), w, h);
    }
    IDirectDraw2* dd_ = nullptr;
};

TEST_F(SurfacePictureTest, TheColourKeyComesFromAPixelOrTheStoredColour) {
    auto p = MakePicture(8, 8);
    // A single pixel in another colour, so the key shows which point was read.
    RECT corner{0, 0, 1, 1};
    p->GetSurface()->Fill(0x1111, nullptr);
    p->GetSurface()->Fill(0x0F0F, &corner);
    SetColorKeyFromPixel(POINT{3, 3}, *p);
    EXPECT_EQ(p->ColourKey(), 0x1111);
    SetColorKeyFromPixel(POINT{0, 0}, *p);
    EXPECT_EQ(p->ColourKey(), 0x0F0F);
    p->SetColourKey(0x2222);
    // The point (-1, -1) stands for no pixel: the colour stored before, 0x2222, is kept and set on
    // the surface as its source key.
    SetColorKeyFromPixel(POINT{-1, -1}, *p);
    EXPECT_EQ(p->ColourKey(), 0x2222);
    DDCOLORKEY key{};
    ASSERT_EQ(p->GetSurface()->Get()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0x2222u);

    // Nothing stored and no point: the surface keeps no key.
    auto fresh = MakePicture(2, 2);
    SetColorKeyFromPixel(POINT{-1, -1}, *fresh);
    EXPECT_EQ(fresh->ColourKey(), -1);
    EXPECT_NE(fresh->GetSurface()->Get()->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
}

TEST_F(SurfacePictureTest, RectanglesOfASurfaceAreBlittedWithTheirEffects) {
    auto p = MakePicture(32, 16);
    DDBLTFX fx;
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    auto cut = MakeRef<BlitFxPicture>(p, RECT{8, 4, 18, 10}, DDBLT_DDFX, &fx);
    int w = 0, h = 0;
    // The size is that of the cut, 18 - 8 by 10 - 4, not that of the 32 x 16 surface.
    cut->GetSize(&w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
    cut->Draw(POINT{100, 50});
    ASSERT_EQ(Requests().size(), 1u);
    const BlitRequest& r = Requests()[0];
    // Drawn directly, the cut starts exactly at the given point. The hotspot (1, 2) of the picture
    // beneath isn't taken off, and the size isn't scaled.
    EXPECT_TRUE(RectsEqual(r.dest_, RECT{100, 50, 110, 56}));
    EXPECT_TRUE(RectsEqual(r.src_, RECT{8, 4, 18, 10}));
    // The picture isn't keyed yet, so the effect flag must arrive without a source key.
    EXPECT_EQ(r.flags_ & (DDBLT_DDFX | DDBLT_KEYSRC), static_cast<DWORD>(DDBLT_DDFX));
    EXPECT_EQ(r.fx_.dwDDFX, static_cast<DWORD>(DDBLTFX_MIRRORLEFTRIGHT));
    EXPECT_EQ(r.source_, p->GetSurface());

    p->SetTransparencyMode(SurfacePicture::kKeyed);
    p->SetColourKey(0);
    p->GetSurface()->Fill(0, nullptr);
    // Pixel (9, 5) of the surface is (1, 1) of the cut, which begins at (8, 4). It is the one
    // pixel that differs from the key 0, so it alone is opaque.
    RECT spot{9, 5, 10, 6};
    p->GetSurface()->Fill(0xFFFF, &spot);
    EXPECT_FALSE(cut->IsTransparentAt(POINT{1, 1}));
    EXPECT_TRUE(cut->IsTransparentAt(POINT{0, 0}));

    // Empties the queue, so the next request is the first again.
    BeginFrame();
    BlitPictureRect(RECT{0, 0, 4, 4}, *p, POINT{10, 10}, 0, nullptr);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_TRUE(RectsEqual(Requests()[0].dest_, RECT{9, 8, 13, 12}));  // less the hotspot (1, 2)
    // No flags were passed in: the key flag comes from the picture's transparency mode, set to
    // keyed above.
    EXPECT_NE(Requests()[0].flags_ & DDBLT_KEYSRC, 0u);
    // Without effects the request still carries a structure with its size filled in, which
    // DirectDraw requires of a DDBLTFX.
    EXPECT_EQ(Requests()[0].fx_.dwSize, static_cast<DWORD>(kBltFxSize));
}

TEST_F(ScenePictureTest, ADelayedSoundPlaysOnlyWhileItsCreatorHoldsIt) {
    SoundLog sound;
    SetTheSoundSystem(&sound);
    {
        auto kept = MakeRef<DelayedSound>("hello", 700);
        RefPtr<DelayedSound> dropped = MakeRef<DelayedSound>("bye", 300);
        ASSERT_EQ(host_.once_.size(), 2u);
        EXPECT_EQ(host_.once_[0].interval, 700);
        // Gives up the only strong reference. The host's entry is weak and doesn't keep the sound
        // alive.
        dropped = nullptr;
        for (auto& weak : host_.weak_) {
            // Locking gives null for the dropped sound, so its timer is passed over and only hello
            // plays. For the kept one the reference holds the target during the call.
            if (RefPtr<TimerClient> target = weak.Lock()) target->OnTimer(700, 0);
        }
        EXPECT_EQ(sound.calls, (std::vector<std::string>{"play wav\\hello"}));
        EXPECT_TRUE(kept->GetSound());
    }
    host_.weak_.clear();
    SetTheSoundSystem(nullptr);
}

TEST_F(ScenePictureTest, TheCursorIsClampedAndSelectsShapesOfItsPicture) {
    TestCursor cursor;
    cursor.MoveTo(POINT{700, 500});
    // The last position on a 640 x 480 screen is one less than its width and height.
    EXPECT_TRUE(Same(cursor.GetPos(), POINT{639, 479}));
    cursor.MoveBy(POINT{-1000, -1000});
    EXPECT_TRUE(Same(cursor.GetPos(), POINT{0, 0}));
    EXPECT_EQ(cursor.GetShape(), 0);
    cursor.SetShape(1);  // a plain picture has no shapes

    auto shapes = MakeRef<FrameList>(Stub(2, 2));
    auto second = Stub(3, 3);
    shapes->Add(second);
    // The default is the first frame itself while the current picture is the whole list, so the
    // two differ until Refresh.
    cursor.default_ = shapes->GetFrame(0);
    cursor.picture_ = shapes;
    cursor.SetShape(1);
    EXPECT_EQ(cursor.GetShape(), 1);
    EXPECT_EQ(second->starts, 1);
    cursor.SetShape(1);
    EXPECT_EQ(second->starts, 1);  // already shown: not started again
    // Shapes outside the list leave the current one in place.
    cursor.SetShape(2);
    cursor.SetShape(-1);
    EXPECT_EQ(cursor.GetShape(), 1);
    second->ready = false;
    EXPECT_FALSE(cursor.IsReady());
    // Puts the default picture back in place of the list.
    cursor.Refresh();
    EXPECT_EQ(cursor.picture_, cursor.default_);
}

}  // namespace
