/*
 * Drives the clock activity with mouse clicks and typed characters and checks the screens, labels
 * and sounds that follow. SetUp stores pictures and settings in memory, builds the module and
 * starts its screen; Back and Mode then search the tree afresh on each call, so they follow a
 * change of mode. Answer types hours, Tab, minutes and Enter, the activity judges the joined text,
 * and Labels and Played read the outcome. The sound lists in activitySound_ grow through a test,
 * so their counts are totals unless a list is cleared. One table test calls the judging function
 * directly, without a screen.
 */
#include <algorithm>

#include "activities/learning/clock/register.h"
#include "activities/learning/clock/zegar_items.h"
#include "activities/learning/clock/zegar_module.h"
#include "activities/learning/clock/zegar_widgets.h"
#include "engine/pictures/surface_picture.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

constexpr POINT kLearningMode{40, 106};
constexpr POINT kTestMode{39, 199};
// Ten or more pixels inside a lesson button: NaukaPos puts button 1 at (200, 300), and Lesson(1)
// gives (220, 310).
POINT Lesson(int i) { return POINT{120 + 100 * i, 310}; }
// Five pixels inside an item's hours field: TestPos puts item 2 at (300, 300), so the click goes
// to (305, 305).
POINT Hours(int item) { return POINT{305, 105 + 100 * item}; }

class ZegarTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        for (const char* button : {"przycg", "przycd"}) PutButton(std::string("gfx\\zegar\\") + button);
        for (const char* button : {"a", "b"}) PutButton(std::string("gfx\\zegar\\nauka\\") + button);
        for (const std::string mode : {"gfx\\zegar\\nauka\\", "gfx\\zegar\\test\\"}) {
            PutPicture(mode + "back", 20, 20);
            for (const char* picture : {"00", "00a", "01", "01a", "02", "02a", "frame00"})
                PutPicture(mode + picture, 30, 10);
        }
        // There are three test positions but two times, which leaves item 2 without an hour; the
        // tests expect it to count as 0. The text must be parsed before CreateScreen, which builds
        // the screen from it.
        Config(
            "[\\TROVIK\\ZEGAR]\n"
            "NaukaPos = {{100, 300}, {200, 300}}\n"
            "TestPos = {{300, 100}, {300, 200}, {300, 300}}\n"
            "TestTime = {15, 12}\n"
            "Music = \"wav\\\\zegar.wav\"\n");
        module_ = MakeRef<ZegarModule>(config_);
        Show(module_->CreateScreen());
    }
    void TearDown() override {
        module_ = nullptr;
        ActivityScene::TearDown();
    }
    Screen& Back() { return static_cast<Screen&>(*Find("BACK_SCREEN")); }
    // The mode screen is the last child of the back screen. A reference kept across a click on a
    // mode button may be stale, so call this again after the click.
    Screen& Mode() { return static_cast<Screen&>(*Back().Children().back()); }
    // The labels of the test screen, by the name of their picture's file.
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const RefPtr<Sprite>& child : Mode().Children()) {
            if (!child->HasName("TIME_LABEL")) continue;
            // A label whose picture is not a BitmapPicture yields an empty name. For a path
            // without a backslash, npos + 1 wraps to 0 and the whole path is kept.
            auto* picture = dynamic_cast<BitmapPicture*>(
                static_cast<PictureSprite&>(*child).GetPicture().get());
            const std::string path = picture ? picture->Path().Str() : "";
            labels.push_back(path.substr(path.find_last_of('\\') + 1));
        }
        return labels;
    }
    // In child order, which puts an item's hours field at 2 * item and its minutes field right
    // after it. The pointers do not own the fields, so fetch them again after a change of mode.
    std::vector<ClockDigitField*> Fields() {
        std::vector<ClockDigitField*> fields;
        for (const RefPtr<Sprite>& child : Mode().Children())
            if (auto* f = dynamic_cast<ClockDigitField*>(child.get())) fields.push_back(f);
        return fields;
    }
    // Into emptied fields.
    void Answer(int item, const char* hours, const char* minutes) {
        // Text left from an earlier answer would otherwise join the new digits, since hours and
        // minutes are judged as one chain.
        Fields()[static_cast<std::size_t>(2 * item)]->ClearLinked();
        Click(Hours(item));
        Type(hours);
        Type("\t");
        Type(minutes);
        Type("\r");
    }
    int Played(const std::string& name) {
        // Matches the end of the path, so the folder of the sound does not matter.
        return static_cast<int>(
            std::count_if(activitySound_.played_.begin(), activitySound_.played_.end(),
                          [&](const std::string& p) { return p.ends_with(name); }));
    }
    bool Streamed(const std::string& name) {
        // An entry is the file name, an @ and the volume, so the name passed in has to include the
        // volume, as in "zegar.wav@95".
        return std::any_of(activitySound_.streams_.begin(), activitySound_.streams_.end(),
                           [&](const std::string& s) { return s.ends_with(name); });
    }

    RefPtr<ZegarModule> module_;
};

TEST(ZegarAnswerTest, EitherFormOfTheHourWithZeroMinutesIsRight) {
    struct Case {
        const char* typed;
        int hour;
        int answer;
    };
    // Hours and minutes arrive as one string. Answer 1 is the form below 12 and 2 the form from 12
    // up: for hour 15, "300" gives 1 and "1500" gives 2, while "15" lacks the minutes and gives 0.
    // Noon and midnight accept the same two texts, "000" and "1200". The last row takes the
    // largest int as the hour, where adding 12 would overflow.
    const Case cases[] = {
        {"300", 15, 1},  {"0300", 15, 1}, {"1500", 15, 2},        {"1530", 15, 0}, {"15", 15, 0},
        {"1200", 12, 2}, {"000", 12, 1},  {"000", 0, 1},          {"1200", 0, 2},  {"0", 0, 0},
        {"", 3, 0},      {"2400", 12, 0}, {"100", 2147483647, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeClockAnswer(c.typed, c.hour), c.answer) << c.typed << " " << c.hour;
}

TEST_F(ZegarTest, TheLearningModeShowsFirstAndTheGreetingPlaysOnce) {
    ASSERT_EQ(CurrentScreen().Children().size(), 2u);
    EXPECT_STREQ(CurrentScreen().Children()[1]->GetName(), "FRONT_SCREEN");
    ASSERT_EQ(Back().Children().size(), 2u);
    EXPECT_NE(Mode().FindByName("INTRO_SPRITE"), nullptr);
    EXPECT_EQ(Mode().FindByName("INTRO_SPRITE")->GetPos().x, 454);
    EXPECT_NE(Mode().FindByName("HelpButton"), nullptr);
    int lessons = 0;
    for (const RefPtr<Sprite>& child : Mode().Children())
        if (dynamic_cast<ZegarLessonButton*>(child.get())) ++lessons;
    EXPECT_EQ(lessons, 2);
    EXPECT_TRUE(Streamed("\\powita.wav@98"));
    EXPECT_TRUE(Streamed("wav\\zegar.wav@95"));

    // Forgets the streams of the first start, so that the checks below see just those of the
    // second screen. Both screens come from the same module, which has to remember that the
    // greeting was played.
    activitySound_.streams_.clear();
    RefPtr<Screen> again = module_->CreateScreen();
    again->Start();
    EXPECT_FALSE(Streamed("\\powita.wav@98"));
    EXPECT_TRUE(Streamed("wav\\zegar.wav@95"));
    // This screen was never given to Show, so the test stops it itself.
    again->Stop();
}

TEST_F(ZegarTest, ATypedTimeIsJudgedWhenEnterIsPressed) {
    Click(kTestMode);
    ASSERT_EQ(Fields().size(), 6u);
    EXPECT_EQ(Fields()[1]->GetPos().x, 354);

    Answer(0, "3", "00");
    EXPECT_EQ(Labels(), std::vector<std::string>{"00"});
    EXPECT_EQ(Played("dobrze.wav"), 1);
    const RefPtr<Sprite> label = Mode().FindByName("TIME_LABEL");
    EXPECT_EQ(label->GetPos().x, 287);
    EXPECT_EQ(label->GetPos().y, 89);

    Answer(0, "", "");  // Enter on an empty chain is wrong too
    EXPECT_EQ(Played("zle.wav"), 1);
    Answer(0, "15", "30");
    EXPECT_EQ(Played("zle.wav"), 2);
    // A wrong answer also empties the linked fields, ready for the next try.
    EXPECT_EQ(Fields()[0]->CollectLinkedText(), "");

    Answer(0, "1x5", "00");  // the letter is ignored
    Answer(1, "12", "00");
    Answer(2, "0", "00");  // no hour given: 0
    // The first "00" comes from the "300" typed at the start. "1500" then adds "00a" beside it,
    // "1200" for hour 12 adds "01a", and "000" for hour 0 adds "02": the "a" pictures belong to
    // answer 2 of JudgeClockAnswer.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"00", "00a", "01a", "02"}));
}

TEST_F(ZegarTest, SwitchingModesRemovesTheLabelsAndEmptiesTheFields) {
    Click(kTestMode);
    Answer(0, "3", "00");
    // Leaves a digit in item 1 without Enter, so the switch has unjudged text to empty as well.
    Click(Hours(1));
    Type("7");
    Click(kLearningMode);
    EXPECT_NE(Mode().FindByName("INTRO_SPRITE"), nullptr);
    Click(kTestMode);
    EXPECT_TRUE(Labels().empty());
    for (ClockDigitField* field : Fields()) EXPECT_EQ(field->Document().ParagraphAt(0).text_, "");
}

TEST_F(ZegarTest, ALessonPausesTheMusicUntilItsFilmEnds) {
    const int music = CurrentScreen().Music()->Handle();
    const int greeting = Back().Music()->Handle();
    Click(Lesson(0));
    EXPECT_NE(std::find(activitySound_.stopped_.begin(), activitySound_.stopped_.end(), greeting),
              activitySound_.stopped_.end());
    ASSERT_NE(Find("SHOW_SCREEN"), nullptr);
    ASSERT_NE(Find("ZEGAR_PRAWY"), nullptr);
    EXPECT_EQ(Find("ZEGAR_PRAWY")->GetPos().x, 455);
    ASSERT_EQ(activitySound_.paused_.size(), 1u);
    EXPECT_EQ(activitySound_.paused_[0].first, music);
    EXPECT_TRUE(activitySound_.resumes_.empty());

    // The film cannot play: once drawn it is over and shows its last picture.
    CurrentScreen().Draw();
    CurrentScreen().Draw();
    EXPECT_NE(Find("ZEGAR_PRAWY"), nullptr);
    // Drawing leaves the finished film in place; this update removes it and resumes the music.
    CurrentScreen().Update();
    EXPECT_EQ(Find("ZEGAR_PRAWY"), nullptr);
    ASSERT_EQ(activitySound_.resumes_.size(), 1u);
    EXPECT_EQ(activitySound_.resumes_[0].first, music);

    // Another lesson replaces the first; leaving it resumes the music once.
    Click(Lesson(1));
    // A first lesson left behind would make this 2. The pause count is 2 because the music was
    // resumed in between.
    EXPECT_EQ(CountNamed(Mode(), "SHOW_SCREEN"), 1);
    EXPECT_EQ(activitySound_.paused_.size(), 2u);
    Click(kTestMode);
    EXPECT_EQ(Find("SHOW_SCREEN"), nullptr);
    EXPECT_EQ(activitySound_.resumes_.size(), 2u);
}

TEST_F(ZegarTest, TheModuleKindIsRegisteredForTheFactory) {
    // The table of makers is shared between tests, so it is emptied before registering and again
    // at the end.
    TheModuleMakers().Clear();
    RegisterZegarModules(config_);
    Config("M = {47}\n");
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(dynamic_cast<ZegarModule*>(wrapper->Wrapped().get()), nullptr);
    TheModuleMakers().Clear();
}

}  // namespace
