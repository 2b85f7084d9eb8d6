/*
 * Checks how a splash screen ends, what its factory puts on it, and the logo and waiting screens
 * built from it. Splash makes and starts a bare screen, after which a test moves the clock, sends
 * input or stops the sound and polls ExitOf. The end flags are bits: 1 time, 2 click, 4 key, 8 end
 * of the music, 16 a clip. A screen that ends by itself reports its own code with the value -1,
 * while a child's code comes with the child's value.
 */
#include "framework/modules/splash_screen.h"

#include "framework/modules/clip_wait_sprite.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/state_sprite.h"
#include "tests/framework/modules/splash_fixture.h"

namespace {

using splash_test::SplashScene;

class SplashScreenTest : public SplashScene {
  protected:
    // The default code 3 differs from the 1 a finished clip returns, so a test can tell who ended
    // the screen. The screen is started here; anything that must be set before the start needs a
    // screen made by hand.
    RefPtr<SplashScreen> Splash(int flags, int duration, int code = 3) {
        auto screen = MakeRef<SplashScreen>(640, 480, flags, duration, code);
        Show(screen);
        return screen;
    }
    // Null both for an index past the end and for a child that is not a PictureSprite.
    static PictureSprite* Child(Screen& screen, size_t i) {
        return i < screen.Children().size()
                   ? dynamic_cast<PictureSprite*>(screen.Children()[i].get())
                   : nullptr;
    }
};

TEST_F(SplashScreenTest, EachEndFlagEndsTheScreenWithItsCodeAndValueMinusOne) {
    struct Case {
        const char* name;
        int flags;
        int duration;
        std::function<void(SplashScreen&)> before;  // nothing may end it yet
        std::function<void(SplashScreen&)> end;
    };
    const auto nothing = [](SplashScreen&) {};
    // Time has to exceed the duration: 200 ms leaves a duration of 200 running and 201 ends it, so
    // duration 0 needs 1 ms. The click case waits 5000 ms first to show that duration 0 means
    // nothing without the time flag. Keys 27, 13 and 32 are Esc, Enter and Space.
    const Case cases[] = {
        {"time, duration 0", 1, 0, nothing, [this](SplashScreen&) { clock_.AdvanceMs(1); }},
        {"time, duration 200", 1, 200, [this](SplashScreen&) { clock_.AdvanceMs(200); },
         [this](SplashScreen&) { clock_.AdvanceMs(1); }},
        {"click", 2, 0, [this](SplashScreen&) { clock_.AdvanceMs(5000); },
         [this](SplashScreen& s) { s.OnLButtonDown(cursor_); }},
        {"key A does not, Esc does", 4, 0, [](SplashScreen& s) { s.OnKeyDown('A'); },
         [](SplashScreen& s) { s.OnKeyDown(27); }},
        {"Enter", 4, 0, nothing, [](SplashScreen& s) { s.OnKeyDown(13); }},
        {"Space", 4, 0, nothing, [](SplashScreen& s) { s.OnKeyDown(32); }},
        {"a click without the click flag", 4, 0,
         [this](SplashScreen& s) { s.OnLButtonDown(cursor_); },
         [](SplashScreen& s) { s.OnKeyDown(13); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is not set back between cases; each case starts a new screen, and its time
        // runs from there.
        RefPtr<SplashScreen> screen = Splash(c.flags, c.duration);
        int value = 0;
        EXPECT_EQ(ExitOf(*screen, &value), 0);
        c.before(*screen);
        // Polled three times: fresh, after the input that must not end it, and after the one that
        // must.
        EXPECT_EQ(ExitOf(*screen, &value), 0);
        c.end(*screen);
        EXPECT_EQ(ExitOf(*screen, &value), 3);
        EXPECT_EQ(value, -1);
    }
}

TEST_F(SplashScreenTest, AKeyAfterTheEndingKeyRewritesTheEndedFlag) {
    RefPtr<SplashScreen> screen = Splash(4, 0);
    screen->OnKeyDown(32);
    EXPECT_TRUE(screen->Ended());
    // Every key assigns the flag anew rather than only setting it, so a later 'A' takes back the
    // end that Space had brought, if nobody has polled the exit code in between.
    screen->OnKeyDown('A');
    EXPECT_FALSE(screen->Ended());
    int value = 0;
    EXPECT_EQ(ExitOf(*screen, &value), 0);
}

TEST_F(SplashScreenTest, AClickThatAChildButtonHandlesStillEndsTheScreen) {
    RefPtr<SplashScreen> screen = Splash(2, 0);
    auto button = WithFrames(MakeRef<Button>(POINT{100, 100}));
    screen->AddChild(button);
    cursor_.MoveTo(POINT{110, 110});
    screen->OnMouseMove(cursor_);
    screen->OnLButtonDown(cursor_);
    // State 2 shows that the button took the click; the same click also reaches the screen's own
    // end flag.
    EXPECT_EQ(button->GetState(), 2);
    int value = 0;
    EXPECT_EQ(ExitOf(*screen, &value), 3);
    EXPECT_EQ(value, -1);
}

TEST_F(SplashScreenTest, TheMusicFlagEndsTheScreenWhenTheSoundStops) {
    // Made by hand because Splash would start the screen before the music could be set.
    RefPtr<SplashScreen> screen = MakeRef<SplashScreen>(640, 480, 8, 0, 1);
    screen->SetMusic("end.wav", 100, false);
    Show(screen);
    int value = 0;
    EXPECT_EQ(ExitOf(*screen, &value), 0);
    // The recorded stream plays until it is ended here, so the screen stays open however long the
    // test takes.
    sound_.FinishAll();
    EXPECT_EQ(ExitOf(*screen, &value), 1);
    EXPECT_EQ(value, -1);
}

TEST_F(SplashScreenTest, AChildsCodeWinsWithItsValue) {
    PutPicture("gfx\\LOGO.BMP", 10, 10);
    RefPtr<SplashScreen> screen = Splash(16, 0);
    auto clip = MakeRef<ClipWaitSprite>(POINT{0, 0});
    clip->SetPicture(LoadPicture("logo", 0));  // a still picture has played to its end
    screen->AddChild(clip);
    int value = 7;
    // The clip's 1 and 0 come out instead of the screen's own 3 and -1. ExitOf overwrites the 7
    // before it asks, so the 0 was really written by the screen.
    EXPECT_EQ(ExitOf(*screen, &value), 1);
    EXPECT_EQ(value, 0);
}

TEST_F(SplashScreenTest, ThePointerDisappearsOverTheScreen) {
    RefPtr<SplashScreen> screen = Splash(1, 0);
    RefPtr<Picture> pointer = screen->GetCursorPicture();
    ASSERT_TRUE(pointer);
    // Starting from -1 proves that GetSize wrote the zeros.
    int w = -1, h = -1;
    pointer->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(pointer->IsTransparentAt(POINT{0, 0}));
}

TEST_F(SplashScreenTest, TheFactoryCentresThePictureOverABackgroundUnlessItHasASound) {
    PutPicture("gfx\\ODD.BMP", 101, 51);
    struct Case {
        const char* name;
        int flags;
        const char* sound;
        bool background;
        bool clip;
    };
    // The picture with a sound stands alone and gets music at volume 100; the others get a
    // full-screen fill below the picture and no music. Flag 16 also makes the picture's sprite a
    // ClipWaitSprite.
    const Case cases[] = {
        {"plain", 7, "", true, false},
        {"with a sound", 14, "end.wav", false, false},
        {"a clip", 16, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto factory = MakeRef<SplashScreenFactory>(MakeRef<PictureFileItem>("odd"), c.flags, 500,
                                                    1, 0x1234, c.sound);
        RefPtr<Screen> screen = factory->CreateScreen();
        ASSERT_TRUE(screen);
        auto* splash = dynamic_cast<SplashScreen*>(screen.get());
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->EndFlags(), c.flags);
        EXPECT_EQ(splash->Duration(), 500);
        ASSERT_EQ(screen->Children().size(), c.background ? 2u : 1u);
        if (c.background) {
            PictureSprite* back = Child(*screen, 0);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetPos().x, 0);
            EXPECT_EQ(back->GetPos().y, 0);
            auto* fill = dynamic_cast<FilledRectPicture*>(back->GetPicture().get());
            ASSERT_NE(fill, nullptr);
            EXPECT_EQ(fill->Colour(), 0x1234u);
            int w = 0, h = 0;
            fill->GetSize(&w, &h);
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 480);
            EXPECT_FALSE(splash->Music());
        } else {
            ASSERT_TRUE(splash->Music());
            EXPECT_EQ(splash->Music()->FileName(), "end.wav");
            EXPECT_EQ(splash->Music()->Volume(), 100);
        }
        // The picture is added last, so it is found at the end with or without a background.
        PictureSprite* shown = Child(*screen, screen->Children().size() - 1);
        ASSERT_NE(shown, nullptr);
        // Odd sizes round down: (640 - 101) / 2 = 269 and (480 - 51) / 2 = 214.
        EXPECT_EQ(shown->GetPos().x, 269);
        EXPECT_EQ(shown->GetPos().y, 214);
        EXPECT_EQ(dynamic_cast<ClipWaitSprite*>(shown) != nullptr, c.clip);
        EXPECT_TRUE(shown->GetCursorPicture());
    }
}

TEST_F(SplashScreenTest, AnItemWithoutAPictureGivesNoScreen) {
    auto factory =
        MakeRef<SplashScreenFactory>(MakeRef<PictureFileItem>("missing"), 1, 0, 1, 0, "");
    // A picture or film that does not load gives a null screen, not an empty one, so callers have
    // to test the result.
    EXPECT_FALSE(factory->CreateScreen());
    auto film = MakeRef<SplashScreenFactory>(MakeRef<FilmItem>("avi\\none.av", false, 2500), 22,
                                             2000, 1, 0, "");
    EXPECT_FALSE(film->CreateScreen());
}

TEST_F(SplashScreenTest, LogosAreLogoModulesOverSplashFactories) {
    PutPicture("gfx\\LOGO.BMP", 20, 10);
    RefPtr<LogoModule> picture = MakePictureLogo("logo", 1, 2000);
    auto* factory = dynamic_cast<SplashScreenFactory*>(picture->Factory().get());
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->ExitCode(), 1);
    EXPECT_EQ(factory->FillColour(), 0);
    EXPECT_TRUE(factory->SoundName().IsEmpty());
    auto* item = dynamic_cast<PictureFileItem*>(factory->Item().get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "logo");
    EXPECT_FALSE(item->SystemMemory());
    EXPECT_EQ(item->Kind(), 0);

    RefPtr<Screen> screen = picture->CreateScreen();
    ASSERT_TRUE(screen);
    Show(screen);
    int value = 0;
    // Exactly 2000 ms is still within the duration; the next millisecond ends the logo.
    clock_.AdvanceMs(2000);
    EXPECT_EQ(ExitOf(*screen, &value), 0);
    clock_.AdvanceMs(1);
    EXPECT_EQ(ExitOf(*screen, &value), 1);
    EXPECT_EQ(value, -1);

    // A missing file does not stop the module from being made; it shows only when the screen is
    // created.
    EXPECT_FALSE(MakePictureLogo("nothing", 1, 2000)->CreateScreen());

    // No such film is stored, yet the module and its item are complete, since the file is not
    // needed until the screen is created.
    RefPtr<LogoModule> film = MakeFilmLogo("avi\\logo.av", 22, 2000);
    auto* filmFactory = dynamic_cast<SplashScreenFactory*>(film->Factory().get());
    ASSERT_NE(filmFactory, nullptr);
    EXPECT_EQ(filmFactory->EndFlags(), 22);
    EXPECT_NE(dynamic_cast<FilmItem*>(filmFactory->Item().get()), nullptr);
}

TEST_F(SplashScreenTest, PleaseWaitShowsTheWaitPictureElseTheText) {
    Config("[\\TROVIK]\n[\\TROVIK\\TEXT]\nPleaseWait = \"Czekaj\"\n");
    // The text round must come first: a picture, once stored, stays for the rest of the test and
    // would be preferred to the text.
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "text");
        if (picture) PutPicture("gfx\\common\\WAIT.BMP", 200, 100);
        RefPtr<Screen> screen = MakePleaseWaitScreen(config_);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->Children().size(), 2u);
        auto* fill = dynamic_cast<FilledRectPicture*>(Child(*screen, 0)->GetPicture().get());
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->Colour(), 0u);
        RefPtr<Picture> shown = Child(*screen, 1)->GetPicture();
        if (picture) {
            EXPECT_NE(dynamic_cast<BitmapPicture*>(shown.get()), nullptr);
            // A 200 x 100 picture is centred: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
            EXPECT_EQ(Child(*screen, 1)->GetPos().x, 220);
            EXPECT_EQ(Child(*screen, 1)->GetPos().y, 190);
        } else {
            auto* text = dynamic_cast<TextPicture*>(shown.get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text().Str(), "Czekaj");
        }
        Show(screen);
        int value = 0;
        EXPECT_EQ(ExitOf(*screen, &value), 0);
        clock_.AdvanceMs(1);
        EXPECT_EQ(ExitOf(*screen, &value), 1);
        EXPECT_EQ(value, -1);
    }
}

TEST_F(SplashScreenTest, TheLevelWaitingScreenEndsOnItsFirstFrame) {
    Config("[\\TROVIK]\n[\\TROVIK\\TEXT]\nPleaseWait = \"Czekaj\"\n");
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "text");
        if (picture) PutPicture("gfx\\common\\WAIT.BMP", 200, 100);
        RefPtr<Screen> screen = MakeLevelWaitScreen(config_);
        ASSERT_EQ(screen->Children().size(), 2u);
        EXPECT_NE(dynamic_cast<FilledRectPicture*>(Child(*screen, 0)->GetPicture().get()), nullptr);
        RefPtr<Picture> shown = Child(*screen, 1)->GetPicture();
        int w = 0, h = 0;
        shown->GetSize(&w, &h);
        // The width of the text depends on the font, so the expected place is worked out from the
        // measured size.
        EXPECT_EQ(Child(*screen, 1)->GetPos().x, (640 - w) / 2);
        EXPECT_EQ(Child(*screen, 1)->GetPos().y, (480 - h) / 2);
        if (picture) {
            EXPECT_EQ(w, 200);
        } else {
            auto* text = dynamic_cast<TextPicture*>(shown.get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text().Str(), "Czekaj");
        }
        int value = 0;
        // Neither started nor given any time, the screen already reports its end. The please-wait
        // screen has to wait for the clock to move.
        EXPECT_EQ(ExitOf(*screen, &value), 1);
        EXPECT_EQ(value, -1);
    }
}

}  // namespace
