// The rules of the board game: moves, landings, the die and the turns.
#include <gtest/gtest.h>

#include "tests/activities/games/board_game/chinol_fixture.h"

namespace chinol_test {
namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

using ChinolRules = ChinolGame;

TEST_F(ChinolRules, APawnInItsBaseEntersThePathWithAnyRoll) {
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        // A new board for each roll puts the pawn back in its base. A six ends Turn as well,
        // because Settle waits for the next awaited roll, whoever's it is.
        Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
        EXPECT_TRUE(Same(Pawn(0, 0).GetPos(), HomeOf(0, 0)));
        Turn(v);
        EXPECT_EQ(Pawn(0, 0).Place().SegmentIndex(), 0);
        EXPECT_EQ(StepOf(0, 0), v);
        EXPECT_TRUE(Same(Pawn(0, 0).GetPos(), FieldOf(0, v)));
        for (int k = 1; k < kChinolPawns; ++k) EXPECT_TRUE(Same(Pawn(0, k).GetPos(), HomeOf(0, k)));
    }
}

// Starts the move on the pawn itself, without the die, so the frame times are exact. A field takes
// 160 ms, which makes three fields 480 ms.
TEST_F(ChinolRules, AMoveGlidesFieldByFieldAndLandsWithTheMoveSound) {
    Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
    Pionek& pawn = Pawn(0, 0);
    Put(0, 0, 2);
    pawn.StartMove(3, true);
    EXPECT_EQ(Played("wav\\chinol\\pion.wav"), 1);
    // Read while the sound plays, to compare with the one stopped at the landing.
    const int handle = pawn.MoveSound()->Handle();
    EXPECT_TRUE(Same(pawn.GetPos(), FieldOf(0, 2)));
    Frame(80);  // f = 0.5
    // Field 2 is drawn at x = 3, and half of the 10 pixels to the next field makes 8.
    EXPECT_TRUE(Same(pawn.GetPos(), POINT{8, 35}));
    Frame(160);  // f = 1.5
    EXPECT_TRUE(Same(pawn.GetPos(), POINT{18, 35}));
    EXPECT_EQ(pawn.MoveSteps(), 3);
    EXPECT_EQ(StepOf(0, 0), 2);  // the place changes only when the move ends
    Frame(240);                  // 480 ms: landed
    EXPECT_FALSE(pawn.IsMoving());
    EXPECT_EQ(pawn.MoveSteps(), 0);
    EXPECT_EQ(StepOf(0, 0), 5);
    EXPECT_TRUE(Same(pawn.GetPos(), FieldOf(0, 5)));
    EXPECT_EQ(sound_.stopped_, (std::vector<int>{handle}));

    // The second argument asks for the sound. With false the count below stays at 1, although the
    // pawn moves.
    pawn.StartMove(-2, false);
    Frame(160);  // half way back
    EXPECT_TRUE(Same(pawn.GetPos(), POINT{40 - 17, 35}));
    Frame(160);
    EXPECT_EQ(StepOf(0, 0), 3);
    EXPECT_EQ(Played("wav\\chinol\\pion.wav"), 1);
}

TEST_F(ChinolRules, AnExactRollFinishesThePawnOneFrameLater) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    Pionek& pawn = Pawn(0, 0);
    Put(0, 0, 7);
    SetFace(3);
    Die().OnLButtonDown(cursor_);
    // Turn would run past the moment wanted here, so the frames are stepped by hand until the pawn
    // stands on the goal, 7 + 3 = 10. It is still on the board then and not yet counted.
    for (int i = 0; i < 200 && !pawn.Place().SamePlace(pawn.GoalPlace()); ++i) Frame();
    ASSERT_TRUE(pawn.Place().SamePlace(pawn.GoalPlace()));
    EXPECT_TRUE(Same(pawn.GetPos(), FieldOf(0, 10)));
    EXPECT_TRUE(OnBoard(&pawn));
    EXPECT_EQ(screen_->Info(0)->FinishedPawns(), 0);
    Frame();
    EXPECT_FALSE(OnBoard(&pawn));
    EXPECT_EQ(screen_->Info(0)->FinishedPawns(), 1);
    EXPECT_EQ(screen_->Info(0)->CountText()->Text().Str(), "1");
    // With pawn 0 home the selection passes to the next pawn, so the player can move without
    // choosing.
    EXPECT_EQ(screen_->Info(0)->SelectedPawn().get(), &Pawn(0, 1));
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
    EXPECT_EQ(Played("wav\\chinol\\pion.wav"), 1);
}

// From field 7 a roll of 5 makes 12, two past the goal, so the pawn walks to 10 and back to 8.
// Both legs count as one move with one sound.
TEST_F(ChinolRules, TheExcessOfARollWalksThePawnBackFromTheGoal) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    Put(0, 0, 7);
    Put(0, 1, 8);  // where the bounce ends
    SetFace(5);
    Die().OnLButtonDown(cursor_);
    bool touchedGoal = false;
    for (int i = 0; i < 500 && !Settled(); ++i) {
        // Short frames let one of them end with the pawn exactly on the goal; the final position
        // alone would not show that it got there.
        Frame(10);
        touchedGoal = touchedGoal || Same(Pawn(0, 0).GetPos(), FieldOf(0, 10));
    }
    EXPECT_TRUE(touchedGoal);
    EXPECT_EQ(StepOf(0, 0), 8);
    EXPECT_TRUE(Same(Pawn(0, 0).GetPos(), FieldOf(0, 8)));
    EXPECT_TRUE(OnBoard(&Pawn(0, 0)));
    EXPECT_EQ(screen_->Info(0)->FinishedPawns(), 0);
    // The landing after the bounce captures.
    EXPECT_TRUE(Pawn(0, 1).Place().AtStart());
    EXPECT_TRUE(Same(Pawn(0, 1).GetPos(), HomeOf(0, 1)));
    EXPECT_EQ(Played("wav\\chinol\\pion.wav"), 1);
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
}

TEST_F(ChinolRules, ALandingPawnSendsEveryPawnOnItsFieldHome) {
    // Players 0 and 1 walk the same line.
    ChinolLayout layout = Board();
    // Only the line is shared. Player 1 keeps its own bases, so HomeOf still gives the right place
    // for its pawns.
    layout.players[1].line = layout.players[0].line;
    const struct {
        const char* name;
        int player;
        int pawn;
        int step;
        bool sentHome;
    } cases[] = {
        {"own pawn on the field", 0, 1, 4, true},
        {"other player's pawn on the field", 1, 0, 4, true},
        {"pawn one field further", 1, 0, 5, false},
        {"pawn one field before", 0, 1, 3, false},
    };
    // The pawn goes from field 1 to field 4 in each case. One standing on 3 is passed over and
    // stays, one on 4 goes home whoever owns it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer}, layout);
        Put(0, 0, 1);
        Put(c.player, c.pawn, c.step);
        Put(1, 3, 9);  // elsewhere: stays
        Turn(3);
        EXPECT_EQ(StepOf(0, 0), 4);
        EXPECT_EQ(Pawn(c.player, c.pawn).Place().AtStart(), c.sentHome);
        EXPECT_EQ(Same(Pawn(c.player, c.pawn).GetPos(), HomeOf(c.player, c.pawn)), c.sentHome);
        EXPECT_EQ(StepOf(1, 3), 9);
    }
}

TEST_F(ChinolRules, BackAndMoveFieldsActOnTheLandingPawn) {
    // Points on player 0's line: field j lies at (10j, 50), so f4 is its fourth field.
    const POINT f2{20, 50}, f4{40, 50}, f5{50, 50};
    const struct {
        const char* name;
        std::vector<POINT> backFields;
        std::vector<ChinolMoveField> moveFields;
        int roll;
        int landsOn;  // 0: sent home
        // One sound for the rolled move and one for each move field followed. Being sent home adds
        // none, so a back field reached by the roll gives 1.
        int moveSounds;
    } cases[] = {
        {"back field", {f4}, {}, 3, 0, 1},
        {"back field before move field", {f4}, {{f4, 1}}, 3, 0, 1},
        {"move field back", {}, {{f5, -2}}, 4, 3, 2},
        {"move field on", {}, {{f2, 3}}, 1, 5, 2},
        {"later entry wins", {}, {{f2, 1}, {f2, 3}}, 1, 5, 2},
        {"chained move fields", {}, {{f2, 2}, {f4, 1}}, 1, 5, 3},
        {"move field onto a back field", {f5}, {{f2, 3}}, 1, 0, 2},
        {"field elsewhere", {f2}, {{f2, 3}}, 2, 3, 1},
    };
    // Each pawn starts on field 1. In the chained case it lands on 2, goes on to 4 and then to 5,
    // three sounds in all. A back field is taken before a move field on the same point, and of two
    // move fields there the later counts, 2 + 3 = 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChinolLayout layout = Board();
        layout.backFields = c.backFields;
        layout.moveFields = c.moveFields;
        Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer}, layout);
        Put(0, 0, 1);
        Turn(c.roll);
        if (c.landsOn == 0) {
            EXPECT_TRUE(Pawn(0, 0).Place().AtStart());
            EXPECT_TRUE(Same(Pawn(0, 0).GetPos(), HomeOf(0, 0)));
        } else {
            EXPECT_EQ(StepOf(0, 0), c.landsOn);
            EXPECT_TRUE(Same(Pawn(0, 0).GetPos(), FieldOf(0, c.landsOn)));
        }
        EXPECT_EQ(Played("wav\\chinol\\pion.wav"), c.moveSounds);
    }
}

// A pawn remembers the fields it took in the turn and stops when a move field brings it back to
// one of them. Without that, two fields pointing at each other would keep the turn from ending.
TEST_F(ChinolRules, MoveFieldsThatLeadBackStopThePawnAndTheTurnEnds) {
    const POINT f2{20, 50}, f3{30, 50}, f4{40, 50}, f8{80, 50}, f9{90, 50};
    const struct {
        const char* name;
        std::vector<ChinolMoveField> moveFields;
        int from, roll;
        int landsOn;
        int moveSounds;
    } cases[] = {
        // Back on a field it already took: it stays there.
        {"two fields sending to each other", {{f2, 2}, {f4, -2}}, 1, 1, 2, 3},
        {"a field of no steps", {{f3, 0}}, 1, 2, 3, 2},
        {"through a bounce at the goal", {{f9, 3}, {f8, 1}}, 4, 5, 9, 3},
        // A chain that only passes: every field is followed.
        {"a chain without a loop", {{f2, 2}, {f4, 4}, {f8, -5}}, 1, 1, 3, 4},
    };
    // In the bounce case 4 + 5 = 9, then three more steps reach the goal and turn back to 8, and
    // the field there leads to 9 again, where the pawn stays. The chain without a loop runs 2, 4,
    // 8, 3 and follows each field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChinolLayout layout = Board();
        layout.moveFields = c.moveFields;
        Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer}, layout);
        Put(0, 0, c.from);
        Turn(c.roll);  // fails when the turn does not end
        EXPECT_EQ(StepOf(0, 0), c.landsOn);
        EXPECT_FALSE(Pawn(0, 0).IsMoving());
        EXPECT_EQ(Played("wav\\chinol\\pion.wav"), c.moveSounds);
        EXPECT_EQ(screen_->CurrentPlayer(), 1);
    }
}

TEST_F(ChinolRules, AMoveFieldMoveLandsAgainAndCaptures) {
    ChinolLayout layout = Board();
    // The roll brings the pawn from 1 to 5 and this field takes it back to 3, where its own pawn 1
    // stands. The capture therefore comes from the second landing.
    layout.moveFields = {{POINT{50, 50}, -2}};
    Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer}, layout);
    Put(0, 0, 1);
    Put(0, 1, 3);
    Turn(4);
    EXPECT_EQ(StepOf(0, 0), 3);
    EXPECT_TRUE(Pawn(0, 1).Place().AtStart());
}

TEST_F(ChinolRules, TheDieRollsFor600To800MsAndShowsItsLastFace) {
    Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
    Dice& die = Die();
    SetFace(4);
    die.OnLButtonDown(cursor_);
    EXPECT_TRUE(die.IsRolling());
    EXPECT_EQ(Played("wav\\chinol\\kostka.wav"), 1);
    int rolledMs = 0;
    while (die.IsRolling() && rolledMs < 2000) {
        die.OnLButtonDown(cursor_);  // pressing while it rolls changes nothing
        Frame(10);
        rolledMs += 10;
    }
    EXPECT_GE(rolledMs, 600);
    // One frame of 10 ms more than the longest roll, as the end is noticed only when a frame runs.
    EXPECT_LE(rolledMs, 810);
    EXPECT_EQ(die.Value(), 4);
    EXPECT_EQ(Played("wav\\chinol\\kostka.wav"), 1);

    // While the pawn moves no roll is awaited.
    ASSERT_TRUE(Pawn(0, 0).IsMoving());
    // The pawn is already moving in the frame that ends the roll, so this press has to be ignored.
    die.OnLButtonDown(cursor_);
    EXPECT_FALSE(die.IsRolling());
    Settle();
    EXPECT_EQ(StepOf(0, 0), 4);
}

TEST_F(ChinolRules, TheDieOnlyRollsOnABoardGameScreen) {
    Begin({kChinolHuman, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
    // The die looks at the screen being shown, not at the one it belongs to. screen_ still holds
    // the board, so Die() keeps working.
    host_.screen_ = MakeRef<Screen>(640, 480, POINT{0, 0});
    Die().OnLButtonDown(cursor_);
    EXPECT_FALSE(Die().IsRolling());
    EXPECT_EQ(Played("wav\\chinol\\kostka.wav"), 0);
}

// In types a 0 plays and a 2 is absent. Turn(1) gives no extra roll, and no player has more than
// three turns in a case, so no pawn comes near the goal and only the order of players is tested.
TEST_F(ChinolRules, TurnsGoRoundThePlayersWhoPlay) {
    const struct {
        const char* name;
        std::array<int, 4> types;
        std::vector<int> finishedBefore;  // players whose pawns are all home already
        std::vector<int> order;
    } cases[] = {
        {"four players", {0, 0, 0, 0}, {}, {0, 1, 2, 3, 0, 1}},
        {"absent players are skipped", {0, 2, 0, 2}, {}, {0, 2, 0, 2}},
        {"only player 2", {2, 2, 0, 2}, {}, {2, 2, 2}},
        {"finished players are skipped", {0, 0, 0, 2}, {1}, {0, 2, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.types);
        for (int p : c.finishedBefore)
            for (int k = 0; k < kChinolPawns; ++k) screen_->Info(p)->PawnFinished(&Pawn(p, k));
        std::vector<int> order;
        for (size_t i = 0; i < c.order.size(); ++i) {
            // Noted before the roll, since Turn returns when the next player is already on turn.
            order.push_back(screen_->CurrentPlayer());
            Turn(1);
        }
        EXPECT_EQ(order, c.order);
    }
}

// Frame index 1 marks the panel on turn and state 1 the selected pawn. Both go back to 0 when the
// turn passes on, and so does the right to choose.
TEST_F(ChinolRules, OnlyThePlayerOnTurnShowsItsPanelAndSelectedPawn) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    EXPECT_EQ(screen_->Info(0)->TurnFrames()->GetIndex(), 1);
    EXPECT_EQ(screen_->Info(1)->TurnFrames()->GetIndex(), 0);
    EXPECT_EQ(Pawn(0, 0).GetState(), 1);
    EXPECT_EQ(Pawn(1, 0).GetState(), 0);
    EXPECT_TRUE(screen_->Info(0)->Choosing());
    Turn(2);
    EXPECT_EQ(screen_->Info(0)->TurnFrames()->GetIndex(), 0);
    EXPECT_EQ(screen_->Info(1)->TurnFrames()->GetIndex(), 1);
    EXPECT_EQ(Pawn(0, 0).GetState(), 0);
    EXPECT_EQ(Pawn(1, 0).GetState(), 1);
    EXPECT_FALSE(screen_->Info(0)->Choosing());
    // The panel on turn comes to the front.
    EXPECT_EQ(screen_->Children().back().get(), screen_->Info(1));
}

TEST_F(ChinolRules, AHumanChoosesAPawnDuringTheOwnTurnOnly) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    Pawn(0, 2).OnLButtonDown(cursor_);
    EXPECT_EQ(screen_->Info(0)->SelectedPawn().get(), &Pawn(0, 2));
    EXPECT_EQ(Pawn(0, 2).GetState(), 1);
    EXPECT_EQ(Pawn(0, 0).GetState(), 0);
    Pawn(1, 3).OnLButtonDown(cursor_);  // not player 1's turn
    EXPECT_EQ(screen_->Info(1)->SelectedPawn().get(), &Pawn(1, 0));
    // After the roll, before the move, the choice may still change.
    SetFace(2);
    Die().OnLButtonDown(cursor_);
    // One frame is 20 ms, while the die rolls for at least 600, so the new choice still comes in
    // time and pawn 1 makes the move instead of pawn 2.
    Frame();
    Pawn(0, 1).OnLButtonDown(cursor_);
    Settle();
    EXPECT_EQ(StepOf(0, 1), 2);
    EXPECT_TRUE(Pawn(0, 2).Place().AtStart());
}

TEST_F(ChinolRules, ASixGivesTheSamePlayerAnotherRoll) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    Turn(6);
    EXPECT_EQ(screen_->CurrentPlayer(), 0);
    EXPECT_EQ(screen_->LastRoll(), 6);
    Turn(2);
    EXPECT_EQ(StepOf(0, 0), 8);
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
}

TEST_F(ChinolRules, ASixThatFinishesTheLastPawnStillRollsAgain) {
    Begin({kChinolHuman, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    // Puts three pawns home by hand, off the board and counted, so that the next finish is the
    // player's last.
    for (int k = 1; k < kChinolPawns; ++k) {
        screen_->RemoveChild(&Pawn(0, k));
        screen_->Info(0)->PawnFinished(&Pawn(0, k));
    }
    ASSERT_EQ(screen_->Info(0)->SelectedPawn().get(), &Pawn(0, 0));
    Put(0, 0, 4);
    // 4 + 6 = 10 is an exact finish, so the pawn leaves the board, yet the six still keeps the
    // turn with player 0.
    Turn(6);
    EXPECT_FALSE(OnBoard(&Pawn(0, 0)));
    EXPECT_EQ(screen_->Info(0)->FinishedPawns(), 4);
    EXPECT_EQ(screen_->FinishedPlayers(), 1);
    EXPECT_EQ(Played("wav\\chinol\\bw.wav"), 1);
    EXPECT_EQ(screen_->CurrentPlayer(), 0);
    // The extra roll has no pawn left to move, but it must still use up the turn.
    Turn(3);  // moves nothing
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
    Turn(1);
    EXPECT_EQ(screen_->CurrentPlayer(), 1);  // player 0 is done
}

TEST_F(ChinolRules, FinishSoundsNameThePlayerAndWhetherItCameFirst) {
    Begin({kChinolHuman, kChinolHuman, kChinolHuman, kChinolHuman});
    const int order[] = {2, 0, 3};
    for (int p : order)
        for (int k = 0; k < kChinolPawns; ++k) screen_->Info(p)->PawnFinished(&Pawn(p, k));
    // The first letter stands for the player: y for 2, b for 0, g for 3 and r for 1. The w is for
    // the first to finish, the f for those after it.
    EXPECT_EQ(sound_.played_,
              (std::vector<std::string>{"wav\\chinol\\yw.wav", "wav\\chinol\\bf.wav",
                                        "wav\\chinol\\gf.wav"}));
    EXPECT_EQ(screen_->FinishedPlayers(), 3);
    for (int k = 0; k < kChinolPawns; ++k) screen_->Info(1)->PawnFinished(&Pawn(1, k));
    EXPECT_EQ(sound_.played_.back(), "wav\\chinol\\rf.wav");
    // The game is over: the turns stop.
    const int current = screen_->CurrentPlayer();
    SetFace(3);
    Die().OnLButtonDown(cursor_);
    // 100 frames are 2000 ms, longer than the longest roll, so a turn that still went on would
    // show.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(screen_->CurrentPlayer(), current);
}

TEST_F(ChinolRules, TheComputerRollsAndMovesByItself) {
    Begin({kChinolComputer, kChinolHuman, kChinolNoPlayer, kChinolNoPlayer});
    Pawn(0, 2).OnLButtonDown(cursor_);  // the computer's pawns take no choice
    EXPECT_EQ(screen_->Info(0)->SelectedPawn().get(), &Pawn(0, 0));
    // Set before the first frame, because the computer starts its roll by itself while the screen
    // updates.
    SetFace(2);
    for (int i = 0; i < 200 && screen_->CurrentPlayer() == 0; ++i) Frame();
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
    EXPECT_EQ(StepOf(0, 0), 2);
    EXPECT_EQ(Played("wav\\chinol\\kostka.wav"), 1);
    // The human is waited for.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(screen_->CurrentPlayer(), 1);
    EXPECT_TRUE(screen_->NeedsRoll());
}

TEST_F(ChinolRules, TheComputerMovesItsNextPawnOnceOneIsHome) {
    Begin({kChinolComputer, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
    SetFace(5);
    // Each pawn needs two fives; the game ends when all four are home.
    for (int i = 0; i < 20000 && screen_->FinishedPlayers() == 0; ++i) {
        // Ends the sounds still playing, as Turn does between turns. The list of played names is
        // kept, so the counts below cover the whole game.
        sound_.FinishAll();
        Frame();
    }
    EXPECT_EQ(screen_->FinishedPlayers(), 1);
    EXPECT_EQ(screen_->Info(0)->FinishedPawns(), 4);
    EXPECT_EQ(Played("wav\\chinol\\kostka.wav"), 8);
    for (int k = 0; k < kChinolPawns; ++k) EXPECT_FALSE(OnBoard(&Pawn(0, k)));
    EXPECT_EQ(Played("wav\\chinol\\bw.wav"), 1);
}

TEST_F(ChinolRules, WithoutPlayersStartShowsOnlyTheDie) {
    Begin({kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer, kChinolNoPlayer});
    EXPECT_EQ(screen_->ActivePlayers(), 0);
    EXPECT_EQ(screen_->FindByName("Pionek"), nullptr);
    EXPECT_NE(screen_->FindByName("Dice"), nullptr);
    for (int i = 0; i < 50; ++i) Frame();
    // -1 means that no one is on turn, and it stays so while frames run.
    EXPECT_EQ(screen_->CurrentPlayer(), -1);
    for (int p = 0; p < kChinolPlayers; ++p) EXPECT_FALSE(OnBoard(screen_->Info(p)));
}

TEST_F(ChinolRules, OnlyActivePlayersGetPanelsAndPawns) {
    Begin({kChinolNoPlayer, kChinolNoPlayer, kChinolHuman, kChinolNoPlayer});
    EXPECT_EQ(screen_->CurrentPlayer(), 2);
    EXPECT_EQ(screen_->ActivePlayers(), 1);
    for (int p = 0; p < kChinolPlayers; ++p) {
        SCOPED_TRACE(p);
        // The information object exists for all four players, but only an active one's panel is
        // put on the board.
        EXPECT_EQ(OnBoard(screen_->Info(p)), p == 2);
        // Begin sorts the pawns it finds on the board by player, so an empty list means that none
        // were created there.
        EXPECT_EQ(pawns_[static_cast<size_t>(p)].size(), p == 2 ? 4u : 0u);
    }
}

}  // namespace
}  // namespace chinol_test
