/*
 * Checks the reader of animation description files, from the text to the pictures it yields. Read
 * writes the text as men.txt and parses it; each anim block becomes one entry of the resulting
 * list, in order. The entry is an animation whose clock holds the sequence, speed and loops, or a
 * wrapper or blank picture in its place. Blocks draw on the picture source named last before them
 * by a frames or aframes statement.
 */
#include "framework/scene/animation_description.h"

#include "engine/sound/sound_system.h"
#include "engine/video/video_picture.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/offset_picture.h"
#include "platform/kernel/clock.h"
#include "tests/framework/scene/asset_fixtures.h"

namespace {

// One magenta pixel in the top left corner on a blue picture.
uint32_t Cornered(int x, int y) { return x == 0 && y == 0 ? 0xFF00FF : 0x0000FF; }

class LoadLog : public NullSoundSystem {
public:
    int LoadSample(const char* name) override {
        // Notes the name and returns a handle, so the load counts as a success.
        loads.push_back(name);
        return 1;
    }
    std::vector<std::string> loads;
};

class AnimationDescriptionTest : public AssetTest {
protected:
    AnimationDescriptionTest() {
        // Frame i is 4 + i pixels wide, so a measured width tells which frame is shown. The base
        // constructor has already moved into the test's own folder, which is where these relative
        // paths lead.
        for (int i = 0; i < 4; ++i) WriteBmp("gfx/anims/men/walk0" + std::to_string(i) + ".bmp", 4 + i, 4, Cornered);
    }
    RefPtr<FrameList> Read(const std::string& text) {
        WriteText("gfx/anims/men.txt", text);
        return ReadAnimationDescription("gfx\\anims\\", "men");
    }
    // Null for a blank picture, and also for a block with an offset, whose animation sits inside
    // an OffsetPicture.
    static AnimationPicture* Animation(FrameList& list, int i) {
        return dynamic_cast<AnimationPicture*>(list.GetFrame(i).get());
    }
    // The animation must not be null.
    static FrameClock* ClockOf(AnimationPicture* a) { return dynamic_cast<FrameClock*>(a->Clock().get()); }

    VirtualClock clock_{1000};
    // Holds a pointer to clock_, so it has to be declared after it and destroyed before it.
    ScopedKernelClock scoped_{&clock_};
};

TEST_F(AnimationDescriptionTest, ABlockCyclesItsFramesForEverByDefault) {
    // The numbers fit walk00 to walk03: first number 0, four pictures, two digits.
    RefPtr<FrameList> list = Read("frames = walk , 0 , 4 , 2\n"
                                  "anim speed = 8 frames = 0,1,2,3 , 2 , 1 anim_end\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    AnimationPicture* a = Animation(*list, 0);
    ASSERT_TRUE(a);
    FrameClock* c = ClockOf(a);
    EXPECT_EQ(c->Sequence(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(c->Speed(), 8);
    EXPECT_EQ(c->TotalSteps(), -1);
    EXPECT_FALSE(a->GetSound());
    EXPECT_EQ(a->Frames()->Count(), 4);
    list->SetIndex(0);
    std::vector<int> widths;
    for (int i = 0; i < 7; ++i) {
        int w = 0, h = 0;
        a->GetSize(&w, &h);
        widths.push_back(w);
        // Speed 8 is eight steps a second, 1000 / 8 = 125 ms each. Six steps make a round, so the
        // seventh sample, at 750 ms, shows frame 0 again with width 4.
        clock_.AdvanceMs(125);
    }
    EXPECT_EQ(widths, (std::vector<int>{4, 5, 6, 7, 6, 5, 4}));
    EXPECT_FALSE(a->IsFinished());
}

TEST_F(AnimationDescriptionTest, AttributesTakeTheLastValueAndFramesAppend) {
    LoadLog sound;
    SetTheSoundSystem(&sound);
    RefPtr<FrameList> list = Read("frames = walk , 0 , 4 , 2\n"
                                  "anim loops = 3 speed = 2 speed = 5 keep = on frames = 3 frames = 2 , 1\n"
                                  "  sound = step start = 2 offset = 26 , 21 anim_end\n"
                                  "anim keep = false keep = 1 loops = 0 frames = 0 anim_end\n"
                                  "anim keep = true keep = off frames = 1 anim_end\n");
    // The log is a local object, and a failing assertion below would return with the global still
    // pointing at it.
    SetTheSoundSystem(nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    // The offset wraps the whole animation, so the outer picture has to be opened first.
    auto* shifted = dynamic_cast<OffsetPicture*>(list->GetFrame(0).get());
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->Offset().x, 26);
    EXPECT_EQ(shifted->Offset().y, 21);
    auto* a = dynamic_cast<AnimationPicture*>(shifted->Wrapped().get());
    ASSERT_TRUE(a);
    // The two frames attributes join to 3, 2, 1, while the second speed replaces the first.
    EXPECT_EQ(ClockOf(a)->Sequence(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ClockOf(a)->Speed(), 5);
    EXPECT_EQ(ClockOf(a)->Loops(), 3);
    EXPECT_TRUE(ClockOf(a)->Keeps());
    ASSERT_TRUE(a->GetSound());
    EXPECT_EQ(a->GetSound()->FileName(), "gfx\\anims\\men\\step");
    EXPECT_EQ(a->SoundStep(), 2);
    EXPECT_EQ(sound.loads, (std::vector<std::string>{"wav\\gfx\\anims\\men\\step"}));  // preloaded

    // The later keep wins here too: false then 1 gives true, on then off would give false. loops =
    // 0 is stored as 0 and stays apart from the default -1, which plays for ever.
    EXPECT_TRUE(ClockOf(Animation(*list, 1))->Keeps());
    EXPECT_EQ(ClockOf(Animation(*list, 1))->Loops(), 0);
    EXPECT_FALSE(ClockOf(Animation(*list, 2))->Keeps());
    EXPECT_EQ(ClockOf(Animation(*list, 2))->Loops(), -1);
    EXPECT_EQ(ClockOf(Animation(*list, 2))->Speed(), 1);
}

TEST_F(AnimationDescriptionTest, ANameLoadedOnceIsReusedWhateverTheNumbers) {
    RefPtr<FrameList> list = Read("frames = walk , 0 , 4 , 2\n"
                                  "anim frames = 0 anim_end\n"
                                  "frames = other , 0 , 1 , 2\n"
                                  "frames = walk , 2 , 2 , 2\n"
                                  "anim frames = 1 anim_end\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    // The second walk statement asks for other numbers but gets the list loaded first, with all
    // four pictures, although another name was read in between.
    EXPECT_EQ(Animation(*list, 0)->Frames().get(), Animation(*list, 1)->Frames().get());
    EXPECT_EQ(Animation(*list, 1)->Frames()->Count(), 4);
}

TEST_F(AnimationDescriptionTest, ParsingStopsAtTheFirstStatementThatDoesNotMatch) {
    // blocks counts the entries finished before the parser stopped; the block in which it stops is
    // not added. aframes takes no numbers or two, so one number stops it, as do an empty block, a
    // trailing comma, a missing anim_end and an unknown word. Hexadecimal numbers and leading
    // zeros are accepted.
    const struct {
        const char* text;
        int blocks;
    } cases[] = {
        {"", 0},
        {"frames = walk , 0 , 4 , 2 anim frames = 0 anim_end aframes = clip , 5 anim frames = 0 anim_end", 1},
        {"frames = walk , 0 , 4 , 2 anim frames = 0 anim_end anim anim_end anim frames = 1 anim_end", 1},
        {"frames = walk , 0 , 4 anim frames = 0 anim_end", 0},
        {"frames = walk , 0 , 4 , 2 anim frames = 0 , anim_end", 0},
        {"frames = walk , 0 , 4 , 2 anim speed = 8 frames = 0 anim frames = 1 anim_end", 0},
        {"frames = walk , 0 , 4 , 2 anim frames = 0 anim_end bogus anim frames = 1 anim_end", 1},
        {"frames = walk , 0 , 4 , 2 anim keep = maybe frames = 0 anim_end", 0},
        {"frames = walk , 0x0 , 04 , 2 anim frames = 0x3 anim_end", 1},
    };
    for (const auto& c : cases) {
        RefPtr<FrameList> list = Read(c.text);
        ASSERT_TRUE(list) << c.text;
        EXPECT_EQ(list->Count(), c.blocks) << c.text;
    }
    // Only a missing file gives null; an empty or broken text still gives a list.
    EXPECT_FALSE(ReadAnimationDescription("gfx\\anims\\", "absent"));
}

TEST_F(AnimationDescriptionTest, BlocksWithoutFramesToPlayKeepTheirPlace) {
    RefPtr<FrameList> list = Read("anim speed = 3 frames = 0 anim_end\n"
                                  "frames = walk , 0 , 4 , 2\n"
                                  "anim speed = 3 anim_end\n"
                                  "frames = none , 0 , 2 , 2\n"
                                  "anim frames = 0 anim_end\n"
                                  "frames = walk , 0 , 0 , 0\n"
                                  "anim frames = 1 anim_end\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 4);
    // The three blanks are a block before any source, a block without frames, and a source whose
    // files are missing. They keep their places so that later blocks keep their numbers. The last
    // block plays because walk is already loaded, whatever its zeros say.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dynamic_cast<BlankPicture*>(list->GetFrame(i).get())) << i;
    EXPECT_TRUE(Animation(*list, 3));
}

TEST_F(AnimationDescriptionTest, ClipFramesAreShownByNumber) {
    WriteFilm("gfx/anims/men/fly.av", 6, 4, 5);
    RefPtr<FrameList> list = Read("aframes = fly\n"
                                  "anim frames = 4 , 0 anim_end\n"
                                  "aframes = fly , 1 , 1\n"
                                  "aframes = nofilm , 2 , 2\n"
                                  "anim frames = 0 anim_end\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    AnimationPicture* a = Animation(*list, 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Frames()->Count(), 5);
    // Held in a RefPtr because clip is a bare pointer into it.
    RefPtr<Picture> shown = a->Frames()->GetFrame(4);
    auto* clip = dynamic_cast<FrameVideoPicture*>(shown.get());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ShownFrame(), 4);
    EXPECT_NE(clip->ColourKey(), -1);
    // Five frames are numbered 0 to 4, and one past the end gives null.
    EXPECT_FALSE(a->Frames()->GetFrame(5));
    // The missing film still replaces fly as the current source, so the block is blank instead of
    // falling back on the film before it.
    EXPECT_TRUE(dynamic_cast<BlankPicture*>(list->GetFrame(1).get()));
}

}  // namespace
