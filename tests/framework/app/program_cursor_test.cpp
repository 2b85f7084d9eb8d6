/*
 * Checks the mouse pointer: which shape stays selected, which picture is drawn and where. Some
 * tests give a cursor probe pictures whose animation they end themselves; others let
 * MakeProgramCursor build the shapes from configuration text. The last one writes film files and
 * compares each clip's colour key with the pixels on its surface. Without cursor files the shapes
 * are empty pictures that count as finished, and the test of still shapes and played clips relies
 * on that.
 */
#include "framework/app/program_cursor.h"

#include <gtest/gtest.h>

#include "engine/config/config_text.h"
#include "engine/display/surface.h"
#include "engine/pictures/surface_picture.h"
#include "framework/scene/offset_picture.h"
#include "tests/framework/scene/asset_fixtures.h"

namespace {

// A picture whose animation the test ends; it records where it was drawn.
class ProbePicture : public Picture {
public:
    void Draw(POINT at) override {
        drawn = true;
        where = at;
    }
    void GetSize(int* width, int* height) override { *width = *height = 4; }
    bool IsFinished() override { return finished; }
    bool finished = false;
    bool drawn = false;
    POINT where{};
};

// Holds the same pictures twice. The typed pointers in probes let a test set finished or read
// drawn, and still name the first picture after the list's frame 0 was replaced.
struct Shapes {
    std::vector<RefPtr<ProbePicture>> probes;
    RefPtr<FrameList> list;
};

Shapes MakeShapes(int count) {
    Shapes s;
    for (int i = 0; i < count; ++i) s.probes.push_back(MakeRef<ProbePicture>());
    // The list is built around its first picture, so count must be at least 1. A probe's index is
    // also its shape number.
    s.list = RefPtr<FrameList>(new FrameList(s.probes[0]));
    for (int i = 1; i < count; ++i) s.list->Add(s.probes[static_cast<std::size_t>(i)]);
    return s;
}

TEST(ProgramCursor, OnlyClipsPlayedOnceFallBackToTheArrow) {
    // 0 arrow, 1 second arrow, 2 looping clip, 3 and 4 clips played once,
    // then still shapes an activity selects (notes, colours).
    Shapes s = MakeShapes(8);
    MultiCursor cursor(640, 480, s.list, {3, 4});
    struct Case {
        int shape;
        bool finished;
        int after;  // the shape after some draws
    };
    const Case cases[] = {
        {2, false, 2},  // a looping clip stays
        {3, true, 0},   // a clip that played once falls back
        {4, false, 4},  // ... not before it has played
        {1, true, 1},   // still pictures stay, also finished ones
        {5, true, 5},
        {7, true, 7},
        {9, true, 0},   // outside the list: ignored, the arrow stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // Each case starts from the arrow, so shape 9, which is ignored, leaves 0 and not the
        // shape of the case before.
        cursor.SetShape(0);
        cursor.SetShape(c.shape);
        // Shape 9 has no probe, so the index is checked first.
        if (c.shape < 8) s.probes[static_cast<std::size_t>(c.shape)]->finished = c.finished;
        for (int frame = 0; frame < 3; ++frame) cursor.Draw();
        EXPECT_EQ(cursor.GetShape(), c.after);
    }
}

TEST(ProgramCursor, TheProgramsCursorKeepsAStillShapeAndDropsAPlayedClip) {
    // No cursor files here: the clips are empty pictures, which have played.
    Registry config;
    ParseConfigString(config, "[\\TROVIK] ScenCursor=1 [\\TROVIK\\NUTY] Cursor=8 [\\TROVIK\\MIX] Cursor=1 ColoursCount=2");
    RefPtr<ProgramCursor> cursor = MakeProgramCursor(config, 640, 480);
    // Five basic shapes, 2 for ScenCursor, 8 for the NUTY cursor and 2 colours make 17.
    ASSERT_EQ(dynamic_cast<MultiCursor&>(*cursor).Shapes()->Count(), 17);
    for (int shape = 1; shape < 17; ++shape) {
        SCOPED_TRACE(shape);
        cursor->SetShape(shape);
        for (int frame = 0; frame < 3; ++frame) cursor->Draw();
        // Shapes 3 to 6 are the clips played once here. With no files they are finished from the
        // start, so they drop to the arrow.
        EXPECT_EQ(cursor->GetShape(), shape >= 3 && shape <= 6 ? 0 : shape);
    }
}

TEST(ProgramCursor, AnElementsPointerReplacesOnlyTheArrow) {
    Shapes s = MakeShapes(3);
    MultiCursor cursor(640, 480, s.list);
    RefPtr<ProbePicture> own = MakeRef<ProbePicture>();
    cursor.SetShape(2);
    cursor.SetPicture(own);
    // Frame 0 is replaced while shape 2 stays selected, so the element's pointer appears only when
    // the arrow is selected again. Refresh puts the first arrow back.
    EXPECT_EQ(s.list->GetFrame(0).get(), own.get());
    EXPECT_EQ(s.list->GetFrame(2).get(), s.probes[2].get());
    EXPECT_EQ(cursor.GetShape(), 2);
    cursor.Refresh();
    EXPECT_EQ(s.list->GetFrame(0).get(), s.probes[0].get());

    cursor.SetShape(0);
    // Beyond the 640 x 480 area, so the picture is drawn at the last pixel, (639, 479).
    cursor.MoveTo(POINT{700, 500});
    cursor.SetPicture(own);
    cursor.Draw();
    EXPECT_TRUE(own->drawn);
    EXPECT_EQ(own->where.x, 639);
    EXPECT_EQ(own->where.y, 479);
    own->drawn = false;
    cursor.hidden_ = true;
    cursor.Draw();
    EXPECT_FALSE(own->drawn);
}

TEST(ProgramCursor, APictureCursorHoldsOnePicture) {
    RefPtr<ProbePicture> arrow = MakeRef<ProbePicture>(), own = MakeRef<ProbePicture>();
    PictureCursor cursor(640, 480, arrow);
    cursor.SetPicture(own);
    // With a single picture there is nothing to select: the number is ignored and the shape stays
    // 0.
    cursor.SetShape(3);
    EXPECT_EQ(cursor.GetShape(), 0);
    cursor.Draw();
    EXPECT_TRUE(own->drawn);
    EXPECT_FALSE(arrow->drawn);
    cursor.Refresh();
    cursor.Draw();
    EXPECT_TRUE(arrow->drawn);
}

TEST(ProgramCursor, TheConfigurationChoosesTheShapes) {
    struct Case {
        const char* text;
        bool single;
        // Checked for a MultiCursor only; in the single case the number is not used.
        int shapes;
    };
    // Five shapes are the base. ScenCursor adds 2, the NUTY value adds itself (5 + 3 = 8) and MIX
    // adds its ColoursCount (5 + 2 + 4 = 11). SingleCursor wins over ScenCursor.
    const Case cases[] = {
        {"", false, 5},
        {"[\\TROVIK] ScenCursor=1", false, 7},
        {"[\\TROVIK] [\\TROVIK\\NUTY] Cursor=3", false, 8},
        {"[\\TROVIK] ScenCursor=1 [\\TROVIK\\MIX] Cursor=1 ColoursCount=4", false, 11},
        {"[\\TROVIK] SingleCursor=1 ScenCursor=1", true, 1},
    };
    for (const Case& c : cases) {
        Registry config;
        ParseConfigString(config, c.text);
        // No cursor files here: every shape draws nothing, and nothing fails.
        RefPtr<ProgramCursor> cursor = MakeProgramCursor(config, 640, 480);
        ASSERT_TRUE(cursor) << c.text;
        auto* multi = dynamic_cast<MultiCursor*>(cursor.get());
        EXPECT_EQ(multi == nullptr, c.single) << c.text;
        if (multi) {
            EXPECT_EQ(multi->Shapes()->Count(), c.shapes) << c.text;
        }
        // Both kinds of cursor wrap the arrow in an OffsetPicture, even when its file is not
        // there.
        auto* arrow = dynamic_cast<OffsetPicture*>(cursor->GetDefaultPicture().get());
        ASSERT_NE(arrow, nullptr) << c.text;
        EXPECT_EQ(arrow->Offset().x, 26);
        EXPECT_EQ(arrow->Offset().y, 21);
        cursor->Draw();
        EXPECT_TRUE(cursor->IsReady());
    }
}

// A blue disc on magenta, the colour of the key pixel (0, 0).
uint32_t Disc(int x, int y) {
    const int dx = x - 16, dy = y - 16;
    // The disc has a radius of 10 around (16, 16). The corner (0, 0) gives 256 + 256 = 512 and is
    // outside; the centre gives 0.
    return dx * dx + dy * dy < 100 ? 0x0000FF : 0xFF00FF;
}

using ProgramCursorFiles = AssetTest;

TEST_F(ProgramCursorFiles, ThePointersClipsAreSeeThroughWhereTheirKeyPixelsColourIs) {
    struct Case {
        const char* file;
        AvCodec codec;
        int shape;
    };
    const Case cases[] = {
        {"avi/common/cursor02.av", AvCodec::Cinepak, 2},
        {"avi/common/cursor03.av", AvCodec::Uncompressed, 3},
        {"avi/common/cursor04.av", AvCodec::MsVideo1, 4},
    };
    for (const Case& c : cases) WriteFilm(c.file, 32, 32, 4, Disc, c.codec);
    Registry config;
    RefPtr<ProgramCursor> cursor = MakeProgramCursor(config, 640, 480);
    const RefPtr<FrameList>& shapes = dynamic_cast<MultiCursor&>(*cursor).Shapes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cursor->SetShape(c.shape);
        cursor->Draw();
        auto* shifted = dynamic_cast<OffsetPicture*>(shapes->GetFrame(c.shape).get());
        ASSERT_NE(shifted, nullptr);
        auto* clip = dynamic_cast<SurfacePicture*>(shifted->Wrapped().get());
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->GetSurface(), nullptr);
        const DWORD corner = ReadRawSurfacePixel(*clip->GetSurface(), POINT{0, 0});
        const DWORD disc = ReadRawSurfacePixel(*clip->GetSurface(), POINT{16, 16});
        // Were both pixels equal, as on a blank surface, the check of the key would prove nothing.
        ASSERT_NE(corner, disc);
        // Compared with the pixel as stored, not with 0xFF00FF, since a lossy codec such as
        // Cinepak can change the colour.
        EXPECT_EQ(clip->ColourKey(), static_cast<long>(corner));
    }
}

}  // namespace
