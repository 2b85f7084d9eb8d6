/*
 * Builds the scrolling credits from configuration text and in-memory pictures, then drives them
 * with the virtual clock. Credits stores the settings and asks the module for its screen; Piece
 * picks a scrolling sprite out of the children. A back picture that loads comes first and the
 * pieces follow in order. The screen ends once the last piece has risen past MinHeight.
 */
#include "framework/modules/scroll_credits.h"

#include "tests/framework/modules/splash_fixture.h"

namespace {

using splash_test::SplashScene;

class ScrollCreditsTest : public SplashScene {
  protected:
    RefPtr<Screen> Credits(const std::string& settings) {
        Config("[\\TROVIK]\n[\\TROVIK\\SCROLL]\n" + settings);
        return MakeRef<ScrollCreditsModule>(config_)->CreateScreen();
    }
    // Gives null for a child of another kind, such as the back picture. The index is not checked,
    // so assert the number of children first.
    static ScrollSprite* Piece(Screen& screen, size_t i) {
        return dynamic_cast<ScrollSprite*>(screen.Children()[i].get());
    }
};

TEST_F(ScrollCreditsTest, PiecesScrollUpUntilTheLastPassesMinHeight) {
    PutPicture("gfx\\scroll\\BACK.BMP", 640, 480);
    PutPicture("gfx\\scroll\\SCROLL00.BMP", 320, 480);
    PutPicture("gfx\\scroll\\SCROLL01.BMP", 301, 480);
    RefPtr<Screen> screen =
        Credits("CountScreens = 2\nStartHeight = 100\nScrollSpeed = 100\nMinHeight = 0\n");
    ASSERT_TRUE(screen);
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\SCROLL\\");
    EXPECT_EQ(GetModuleFolder().Str(), "SCROLL");
    ASSERT_EQ(screen->Children().size(), 3u);
    EXPECT_EQ(Piece(*screen, 0), nullptr) << "the back picture";
    EXPECT_TRUE(screen->Children()[0]->GetCursorPicture());
    ScrollSprite* first = Piece(*screen, 1);
    ScrollSprite* last = Piece(*screen, 2);
    ASSERT_TRUE(first && last);
    // Pieces are centred on 640 and stacked from StartHeight: (640 - 301) / 2 rounds down to 169,
    // and the second starts at 100 + 480 = 580.
    EXPECT_EQ(first->GetPos().x, 160);
    EXPECT_EQ(first->GetPos().y, 100);
    EXPECT_EQ(last->GetPos().x, 169);
    EXPECT_EQ(last->GetPos().y, 580);
    EXPECT_EQ(first->UpperLimit(), -99999);
    EXPECT_EQ(last->UpperLimit(), 0);
    EXPECT_TRUE(last->GetCursorPicture());

    Show(screen);
    struct Step {
        int atMs;
        int lastY;
        int code;
    };
    // At 100 pixels a second, 15 ms is 1.5 pixels and shows as 1. At 5800 ms the last piece stands
    // exactly on MinHeight and the screen goes on; only -1 ends it.
    const Step steps[] = {{0, 580, 0}, {15, 579, 0}, {1000, 480, 0}, {5800, 0, 0}, {5810, -1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atMs);
        clock_.SetMs(100000 + static_cast<ULONGLONG>(s.atMs));
        screen->Update();
        EXPECT_EQ(last->GetPos().y, s.lastY);
        EXPECT_EQ(first->GetPos().y, s.lastY - 480);
        int value = 0;
        EXPECT_EQ(ExitOf(*screen, &value), s.code);
        if (s.code) {
            EXPECT_EQ(value, -1);
        }
    }
}

TEST_F(ScrollCreditsTest, CreditsWithoutAPieceGiveNoScreen) {
    PutPicture("gfx\\scroll\\BACK.BMP", 640, 480);
    EXPECT_FALSE(Credits("CountScreens = 0\n"));
    EXPECT_FALSE(Credits("CountScreens = 2\n")) << "no piece loads";
}

TEST_F(ScrollCreditsTest, AMissingPieceOrBackIsLeftOut) {
    PutPicture("gfx\\scroll\\SCROLL01.BMP", 640, 100);
    RefPtr<Screen> screen =
        Credits("CountScreens = 2\nStartHeight = 480\nScrollSpeed = 10\nMinHeight = 50\n");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Children().size(), 1u);
    ASSERT_NE(Piece(*screen, 0), nullptr);
    // The absent SCROLL00 takes up no height, and the one piece left also carries MinHeight as its
    // limit.
    EXPECT_EQ(Piece(*screen, 0)->GetPos().y, 480);
    EXPECT_EQ(Piece(*screen, 0)->UpperLimit(), 50);
}

}  // namespace
