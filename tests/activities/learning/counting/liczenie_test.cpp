/*
 * Exercises a counting lesson with two modes, typing numbers and dragging elements into an area,
 * on made-up pictures, sounds and settings. The fixture puts the pictures and the configuration
 * section in place, builds the module and shows its screen; the tests then click, type and drag at
 * fixed points and read back sprites, button states and recorded sounds. Both mode screens are
 * children of the shown screen, and the last child is the one on top. Exercise and drag points
 * follow from the configured positions, so the two must be changed together.
 */
#include <algorithm>

#include "activities/learning/counting/liczenie_layout.h"
#include "activities/learning/counting/liczenie_module.h"
#include "activities/learning/counting/liczenie_widgets.h"
#include "activities/learning/counting/register.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Lies 20 pixels right of the check button's left edge, which is expected at x = 566; the same
// point serves both modes.
constexpr POINT kCheck{586, 384};
constexpr POINT kTypingMode{20, 10};
constexpr POINT kFillingMode{316, 10};
// The middle of an 80 by 20 button placed by ButtonPos: exercise 1 stands at (10, 200), which
// gives (50, 210).
POINT ExerciseAt(int i) { return POINT{50, 110 + 100 * i}; }

class LiczenieTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutPicture("gfx\\liczenie\\wpisz\\back", 20, 20);
        PutPicture("gfx\\liczenie\\uzup\\back", 20, 20);
        PutButton("gfx\\liczenie\\wpisz");
        PutButton("gfx\\liczenie\\uzupel");
        // Exercise buttons are keyed from their pixel (60, 0).
        const auto keyedAt60 = [](int x, int y) -> uint32_t {
            return x == 60 && y == 0 ? 0x00FF00u : 0x804020u;
        };
        // The picture has to be wider than 60 pixels for the key pixel to exist. Clicks land at
        // (40, 10) inside it, on the ordinary colour.
        PutButton("gfx\\liczenie\\0_", 80, 20, keyedAt60);
        PutButton("gfx\\liczenie\\1_", 80, 20, keyedAt60);
        PutButton("gfx\\liczenie\\sprawdz");
        PutPicture("gfx\\liczenie\\wpisz\\frame00", 50, 50);
        PutPicture("gfx\\liczenie\\uzup\\frame00", 50, 50);
        // Number pictures for 7 and 10, the two right answers of exercise 0, which the typing
        // check adds to the frame.
        PutPicture("gfx\\liczenie\\wpisz\\A07", 30, 30);
        PutPicture("gfx\\liczenie\\wpisz\\A10", 30, 30);
        // The area mask of exercise 0: red on the left half, black on the right.
        PutPicture("gfx\\liczenie\\uzup\\mask00", 200, 100,
                   [](int x, int) -> uint32_t { return x < 100 ? 0xFF0000 : 0; });
        // Ten pixels square, so a grab 5 pixels in from the corner holds an element at its centre.
        PutPicture("gfx\\liczenie\\uzup\\00", 10, 10);
        // Three button positions stand against two entries in each of the other lists, which
        // leaves exercise 2 with a place but no task. Exercise 0 expects 7 and 10 typed, or 3
        // elements dropped; its elements start at (300, 400) and stand 20 pixels apart.
        Config(
            "[\\TROVIK\\LICZENIE]\n"
            "ButtonPos = {{10, 100}, {10, 200}, {10, 300}}\n"
            "WpiszNum = {{7, 10}, {3, 4}}\n"
            "UzupPos = {{{300, 400}, 20}, {{300, 380}, 15}}\n"
            "UzupNum = {3, 2}\n"
            "Music = \"wav\\\\liczenie.wav\"\n");
        // Comes last because the screen is made from the pictures and the section set up above.
        module_ = MakeRef<LiczenieModule>(config_);
        Show(module_->CreateScreen());
    }
    void TearDown() override {
        module_ = nullptr;
        ActivityScene::TearDown();
    }
    // The index is a place in the drawing order, not a fixed mode: 0 is filling and 1 typing only
    // until a mode button reorders the screens.
    Screen& ModeScreen(int i) {
        return static_cast<Screen&>(*CurrentScreen().Children()[static_cast<std::size_t>(i)]);
    }
    Screen& TopMode() { return static_cast<Screen&>(*CurrentScreen().Children().back()); }
    template <class T>
    T* Named(const char* name) {
        // Gives null both when no sprite has the name and when it has another type, so one null
        // check covers both. The pointer does not keep the sprite alive.
        return dynamic_cast<T*>(Find(name).get());
    }
    std::vector<ExerciseButton*> ExerciseButtons(Screen& mode) {
        std::vector<ExerciseButton*> buttons;
        for (const RefPtr<Sprite>& child : mode.Children())
            if (auto* b = dynamic_cast<ExerciseButton*>(child.get())) buttons.push_back(b);
        return buttons;
    }
    void TypeInto(const char* field, const char* text) {
        auto* edit = Named<LiczenieEditField>(field);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the text typed.
        ASSERT_NE(edit, nullptr);
        // The click inside the field comes first so that the typed characters go to this field and
        // not to the other one.
        Click(POINT{edit->GetPos().x + 5, edit->GetPos().y + 5});
        Type(text);
    }
    // Plays of a sound file, wherever it was looked up.
    int Played(const std::string& name) {
        return static_cast<int>(
            std::count_if(activitySound_.played_.begin(), activitySound_.played_.end(),
                          [&](const std::string& p) { return p.ends_with(name); }));
    }

    RefPtr<LiczenieModule> module_;
};

TEST_F(LiczenieTest, TheScreenShowsTheTypingModeOverTheFillingMode) {
    ASSERT_EQ(CurrentScreen().Children().size(), 2u);
    Screen& filling = ModeScreen(0);
    Screen& typing = ModeScreen(1);
    EXPECT_NE(typing.FindByName("WpiszCheckButton"), nullptr);
    EXPECT_NE(filling.FindByName("UzupCheckButton"), nullptr);
    EXPECT_EQ(typing.FindByName("WpiszCheckButton")->GetPos().x, 566);
    EXPECT_EQ(config_.CurrentSection(), "\\TROVIK\\LICZENIE\\");

    // Both mode buttons stand on both mode screens.
    for (Screen* mode : {&typing, &filling}) {
        int modeButtons = 0;
        // Counted by type, since the two buttons are told apart here by neither name nor position.
        for (const RefPtr<Sprite>& child : mode->Children())
            if (dynamic_cast<LiczenieModeButton*>(child.get())) ++modeButtons;
        EXPECT_EQ(modeButtons, 2);
        EXPECT_NE(mode->FindByName("BackButton"), nullptr);
        EXPECT_NE(mode->FindByName("HelpButton"), nullptr);
    }
    // Exercise 2 has no typing or filling entries and is not offered.
    ASSERT_EQ(ExerciseButtons(typing).size(), 2u);
    ASSERT_EQ(ExerciseButtons(filling).size(), 2u);
    EXPECT_EQ(ExerciseButtons(typing)[1]->GetPos().y, 200);
    ASSERT_FALSE(activitySound_.streams_.empty());
    EXPECT_EQ(activitySound_.streams_.back(), "wav\\liczenie.wav@95");
}

TEST_F(LiczenieTest, LayoutEntriesThatAreMissingOrMalformedLeaveTheModeOut) {
    // Each entry fails in its own way: {1} lacks a second number, {"a", 2} has a text for a
    // number, and {1, 2} has a number where a position belongs. A bad entry does not shift the
    // later ones: {5, 6} still belongs to exercise 2, whose button is at x = 5.
    Config(
        "[\\TROVIK\\T]\nButtonPos = {{1, 2}, {3, 4}, {5, 6}}\nWpiszNum = {{1}, {\"a\", 2}, {5, "
        "6}}\n"
        "UzupPos = {{1, 2}, {{7, 8}, 9}}\nUzupNum = {1, \"x\"}\n");
    config_.SetCurrentSection("\\TROVIK\\T\\");
    const std::vector<LiczenieExercise> e = ReadLiczenieLayout(config_);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_FALSE(e[0].typing);
    EXPECT_FALSE(e[1].typing);
    EXPECT_TRUE(e[2].typing);
    EXPECT_EQ(e[2].expected[1], 6);
    EXPECT_FALSE(e[0].filling);
    EXPECT_FALSE(e[1].filling);  // its count is no number
    EXPECT_FALSE(e[2].filling);
    EXPECT_EQ(e[2].button.x, 5);
}

TEST_F(LiczenieTest, ATypedFieldIsRightOnlyForOneWholeDecimalNumber) {
    struct Case {
        const char* text;
        int expected;
        bool right;
    };
    // Leading zeros are allowed and do not mean octal, so "010" is 10. A trailing blank or letter
    // spoils the number, a hexadecimal prefix is refused, and an empty field is wrong even where 0
    // is expected.
    const Case cases[] = {
        {"7", 7, true},   {"007", 7, true}, {"010", 10, true}, {"7 ", 7, false},
        {"7a", 7, false}, {"", 0, false},   {"8", 7, false},   {"0x7", 7, false},
    };
    for (const Case& c : cases) {
        LiczenieEditField field(POINT{0, 0}, c.expected);
        // Sets the text directly in the document, so the result depends on IsRight alone and not
        // on which keys the field accepts.
        field.Document().ParagraphAt(0).text_ = String(c.text);
        EXPECT_EQ(field.IsRight(), c.right) << '"' << c.text << '"';
    }
}

TEST_F(LiczenieTest, TheTypingCheckKeepsARightFieldAndEmptiesBothOnAWrongAnswer) {
    Click(ExerciseAt(0));
    auto* frame = Named<Screen>("FRAME_SCREEN");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(Named<LiczenieEditField>("EDIT1"), nullptr);
    EXPECT_EQ(Named<LiczenieEditField>("EDIT1")->GetPos().x, 205);
    EXPECT_EQ(Named<LiczenieEditField>("EDIT2")->GetPos().x, 454);

    TypeInto("EDIT1", "7");
    TypeInto("EDIT2", "5");
    // Exercise 0 wants 7 and 10, so 7 is right and 5 is wrong: one flag is set, yet the answer as
    // a whole counts as wrong (state 1) and both texts are cleared.
    Click(kCheck);
    auto* check = Named<WpiszCheckButton>("WpiszCheckButton");
    EXPECT_TRUE(check->FieldRight(0));
    EXPECT_FALSE(check->FieldRight(1));
    EXPECT_EQ(check->GetState(), 1);
    EXPECT_EQ(Played("zle.wav"), 1);
    EXPECT_EQ(Named<LiczenieEditField>("EDIT1")->Text(), "");
    EXPECT_EQ(Named<LiczenieEditField>("EDIT2")->Text(), "");
    // The number picture of the right field, at the field minus (18, 10).
    ASSERT_EQ(frame->Children().size(), 4u);
    EXPECT_EQ(frame->Children().back()->GetPos().x, 187);
    EXPECT_EQ(frame->Children().back()->GetPos().y, 78);

    // The first field is not tested again, though now empty.
    TypeInto("EDIT2", "10");
    EXPECT_EQ(Named<LiczenieEditField>("EDIT2")->Text(), "10");
    Click(kCheck);
    EXPECT_TRUE(check->FieldRight(1));
    // State 2 means a right answer; it needs both flags, and the first one still stands from the
    // earlier check.
    EXPECT_EQ(check->GetState(), 2);
    EXPECT_EQ(Played("dobrze.wav"), 1);
    EXPECT_EQ(frame->Children().size(), 5u);
}

TEST_F(LiczenieTest, ChoosingAnExerciseResetsTheOthersAndKeepsOneFrame) {
    Screen& typing = TopMode();
    Click(ExerciseAt(0));
    // Holding a reference keeps the first frame alive, so a later frame cannot get the same
    // address and pass for it in the comparisons below.
    RefPtr<Sprite> first = Find("FRAME_SCREEN");
    Click(ExerciseAt(0));  // already chosen: nothing
    EXPECT_EQ(Find("FRAME_SCREEN"), first);

    TypeInto("EDIT1", "7");
    // Sets the flag of field 0, without which the check for cleared flags further down would prove
    // nothing.
    Click(kCheck);
    Click(ExerciseAt(1));
    EXPECT_NE(Find("FRAME_SCREEN"), first);
    EXPECT_EQ(CountNamed(typing, "FRAME_SCREEN"), 1);
    std::vector<ExerciseButton*> buttons = ExerciseButtons(typing);
    EXPECT_FALSE(buttons[0]->Chosen());
    EXPECT_EQ(buttons[0]->GetState(), 0);
    EXPECT_TRUE(buttons[1]->Chosen());
    // The new exercise starts with both check flags cleared.
    EXPECT_FALSE(Named<WpiszCheckButton>("WpiszCheckButton")->FieldRight(0));
    // The chosen button stays pressed when the pointer leaves it.
    MoveMouse(POINT{600, 10});
    EXPECT_EQ(buttons[1]->GetState(), 2);
}

TEST_F(LiczenieTest, AModeButtonClosesTheExerciseAndBringsItsScreenToTheFront) {
    Screen& typing = TopMode();
    Click(ExerciseAt(0));
    Click(kFillingMode);
    EXPECT_EQ(Find("FRAME_SCREEN"), nullptr);
    EXPECT_NE(&TopMode(), &typing);
    EXPECT_NE(TopMode().FindByName("UzupCheckButton"), nullptr);
    Click(kTypingMode);
    // The same screen object returns: switching modes reorders the two screens and does not
    // rebuild them, so the reference taken at the start stays usable.
    EXPECT_EQ(&TopMode(), &typing);
    for (ExerciseButton* b : ExerciseButtons(typing)) {
        EXPECT_FALSE(b->Chosen());
        EXPECT_EQ(b->GetState(), 0);
    }
}

TEST_F(LiczenieTest, TheFillingCheckCountsTheElementsWhoseCentreLiesInAnArea) {
    Click(kFillingMode);
    // No exercise chosen: the check compares with -1.
    Click(kCheck);
    EXPECT_EQ(Named<UzupCheckButton>("UzupCheckButton")->GetState(), 1);

    Click(ExerciseAt(0));
    auto* frame = Named<Screen>("FRAME_SCREEN");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(CountNamed(*frame, "UzupElem"), 7);
    EXPECT_EQ(Named<UzupCheckButton>("UzupCheckButton")->Expected(), 3);
    std::vector<MaskDropSprite*> elements;
    for (const RefPtr<Sprite>& child : frame->Children())
        if (auto* e = dynamic_cast<UzupElem*>(child.get())) elements.push_back(e);
    // The seventh element stands six steps of 20 pixels from the first: 300 + 6 * 20 = 420.
    EXPECT_EQ(elements[6]->GetPos().x, 420);
    EXPECT_EQ(elements[6]->GetPos().y, 400);

    // Takes elements 0, 1 and 2 by their centres, at x = 305, 325 and 345, and drops them at x =
    // 120, 140 and 160, all on red. Three is the expected number.
    for (int k = 0; k < 3; ++k) Drag(POINT{305 + 20 * k, 405}, POINT{120 + 20 * k, 100});
    Click(kCheck);
    EXPECT_EQ(Named<UzupCheckButton>("UzupCheckButton")->GetState(), 2);

    // Dropped on black: back home, not counted.
    Drag(POINT{365, 405}, POINT{250, 100});
    EXPECT_EQ(elements[3]->GetPos().x, 360);
    // Element 4 lands on red as a fourth one. Too many is as wrong as too few, so the state falls
    // from 2 back to 1.
    Drag(POINT{385, 405}, POINT{180, 150});
    host_.FireAll();
    Click(kCheck);
    EXPECT_EQ(Named<UzupCheckButton>("UzupCheckButton")->GetState(), 1);
}

TEST_F(LiczenieTest, TheModuleKindIsRegisteredForTheFactory) {
    // The table of makers outlives a test, so it is emptied before, to prove that this
    // registration supplies the maker, and again afterwards for the tests that follow.
    TheModuleMakers().Clear();
    RegisterLiczenieModules(config_);
    Config("[\\TROVIK]\nM = {48}\n");
    // The number 48 in the list picks the maker; what comes back is a loading wrapper with the
    // lesson's module inside.
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(dynamic_cast<LiczenieModule*>(wrapper->Wrapped().get()), nullptr);
    EXPECT_EQ(wrapper->Wrapped()->Advance(2, 0), 2);
    TheModuleMakers().Clear();
}

}  // namespace
