/*
 * Exercises a dictionary screen: a scrolling word list, an entry with picture and sounds for the
 * selected word, and the buttons around them. The fixture supplies a generated word file, a few
 * pictures and a sound system that also records loops; each test opens the screen, drives it by
 * clicks and frame updates, and reads back the list, the entry and the recorded sounds. Words and
 * settings are put in place before the screen is opened, as it is built from them. A new entry
 * accepts the next choice only after enough frames, so tests run frames between clicks.
 */
#include "activities/learning/dictionary/dict_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "activities/learning/dictionary/register.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

class DictSound : public ActivitySound {
  public:
    void SetLoop(int handle, int start, int end) override {
        loops_.push_back({handle, start, end});
    }
    struct Loop {
        int handle, start, end;
    };
    std::vector<Loop> loops_;
};

// Words numbered from 1 ("w1", "w2", ...).
std::string WordFile(int count) {
    std::string text;
    // A count of 2 gives "1,w1" and "2,w2", each ended by a carriage return and line feed; a count
    // of 0 gives an empty file. The number in a line is one more than the word's index in the
    // list.
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + ",w" + std::to_string(i) + "\r\n";
    return text;
}

constexpr POINT kListPos{18, 125};
// Aims 5 pixels below the top of a row and counts rows from the top of the visible list, not from
// the first word.
POINT RowPoint(int row) { return POINT{kListPos.x + 10, kListPos.y + kDictRowHeight * row + 5}; }

class DictTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // Has to follow the base setup and precede the opening of a screen, so that the entry's
        // sounds reach the recorder with the loop list.
        SetTheSoundSystem(&dictSound_);
        PutPicture("gfx\\dict\\back", 640, 480);
        PutButton("gfx\\dict\\up");
        PutButton("gfx\\dict\\down");
        // Picture names carry the entry's number padded to three digits. Only entries 1 and 3 get
        // pictures; other entries are still selectable in the tests.
        PutPicture("gfx\\dict\\001_dsc", 100, 50);
        PutPicture("gfx\\dict\\001_kwd", 60, 20);
        PutPicture("gfx\\dict\\003_dsc", 100, 50);
        Words(20);
        Config("[DICT]\nMusic = \"wav\\\\dict\\\\music.wav\"\n");
    }
    void TearDown() override {
        // The screen is stopped and released while dictSound_ is still installed, because its
        // sounds hold handles from it. Only then does the shared sound system return, before this
        // fixture's member is destroyed.
        if (host_.screen_) host_.screen_->Stop();
        host_.screen_ = nullptr;
        SetTheSoundSystem(&activitySound_);
        ActivityScene::TearDown();
    }
    // Replaces the word file. A screen that is already open keeps its words; the new ones show
    // after the next Open.
    void Words(int count) {
        const std::string text = WordFile(count);
        PutFile("gfx\\dict\\words.txt", std::vector<uint8_t>(text.begin(), text.end()));
    }
    RefPtr<Screen> Open() {
        RefPtr<Screen> screen = BuildDictScreen(config_);
        Show(screen);
        return screen;
    }
    // Needs an open screen: the result of Find is dereferenced and cast without a check. The same
    // holds for Entry.
    DictList& List() { return static_cast<DictList&>(*Find("DictList")); }
    DictWordList& Words() { return *List().List(); }
    DictSprite& Entry() { return static_cast<DictSprite&>(*Find("DictSprite")); }
    // Follows the order of the children, which puts the up button (step -1) at index 0 and the
    // down button (step 1) at index 1. The list is empty when scrolling is switched off.
    std::vector<DictScrollButton*> ScrollButtons() {
        std::vector<DictScrollButton*> out;
        for (const RefPtr<Sprite>& child : CurrentScreen().Children())
            if (auto* b = dynamic_cast<DictScrollButton*>(child.get())) out.push_back(b);
        return out;
    }
    void Frames(int n) {
        // Each update counts as one frame for the delay that holds back the next choice.
        for (int i = 0; i < n; ++i) CurrentScreen().Update();
    }
    bool Streamed(const std::string& entry) {
        const auto& s = dictSound_.streams_;
        return std::find(s.begin(), s.end(), entry) != s.end();
    }

    // The shown word sound loops over its whole length.
    bool WordLoops() {
        const int word = Entry().WordSound()->Handle();
        return std::any_of(dictSound_.loops_.begin(), dictSound_.loops_.end(),
                           [&](const DictSound::Loop& l) {
                               // Start 0 with end -1 stands for the whole sound. The handle is
                               // compared as well, so a loop set on another sound does not count.
                               return l.handle == word && l.start == 0 && l.end == -1;
                           });
    }

    DictSound dictSound_;
};

TEST_F(DictTest, TheScreenAndItsDefaults) {
    Open();
    EXPECT_EQ(config_.CurrentSection(), "\\TROVIK\\DICT\\");
    const std::vector<DictScrollButton*> scroll = ScrollButtons();
    ASSERT_EQ(scroll.size(), 2u);
    EXPECT_EQ(scroll[0]->Step(), -1);
    EXPECT_EQ(scroll[0]->GetPos().x, 198);
    EXPECT_EQ(scroll[0]->GetPos().y, 108);
    EXPECT_EQ(scroll[1]->Step(), 1);
    EXPECT_EQ(scroll[1]->GetPos().y, 335);
    EXPECT_EQ(List().GetPos().x, 18);
    EXPECT_EQ(List().GetPos().y, 125);
    int w = 0, h = 0;
    Words().GetSize(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 298);
    // Thirteen rows against 20 words leave 20 - 13 = 7 as the furthest first word.
    EXPECT_EQ(Words().Rows(), 13);
    EXPECT_EQ(Words().WordCount(), 20);

    auto* menu = dynamic_cast<ExitButton*>(Find("MenuButton").get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Code(), 1);
    EXPECT_EQ(menu->GetPos().x, 530);
    EXPECT_EQ(menu->GetPos().y, 435);
    EXPECT_FALSE(Find("BackButton"));
    RefPtr<Sprite> help = Find("HelpButton");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->GetPos().x, 300);
    ASSERT_TRUE(CurrentScreen().Music());
    EXPECT_EQ(CurrentScreen().Music()->FileName(), "wav\\dict\\music.wav");
    EXPECT_EQ(CurrentScreen().Music()->Volume(), 87);

    // The first word's entry: its description's corner at (250, 95).
    EXPECT_EQ(Entry().Entry(), 1);
    EXPECT_EQ(Entry().GetState(), 0);
    EXPECT_EQ(Entry().StateCount(), 24);
    // One pixel inside the corner hits and one pixel left of it misses, which pins the left edge
    // at x = 250.
    EXPECT_TRUE(Entry().HitTest(POINT{251, 96}));
    EXPECT_FALSE(Entry().HitTest(POINT{249, 96}));
    EXPECT_FALSE(Entry().HitTest(RowPoint(0))) << "the list stays clickable";
    // The number after the @ is the volume, 100 when no key sets it.
    EXPECT_TRUE(Streamed("wav\\dict\\001_snd.wav@100"));
    EXPECT_TRUE(Streamed("wav\\dict\\001_mus.wav@100"));
    EXPECT_FALSE(WordLoops()) << "the word sound does not loop";
}

TEST_F(DictTest, ConfigurationChangesTheScreen) {
    struct Case {
        const char* config;
        std::size_t scrollButtons;
        bool back, menu, help, music;
    } cases[] = {
        {"UpDownEnable = 0\n", 0, false, true, true, true},
        {"UpDownEnable = 2\n", 0, false, true, true, true},
        {"BackButton = 1\n", 2, true, false, true, true},
        {"HelpPos = {0, 0}\n", 2, false, true, false, true},
        {"HelpPos = {0, 5}\n", 2, false, true, true, true},
        {"BackMusic = 0\n", 2, false, true, true, false},
        {"BackMusic = 2\n", 2, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Without this, the keys of earlier cases would stay in force and mix with the one under
        // test.
        config_.Clear();
        Config(std::string("[DICT]\nMusic = \"m.wav\"\n") + c.config);
        Open();
        EXPECT_EQ(ScrollButtons().size(), c.scrollButtons);
        EXPECT_EQ(static_cast<bool>(Find("BackButton")), c.back);
        if (c.back) {
            EXPECT_EQ(static_cast<ExitButton&>(*Find("BackButton")).Code(), 2);
        }
        EXPECT_EQ(static_cast<bool>(Find("MenuButton")), c.menu);
        EXPECT_EQ(static_cast<bool>(Find("HelpButton")), c.help);
        EXPECT_EQ(static_cast<bool>(CurrentScreen().Music()), c.music);
        CurrentScreen().Stop();
    }
}

TEST_F(DictTest, ScrollingStaysInsideTheList) {
    struct Case {
        int words;
        std::vector<int> steps;  // clicks: -1 up, +1 down
        int first;
    } cases[] = {
        {20, {1}, 1},
        {20, {1, 1, 1}, 3},
        {20, {-1}, 0},
        {20, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 7},
        {20, {1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, 6},
        {13, {1}, 0},
        {5, {1, 1, -1}, 0},
        {0, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        Words(c.words);
        Open();
        const std::vector<DictScrollButton*> scroll = ScrollButtons();
        ASSERT_EQ(scroll.size(), 2u);
        for (int step : c.steps) {
            DictScrollButton* b = scroll[step < 0 ? 0 : 1];
            // Calls the handlers directly, so the case does not depend on where the pointer is;
            // the press alone shows state 2, and the scroll is checked after the release.
            b->OnLButtonDown(cursor_);
            EXPECT_EQ(b->GetState(), 2) << "pressed";
            b->OnLButtonUp(cursor_);
        }
        EXPECT_EQ(Words().First(), c.first);
        // Brings the row texts in line with the new first word before they are read. With 20 words
        // and first = 7, row 0 reads "w8" and row 12 reads "w20".
        Words().RebuildRows();
        const int shown = std::min(13, c.words);
        ASSERT_EQ(Words().RowTexts().size(), static_cast<std::size_t>(shown));
        for (int r = 0; r < shown; ++r)
            EXPECT_EQ(Words().RowTexts()[static_cast<std::size_t>(r)]->Text(),
                      "w" + std::to_string(c.first + r + 1));
        CurrentScreen().Stop();
    }
}

TEST_F(DictTest, ClickingAWordShowsItsEntry) {
    Open();
    // One frame makes the first entry ready; a click before that would be ignored.
    Frames(1);
    ASSERT_TRUE(Entry().IsEntryReady());
    // Read before the click, since the entry then goes over to the sound of the new word.
    const int firstWord = Entry().WordSound()->Handle();
    Click(RowPoint(2));
    // The selection is an index from 0 while the entry shows the number from the file, so row 2
    // means index 2 and entry 3.
    EXPECT_EQ(Words().Selected(), 2);
    EXPECT_TRUE(Words().IsDirty());
    EXPECT_EQ(Entry().Entry(), 3);
    EXPECT_FALSE(Entry().IsEntryReady());
    EXPECT_TRUE(Streamed("wav\\dict\\003_snd.wav@100"));
    EXPECT_NE(std::find(dictSound_.stopped_.begin(), dictSound_.stopped_.end(), firstWord),
              dictSound_.stopped_.end())
        << "the previous word stops";

    // After scrolling, a row names the word first + row.
    Frames(1);
    // With the first word at index 4, row 1 is index 5, which is entry 6.
    Words().ScrollTo(4);
    Click(RowPoint(1));
    EXPECT_EQ(Words().Selected(), 5);
    EXPECT_EQ(Entry().Entry(), 6);

    // Below the last word nothing changes.
    Frames(1);
    Words(3);
    CurrentScreen().Stop();
    Open();
    // Makes the entry ready, so that the clicks below are refused because of their row and not
    // because they come too early.
    Frames(1);
    // Three words fill rows 0 to 2, so row 3 is the first empty one; row 12 is the last row of the
    // list.
    Click(RowPoint(3));
    EXPECT_EQ(Words().Selected(), 0);
    EXPECT_EQ(Entry().Entry(), 1);
    Click(RowPoint(12));
    EXPECT_EQ(Entry().Entry(), 1);
}

TEST_F(DictTest, CounterDelayHoldsBackTheNextChoice) {
    struct Case {
        int delay;
        int framesBeforeReady;
    } cases[] = {{1, 1}, {3, 3}, {0, 1}, {-2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        config_.Clear();
        Config("[DICT]\nCounterDelay = " + std::to_string(c.delay) + "\n");
        Open();
        Frames(c.framesBeforeReady);
        Click(RowPoint(1));
        EXPECT_EQ(Entry().Entry(), 2);
        // The next frame's click comes too early unless the delay is one frame.
        Frames(1);
        Click(RowPoint(2));
        EXPECT_EQ(Entry().Entry(), c.framesBeforeReady == 1 ? 3 : 2);
        EXPECT_EQ(Words().Selected(), c.framesBeforeReady == 1 ? 2 : 1);
        // At least the full delay has now passed since the last accepted choice, so row 4 is taken
        // in every case.
        Frames(c.framesBeforeReady);
        Click(RowPoint(4));
        EXPECT_EQ(Entry().Entry(), 5);
        CurrentScreen().Stop();
    }
}

TEST_F(DictTest, EntrySoundsFollowTheKeys) {
    // Sound1Vol sets the word's volume, MusWav = 1 moves the entry's music from a stream to a
    // played sound, and Loop = 1 makes the word repeat.
    Config("[DICT]\nSound1Vol = 40\nMusWav = 1\nLoop = 1\n");
    Open();
    EXPECT_TRUE(Streamed("wav\\dict\\001_snd.wav@40"));
    EXPECT_FALSE(Streamed("wav\\dict\\001_mus.wav@100"));
    const auto& played = dictSound_.played_;
    EXPECT_NE(std::find(played.begin(), played.end(), "wav\\dict\\001_mus.wav"), played.end());
    EXPECT_TRUE(WordLoops());

    // Taken while the entry still has its sound, to be found among the stopped handles afterwards.
    const int word = Entry().WordSound()->Handle();
    CurrentScreen().Stop();
    EXPECT_NE(std::find(dictSound_.stopped_.begin(), dictSound_.stopped_.end(), word),
              dictSound_.stopped_.end())
        << "stopping the screen silences the entry";
}

TEST_F(DictTest, NoWordsNoEntry) {
    Words(0);
    Open();
    EXPECT_EQ(Words().WordCount(), 0);
    // The entry sprite exists even without words; only its picture is missing.
    EXPECT_FALSE(Entry().GetPicture());
    EXPECT_TRUE(dictSound_.streams_.empty());
    // Frames pass first, so the click cannot be ignored merely for coming too early.
    Frames(2);
    Click(RowPoint(0));
    EXPECT_FALSE(Entry().GetPicture());
}

TEST_F(DictTest, TheModuleKindIsRegisteredForTheFactory) {
    TheModuleMakers().Clear();
    RegisterDictionaryModules(config_);
    Config("M = {8}\n");
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    auto* dict = dynamic_cast<DictModule*>(wrapper->Wrapped().get());
    ASSERT_NE(dict, nullptr);
    dict->Start(5);
    // The codes 2 and 1, the same numbers the back and menu buttons carry, come back unchanged.
    EXPECT_EQ(dict->Advance(2, 0), 2);
    EXPECT_EQ(dict->Advance(1, 0), 1);
    RefPtr<Screen> screen = dict->CreateScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->FindByName("DictList"));
    EXPECT_TRUE(screen->FindByName("DictSprite"));
    // This screen was never handed to the host, so the fixture's teardown would not stop it.
    screen->Stop();
    TheModuleMakers().Clear();
}

}  // namespace
