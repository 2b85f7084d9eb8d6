/*
 * Checks the scrolling picture scenes from the parts up to the whole: the parser of scene
 * descriptions, the scrolling at the edges, the clickable objects, and finally scenes and level
 * screens built from files. The parser works on strings in memory, and the scroll and object tests
 * put their sprites together by hand. The building tests write pictures, texts and settings first,
 * because BuildScenkiScene and the module read them. The fixture's cursor keeps its position and
 * shape between calls, so tests set the shape again wherever an earlier step may have changed it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "activities/games/scenes/register.h"
#include "activities/games/scenes/scenki.h"
#include "engine/config/char_source.h"
#include "framework/modules/module_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/widgets/picture_sprite.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

using XY = std::pair<int, int>;
using Records = std::vector<std::pair<std::string, XY>>;

// Turns the records into plain pairs, which can be compared and printed by the test macros.
Records Parse(const std::string& text) {
    MemoryCharSource source(text.data(), text.size());
    Records out;
    for (const ScenkiRecord& r : ParseScenkiDescription(source))
        out.emplace_back(r.name.Str(), XY{r.pos.x, r.pos.y});
    return out;
}

XY At(const RefPtr<Sprite>& s) { return XY{s->GetPos().x, s->GetPos().y}; }

// The first word is a header and gives no record. Numbers follow the C prefixes, so 0x10 is 16 and
// 010 is 8. The end word is matched by case: "End" is an ordinary name.
TEST(ScenkiDescription, RecordsOfNameAndPosition) {
    struct Case {
        const char* text;
        Records records;
    } cases[] = {
        {"header\ntree.bmp 10 20\r\nbird\t0x10 010\n", {{"tree.bmp", {10, 20}}, {"bird", {16, 8}}}},
        // "end" ends the list even with records after it.
        {"1 a.bmp 1 2 end b.bmp 3 4\n", {{"a.bmp", {1, 2}}}},
        {"x End 5 6\n", {{"End", {5, 6}}}},
        {"", {}},
        {"only-header", {}},
        // A coordinate that is no number keeps the previous record's value.
        {"h a 7 9 b x -3 c 4 y\n", {{"a", {7, 9}}, {"b", {7, -3}}, {"c", {4, -3}}}},
        // A name at the end of the file without coordinates.
        {"h a 1 2 b", {{"a", {1, 2}}, {"b", {1, 2}}}},
    };
    // In the text with x and y for numbers, b takes x 7 from a and has its own -3; c has its own 4
    // and takes -3 from b.
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.records) << c.text;
}

// A frame whose timeline the test sets.
class StepPicture : public BlankPicture {
  public:
    StepPicture() : BlankPicture(SIZE{20, 20}, false) {}
    // Rewinding matters because a state is played more than once: its index stands at the end from
    // the previous round.
    void Start() override { index_ = 0; }
    // Finished means standing on the last frame, so a picture of one frame is finished from the
    // start.
    bool IsFinished() override { return index_ >= count_ - 1; }
    int GetFrameCount() override { return count_; }
    int GetFrameIndex() override { return index_; }
    int count_ = 1;
    int index_ = 0;
};

class ScenkiTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        auto shapes = FrameList::FrameListEmpty();
        // Seven shapes, because the tests set shapes up to 6.
        for (int i = 0; i < 7; ++i) shapes->Add(MakeRef<BlankPicture>(SIZE{1, 1}, true));
        cursor_.picture_ = shapes;
    }
    // Accepts either kind of slash and creates the folders on the way. Binary mode keeps line ends
    // exactly as the test wrote them.
    void PutText(std::string path, const std::string& text) {
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::filesystem::path file = own_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // An object of `frames` frames, each animation `steps` long.
    RefPtr<ScenkiObject> MakeObject(int frames, int steps) {
        // pictures_ gets the frames in state order, so that EndAnimation can use a state as index.
        // That holds for one object per test; a second one would be appended behind the first.
        auto list = FrameList::FrameListEmpty();
        for (int i = 0; i < frames; ++i) {
            auto p = MakeRef<StepPicture>();
            // State 0 is the rest state and has a single step, so it never counts as playing.
            p->count_ = i == 0 ? 1 : steps;
            pictures_.push_back(p);
            list->Add(p);
        }
        return MakeRef<ScenkiObject>(POINT{100, 100}, list);
    }
    // Only moves the picture to its last step, for instance index 4 of 5; the object goes back to
    // state 0 at its next Update.
    void EndAnimation(int state) { pictures_[static_cast<size_t>(state)]->index_ = pictures_[static_cast<size_t>(state)]->count_ - 1; }
    // The root holds the scene; the pointer rests at x for `moves` frames.
    int ScrollAt(int sceneWidth, int x, int moves, int start = 0) {
        // Returns the scene's x after the moves. Negative values mean the scene has been pushed
        // left to show more of its right side; `start` is such an offset.
        auto scene = MakeRef<ScenkiScreen>(sceneWidth, 400);
        scene->AddChild(MakeRef<PictureSprite>(POINT{0, 0}));
        scene->MoveBy(POINT{start, 0});
        // A fresh root for each call, so no scene from an earlier call remains on the screen.
        host_.screen_ = MakeRef<Screen>(1280, 480, POINT{0, 0});
        host_.screen_->AddChild(scene);
        // Every call of OnMouseMove is one scroll step, even though the pointer stays at the same
        // place.
        for (int i = 0; i < moves; ++i) {
            cursor_.MoveTo(POINT{x, 200});
            scene->OnMouseMove(cursor_);
        }
        return scene->GetPos().x;
    }
    std::vector<RefPtr<StepPicture>> pictures_;
};

TEST_F(ScenkiTest, PointerAtTheEdgesScrollsTheScene) {
    // One step is 5 pixels. The right zone begins at x 597 (640 - 43) and the left zone ends at x
    // 17; one pixel further in, at 596 or 18, nothing moves and the shape stays plain.
    struct Case {
        int width, x, moves, start, endX, shape;
    } cases[] = {
        {800, 640 - 43, 1, 0, -5, kScenkiShapeLeftArrow},
        {800, 640 - 44, 1, 0, 0, 0},
        {800, 17, 1, -20, -15, kScenkiShapeRightArrow},
        {800, 18, 1, -20, -20, 0},
        // Home is the left end.
        {800, 17, 3, 0, 0, 0},
        {640, 639, 5, 0, 0, 0},
        // A range of 12 stops at -15.
        {652, 639, 10, 0, -15, 0},
        {800, 639, 100, 0, -160, 0},
        {800, 0, 100, -160, 0, 0},
    };
    // With width 652 the range is 652 - 640 = 12. The scene goes 0, -5, -10, -15: at -10 it is
    // still short of the limit, and the last step is taken whole. With width 800 the range of 160
    // divides evenly by 5, so it stops exactly at -160.
    for (const Case& c : cases) {
        cursor_.SetShape(0);
        EXPECT_EQ(ScrollAt(c.width, c.x, c.moves, c.start), c.endX) << c.width << " " << c.x;
        // The shape column is meant for the single-step rows; the longer runs just hold 0 there.
        if (c.moves == 1) {
            EXPECT_EQ(cursor_.GetShape(), c.shape) << c.width << " " << c.x;
        }
    }
}

TEST_F(ScenkiTest, ArrowsGiveWayToThePlainPointerAwayFromTheEdges) {
    ScrollAt(800, 639, 1);
    EXPECT_EQ(cursor_.GetShape(), kScenkiShapeLeftArrow);
    auto scene = dynamic_cast<ScenkiScreen*>(host_.screen_->Children()[0].get());
    cursor_.MoveTo(POINT{300, 200});
    scene->OnMouseMove(cursor_);
    EXPECT_EQ(cursor_.GetShape(), 0);
    // Shape 3 is no arrow of the scene, so a move in the middle must leave it as it is.
    cursor_.SetShape(3);
    scene->OnMouseMove(cursor_);
    EXPECT_EQ(cursor_.GetShape(), 3);
}

TEST_F(ScenkiTest, ClicksPlayTheStatesInTurnOnlyWhenTheAnimationHasEnded) {
    RefPtr<ScenkiObject> object = MakeObject(4, 5);
    std::vector<int> states;
    // Four frames leave the states 1 to 3 for clicks; after 3 the next click begins again with 1,
    // which seven clicks show twice over.
    for (int click = 0; click < 7; ++click) {
        object->OnLButtonDown(cursor_);
        const int state = object->GetState();
        states.push_back(state);
        // Clicked while playing: nothing.
        object->OnLButtonDown(cursor_);
        EXPECT_EQ(object->GetState(), state);
        // An update in the middle of an animation must not end it.
        object->Update();
        EXPECT_EQ(object->GetState(), state);
        EndAnimation(state);
        object->Update();
        EXPECT_EQ(object->GetState(), 0);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(ScenkiTest, ObjectsShowTheirPointerButLeaveTheArrows) {
    RefPtr<ScenkiObject> object = MakeObject(2, 2);
    // Shapes 5 and 6 pass through every call unchanged, while any other shape tried here becomes 1
    // over the object and 0 after it.
    struct Case {
        int before;
        int enter, move, leave;
    } cases[] = {{0, 1, 1, 0}, {1, 1, 1, 0}, {3, 1, 1, 0}, {5, 5, 5, 5}, {6, 6, 6, 6}};
    for (const Case& c : cases) {
        cursor_.SetShape(c.before);
        object->OnMouseEnter(cursor_);
        EXPECT_EQ(cursor_.GetShape(), c.enter) << c.before;
        // The enter call may have changed the shape, so the move is tested from the starting shape
        // again.
        cursor_.SetShape(c.before);
        EXPECT_TRUE(object->OnMouseMove(cursor_));
        EXPECT_EQ(cursor_.GetShape(), c.move) << c.before;
        // Leaving starts from the shape that entering produced, as it would with a real pointer.
        cursor_.SetShape(c.enter);
        object->OnMouseLeave(cursor_);
        EXPECT_EQ(cursor_.GetShape(), c.leave) << c.before;
    }
}

TEST_F(ScenkiTest, TheSceneLaysItsPicturesAndObjectsOnTheBackground) {
    PutPicture("gfx\\scenki\\02\\back.bmp", 900, 400);
    PutPicture("gfx\\scenki\\02\\tree.bmp", 30, 60);
    PutPicture("gfx\\scenki\\02\\bird\\fly00.bmp");
    PutPicture("gfx\\scenki\\02\\bird\\fly01.bmp");
    PutText("gfx/scenki/02/bird.txt",
            "frames = fly , 0 , 2 , 2\nanim frames = 0 anim_end\nanim loops = 1 frames = 1 anim_end\n");
    // Traced: "3" is the header, the tree goes to (16, 8) and the bird to (300, 40). The ghost has
    // neither picture nor text and is dropped, and the second bird comes after the end word.
    PutText("gfx/scenki/02/load.txt", "3\ntree.bmp 0x10 010\nbird 300 40\nghost 1 1\nend\nbird 5 5\n");
    // The backslash is escaped twice, once for C++ and once for the configuration text; the name
    // that arrives has a single one.
    Config("[\\TROVIK\\SCENKI]\nMusic = \"wav\\\\scenki.wav\"\n");
    RefPtr<ScenkiScreen> scene = BuildScenkiScene(config_, 2);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Width(), 900);
    EXPECT_EQ(scene->ScrollRange(), 900 - 640);
    // Child 1 is a screen of its own that holds the placed pictures and objects in the order of
    // the description.
    ASSERT_EQ(scene->Children().size(), 2u);
    auto* objects = dynamic_cast<Screen*>(scene->Children()[1].get());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->Children().size(), 2u);
    // The tree comes from a plain .bmp and must not be clickable; the bird comes from a .txt and
    // becomes a ScenkiObject.
    EXPECT_EQ(dynamic_cast<ScenkiObject*>(objects->Children()[0].get()), nullptr);
    EXPECT_EQ(At(objects->Children()[0]), (XY{16, 8}));
    auto* bird = dynamic_cast<ScenkiObject*>(objects->Children()[1].get());
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(At(objects->Children()[1]), (XY{300, 40}));
    EXPECT_EQ(bird->StateCount(), 2);
    ASSERT_TRUE(scene->Music());
    EXPECT_EQ(scene->Music()->FileName().Str(), "wav\\scenki.wav");
}

TEST_F(ScenkiTest, ASceneWithoutItsDescriptionShowsTheBackgroundOnly) {
    PutPicture("gfx\\scenki\\01\\back.bmp", 700, 400);
    RefPtr<ScenkiScreen> scene = BuildScenkiScene(config_, 1);
    ASSERT_EQ(scene->Children().size(), 2u);
    // The layer for objects exists even when there is nothing to put in it.
    EXPECT_TRUE(dynamic_cast<Screen*>(scene->Children()[1].get())->Children().empty());
}

TEST_F(ScenkiTest, TheModuleBuildsLevelsWithTheirBar) {
    PutPicture("gfx\\scenki\\back.bmp", 640, 80);
    for (int n = 1; n <= 3; ++n) PutPicture("gfx\\scenki\\0" + std::to_string(n) + "\\back.bmp", 800, 400);
    for (const char* b : {"men", "help", "next", "prev"}) PutButton(std::string("gfx\\common\\") + b);
    // The second and third elements become the first and last level.
    Config("L = {3, 1, 3}\n");
    // Cleared before registering so that only these makers can answer, and again after building so
    // that none stays behind for other tests. The finished module does not need the table.
    TheModuleMakers().Clear();
    RegisterScenesModules(config_);
    RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\L"));
    TheModuleMakers().Clear();
    auto* scenes = dynamic_cast<ScenkiModule*>(module.get());
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->FirstLevel(), 1);
    EXPECT_EQ(scenes->LastLevel(), 3);

    struct Case {
        int n;
        // The first level has no way back and the last no way on; only the middle one has both
        // step buttons.
        bool prev, next;
    } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
    for (const Case& c : cases) {
        RefPtr<Screen> root = scenes->BuildLevelScreen(c.n);
        EXPECT_EQ(root->Width(), 1280);
        // The bar is 80 high and begins where the scenes of height 400 end, which fills the 480
        // lines of the display.
        EXPECT_EQ(root->Children()[0]->GetPos().y, 400);
        EXPECT_NE(dynamic_cast<ScenkiScreen*>(root->Children()[1].get()), nullptr);
        auto has = [&](const char* name) {
            return std::any_of(root->Children().begin(), root->Children().end(),
                               [&](const RefPtr<Sprite>& s) { return s->HasName(name); });
        };
        EXPECT_EQ(has("PrevButton"), c.prev) << c.n;
        EXPECT_EQ(has("NextButton"), c.next) << c.n;
        EXPECT_TRUE(has("MenuButton")) << c.n;
        EXPECT_TRUE(has("HelpButton")) << c.n;
    }
}

}  // namespace
