/*
 * Checks the memory-card game from the deal to the score, for two editions and their modules. A
 * test writes pictures and config, builds a screen with ShowFirst or ShowSecond, finds the cards
 * among the board's children and opens them by clicks. A click changes a card's state at once, but
 * matches, mismatches and the end of a game are judged in Frame, so each Frame between clicks is
 * part of the scenario. The width of a card's picture stands in for its face, and sounds and
 * visible sprites tell how a game ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "activities/games/memory_cards/animki_card.h"
#include "activities/games/memory_cards/animki_game.h"
#include "activities/games/memory_cards/animki_module.h"
#include "activities/games/memory_cards/animki_screen.h"
#include "activities/games/memory_cards/register.h"
#include "engine/config/config_text.h"
#include "framework/menus/score_screen.h"
#include "framework/modules/module_factory.h"
#include "framework/widgets/clock_sprite.h"
#include "platform/crt/crt_rand.h"
#include "tests/activities/support/activity_fixture.h"
#include "tests/framework/menus/registry_scope.h"

namespace {

class MemoryCardsTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // Seeds the C library's generator alone; the deal draws from another one, seeded with
        // CrtSrand. Tests therefore look cards up by pair or face and do not count on their place
        // in the deal.
        std::srand(7);
    }
    // Background, card frames and faces numbered 1 .. count; face i is
    // 20 + i pixels wide, so a card's found frame tells its face.
    void PutFaces(const std::string& folder, const std::string& faces, int count,
                  bool pairs = false) {
        PutPicture(folder + "back.bmp", 64, 48);
        PutPicture(folder + "frame1.bmp", 128, 89);
        PutPicture(folder + "frame2.bmp", 128, 89);
        PutPicture(folder + "koszulka.bmp", 128, 89);
        for (int i = 1; i <= count; ++i) {
            char name[64];
            // The pattern takes one integer: with 05\k-%d, number 3 gives 05\k-3.bmp, 23 pixels
            // wide. With pairs set, the same number also gets 05\k-3a.bmp at 63 pixels, so the two
            // pictures of a pair can be told apart.
            std::snprintf(name, sizeof name, faces.c_str(), i);
            PutPicture(folder + name + ".bmp", 20 + i, 10);
            if (pairs) PutPicture(folder + name + "a.bmp", 60 + i, 10);
        }
    }
    RefPtr<Screen> ShowFirst(int level, bool hard = false, bool levelMenu = false, int first = 1,
                             int last = 5) {
        RefPtr<Screen> screen =
            BuildAnimkiScreen(config_, AnimkiLevel{level, first, last, hard, levelMenu});
        if (screen) Show(screen);
        return screen;
    }
    RefPtr<Screen> ShowSecond(int level, bool hard = false, bool levelMenu = false) {
        RefPtr<Screen> screen =
            BuildTollwenAnimkiScreen(config_, AnimkiLevel{level, 1, 40, hard, levelMenu});
        if (screen) Show(screen);
        return screen;
    }
    // The board is itself a Screen among the children of the shown screen, and the cards are its
    // children. The first one found is taken; without one, Cards returns an empty list.
    Screen* Board() {
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            if (auto* board = dynamic_cast<Screen*>(child.get())) return board;
        return nullptr;
    }
    template <class Card = AnimkiCard>
    std::vector<Card*> Cards() {
        // AnimkiCard derives from TollwenAnimkiCard, as the calls of FaceWidth with either show,
        // so asking for TollwenAnimkiCard collects the cards of both editions, while the default
        // finds just the first edition's.
        std::vector<Card*> cards;
        if (Screen* board = Board())
            for (const RefPtr<Sprite>& child : board->Children())
                if (auto* card = dynamic_cast<Card*>(child.get())) cards.push_back(card);
        return cards;
    }
    // Frames are indexed by the card's state value. In the colour mode the found frame is empty,
    // so widths no longer tell faces apart there and PairId has to be used.
    static int FaceWidth(TollwenAnimkiCard& card) {
        int w = 0, h = 0;
        card.GetFrameList()->GetFrame(kCardFound)->GetSize(&w, &h);
        return w;
    }
    // The static type of the card picks the overload: first-edition cards match by pair id, which
    // also holds when a pair has two different pictures, second-edition cards by face width.
    static int Key(AnimkiCard& card) { return card.PairId(); }
    static int Key(TollwenAnimkiCard& card) { return FaceWidth(card); }
    static POINT Centre(Sprite& card) {
        const RECT r = card.GetRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Open(Sprite& card) { Click(Centre(card)); }
    // Two cards of one pair and one of another (by face).
    template <class Card>
    void PickCards(std::vector<Card*> cards, Card** a, Card** b, Card** other) {
        *a = *b = *other = nullptr;
        for (Card* c : cards) {
            if (!*a)
                *a = c;
            else if (Key(*c) == Key(**a) && !*b)
                *b = c;
            else if (Key(*c) != Key(**a) && !*other)
                *other = c;
        }
        // ASSERT needs a void function, hence the output pointers; when it fails it leaves this
        // helper but not the calling test.
        ASSERT_TRUE(*a && *b && *other);
    }
    void Away() { MoveMouse(POINT{630, 470}); }
    bool Shown(const char* name) {
        RefPtr<Sprite> sprite = Find(name);
        return sprite && sprite->IsActive();
    }
    // Opens every pair of closed cards that match, then every card left.
    template <class Card>
    void PlayAll() {
        // States are read again for each pair because earlier clicks change them; 0 means closed
        // and without the pointer. The Frame after each pair turns it into found before another
        // card opens, otherwise the next click would add a third open card.
        for (Card* card : Cards<Card>())
            for (Card* mate : Cards<Card>())
                if (mate != card && card->GetState() == 0 && mate->GetState() == 0 &&
                    Key(*card) == Key(*mate)) {
                    Open(*card);
                    Open(*mate);
                    Frame();
                }
        for (Card* card : Cards<Card>())
            if (card->GetState() == 0) {
                Open(*card);
                Frame();
            }
        // The end of the game is noticed in the update after the one that found the last card, so
        // one more Frame is needed.
        Frame();
    }
    // "score" of every row of the table.
    std::vector<int> Scores(const char* table) {
        ScoreTable scores(config_, 10, String(table), 0);
        std::vector<int> out;
        for (int i = 0; i < scores.RowCount(); ++i)
            if (!scores.RowEmpty(i)) out.push_back(scores.ValueAt(i));
        return out;
    }

    RegistryScope registry_;
};

TEST_F(MemoryCardsTest, TheBoardDealsEveryFaceTwiceColumnByColumn) {
    PutFaces("gfx\\animki\\", "05\\k-%d", 8);
    Config("[\\TROVIK\\ANIMKI]\nCardSize = {100, 80}\nAnimPos = {20, 10}\n");
    ASSERT_NE(ShowFirst(5), nullptr);
    EXPECT_TRUE(host_.screen_->HasName("AnimScreen"));
    std::vector<AnimkiCard*> cards = Cards();
    ASSERT_EQ(cards.size(), 16u);
    std::map<int, int> perPair;
    // Index i runs down a column before moving right: card 5 is in column 5 / 4 = 1 and row 5 % 4
    // = 1, at (20 + 100, 10 + 80) = (120, 90).
    for (size_t i = 0; i < cards.size(); ++i) {
        const int c = static_cast<int>(i) / 4;
        const int r = static_cast<int>(i) % 4;
        EXPECT_EQ(cards[i]->GetPos().x, 20 + 100 * c);
        EXPECT_EQ(cards[i]->GetPos().y, 10 + 80 * r);
        EXPECT_EQ(cards[i]->GetState(), 0);
        // Face k-(id + 1) belongs to pair id.
        EXPECT_EQ(FaceWidth(*cards[i]), 21 + cards[i]->PairId());
        ++perPair[cards[i]->PairId()];
    }
    EXPECT_EQ(perPair.size(), 8u);
    for (const auto& [id, count] : perPair) EXPECT_EQ(count, 2) << id;
}

// The deal comes from the program's generator, which the application seeds
// from the clock: boards dealt after the same seed match, after another seed
// they differ, whatever the C library's own generator holds.
TEST_F(MemoryCardsTest, TheDealFollowsTheProgramsSeededGenerator) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 8);
    auto deal = [this](unsigned seed) {
        // The C library's seed is the same for each deal, so boards can differ through CrtSrand
        // alone. If no screen is built the list stays empty, which the size check on the first
        // deal catches.
        std::srand(7);
        CrtSrand(seed);
        std::vector<int> faces;
        if (ShowFirst(1))
            for (AnimkiCard* card : Cards()) faces.push_back(card->PairId());
        return faces;
    };
    const std::vector<int> first = deal(1);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(deal(1), first);
    EXPECT_NE(deal(2), first);
    EXPECT_NE(deal(1000), first);
}

TEST_F(MemoryCardsTest, OddBoardsAndTwoPictureModeFillTheOrderFromItsStart) {
    struct Case {
        const char* config;
        bool pairs;
        std::map<int, int> perPair;
    };
    // Nine cards take four faces twice, and the ninth starts again with face 1, so pair 0 has
    // three cards. With 2x = 1 a 2 x 2 board shows four different pictures, 21, 61, 22 and 62
    // pixels wide, under two pair ids.
    const std::vector<Case> cases = {
        // 3 x 3: four faces, face 1 on three cards.
        {"AnimSize = {3, 3}\n", false, {{0, 3}, {1, 2}, {2, 2}, {3, 2}}},
        // Two pictures per pair: k-i and k-ia share the pair id.
        {"AnimSize = {2, 2}\n[\\TROVIK\\ANIMKI]\n2x = 1\n", true, {{0, 2}, {1, 2}}},
    };
    for (const Case& c : cases) {
        config_.Clear();
        PutFaces("gfx\\animki\\", "01\\k-%d", 4, c.pairs);
        Config(std::string("[\\TROVIK\\ANIMKI]\n") + c.config);
        ASSERT_NE(ShowFirst(1), nullptr);
        std::map<int, int> perPair;
        std::map<int, int> perFace;
        for (AnimkiCard* card : Cards()) {
            ++perPair[card->PairId()];
            ++perFace[FaceWidth(*card)];
        }
        EXPECT_EQ(perPair, c.perPair) << c.config;
        if (c.pairs) {
            EXPECT_EQ(perFace.size(), 4u);  // every face once
        }
    }
}

TEST_F(MemoryCardsTest, AGameEndsWhenNoCardIsLeftWithoutItsPair) {
    struct Case {
        const char* size;
        bool second;
    };
    // Odd boards repeat a face on a third card; one card alone has no pair.
    const std::vector<Case> cases = {
        {"{3, 3}", false}, {"{5, 1}", false}, {"{1, 1}", false},
        {"{3, 3}", true},  {"{1, 1}", true},
    };
    for (const Case& c : cases) {
        config_.Clear();
        // The sound recorder lives through the loop; without clearing it the count of ok.wav would
        // add up over the cases.
        activitySound_.played_.clear();
        PutFaces("gfx\\animki\\", "01\\k-%d", 4);
        PutFaces("gfx\\animki\\", "00\\01\\k-%d", 4);
        Config(std::string("[\\TROVIK\\ANIMKI]\nClockPos = {500, 10}\nAnimSize = ") + c.size +
               "\n");
        ASSERT_NE(c.second ? ShowSecond(1) : ShowFirst(1), nullptr) << c.size;
        if (c.second)
            PlayAll<TollwenAnimkiCard>();
        else
            PlayAll<AnimkiCard>();
        for (TollwenAnimkiCard* card : Cards<TollwenAnimkiCard>())
            EXPECT_EQ(card->GetState(), kCardFound) << c.size << c.second;
        EXPECT_FALSE(Shown("ClockSprite")) << c.size << c.second;
        EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1) << c.size << c.second;
    }
}

TEST_F(MemoryCardsTest, AThirdCardOfAFaceWaitsWhileItsPairIsStillHidden) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 4);
    Config("[\\TROVIK\\ANIMKI]\nAnimSize = {3, 3}\n");
    ASSERT_NE(ShowFirst(1), nullptr);
    std::vector<AnimkiCard*> triple;
    for (AnimkiCard* card : Cards())
        if (card->PairId() == 0) triple.push_back(card);
    ASSERT_EQ(triple.size(), 3u);
    Open(*triple[0]);
    Frame();
    EXPECT_EQ(triple[0]->GetState(), kCardHovered | kCardOpen);
    Open(*triple[1]);
    Frame();
    EXPECT_EQ(triple[0]->GetState(), kCardFound);
    EXPECT_EQ(triple[1]->GetState(), kCardFound);
    EXPECT_EQ(triple[2]->GetState(), 0);
    // Both partners are found by now, so no closed card can match this one any more and it becomes
    // found by itself in one update. If it waited for a partner, a 3 x 3 game could not end.
    Open(*triple[2]);
    Frame();
    EXPECT_EQ(triple[2]->GetState(), kCardFound);
}

TEST_F(MemoryCardsTest, TheCardFollowsThePointerAndOpensOnlyWhenClosed) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 8);
    ASSERT_NE(ShowFirst(1), nullptr);
    AnimkiCard* card = Cards()[0];
    MoveMouse(Centre(*card));
    EXPECT_EQ(card->GetState(), kCardHovered);
    // The press goes straight to the screen without moving the pointer, so the hover bit stays and
    // kCardOpen is added to it. A second press does not turn the card back.
    host_.screen_->OnLButtonDown(cursor_);
    EXPECT_EQ(card->GetState(), kCardHovered | kCardOpen);
    host_.screen_->OnLButtonDown(cursor_);
    EXPECT_EQ(card->GetState(), kCardHovered | kCardOpen);
    Away();
    EXPECT_EQ(card->GetState(), kCardOpen);
    // A found card ignores the pointer.
    card->SetState(kCardFound);
    Open(*card);
    EXPECT_EQ(card->GetState(), kCardFound);
    // The whole card rectangle hits, also where nothing is drawn.
    EXPECT_TRUE(card->HitTest(POINT{card->GetPos().x + 120, card->GetPos().y + 80}));
}

TEST_F(MemoryCardsTest, PairsStayFoundAndDifferentCardsCloseAfterTheLastChange) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 8);
    ASSERT_NE(ShowFirst(1), nullptr);
    AnimkiCard *a, *b, *other;
    PickCards(Cards(), &a, &b, &other);

    Open(*a);
    Open(*b);
    Frame();
    EXPECT_EQ(a->GetState(), kCardFound);
    EXPECT_EQ(b->GetState(), kCardFound);

    // Different cards: 800 ms after the latest pointer change.
    AnimkiCard* c = nullptr;
    for (AnimkiCard* card : Cards())
        if (card->GetState() == 0 && card != other && FaceWidth(*card) != FaceWidth(*other))
            c = card;
    ASSERT_NE(c, nullptr);
    Open(*other);
    Open(*c);
    // The pointer leaves c 500 ms after the opening, which restarts the wait. At 900 ms in total
    // just 400 have passed since that change, so both cards stay open; 401 more make 801, past the
    // limit of 800.
    clock_.AdvanceMs(500);
    Away();  // the pointer leaves c: its change postpones the close
    clock_.AdvanceMs(400);
    Frame();
    EXPECT_EQ(other->GetState(), kCardOpen);
    EXPECT_EQ(c->GetState(), kCardOpen);
    clock_.AdvanceMs(401);
    Frame();
    EXPECT_EQ(other->GetState(), 0);
    EXPECT_EQ(c->GetState(), 0);
}

TEST_F(MemoryCardsTest, AThirdOpenCardClosesTheOthersAtOnce) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 8);
    ASSERT_NE(ShowFirst(1), nullptr);
    std::vector<AnimkiCard*> cards = Cards();
    AnimkiCard *a, *b, *other;
    PickCards(cards, &a, &b, &other);
    AnimkiCard* third = nullptr;
    for (AnimkiCard* card : cards)
        if (card != a && card != b && FaceWidth(*card) != FaceWidth(*a) &&
            FaceWidth(*card) != FaceWidth(*other))
            third = card;
    ASSERT_NE(third, nullptr);
    Open(*a);
    Open(*other);
    // The pointer leaving the second card changes it too: the third card
    // opens later.
    MoveMouse(Centre(*third));
    // Without these 10 ms the press would carry the same time as the pointer leaving the second
    // card, and the latest change decides which card stays open. The usual 800 ms are not needed:
    // a third open card is enough to close the others.
    clock_.AdvanceMs(10);
    host_.screen_->OnLButtonDown(cursor_);
    Frame();
    EXPECT_EQ(a->GetState(), 0);
    EXPECT_EQ(other->GetState(), 0);
    EXPECT_EQ(third->GetState(), kCardHovered | kCardOpen);
}

TEST_F(MemoryCardsTest, TheColourModeKeepsAFoundPairOpenFor200Updates) {
    PutFaces("gfx\\animki\\", "01\\k-%d", 8);
    Config("[\\TROVIK\\ANIMKI]\nkoloryMode = 1\n");
    ASSERT_NE(ShowFirst(1), nullptr);
    AnimkiCard *a, *b, *other;
    PickCards(Cards(), &a, &b, &other);
    // Closed cards show the card back, found ones nothing.
    int w = 0, h = 0;
    a->GetFrameList()->GetFrame(0)->GetSize(&w, &h);
    EXPECT_EQ(w, 128);
    a->GetFrameList()->GetFrame(kCardFound)->GetSize(&w, &h);
    EXPECT_EQ(w, 0);

    Open(*a);
    Open(*b);
    // The match is marked in this update and the count starts after it: kColourUpdates - 1 further
    // frames leave the card open, and the one after them turns it into plain kCardFound and clears
    // the mark.
    Frame();
    EXPECT_TRUE(a->ColourFound());
    EXPECT_TRUE(b->ColourFound());
    EXPECT_EQ(a->GetState() & kCardOpen, kCardOpen);
    for (int i = 0; i < AnimkiCard::kColourUpdates - 1; ++i) Frame();
    EXPECT_EQ(a->GetState() & kCardOpen, kCardOpen);
    Frame();
    EXPECT_EQ(a->GetState(), kCardFound);
    EXPECT_FALSE(a->ColourFound());

    // Another open card ends the wait of a found pair at once.
    PickCards(Cards(), &a, &b, &other);
    std::vector<AnimkiCard*> closed;
    for (AnimkiCard* card : Cards())
        if (card->GetState() == 0) closed.push_back(card);
    // p and q end as a pair that is still closed; PairId is compared because the found frames are
    // empty in this mode.
    AnimkiCard *p = nullptr, *q = nullptr;
    for (AnimkiCard* x : closed)
        for (AnimkiCard* y : closed)
            if (x != y && x->PairId() == y->PairId()) p = x, q = y;
    ASSERT_TRUE(p && q);
    Open(*p);
    Open(*q);
    Frame();
    ASSERT_TRUE(p->ColourFound());
    // With p and q open, a card still in state 0 belongs to another pair. Pressing it ends the
    // wait in a single update instead of kColourUpdates of them, and the pair stays found rather
    // than closing.
    AnimkiCard* next = nullptr;
    for (AnimkiCard* card : Cards())
        if (card->GetState() == 0) next = card;
    ASSERT_NE(next, nullptr);
    MoveMouse(Centre(*next));
    clock_.AdvanceMs(10);
    host_.screen_->OnLButtonDown(cursor_);
    Frame();
    EXPECT_EQ(p->GetState(), kCardFound);
    EXPECT_EQ(q->GetState(), kCardFound);
}

TEST_F(MemoryCardsTest, TheFinishStopsTheClockPlaysTheSoundsAndOpensTheScoreScreen) {
    PutFaces("gfx\\animki\\", "03\\k-%d", 1);
    PutPicture("gfx\\animki\\score\\back.bmp", 64, 48);
    Config("[\\TROVIK\\ANIMKI]\nAnimSize = {2, 1}\nClockPos = {500, 10}\nMataVer = 1\n");
    ASSERT_NE(ShowFirst(3), nullptr);
    ASSERT_TRUE(Shown("ClockSprite"));
    std::vector<AnimkiCard*> cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    clock_.AdvanceMs(4000);
    Frame();
    Open(*cards[0]);
    Open(*cards[1]);
    Frame();  // found
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 0);
    Frame();  // finished
    EXPECT_FALSE(Shown("ClockSprite"));
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    // One of the two score sounds is heard, depending on whether the time enters the table. The
    // test accepts either and keeps the outcome in placed, because the score screen opens for a
    // placed time alone.
    EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                  activitySound_.Count("wav\\common\\score_no.wav"),
              1);
    // Streams suspended at the finish have to be resumed just as often, or they would stay silent
    // afterwards.
    EXPECT_GE(activitySound_.suspendedStreams_, 1);
    EXPECT_EQ(activitySound_.suspendedStreams_, activitySound_.resumedStreams_);
    const int placed = activitySound_.Count("wav\\common\\score_ok.wav");

    // The score screen waits 3000 ms and for the end sound.
    clock_.AdvanceMs(3001);
    Frame();
    EXPECT_EQ(Find("ScoreScreen"), nullptr);
    activitySound_.FinishAll();
    Frame();
    EXPECT_EQ(Find("ScoreScreen") != nullptr, placed == 1);
    // Once only.
    Frame();
    EXPECT_LE(CountNamed("ScoreScreen"), 1);
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
}

TEST_F(MemoryCardsTest, WithoutAClockNoTimeIsRecorded) {
    struct Case {
        bool second;
        const char* table;
    };
    const std::vector<Case> cases = {{false, "Animki"}, {true, "Animki"}};
    PutFaces("gfx\\animki\\", "03\\k-%d", 1);
    PutFaces("gfx\\animki\\", "00\\01\\k-%d", 1);
    PutPicture("gfx\\animki\\score\\back.bmp", 64, 48);
    PutPicture("gfx\\animki\\00\\score\\back.bmp", 64, 48);
    for (const Case& c : cases) {
        config_.Clear();
        activitySound_.played_.clear();
        // Without ClockPos the screen has no clock, although MataVer = 1 turns scoring on. The
        // score backgrounds were written above, so a missing picture is not what keeps the score
        // screen away.
        Config("[\\TROVIK\\ANIMKI]\nAnimSize = {2, 1}\nMataVer = 1\n");
        const std::vector<int> before = Scores(c.table);
        ASSERT_NE(c.second ? ShowSecond(1, false, true) : ShowFirst(3), nullptr);
        for (TollwenAnimkiCard* card : Cards<TollwenAnimkiCard>()) Open(*card);
        Frame();
        Frame();
        ASSERT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1) << c.second;
        EXPECT_EQ(Scores(c.table), before) << c.second;
        EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                      activitySound_.Count("wav\\common\\score_no.wav"),
                  0)
            << c.second;
        activitySound_.FinishAll();
        clock_.AdvanceMs(3001);
        Frame();
        EXPECT_EQ(Find("ScoreScreen"), nullptr) << c.second;
    }
}

TEST_F(MemoryCardsTest, TheLevelsOwnEndSoundReplacesTheCommonOnes) {
    PutFaces("gfx\\animki\\", "04\\k-%d", 1);
    Config(
        "[\\TROVIK\\ANIMKI]\nAnimSize = {2, 1}\nendSoundEnabled = 1\nendSoundBaseName = "
        "\"koniec\"\nMataVer = 1\n");
    ASSERT_NE(ShowFirst(4), nullptr);
    for (AnimkiCard* card : Cards()) Open(*card);
    Frame();
    Frame();
    // The name is the configured base followed by the level in two digits, koniec and 04.
    EXPECT_EQ(activitySound_.Count("wav\\animki\\koniec04.wav"), 1);
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 0);
    EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                  activitySound_.Count("wav\\common\\score_no.wav"),
              0);
}

TEST_F(MemoryCardsTest, TheScreenPicksFoldersBarsAndClock) {
    struct Case {
        const char* config;
        bool hard;
        bool levelMenu;
        bool scoreButton;
        bool backButton;
    };
    // The score button needs MataVer = 1 or the level-menu flag, and disableScore = 1 removes it
    // even then; the back button follows the level-menu flag. The hard board reads its own folder,
    // file pattern and section, hence its clock at x 20 and not 10.
    const std::vector<Case> cases = {
        {"", false, false, false, false}, {"MataVer = 1\n", false, false, true, false},
        {"", false, true, true, true},    {"disableScore = 1\n", false, true, false, true},
        {"", true, true, true, true},
    };
    PutButton("gfx\\common\\next");
    PutButton("gfx\\common\\prev");
    PutButton("gfx\\common\\men");
    PutButton("gfx\\common\\wyzej");
    PutButton("gfx\\common\\lista");
    PutButton("gfx\\common\\pom");
    for (const Case& c : cases) {
        config_.Clear();
        PutFaces(c.hard ? "gfx\\animkiHi\\" : "gfx\\animki\\", c.hard ? "02\\a%02d" : "02\\k-%d",
                 8);
        Config(std::string("[\\TROVIK\\ANIMKI]\nClockPos = {10, 10}\n") + c.config +
               "[\\TROVIK\\ANIMKI_HI]\nClockPos = {20, 30}\n");
        ASSERT_NE(ShowFirst(2, c.hard, c.levelMenu), nullptr) << c.config;
        EXPECT_EQ(Cards().size(), 16u);
        EXPECT_EQ(Find("ScoreButton") != nullptr, c.scoreButton) << c.config << c.levelMenu;
        EXPECT_EQ(Find("BackButton") != nullptr, c.backButton) << c.config << c.levelMenu;
        ASSERT_NE(Find("ClockSprite"), nullptr);
        EXPECT_EQ(Find("ClockSprite")->GetPos().x, c.hard ? 20 : 10);
    }
    // Without a background there is no screen.
    config_.Clear();
    // The back.bmp written in the loop still exists, so this screen is built. With backDepended =
    // 1 the name carries the level, back02.bmp, which is missing until it is written below.
    EXPECT_EQ(BuildAnimkiScreen(config_, AnimkiLevel{2, 1, 5, false, false}).get() != nullptr,
              true);
    Config("[\\TROVIK\\ANIMKI]\nbackDepended = 1\n");
    EXPECT_EQ(BuildAnimkiScreen(config_, AnimkiLevel{2, 1, 5, false, false}), nullptr);
    PutPicture("gfx\\animki\\back02.bmp", 64, 48);
    EXPECT_NE(BuildAnimkiScreen(config_, AnimkiLevel{2, 1, 5, false, false}), nullptr);
}

TEST_F(MemoryCardsTest, TheSecondEditionTakesItsFacesFromTheSetFolder) {
    // Level 13: set 2, picture 3.
    PutFaces("gfx\\animki\\", "02\\03\\k-%d", 8);
    // With five pictures to a set, level 13 splits into set (13 - 1) / 5 = 2 and picture (13 - 1)
    // % 5 + 1 = 3, which gives the folder 02\03.
    ASSERT_NE(ShowSecond(13, false, true), nullptr);
    std::vector<TollwenAnimkiCard*> cards = Cards<TollwenAnimkiCard>();
    ASSERT_EQ(cards.size(), 16u);
    std::map<int, int> perFace;
    for (TollwenAnimkiCard* card : cards) ++perFace[FaceWidth(*card)];
    EXPECT_EQ(perFace.size(), 8u);
    for (const auto& [width, count] : perFace) {
        EXPECT_GE(width, 21);
        EXPECT_LE(width, 28);
        EXPECT_EQ(count, 2);
    }
    RefPtr<Sprite> score = Find("ScoreButton");
    ASSERT_NE(score, nullptr);
    auto* button = dynamic_cast<ScoreButton*>(score.get());
    ASSERT_NE(button, nullptr);
    // The score module is 01 although the faces come from set 02; the two numbers are derived
    // separately.
    EXPECT_EQ(button->Request()->moduleName_, "animki\\01");
    EXPECT_EQ(button->Request()->values_[1], 1);

    // An open card under the pointer shows nothing.
    int w = 0, h = 0;
    cards[0]->GetFrameList()->GetFrame(kCardHovered | kCardOpen)->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
}

TEST_F(MemoryCardsTest, TheSecondEditionMatchesByFaceAndScoresItsSetModule) {
    // Face 1 alone has a picture, 21 pixels wide, while a 2 x 2 board needs a second face.
    // PickCards still finds another card because a face without a file has a different width.
    PutFaces("gfx\\animkiHi\\", "00\\01\\a%02d", 1);
    PutPicture("gfx\\animki\\00\\score\\back.bmp", 64, 48);
    Config("[\\TROVIK\\ANIMKI_HI]\nAnimSize = {2, 2}\n[\\TROVIK\\ANIMKI]\nClockPos = {500, 10}\n");
    ASSERT_NE(ShowSecond(1, true, true), nullptr);
    std::vector<TollwenAnimkiCard*> cards = Cards<TollwenAnimkiCard>();
    ASSERT_EQ(cards.size(), 4u);
    TollwenAnimkiCard *a, *b, *other;
    PickCards(cards, &a, &b, &other);
    Open(*a);
    Open(*other);
    // 801 ms pass the limit, so the two cards close again. The pointer still rests on other, which
    // keeps its hover bit, whereas a is back at 0.
    clock_.AdvanceMs(801);
    Frame();
    EXPECT_EQ(a->GetState(), 0);
    EXPECT_EQ(other->GetState(), kCardHovered);
    // A hovered card is not in state 0 and would be skipped. The first pair opened is that of a,
    // the first card on the board; it draws the pointer away from other, whose state is 0 again
    // when its own turn comes.
    for (TollwenAnimkiCard* card : cards) {
        for (TollwenAnimkiCard* mate : cards)
            if (mate != card && mate->GetState() == 0 && card->GetState() == 0 &&
                FaceWidth(*mate) == FaceWidth(*card)) {
                Open(*card);
                Open(*mate);
                Frame();
            }
    }
    for (TollwenAnimkiCard* card : cards) EXPECT_EQ(card->GetState(), kCardFound);
    Frame();
    EXPECT_FALSE(Shown("ClockSprite"));
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    // 3000 ms later, without waiting for the sound.
    clock_.AdvanceMs(3001);
    Frame();
    EXPECT_EQ(Find("ScoreScreen") != nullptr, activitySound_.Count("wav\\common\\score_ok.wav") == 1);
}

TEST_F(MemoryCardsTest, TheModulesTakeTheirFlagsFromTheStartWord) {
    RegisterMemoryCardsModules(config_);
    Registry store;
    // The list reads as module kind 2, first level 3 and last level 9. A start word's level counts
    // from the first one, so 2 below gives 3 + 2 = 5.
    ParseConfigString(store, "L = {2, 3, 9}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* animki = dynamic_cast<AnimkiModule*>(built.get());
    ASSERT_NE(animki, nullptr);
    EXPECT_EQ(animki->FirstLevel(), 3);
    EXPECT_EQ(animki->LastLevel(), 9);
    animki->Start(MakeLevelWord(2, true, true, 0));
    EXPECT_EQ(animki->CurrentLevel(), 5);
    EXPECT_TRUE(animki->Hard());
    EXPECT_TRUE(animki->LevelMenuFlag());
    // With disableNewVer the level-menu flag keeps its value.
    Config("[\\TROVIK\\ANIMKI]\ndisableNewVer = 1\n");
    animki->Start(MakeLevelWord(0, false, false, 0));
    EXPECT_FALSE(animki->Hard());
    EXPECT_TRUE(animki->LevelMenuFlag());

    ModuleMakerArgs args;
    args.first = 1;
    args.last = 40;
    RefPtr<Module> second = TheModuleMakers().Make(ModuleKind::kTollwenAnimkiModule, config_, args);
    auto* tollwen = dynamic_cast<TollwenAnimkiModule*>(second.get());
    ASSERT_NE(tollwen, nullptr);
    tollwen->Start(MakeLevelWord(12, true, true, 0));
    EXPECT_EQ(tollwen->CurrentLevel(), 13);
    EXPECT_TRUE(tollwen->Hard());
    EXPECT_TRUE(tollwen->LevelMenuFlag());
    // The registry of makers is process-wide; emptying it keeps these makers out of the tests that
    // follow.
    TheModuleMakers().Clear();
}

}  // namespace
