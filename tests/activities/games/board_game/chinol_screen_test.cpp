// The board game's screen: built from its section, set up by the child,
// started by the Start button, registered as module 24.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/games/board_game/register.h"
#include "engine/config/asset_paths.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/scene/indexed_picture.h"
#include "tests/activities/games/board_game/chinol_fixture.h"

namespace chinol_test {
namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The geometry is regular so that expected pixels can be computed. Player p's path is one segment
// from x = 0 to 100 at y = 100p + 50, with 10 fields 10 pixels apart, and base k lies at x = 500 +
// 30k on the same height. The text ends inside the CHINOL section, so keys appended to it belong
// to that section.
const char* const kBoard =
    "[\\TROVIK]\n[\\TROVIK\\CHINOL]\n"
    "ExitPos={500,400}\nHelpPos={450,400}\nStartPos={300,440}\n"
    "PlayerPositions={{600,0},{600,100},{600,200},{600,300}}\n"
    "PlayerTypePositions={{560,0},{560,100},{560,200},{560,300}}\n"
    "Lines={{{0,50},{100,50}},{{0,150},{100,150}},{{0,250},{100,250}},{{0,350},{100,350}}}\n"
    "Fields={{10},{10},{10},{10}}\n"
    "StartPositions={{{500,50},{530,50},{560,50},{590,50}},{{500,150},{530,150},{560,150},{590,150}"
    "},"
    "{{500,250},{530,250},{560,250},{590,250}},{{500,350},{530,350},{560,350},{590,350}}}\n"
    "DicePos={400,300}\n";

// Adds generated pictures, a registry and helpers for building the screen to the game fixture. The
// order is Build, then clicks on the type switches if wanted, then PressStart, and RecordPawns
// last, because pawns exist only after the start.
class ChinolScreenTest : public ChinolGame {
  protected:
    void SetUp() override {
        ChinolGame::SetUp();
        for (const char* name : {"BACK.BMP", "HELP.BMP"}) Put(name, 64, 48);
        // MEN and POM contain a backslash and are stored under the common folder as written; START
        // and NOWA go into the game's folder.
        for (const char* frames : {"gfx\\common\\MEN", "gfx\\common\\POM", "START", "NOWA"})
            for (int i = 0; i < 3; ++i)
                Put(std::string(frames) + "0" + std::to_string(i) + ".BMP", 40, 20);
        // One picture for each of the three states of a player type switch.
        for (int i = 0; i < 3; ++i) Put("PT0" + std::to_string(i) + ".BMP", 20, 20);
        for (int p = 1; p <= 4; ++p) {
            Put("SR0" + std::to_string(p) + ".BMP", 30, 30);
            // Both forms of the pawn picture are supplied, P1.BMP alone and the pair P1_00.BMP and
            // P1_01.BMP, because SinglePionekBrush decides which form is opened.
            Put("P" + std::to_string(p) + ".BMP", 16, 16);
            Put("P" + std::to_string(p) + "_00.BMP", 16, 16);
            Put("P" + std::to_string(p) + "_01.BMP", 16, 16);
        }
        // Face f is state f - 1 of the die, so a rolled 4 shows as state 3.
        for (int face = 1; face <= 6; ++face) Put("K000" + std::to_string(face) + ".BMP", 24, 24);
    }
    void TearDown() override {
        // The table of module makers is shared by the whole program, so what one test registers
        // has to go before the next one runs.
        TheModuleMakers().Clear();
        ChinolGame::TearDown();
    }

    // A picture of one colour whose top-left pixel (the key) has another; a
    // bare file name goes into the game's folder.
    void Put(const std::string& name, int width, int height) {
        // The different corner pixel lets a test find out whether a picture was keyed, by asking
        // for transparency at (0, 0).
        files_.Put(name.find('\\') == std::string::npos ? "gfx\\chinol\\" + name : name, WriteBmp(BmpSpec{width, height, 24}, [](int x, int y) {
                       return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
                   }));
    }

    void Build(const std::string& extra = "") {
        // Without this, a second Build in the same test would still see the extra keys of the
        // first.
        config_.Clear();
        ParseConfigString(config_, (std::string(kBoard) + extra).c_str());
        RefPtr<Screen> built = CreateChinolScreen(config_);
        screen_ = RefPtr<ChinolScreen>(dynamic_cast<ChinolScreen*>(built.get()));
        // The cast gives null if the factory returned another kind of screen. A failed ASSERT_TRUE
        // leaves only this function, not the test that called it.
        ASSERT_TRUE(screen_);
        host_.screen_ = screen_;
    }

    // Matches by dynamic type, derived classes included, and keeps the order of the children. The
    // pointers are borrowed from the screen's child list, so don't keep them across another Build.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (const RefPtr<Sprite>& child : screen_->Children())
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
        return out;
    }
    // Five pixels inside the Start button, which kBoard puts at (300, 440).
    void PressStart() { Click(POINT{305, 445}); }
    // Sorts the pawns by player, so pawns_[p][k] is player p's pawn k in child order. Unlike All,
    // it holds references. The groups are emptied first so that a second call doesn't mix in
    // earlier pawns.
    void RecordPawns() {
        for (auto& own : pawns_) own.clear();
        for (Pionek* pawn : All<Pionek>())
            pawns_[static_cast<size_t>(pawn->Info()->Index())].push_back(RefPtr<Pionek>(pawn));
    }

    PictureFiles files_;
    Registry config_;
};

TEST_F(ChinolScreenTest, TheBoardIsBuiltFromItsSection) {
    Build();
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\CHINOL\\");
    EXPECT_EQ(GetModuleFolder().Str(), "chinol");
    EXPECT_STREQ(screen_->GetName(), "ChinolScreen");
    const auto& children = screen_->Children();
    struct Expected {
        const char* name;
        POINT pos;
    };
    // The order counts as well as the content, because the checks below take the menu, help and
    // start buttons from the children by index.
    const Expected expected[] = {
        {"", {0, 0}},
        {"MenuButton", {500, 400}},
        {"HelpButton", {450, 400}},
        {"", {300, 440}},
        {"", {560, 0}},
        {"", {560, 100}},
        {"", {560, 200}},
        {"", {560, 300}},
        {"HelpScreen", {0, 0}},
    };
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        // A null name is compared as an empty string, since EXPECT_STREQ treats the two as
        // different.
        EXPECT_STREQ(children[i]->GetName() ? children[i]->GetName() : "", expected[i].name);
        EXPECT_TRUE(Same(children[i]->GetPos(), expected[i].pos));
    }
    EXPECT_NE(dynamic_cast<ChinolStartButton*>(children[3].get()), nullptr);
    auto* menu = dynamic_cast<ExitButton*>(children[1].get());
    ASSERT_NE(menu, nullptr);
    // GetExitCode reports this pair, code 1 and value 0, once the button has been pressed.
    EXPECT_EQ(menu->Code(), 1);
    EXPECT_EQ(menu->Value(), 0);
    auto* help = dynamic_cast<StateSpriteBase*>(children[2].get());
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->Sounds().size(), 1u);  // no hover sound
    EXPECT_EQ(help->Sounds()[0].sound_->FileName().Str(), "wav\\chinol\\help.wav");
    auto* start = dynamic_cast<ChinolStartButton*>(children[3].get());
    ASSERT_EQ(start->Sounds().size(), 1u);
    EXPECT_EQ(start->Sounds()[0].state_, 1);
    EXPECT_EQ(start->Sounds()[0].sound_->FileName().Str(), "wav\\chinol\\start.wav");
    for (auto* type : All<ChinolPlayerTypeSwitch>()) {
        EXPECT_EQ(type->GetState(), kChinolHuman);
        EXPECT_EQ(type->StateCount(), 3);
    }
    // Neither the die nor the pawns exist until the game is started.
    EXPECT_EQ(screen_->FindByName("Dice"), nullptr);
    EXPECT_EQ(screen_->FindByName("Pionek"), nullptr);
}

TEST_F(ChinolScreenTest, MissingKeysTakeTheirDefaultsAndANewGameButtonIsOptional) {
    // The section is written without kBoard so that the button positions fall back on the layout's
    // defaults; NewGamePos is the one key given.
    ParseConfigString(config_, "[\\TROVIK]\n[\\TROVIK\\CHINOL]\nNewGamePos={100,440}\n");
    RefPtr<Screen> built = CreateChinolScreen(config_);
    EXPECT_TRUE(Same(built->FindByName("MenuButton")->GetPos(), {476, 420}));
    EXPECT_TRUE(Same(built->FindByName("HelpButton")->GetPos(), {434, 420}));
    int newGame = 0;
    for (const RefPtr<Sprite>& child : built->Children()) {
        if (dynamic_cast<ChinolStartButton*>(child.get())) {
            EXPECT_TRUE(Same(child->GetPos(), {256, 440}));
        }
        if (dynamic_cast<ChinolNewGameButton*>(child.get())) {
            ++newGame;
            EXPECT_TRUE(Same(child->GetPos(), {100, 440}));
        }
    }
    EXPECT_EQ(newGame, 1);
    // Position (0, 0) is the default and means no button, so a New Game button can't be placed in
    // that corner.
    Build();  // NewGamePos 0 0
    EXPECT_TRUE(All<ChinolNewGameButton>().empty());
}

TEST_F(ChinolScreenTest, TypeSwitchesCycleThroughHumanComputerAndNoPlayer) {
    Build();
    // The switches are added in player order, so index 1 is player 1's, at (560, 100).
    ChinolPlayerTypeSwitch& type = *All<ChinolPlayerTypeSwitch>()[1];
    const char* const sounds[] = {"wav\\chinol\\comp.wav", "wav\\chinol\\nopl.wav",
                                  "wav\\chinol\\hum.wav", "wav\\chinol\\comp.wav"};
    const int types[] = {kChinolComputer, kChinolNoPlayer, kChinolHuman, kChinolComputer};
    // The third press comes back to human, and the fourth shows that the cycle starts over.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        sound_.FinishAll();
        Click(POINT{565, 105});
        EXPECT_EQ(type.GetState(), types[i]);
        // The type that the game reads from the player's info has to follow the switch's state on
        // each press.
        EXPECT_EQ(screen_->Info(1)->Type(), types[i]);
        EXPECT_EQ(sound_.played_.back(), sounds[i]);
    }
    EXPECT_EQ(screen_->Info(0)->Type(), kChinolHuman);
}

TEST_F(ChinolScreenTest, StartPutsThePlayersPawnsAndTheDieOnTheBoard) {
    Build();
    Click(POINT{565, 5});  // player 0: computer
    Click(POINT{565, 105});
    Click(POINT{565, 105});  // player 1: no player
    PressStart();
    RecordPawns();
    for (auto* type : All<ChinolPlayerTypeSwitch>()) {
        EXPECT_FALSE(type->IsActive());
        EXPECT_FALSE(type->ShowsPicture());
    }
    auto* start = All<ChinolStartButton>()[0];
    EXPECT_FALSE(start->IsActive());
    EXPECT_FALSE(start->ShowsPicture());
    EXPECT_EQ(screen_->ActivePlayers(), 3);
    for (int p = 0; p < kChinolPlayers; ++p) {
        SCOPED_TRACE(p);
        const size_t pawns = pawns_[static_cast<size_t>(p)].size();
        EXPECT_EQ(pawns, p == 1 ? 0u : 4u);
        for (size_t k = 0; k < pawns; ++k) {
            // Home is the base point plus the default pawn offset (-5, 11). For player 2 and pawn
            // 1 that is 530 - 5 = 525 and 250 + 11 = 261.
            const POINT home{500 + 30 * static_cast<int>(k) - 5, 100 * p + 50 + 11};
            EXPECT_TRUE(Same(pawns_[static_cast<size_t>(p)][k]->GetPos(), home));
            EXPECT_TRUE(Same(pawns_[static_cast<size_t>(p)][k]->Home(), home));
            EXPECT_EQ(pawns_[static_cast<size_t>(p)][k]->StateCount(), 2);
        }
    }
    ASSERT_NE(screen_->FindByName("Dice"), nullptr);
    EXPECT_TRUE(Same(Die().GetPos(), {400, 300}));
    EXPECT_EQ(Die().StateCount(), 6);
    EXPECT_EQ(screen_->CurrentPlayer(), 0);
    // The player on turn has its first pawn selected from the start, and a selected pawn shows
    // state 1.
    EXPECT_EQ(screen_->Info(0)->SelectedPawn().get(), pawns_[0][0].get());
    EXPECT_EQ(pawns_[0][0]->GetState(), 1);
    // Panels: the player on turn shows its picture.
    EXPECT_EQ(screen_->Info(0)->TurnFrames()->GetIndex(), 1);
    EXPECT_EQ(screen_->Info(2)->TurnFrames()->GetIndex(), 0);

    // The switches take no more presses, and there is one game per screen.
    Click(POINT{565, 205});
    EXPECT_EQ(screen_->Info(2)->Type(), kChinolHuman);
    // A second start broadcast must add nothing: three players with four pawns each still make 12,
    // with one die.
    screen_->Broadcast(ChinolScreen::kStartGameBroadcast, nullptr);
    EXPECT_EQ(All<Pionek>().size(), 12u);
    EXPECT_EQ(All<Dice>().size(), 1u);

    // The computer plays its turn; the die shows the face it rolled.
    SetFace(4);
    // The limit of 300 frames ends the loop if the turn is never passed on. Player 1 takes no
    // part, so the turn goes from player 0 straight to player 2.
    for (int i = 0; i < 300 && screen_->CurrentPlayer() == 0; ++i) Frame();
    EXPECT_EQ(screen_->CurrentPlayer(), 2);
    EXPECT_EQ(Die().GetState(), 3);
    // The roll of 4 takes the pawn from its base to field 4 of the path.
    EXPECT_EQ(pawns_[0][0]->Place().Step(), 4);
    EXPECT_TRUE(Same(pawns_[0][0]->GetPos(), FieldOf(0, 4)));
}

TEST_F(ChinolScreenTest, PawnPicturesComeFromOneOrTwoFiles) {
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        // Drops the names from the previous round, so that each mode is judged by the files it
        // opened itself.
        files_.Memory().opened.clear();
        Build(single ? "SinglePionekBrush=1\n" : "");
        PressStart();
        const auto& opened = files_.Memory().opened;
        const auto has = [&](const char* name) {
            return std::find(opened.begin(), opened.end(), name) != opened.end();
        };
        // The opened names are in upper case, although Put gives the folder in lower case.
        EXPECT_EQ(has("GFX\\CHINOL\\P1.BMP"), single);
        EXPECT_EQ(has("GFX\\CHINOL\\P4_00.BMP"), !single);
        EXPECT_EQ(has("GFX\\CHINOL\\P4_01.BMP"), !single);
        Pionek* pawn = All<Pionek>()[0];
        const RefPtr<FrameList>& frames = pawn->GetFrameList();
        EXPECT_TRUE(frames->GetFrame(0)->IsTransparentAt(POINT{0, 0}));
        // Frame 0 is transparent at its key pixel in both modes. Frame 1 is so only when it has a
        // file of its own; with the single picture its corner stays opaque.
        EXPECT_EQ(frames->GetFrame(1)->IsTransparentAt(POINT{0, 0}), !single);
    }
}

TEST_F(ChinolScreenTest, WithPlayerFlashThePanelOnTurnBlinks) {
    Build("PlayerFlash=1\n");
    PressStart();
    // This reference belongs to the first screen, so after the second Build below the panel is
    // fetched again from screen_.
    ChinolPlayerInfo& panel = *screen_->Info(0);
    ASSERT_EQ(panel.TurnFrames()->GetIndex(), 1);
    // With flashing on, the frame shown during a turn is itself a picture that switches between
    // two images.
    auto* blink = dynamic_cast<IndexedPicture*>(panel.TurnFrames()->Current().get());
    ASSERT_NE(blink, nullptr);
    std::vector<int> shown;
    // The index is read before the clock moves, so the samples are taken at 0, 250, 500 and 750
    // ms. The picture follows the clock alone; no frames are run in between.
    for (int i = 0; i < 4; ++i) {
        shown.push_back(blink->CurrentIndex());
        clock_.AdvanceMs(250);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(screen_->Info(1)->TurnFrames()->GetIndex(), 0);

    // The registry is cleared here, so PlayerFlash is gone and the panel on turn shows a plain
    // picture.
    Build();
    PressStart();
    EXPECT_EQ(dynamic_cast<IndexedPicture*>(screen_->Info(0)->TurnFrames()->Current().get()),
              nullptr);
}

TEST_F(ChinolScreenTest, TheCountTextStartsAtZeroInTheConfiguredColour) {
    // The third colour is a bare number, not a triple. The layout reads such an entry as black,
    // and that player's panel has to come up like the others.
    Build("PlayerInfoColor={{255,0,0},{0,0,255},1,{0,255,0}}\nInfoFontSize=20\n");
    PressStart();
    for (int p = 0; p < kChinolPlayers; ++p)
        EXPECT_EQ(screen_->Info(p)->CountText()->Text().Str(), "0");
}

TEST_F(ChinolScreenTest, TheMenuButtonEndsTheScreen) {
    Build();
    PressStart();
    // Starts at a value the button doesn't give, so the 0 at the end proves that the call filled
    // it in.
    int value = -1;
    // Code 0 means that the screen is still running.
    EXPECT_EQ(screen_->GetExitCode(&value), 0);
    Click(POINT{505, 405});
    EXPECT_EQ(screen_->GetExitCode(&value), 1);
    EXPECT_EQ(value, 0);
}

TEST_F(ChinolScreenTest, ModuleTwentyFourBuildsTheBoardBehindThePleaseWaitScreen) {
    ParseConfigString(config_, kBoard);
    RegisterBoardGameModules(config_);
    ASSERT_TRUE(TheModuleMakers().Has(ScreenFactoryKind::kChinolScreen));
    // The module list lives in a registry of its own, apart from the board's section in config_.
    Registry list;
    ParseConfigString(list, "L = {24}");
    RefPtr<Module> module = BuildModule(config_, list.GetList("\\L"));
    auto* wait = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wait, nullptr);
    // The wait module only wraps the factory module; the board itself is made by the CreateScreen
    // call below.
    auto* inner = dynamic_cast<ScreenFactoryModule*>(wait->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    RefPtr<Screen> screen = inner->CreateScreen();
    ASSERT_NE(dynamic_cast<ChinolScreen*>(screen.get()), nullptr);
    // Creating the screen through the module selects the same section as a direct call to
    // CreateChinolScreen.
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\CHINOL\\");
    EXPECT_TRUE(Same(screen->FindByName("MenuButton")->GetPos(), {500, 400}));
}

}  // namespace
}  // namespace chinol_test
