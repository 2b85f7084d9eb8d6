/*
 * Checks the single info screen, the paged info screens and their buttons by building real modules
 * from configuration text, with pictures, sounds, pointer and clock coming from the splash scene
 * fixture. InfoScreensTest supplies button frames and helpers that pick children out of a screen
 * by type or put a sound into words. InfoPagesTest adds a section of numbered pages and finds the
 * page list and the turning buttons in the finished screen. A test creates a screen, shows it,
 * sends mouse events or moves the clock, then reads the result from the widgets and the log of
 * played sounds.
 */
#include "framework/modules/info_screens.h"

#include <algorithm>

#include "framework/widgets/picture_sprite.h"
#include "tests/framework/modules/splash_fixture.h"

namespace {

using splash_test::SplashScene;

class InfoScreensTest : public SplashScene {
  protected:
    void SetUp() override {
        SplashScene::SetUp();
        // Each name gets three frames, so "common\\PREV" becomes PREV00.BMP, PREV01.BMP and
        // PREV02.BMP under gfx\common. The info\PLAY set is there for the rows with
        // SoundStreamButton = "play", whose button must end up with a frame list.
        for (const char* frames : {"common\\PREV", "common\\NEXT", "common\\MEN", "info\\PLAY"})
            for (int i = 0; i < 3; ++i)
                PutPicture("gfx\\" + std::string(frames) + "0" + std::to_string(i) + ".BMP", 40, 20);
    }
    template <class T>
    static std::vector<T*> All(Screen& screen) {
        // Collects direct children that are a T or derive from it, in child order. The pointers
        // are borrowed, so they are good only while the screen lives.
        std::vector<T*> out;
        for (const auto& child : screen.Children())
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        return out;
    }
    static std::vector<std::string> Sounds(StateSpriteBase& sprite) {
        // Writes state, colon and file name, so a sound prev.wav tied to state 1 reads
        // "1:prev.wav".
        std::vector<std::string> out;
        for (auto& s : sprite.Sounds())
            out.push_back(std::to_string(s.state_) + ":" + s.sound_->FileName().Str());
        return out;
    }
    static std::string KindOf(const RefPtr<Sound>& sound) {
        // Null reads as "none". Whatever is not a StreamSound is called a sample, so a new kind of
        // sound would be reported as one.
        if (!sound) return "none";
        if (dynamic_cast<StreamSound*>(sound.get())) return "stream " + sound->FileName().Str();
        return "sample " + sound->FileName().Str();
    }
};

TEST_F(InfoScreensTest, TheInfoScreenIsMadeFromItsSection) {
    struct Case {
        const char* name;
        const char* settings;
        bool back;
        int buttons;  // menu buttons
        std::string music;
        std::string intro;
        bool streamButton;
        bool secondSound;
    };
    const Case cases[] = {
        {"no back picture", "", false, 0, "", "", false, false},
        {"plain", "", true, 0, "stream song.wav", "none", false, false},
        {"exit button", "ExitPos = {10, 0}\n", true, 1, "stream song.wav", "none", false, false},
        {"sampled music", "SampleMusic = 1\nNoMusic = 1\n", true, 0, "sample song.wav", "none",
         false, false},
        {"no music", "NoMusic = 1\n", true, 0, "none", "none", false, false},
        {"streamed intro and a stream button",
         "IntroVoice = \"hello.wav\"\nSoundStreamPosition = {0, 300}\nSoundStreamSource = "
         "\"poem.wav\"\n"
         "SoundStreamButton = \"play\"\n",
         true, 0, "stream song.wav", "stream hello.wav", true, true},
        {"sampled intro gives the button no second sound",
         "IntroVoice = \"hello.wav\"\nSampleVoice = 1\nSoundStreamPosition = {5, "
         "5}\nSoundStreamButton = \"play\"\n",
         true, 0, "stream song.wav", "sample hello.wav", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each row keeps the settings of one case out of the next.
        Registry config;
        ParseConfigString(
            config,
            (std::string("[\\TROVIK]\n[\\TROVIK\\INFO]\nMusic = \"song.wav\"\n") + c.settings)
                .c_str());
        if (c.back) {
            PutPicture("gfx\\info\\BACK.BMP", 640, 480);
        } else {
            // With no bytes behind its back picture the module must give no screen at all.
            files_.Put("gfx\\info\\BACK.BMP", {});
        }
        auto module = MakeRef<InfoScreenModule>(config, "INFO");
        RefPtr<Screen> screen = module->CreateScreen();
        // Checked before the early continue, because the current section and the module folder are
        // set even when no screen comes out.
        EXPECT_EQ(config.CurrentSection().Str(), "\\TROVIK\\INFO\\");
        EXPECT_EQ(GetModuleFolder().Str(), "INFO");
        if (!c.back) {
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        auto* info = dynamic_cast<InfoScreen*>(screen.get());
        ASSERT_NE(info, nullptr);
        // The back picture has to be the first child; the page tests below look for their page
        // list in the same place.
        EXPECT_NE(dynamic_cast<PictureSprite*>(screen->Children()[0].get()), nullptr);
        const auto exits = All<ExitButton>(*screen);
        ASSERT_EQ(static_cast<int>(exits.size()), c.buttons);
        for (ExitButton* exit : exits) {
            // Leaving through the button ends the screen with code 1 and value 0, while the x
            // position comes from ExitPos = {10, 0}.
            EXPECT_EQ(exit->Code(), 1);
            EXPECT_EQ(exit->Value(), 0);
            EXPECT_EQ(exit->GetPos().x, 10);
        }
        EXPECT_EQ(KindOf(info->Music()), c.music.empty() ? "none" : c.music);
        if (info->Music()) {
            EXPECT_EQ(info->Music()->Volume(), 95);
        }
        EXPECT_EQ(KindOf(info->IntroSound()), c.intro);
        const auto streams = All<SoundStreamButton>(*screen);
        ASSERT_EQ(streams.size(), c.streamButton ? 1u : 0u);
        if (c.streamButton) {
            // A streamed intro is handed to the button as its second sound. With SampleVoice = 1
            // the intro is a sample and the button gets none.
            EXPECT_EQ(static_cast<bool>(streams[0]->SecondSound()), c.secondSound);
            if (c.secondSound) {
                EXPECT_EQ(streams[0]->SecondSound(), info->IntroSound());
            }
            EXPECT_TRUE(streams[0]->GetFrameList());
        }
    }
}

TEST_F(InfoScreensTest, TheIntroVoiceStartsBeforeTheMusic) {
    PutPicture("gfx\\info\\BACK.BMP", 640, 480);
    Config("[\\TROVIK]\n[\\TROVIK\\INFO]\nMusic = \"song.wav\"\nIntroVoice = \"hello.wav\"\n");
    RefPtr<Screen> screen = MakeRef<InfoScreenModule>(config_, "INFO")->CreateScreen();
    ASSERT_TRUE(screen);
    // Showing the screen starts its sounds, and played_ lists them in starting order: the voice at
    // 0, the music at 1. The entries are searched for the name, so other text around it does not
    // matter.
    Show(screen);
    ASSERT_EQ(sound_.played_.size(), 2u);
    EXPECT_NE(sound_.played_[0].find("hello.wav"), std::string::npos);
    EXPECT_NE(sound_.played_[1].find("song.wav"), std::string::npos);
}

TEST_F(InfoScreensTest, TheSoundStreamButtonPlaysWhenNothingElseDoes) {
    auto button = MakeRef<SoundStreamButton>(POINT{0, 0}, "poem.wav");
    button->SetFrameList(ButtonFrames());
    // A press is ignored while the button's own stream or its second sound is playing. The log
    // count goes to 1 here, stays 1 during poem.wav, reaches 2 through the voice started directly
    // below, stays 2 while it speaks, and becomes 3 after FinishAll.
    button->OnLButtonDown(cursor_);
    button->OnLButtonUp(cursor_);
    ASSERT_EQ(sound_.played_.size(), 1u);
    button->OnLButtonDown(cursor_);
    EXPECT_EQ(sound_.played_.size(), 1u) << "still playing";
    sound_.FinishAll();
    auto voice = MakeRef<StreamSound>("voice.wav", 100);
    voice->Play();
    button->SetSound(voice);
    button->OnLButtonDown(cursor_);
    EXPECT_EQ(sound_.played_.size(), 2u) << "the second sound speaks";
    sound_.FinishAll();
    // No release follows this press, which shows that the button going down is enough to start the
    // sound.
    button->OnLButtonDown(cursor_);
    EXPECT_EQ(sound_.played_.size(), 3u);
}

TEST_F(InfoScreensTest, AnItemListKeepsOnlyTheCurrentPictureAndClampsItsMoves) {
    for (const char* file : {"A.BMP", "B.BMP", "C.BMP"}) PutPicture("gfx\\" + std::string(file), 30, 10);
    auto list = MakeRef<ItemList>();
    for (const char* name : {"a", "b", "c"}) list->Add(name);
    // A list with names but no chosen index stands at -1, and indexes on either side of 0 to 2
    // give no picture.
    EXPECT_EQ(list->GetIndex(), -1);
    EXPECT_FALSE(list->GetFrame(-1));
    EXPECT_FALSE(list->GetFrame(3));
    list->SetIndex(0);
    RefPtr<Picture> first = list->GetFrame(0);
    ASSERT_TRUE(first);
    // The current page's picture is kept, so asking twice gives the same object. For page 1 below,
    // both results are alive during the comparison, so different addresses really mean two
    // separate pictures.
    EXPECT_EQ(list->GetFrame(0), first);
    EXPECT_NE(list->GetFrame(1), list->GetFrame(1)) << "other pages are not kept";
    int w = 0, h = 0;
    list->GetSize(&w, &h);
    EXPECT_EQ(w, 30);
    // Pairs of a step and the index after it, each going on from the one before: 0-1 stops at 0,
    // 0+2 is 2, 2+5 stops at the last index 2, 2-1 is 1, and 1-7 stops at 0.
    const std::pair<int, int> moves[] = {{-1, 0}, {2, 2}, {5, 2}, {-1, 1}, {-7, 0}};
    for (auto [delta, index] : moves) {
        list->Move(delta);
        EXPECT_EQ(list->GetIndex(), index) << delta;
    }
    list->Move(1);
    // The variable first still holds the picture of page 0, so its address cannot have been reused
    // for page 1.
    EXPECT_NE(list->GetFrame(1), first);
}

class InfoPagesTest : public InfoScreensTest {
  protected:
    RefPtr<Screen> Pages(int count) {
        // Builds and shows a paged screen with the given number of pages. Page i is 400 + i high,
        // so the height tells which page is current. With count 0 the Screens key is left out.
        std::string screens = "Screens = {";
        for (int i = 0; i < count; ++i) {
            PutPicture("gfx\\pages\\P" + std::to_string(i) + ".BMP", 640, 400 + i);
            screens += std::string(i ? ", " : "") + "\"p" + std::to_string(i) + "\"";
        }
        // Config adds to the store and leaves earlier keys of the section alone, so a test may set
        // Music or ExitPos before it calls Pages.
        Config("[\\TROVIK]\n[\\TROVIK\\PAGES]\nPrevPos = {10, 440}\nNextPos = {590, 440}\n" +
               (count ? screens + "}\n" : std::string()));
        RefPtr<Screen> screen = MakeRef<InfoPagesModule>(config_, "PAGES")->CreateScreen();
        if (screen) Show(screen);
        return screen;
    }
    AutoRepeatButton* Button(Screen& screen, int step) {
        // A step of -1 finds the Prev button and 1 the Next button; null means the screen has
        // none.
        for (AutoRepeatButton* b : All<AutoRepeatButton>(screen))
            if (b->Step() == step) return b;
        return nullptr;
    }
    static PageList* List(Screen& screen) {
        // The page list is itself the picture of the first sprite, so turning a page changes what
        // that one sprite shows.
        auto* sprite = dynamic_cast<PictureSprite*>(screen.Children()[0].get());
        return sprite ? dynamic_cast<PageList*>(sprite->GetPicture().get()) : nullptr;
    }
    void Press(AutoRepeatButton& b) {
        b.OnLButtonDown(cursor_);
        b.OnLButtonUp(cursor_);
    }
    static std::string Shown(AutoRepeatButton& b) {
        // Drawing and reacting to the mouse are separate states, so both are written out and must
        // change together.
        return std::string(b.ShowsPicture() ? "shown" : "hidden") +
               (b.IsActive() ? " active" : " inactive");
    }
};

TEST_F(InfoPagesTest, PrevAndNextShowOnlyWhereTheyLead) {
    RefPtr<Screen> screen = Pages(3);
    ASSERT_TRUE(screen);
    PageList* list = List(*screen);
    AutoRepeatButton* prev = Button(*screen, -1);
    AutoRepeatButton* next = Button(*screen, 1);
    ASSERT_TRUE(list && prev && next);
    EXPECT_EQ(prev->GetPos().x, 10);
    EXPECT_EQ(next->GetPos().x, 590);
    EXPECT_EQ(Sounds(*prev), std::vector<std::string>{"1:prev.wav"});
    EXPECT_EQ(Sounds(*next), std::vector<std::string>{"1:next.wav"});
    EXPECT_TRUE(All<ExitButton>(*screen).empty());

    EXPECT_EQ(list->GetIndex(), 0);
    EXPECT_EQ(Shown(*prev), "hidden inactive");
    EXPECT_EQ(Shown(*next), "shown active");
    Press(*next);
    EXPECT_EQ(list->GetIndex(), 1);
    EXPECT_EQ(Shown(*prev), "shown active");
    Press(*next);
    EXPECT_EQ(list->GetIndex(), 2);
    EXPECT_EQ(Shown(*next), "hidden inactive");
    int w = 0, h = 0;
    list->GetSize(&w, &h);
    // The last page is number 2, hence a height of 400 + 2.
    EXPECT_EQ(h, 402);
    Press(*prev);
    EXPECT_EQ(list->GetIndex(), 1);
    EXPECT_EQ(Shown(*prev), "shown active");
    EXPECT_EQ(Shown(*next), "shown active");
}

TEST_F(InfoPagesTest, OnePageKeepsPrevHiddenAndNextChangesNothing) {
    RefPtr<Screen> screen = Pages(1);
    ASSERT_TRUE(screen);
    AutoRepeatButton* prev = Button(*screen, -1);
    AutoRepeatButton* next = Button(*screen, 1);
    // The only page is both first and last, so the move is clamped to index 0. Next stays shown
    // and active all the same, while Prev is hidden from the start.
    Press(*next);
    EXPECT_EQ(List(*screen)->GetIndex(), 0);
    EXPECT_EQ(Shown(*prev), "hidden inactive");
    EXPECT_EQ(Shown(*next), "shown active");
}

TEST_F(InfoPagesTest, AHeldButtonTurnsAPageEveryFrameFrom300Ms) {
    RefPtr<Screen> screen = Pages(5);
    PageList* list = List(*screen);
    AutoRepeatButton* next = Button(*screen, 1);
    // The press turns from page 0 to 1 at once. Holding has no effect at 299 ms and begins to turn
    // pages at 300 ms.
    next->OnLButtonDown(cursor_);
    EXPECT_EQ(list->GetIndex(), 1);
    screen->Update();
    clock_.AdvanceMs(299);
    screen->Update();
    EXPECT_EQ(list->GetIndex(), 1);
    clock_.AdvanceMs(1);
    std::vector<int> pages;
    // The clock stands still during these five updates, so the turning goes by frames and not by
    // time. It runs through 2 and 3 and stops at the last page, 4.
    for (int frame = 0; frame < 5; ++frame) {
        screen->Update();
        pages.push_back(list->GetIndex());
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 4, 4, 4}));
    EXPECT_EQ(Shown(*next), "hidden inactive");
    // Brought back by Prev, it does not go on by itself.
    AutoRepeatButton* prev = Button(*screen, -1);
    // Next was hidden without ever getting a button release. If it still counted as held, the
    // update below would turn from page 3 back to 4.
    Press(*prev);
    EXPECT_EQ(list->GetIndex(), 3);
    screen->Update();
    EXPECT_EQ(list->GetIndex(), 3);
}

TEST_F(InfoPagesTest, PagesWithoutScreensGiveNoScreen) { EXPECT_FALSE(Pages(0)); }

TEST_F(InfoPagesTest, MusicAndIntroAsTheSectionSays) {
    // Written before Pages adds its own keys to the same section. NoMusic = 1 silences the single
    // info screen, but a paged one plays its music anyway.
    Config(
        "[\\TROVIK]\n[\\TROVIK\\PAGES]\nMusic = \"song.wav\"\nNoMusic = 1\nIntroVoice = "
        "\"hi.wav\"\nSampleVoice = 1\n"
        "ExitPos = {300, 440}\n");
    RefPtr<Screen> screen = Pages(2);
    auto* info = dynamic_cast<InfoScreen*>(screen.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(KindOf(info->Music()), "stream song.wav") << "NoMusic is not read here";
    EXPECT_EQ(KindOf(info->IntroSound()), "sample hi.wav");
    EXPECT_EQ(All<ExitButton>(*screen).size(), 1u);
}

}  // namespace
