/*
 * Checks the word teacher: lessons read from a config text or built in, the rules for judging a
 * typed word, the learn and test screens, the lesson screen that switches between those two, and
 * the modules made by the factory. Lessons are plain data that the screen builders turn into
 * areas, fields and pictures. On a test screen a click on an area opens its field, and the answer
 * is settled once the field has lost the keyboard. Such changes show only after a Frame, so the
 * tests run one between an input and its result.
 */
#include <gtest/gtest.h>

#include <string>

#include "activities/learning/word_teacher/register.h"
#include "activities/learning/word_teacher/teacher_lessons.h"
#include "activities/learning/word_teacher/teacher_modules.h"
#include "activities/learning/word_teacher/teacher_screens.h"
#include "engine/config/config_text.h"
#include "framework/modules/module_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/offset_picture.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Three lessons with two items, one item and none. An item is the area's position, the answer's
// position and the word; its picture and sound names come from its place in the lesson, so "foot"
// gets 02.bmp and 02.wav.
const char* const kDesc =
    "[\\TROVIK\\TEACHER]\n"
    "Desc = {{{{300, 100}, {400, 120}, \"hand\"}, {{300, 200}, {400, 220}, \"foot\"}},"
    " {{{310, 110}, {410, 130}, \"hand\"}}, {}}\n";

class TeacherTest : public ActivityScene {
  protected:
    // Puts in the bodies and the first item's pictures only. Tests that use it therefore work on
    // item 1, whose area is the 40 x 40 square at {300, 100} in lesson 01.
    void PutLesson(const std::string& lesson) {
        const std::string g = "gfx\\teacher\\" + lesson + "\\";
        PutPicture(g + "teach\\body.bmp", 100, 100);
        PutPicture(g + "test\\body.bmp", 100, 100);
        PutPicture(g + "teach\\01.bmp", 40, 40);
        PutPicture(g + "test\\01.bmp", 40, 40);
        PutPicture(g + "test\\text01.bmp", 40, 40);
    }
    // The first item's test area, field and answer picture of a test screen.
    static TestArea* AreaOf(Screen& screen) {
        for (const RefPtr<Sprite>& c : screen.Children())
            if (auto* a = dynamic_cast<TestArea*>(c.get())) return a;
        return nullptr;
    }
    static TeacherAnswerField* FieldOf(Screen& screen) {
        for (const RefPtr<Sprite>& c : screen.Children())
            if (auto* f = dynamic_cast<TeacherAnswerField*>(c.get())) return f;
        return nullptr;
    }
    // Relies on the order of the children: the answer picture comes straight after its field. If
    // the next child is something else, the cast gives null and the search ends there.
    static PictureSprite* AnswerOf(Screen& screen) {
        bool afterField = false;
        for (const RefPtr<Sprite>& c : screen.Children()) {
            if (dynamic_cast<TeacherAnswerField*>(c.get())) afterField = true;
            else if (afterField) return dynamic_cast<PictureSprite*>(c.get());
        }
        return nullptr;
    }
    // Hides the fixture's own Type and sends the characters straight to the given field, so the
    // field need not be on a screen. The cast keeps characters above 127 from turning negative
    // where char is signed.
    static void Type(Sprite& field, const std::string& text) {
        for (char ch : text) field.OnChar(static_cast<unsigned char>(ch));
    }
    int Sounds(const char* prefix) {
        int n = 0;
        // rfind with start 0 can match only at the beginning, so this counts the sounds whose name
        // starts with the prefix.
        for (const std::string& s : activitySound_.played_) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(TeacherTest, DescGivesTheLessonsInOrder) {
    Config(kDesc);
    const TeacherLessons lessons = ReadTeacherDesc(config_, true);
    EXPECT_EQ(lessons[0].name, "01");
    EXPECT_EQ(lessons[2].name, "03");
    // The result has more slots than the text has lessons, and an unused slot is known by its
    // empty name. Lesson 03 has a name but no items, so the two cases stay apart.
    EXPECT_TRUE(lessons[3].name.IsEmpty());
    ASSERT_EQ(lessons[0].test.size(), 2u);
    const TeacherTestItem& foot = lessons[0].test[1];
    EXPECT_EQ(foot.areaPos.y, 200);
    EXPECT_EQ(foot.answerPos.x, 400);
    EXPECT_EQ(foot.word, "foot");
    EXPECT_EQ(foot.picture, "02.bmp");
    EXPECT_EQ(foot.sound, "02.wav");
    EXPECT_EQ(lessons[0].learn[1].areaPos.x, 300);
    EXPECT_EQ(lessons[0].learn[1].maskOffset.x, 0);
    EXPECT_TRUE(lessons[2].learn.empty());
    // The learn-only lessons keep no test items.
    EXPECT_TRUE(ReadTeacherDesc(config_, false)[0].test.empty());
}

TEST_F(TeacherTest, OldTypeUsesTheBuiltInLessonsOnlyInTheTestModule) {
    Config(std::string(kDesc) + "OldType = 1\n");
    // Both modules read the same config, which holds Desc as well as OldType. The test module
    // ignores Desc here and its second lesson has five items; the menu module still gets the two
    // items of Desc, the first at x = 300.
    auto module = MakeRef<TeachTestModule>(config_, 0, 3);
    const TeacherLesson& second = module->Lessons()[1];
    EXPECT_EQ(second.name, "02");
    ASSERT_EQ(second.test.size(), 5u);
    EXPECT_EQ(second.test[1].word, "hand");
    EXPECT_EQ(second.learn[1].picture, "reka.bmp");
    EXPECT_EQ(second.learn[1].maskOffset.x, 17);
    EXPECT_EQ(module->Lessons()[3].test[4].word, "yellow");
    EXPECT_TRUE(module->Lessons()[4].learn.empty());
    auto menu = MakeRef<TeacherMenuModule>(config_, 0, 3);
    EXPECT_EQ(menu->Lessons()[0].learn.size(), 2u);
    EXPECT_EQ(menu->Lessons()[0].learn[0].areaPos.x, 300);
}

TEST_F(TeacherTest, AnswersAreJudgedByTheLessonsRules) {
    struct Case {
        const char* text;
        bool caseInsensitive;
        bool capitals;
        bool right;
    };
    // Outer spaces are dropped before the comparison, and text of spaces alone is wrong. With both
    // flags set the word must be all small or all capital letters, so "HAND" passes and "Hand"
    // does not. Without the capitals flag any mix passes, such as "HaNd". Without caseInsensitive
    // the letters must match exactly.
    for (const Case& c : {Case{"hand", true, true, true}, Case{"HAND", true, true, true},
                          Case{"Hand", true, true, false}, Case{"  hand ", true, true, true},
                          Case{"HaNd", true, false, true}, Case{" hand", true, false, true},
                          Case{"Hand", false, false, false}, Case{"   ", true, false, false},
                          Case{"hands", true, false, false}}) {
        EXPECT_EQ(TeacherAnswerMatches(c.text, "hand", c.caseInsensitive, c.capitals), c.right)
            << c.text << c.capitals;
    }
}

TEST_F(TeacherTest, AFieldSpeaksWhenItLosesTheKeyboard) {
    auto field = MakeRef<TeacherAnswerField>(config_, POINT{0, 0}, "ear", true, false);
    int w = 0, h = 0;
    field->GetSize(&w, &h);
    // The field is at least 100 wide even for a word of three letters.
    EXPECT_GE(w, 100);
    EXPECT_TRUE(field->SetFocus(true));
    EXPECT_TRUE(field->SetFocus(false));  // empty: no sound
    EXPECT_EQ(field->LastSound(), nullptr);
    field->SetFocus(true);
    Type(*field, "eye");
    field->SetFocus(false);
    ASSERT_NE(field->LastSound(), nullptr);
    EXPECT_EQ(Sounds("wav\\common\\nie"), 1);
    field->SetFocus(true);
    // The wrong "eye" is removed first, so that the field holds "EAR" alone. That is right because
    // this field ignores case and has no capitals rule.
    field->ClearText();
    Type(*field, "EAR");
    field->SetFocus(false);
    EXPECT_EQ(Sounds("wav\\common\\tak"), 1);
    EXPECT_EQ(field->CursorIndex(), 0);
    // Once right it takes the keyboard no more.
    EXPECT_FALSE(field->SetFocus(true));
}

TEST_F(TeacherTest, TheTestScreenOpensAFieldAndKeepsARightAnswer) {
    Config(kDesc);
    PutLesson("01");
    const TeacherLessons lessons = ReadTeacherDesc(config_, true);
    RefPtr<Screen> test = BuildTeacherTestScreen(config_, lessons[0], 0);
    Show(test);
    TestArea* area = AreaOf(*test);
    TeacherAnswerField* field = FieldOf(*test);
    PictureSprite* answer = AnswerOf(*test);
    ASSERT_TRUE(area && field && answer);
    EXPECT_FALSE(field->IsActive());
    EXPECT_FALSE(answer->IsActive());
    EXPECT_FALSE(field->CapitalsAllowed());

    // A wrong answer: the field closes once it has lost the keyboard and the pointer is off.
    Click(POINT{310, 110});
    // The click alone does not open the field; it is open and has the keyboard after the next
    // Frame.
    Frame();
    EXPECT_TRUE(field->IsActive());
    EXPECT_TRUE(field->IsFocused());
    Type(*field, "foot");
    // Both steps are needed before the Frame: taking the keyboard away ends the answer, and moving
    // the pointer off the area lets the field close. The wrong text is then gone and the area is
    // back at state 0, ready for a second try.
    test->FocusObject(nullptr);
    MoveMouse(POINT{5, 5});
    Frame();
    EXPECT_FALSE(field->IsActive());
    EXPECT_TRUE(field->GetText().IsEmpty());
    EXPECT_EQ(area->GetState(), 0);

    Click(POINT{310, 110});
    Frame();
    ASSERT_TRUE(field->IsFocused());
    // Right in spite of the capital and the space, since lesson 01 has no capitals rule. The
    // answer picture then takes the field's place and the area stays at state 2.
    Type(*field, "Hand ");
    test->FocusObject(nullptr);
    MoveMouse(POINT{5, 5});
    Frame();
    EXPECT_FALSE(field->IsActive());
    EXPECT_TRUE(answer->IsActive());
    EXPECT_EQ(area->GetState(), 2);
    // An answered area gives no field.
    Click(POINT{310, 110});
    Frame();
    Frame();
    EXPECT_FALSE(field->IsActive());
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(TeacherTest, TheSecondLessonAllowsCapitalsOnly) {
    Config(kDesc);
    const TeacherLessons lessons = ReadTeacherDesc(config_, true);
    // Index 1 is what turns the capitals rule on; lesson 01, built with index 0, has it off. No
    // pictures were put in for this lesson, and the field is there all the same.
    RefPtr<Screen> test = BuildTeacherTestScreen(config_, lessons[1], 1);
    ASSERT_NE(FieldOf(*test), nullptr);
    EXPECT_TRUE(FieldOf(*test)->CapitalsAllowed());
    EXPECT_TRUE(FieldOf(*test)->CaseInsensitive());
}

TEST_F(TeacherTest, HoveringALearnAreaShowsItAndSaysItsWord) {
    Config(kDesc);
    PutLesson("01");
    const TeacherLessons lessons = ReadTeacherDesc(config_, true);
    RefPtr<Screen> learn = BuildTeachScreen(config_, lessons[0]);
    Show(learn);
    framesShown_ = 2;
    TeachArea* area = nullptr;
    // Keeps the first area found, which belongs to "hand"; the lesson's second item is "foot".
    for (const RefPtr<Sprite>& c : learn->Children())
        if (auto* a = dynamic_cast<TeachArea*>(c.get()); a && !area) area = a;
    ASSERT_NE(area, nullptr);
    // The area hits on its picture although frame 0 is shown.
    EXPECT_TRUE(area->HitTest(POINT{310, 110}));
    EXPECT_EQ(area->GetState(), 0);
    // Entering the area changes the frame and plays the word once. The sound's path is made of the
    // lesson's name and the item's sound, both "01" here.
    MoveMouse(POINT{310, 110});
    EXPECT_EQ(area->GetState(), 1);
    EXPECT_EQ(activitySound_.Count("wav\\teacher\\01\\01.wav"), 1);
    MoveMouse(POINT{5, 5});
    EXPECT_EQ(area->GetState(), 0);
}

TEST_F(TeacherTest, AnOldTypeMaskHitsWhereverItLies) {
    struct Point {
        POINT at;
        bool hit;
    };
    struct Case {
        const char* name;
        POINT maskOffset;  // of the 40 x 40 mask from the area's position (300, 100)
        std::vector<Point> points;
    };
    // The mask covers 40 pixels each way from {300, 100} plus its offset. For {-10, -10} that is x
    // 290 to 329 and y 90 to 129, so {329, 129} is the last hit and {330, 120} misses although it
    // lies on the area's own picture. For {30, 30} it is x 330 to 369 and y 130 to 169, so {320,
    // 120} misses in the same way.
    const Case cases[] = {
        {"left of and above the area", {-10, -10},
         {{{295, 95}, true}, {{290, 90}, true}, {{289, 95}, false}, {{329, 129}, true}, {{330, 120}, false}}},
        {"beyond the area's picture", {30, 30},
         {{{345, 145}, true}, {{369, 169}, true}, {{370, 150}, false}, {{320, 120}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
        auto area = MakeRef<TeachArea>(POINT{300, 100}, 2);
        auto frames = MakeRef<FrameList>(MakeRef<BlankPicture>(SIZE{0, 0}, true));
        frames->Add(MakeRef<BlankPicture>(SIZE{40, 40}, false));
        // OffsetPicture takes the offset with its sign turned: a mask that should lie 10 left of
        // and 10 above the area is given {10, 10}.
        frames->Add(MakeRef<OffsetPicture>(POINT{-c.maskOffset.x, -c.maskOffset.y},
                                           MakeRef<BlankPicture>(SIZE{40, 40}, false)));
        area->SetFrameList(frames);
        screen->AddChild(area);
        Show(screen);
        for (const Point& p : c.points) {
            SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
            MoveMouse(p.at);
            EXPECT_EQ(area->GetState(), p.hit ? 1 : 0);
            // Leaves the area after each point, so that the next one starts from state 0 and
            // cannot pass on an earlier hit.
            MoveMouse(POINT{5, 5});
        }
    }
}

TEST_F(TeacherTest, TheBodyKeyDecidesTheBodysTransparency) {
    // The body's corner is at {240, 9}. With BodyKey 0 that pixel belongs to the body and is hit;
    // with 1 the key colour is transparent there and the point falls through.
    for (int key : {0, 1}) {
        Config(std::string(kDesc) + "BodyKey = " + std::to_string(key) + "\n");
        PutLesson("01");
        const TeacherLessons lessons = ReadTeacherDesc(config_, true);
        RefPtr<Screen> learn = BuildTeachScreen(config_, lessons[0]);
        RefPtr<Sprite> body = learn->FindByName("Body");
        ASSERT_TRUE(body);
        // The top-left pixel is the key colour of the test pictures.
        EXPECT_EQ(body->HitTest(POINT{240, 9}), key == 0) << key;
        // This point is 20 right of and 21 below the corner, away from the key colour, so it is
        // hit with either value.
        EXPECT_TRUE(body->HitTest(POINT{260, 30}));
    }
}

TEST_F(TeacherTest, TheLessonScreenSwitchesModes) {
    Config(kDesc);
    // There is no lesson name here and no background picture yet, and the result is null instead
    // of an empty screen.
    EXPECT_EQ(BuildTeacherLessonScreen(config_, TeacherLesson{}, TeacherLessonPlace{}), nullptr);
    PutPicture("gfx\\teacher\\back.bmp", 640, 480);
    PutPicture("gfx\\teacher\\teach01.bmp", 60, 60);
    PutPicture("gfx\\teacher\\test01.bmp", 60, 60);
    PutLesson("01");
    const TeacherLessons lessons = ReadTeacherDesc(config_, true);
    RefPtr<Screen> lesson =
        BuildTeacherLessonScreen(config_, lessons[0], TeacherLessonPlace{0, 0, 2, false});
    ASSERT_NE(lesson, nullptr);
    Show(lesson);
    Frame();
    RefPtr<Sprite> learn = lesson->FindByName("TeachScreen");
    RefPtr<Sprite> test = lesson->FindByName("TestScreen");
    auto* learnButton = dynamic_cast<TeacherChoiceButton*>(lesson->FindByName("TeachButton").get());
    auto* testButton = dynamic_cast<TeacherChoiceButton*>(lesson->FindByName("TestButton").get());
    ASSERT_TRUE(learn && test && learnButton && testButton);
    EXPECT_TRUE(learn->IsActive());
    EXPECT_FALSE(test->IsActive());
    EXPECT_EQ(learnButton->GetState(), 2);

    // The clock moves before each press so that the two buttons get different change times.
    // Without it the comparison of LastStateChange below would find them equal.
    clock_.AdvanceMs(100);
    Press(POINT{40, 275});
    Frame();
    EXPECT_TRUE(test->IsActive());
    EXPECT_FALSE(learn->IsActive());
    EXPECT_EQ(learnButton->GetState(), 0);
    EXPECT_EQ(testButton->GetState(), 2);

    clock_.AdvanceMs(100);
    Press(POINT{40, 120});
    // The pressed button is at state 2 at once, and its change is the later of the two. The switch
    // of screens and the other button's return to 0 are checked only after the next Frame.
    EXPECT_EQ(learnButton->GetState(), 2);
    EXPECT_GT(learnButton->LastStateChange(), testButton->LastStateChange());
    Frame();
    EXPECT_TRUE(learn->IsActive());
    EXPECT_EQ(testButton->GetState(), 0);

    // Level 0 of 0..2: Next, no Prev, no Back on the common bar.
    EXPECT_TRUE(lesson->FindByName("NextButton"));
    EXPECT_FALSE(lesson->FindByName("PrevButton"));
    EXPECT_FALSE(lesson->FindByName("BackButton"));
    // Level 2 is the last of 0..2, so Next is missing and Prev is there. The true at the end is
    // what adds the Back button.
    RefPtr<Screen> chosen =
        BuildTeacherLessonScreen(config_, lessons[0], TeacherLessonPlace{2, 0, 2, true});
    EXPECT_TRUE(chosen->FindByName("BackButton"));
    EXPECT_TRUE(chosen->FindByName("PrevButton"));
    EXPECT_FALSE(chosen->FindByName("NextButton"));
}

class TeacherModulesTest : public TeacherTest {
  protected:
    // The makers were registered with this fixture's config_, so they are dropped from the shared
    // list before the fixture is torn down.
    void TearDown() override {
        TheModuleMakers().Clear();
        TeacherTest::TearDown();
    }
    // The list is parsed into a store of its own, so config_ keeps the lessons that the test put
    // there.
    RefPtr<Module> Build(const std::string& list) {
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
};

TEST_F(TeacherModulesTest, TheRegisteredMakersBuildBothModules) {
    Config(kDesc);
    RegisterWordTeacherModules(config_);
    // The first number picks the kind of module, and the other two are its first and last level:
    // {6, 0, 2} gives LastLevel 2, and {96, 1, 3} further down gives FirstLevel 1.
    RefPtr<Module> lessons = Build("{6, 0, 2}");
    auto* teach = dynamic_cast<TeachTestModule*>(lessons.get());
    ASSERT_NE(teach, nullptr);
    EXPECT_EQ(teach->LastLevel(), 2);
    // MakeLevelWord packs the level and flags into one number, which Start takes apart again:
    // level 1 with NewVersion set. The plain 1 passed next carries no flag, so NewVersion goes
    // back to false and does not stick from the earlier start.
    teach->Start(MakeLevelWord(1, false, true, 0));
    EXPECT_TRUE(teach->NewVersion());
    EXPECT_EQ(teach->CurrentLevel(), 1);
    teach->Start(1);
    EXPECT_FALSE(teach->NewVersion());

    RefPtr<Module> menu = Build("{96, 1, 3}");
    auto* learnOnly = dynamic_cast<TeacherMenuModule*>(menu.get());
    ASSERT_NE(learnOnly, nullptr);
    EXPECT_EQ(learnOnly->FirstLevel(), 1);
    // Without the background there is no screen; a level past the slots is an empty lesson.
    EXPECT_TRUE(TeacherLessonAt(learnOnly->Lessons(), 40).name.IsEmpty());
}

}  // namespace
