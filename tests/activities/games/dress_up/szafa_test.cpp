/*
 * Checks the dress-up screen: its children and sounds, how pieces are dragged, snapped on or sent
 * home, and how the exit button and the module list behave. Build turns the text of FigureOne,
 * plus optional extra keys, into a registry from which a SzafaModule makes the screen. The tests
 * then move pieces with Drag and DropNear, let time pass with Frames, and compare positions with
 * HomeOf and TargetOf. Build has to run before the helpers that use screen_, which is empty until
 * then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/games/dress_up/register.h"
#include "activities/games/dress_up/szafa_screen.h"
#include "engine/config/asset_paths.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Figure 1: kind k's target is (300, 100 + 40k); variant v of kind k starts
// at (10 + 30k, 300 + 30v). Pieces are 20 x 20.
POINT TargetOf(int k) { return POINT{300, 100 + 40 * k}; }
// The variant comes first, then the kind: HomeOf(1, 2) is (70, 330), while TargetOf(2) is (300,
// 180) for each variant of kind 2.
POINT HomeOf(int v, int k) { return POINT{10 + 30 * k, 300 + 30 * v}; }

// The last section opened is \TROVIK\SZAFA, so keys that Build appends land there too. For kind 1
// the loop writes targetPos_01_01={300,140} and startPos_01_01={{40,300},{40,330},{40,360}}.
std::string FigureOne() {
    std::string text = "[\\TROVIK]\n[\\TROVIK\\SZAFA]\nLudekPos={280,80}\n";
    for (int k = 0; k < kSzafaKinds; ++k) {
        const POINT t = TargetOf(k);
        text += "targetPos_01_0" + std::to_string(k) + "={" + std::to_string(t.x) + "," +
                std::to_string(t.y) + "}\n";
        text += "startPos_01_0" + std::to_string(k) + "={";
        for (int v = 0; v < kSzafaVariants; ++v) {
            const POINT h = HomeOf(v, k);
            text += std::string(v ? "," : "") + "{" + std::to_string(h.x) + "," +
                    std::to_string(h.y) + "}";
        }
        text += "}\n";
    }
    return text;
}

const char* const kKinds[] = {"WLOSY", "KAPELUSZ", "KATANA", "RZECZ", "BUTY"};

class SzafaTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutPicture("gfx\\szafa\\back.bmp", 64, 48);
        PutPicture("gfx\\szafa\\01\\ludek.bmp", 40, 80);
        for (const char* kind : kKinds)
            for (int v = 0; v < kSzafaVariants; ++v)
                PutPicture("gfx\\szafa\\01\\" + std::string(kind) + "0" + std::to_string(v) + ".bmp", 20, 20);
        for (const char* frames : {"men", "pom"}) PutButton(std::string("gfx\\common\\") + frames, 40, 20);
    }
    // The maker table outlives a test, so makers registered by one are removed before the next.
    void TearDown() override {
        TheModuleMakers().Clear();
        screen_ = nullptr;
        ActivityScene::TearDown();
    }

    // Clearing the registry first lets a test call this in a loop with no keys left over.
    // FigureOne and SetUp provide figure 1 alone, so another n would find neither places nor piece
    // pictures. A failed ASSERT_TRUE leaves Build but not the calling test.
    void Build(const std::string& extra = "", int n = 1) {
        config_.Clear();
        ParseConfigString(config_, (FigureOne() + extra).c_str());
        auto module = MakeRef<SzafaModule>(config_, String("SZAFA"), n);
        RefPtr<Screen> built = module->CreateScreen();
        screen_ = RefPtr<SzafaScreen>(dynamic_cast<SzafaScreen*>(built.get()));
        ASSERT_TRUE(screen_);
        host_.screen_ = screen_;
    }

    // Items run through the kinds of variant 0, then of variant 1 and so on: Item(1, 2) is index
    // 7. This needs Items() to keep its order when Children() is rearranged.
    SzafaItem& Item(int v, int k) {
        return *screen_->Items()[static_cast<size_t>(v * kSzafaKinds + k)];
    }

    // Takes the piece at a point inside it, moves the pointer by delta and lets go.
    void Drag(SzafaItem& item, POINT delta) {
        const POINT at{item.GetPos().x + 5, item.GetPos().y + 5};
        MoveMouse(at);
        screen_->OnLButtonDown(cursor_);
        // Half the way first, so the drag sees more than one move. The second move is counted from
        // the start point, so rounding in the halving does not shift the drop.
        MoveMouse(POINT{at.x + delta.x / 2, at.y + delta.y / 2});
        MoveMouse(POINT{at.x + delta.x, at.y + delta.y});
        screen_->OnLButtonUp(cursor_);
    }
    // Drops the piece off its target by (dx, dy).
    void DropNear(SzafaItem& item, POINT off) {
        // Start and target are read before the piece moves. Item(1, 2) at (70, 330) with target
        // (300, 180) and off (19, -5) gives a delta of (249, -155).
        const POINT p = item.GetPos();
        const POINT t = item.Target();
        Drag(item, POINT{t.x + off.x - p.x, t.y + off.y - p.y});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) screen_->Update();
    }
    size_t IndexOf(Sprite* sprite) {
        const auto& c = screen_->Children();
        return static_cast<size_t>(
            std::find_if(c.begin(), c.end(),
                         [&](const RefPtr<Sprite>& s) { return s.get() == sprite; }) -
            c.begin());
    }

    RefPtr<SzafaScreen> screen_;
};

TEST_F(SzafaTest, TheScreenHoldsBackgroundPiecesFigureAndButtons) {
    Build();
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\SZAFA\\");
    EXPECT_EQ(GetModuleFolder().Str(), "SZAFA");
    EXPECT_EQ(screen_->Figure(), 1);
    const auto& children = screen_->Children();
    // Pieces, three variants of five kinds, take indices 1 to 15; then come the figure at 16, the
    // menu button at 17 and the help button at 18.
    ASSERT_EQ(children.size(), 1u + 15u + 3u);  // no wardrobe film in the data
    EXPECT_TRUE(Same(children[0]->GetPos(), {0, 0}));
    for (int v = 0; v < kSzafaVariants; ++v) {
        for (int k = 0; k < kSzafaKinds; ++k) {
            SCOPED_TRACE(testing::Message() << v << " " << k);
            auto* item = dynamic_cast<SzafaItem*>(
                children[static_cast<size_t>(1 + v * kSzafaKinds + k)].get());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Variant(), v);
            EXPECT_EQ(item->Kind(), k);
            EXPECT_TRUE(Same(item->GetPos(), HomeOf(v, k)));
            EXPECT_TRUE(Same(item->Home(), HomeOf(v, k)));
            EXPECT_TRUE(Same(item->Target(), TargetOf(k)));
            EXPECT_NE(item->GetPicture(), nullptr);  // found only in the figure's own folder
        }
    }
    EXPECT_EQ(children[16].get(), screen_->FigureSprite().get());
    EXPECT_TRUE(Same(children[16]->GetPos(), {280, 80}));
    EXPECT_NE(screen_->FigureSprite()->GetPicture(), nullptr);
    EXPECT_STREQ(children[17]->GetName(), "MenuButton");
    EXPECT_TRUE(Same(children[17]->GetPos(), {420, 420}));
    EXPECT_EQ(dynamic_cast<ExitButton*>(children[17].get())->Code(), 1);
    EXPECT_STREQ(children[18]->GetName(), "HelpButton");
    EXPECT_TRUE(Same(children[18]->GetPos(), {200, 423}));
    auto* help = dynamic_cast<StateSpriteBase*>(children[18].get());
    ASSERT_EQ(help->Sounds().size(), 1u);
    EXPECT_EQ(help->Sounds()[0].sound_->FileName().Str(), "wav\\szafa\\help.wav");
    // Names are compared exactly, so letter case counts: the intro lies under szafa, ok and zle
    // under SZAFA.
    const auto& loaded = activitySound_.loaded_;
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "wav\\szafa\\szafa.wav"), loaded.end());
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "wav\\SZAFA\\ok.wav"), loaded.end());
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "wav\\SZAFA\\zle.wav"), loaded.end());
}

TEST_F(SzafaTest, MissingPlacesAreTheOrigin) {
    Registry config;
    // In startPos_02_01 the first entry is a proper pair, the second a bare number and the third a
    // triple; startPos_02_03 has one entry instead of three.
    ParseConfigString(config,
                      "[\\TROVIK]\n[\\TROVIK\\SZAFA]\ntargetPos_02_01={5,6}\n"
                      "startPos_02_01={{1,2},7,{3,4,5}}\nstartPos_02_03={{8,9}}\n");
    config.SetCurrentSection("\\TROVIK\\SZAFA\\");
    // Places are ordered like the screen's items, variant times five plus kind: index 11 is
    // variant 2 of kind 1, index 8 is variant 1 of kind 3.
    const std::vector<SzafaPlace> places = ReadSzafaPlaces(config, 2);
    ASSERT_EQ(places.size(), 15u);
    EXPECT_TRUE(Same(places[1].home, {1, 2}));  // variant 0, hat
    EXPECT_TRUE(Same(places[1].target, {5, 6}));
    EXPECT_TRUE(Same(places[6].home, {0, 0}));  // variant 1, hat: no point
    EXPECT_TRUE(Same(places[6].target, {5, 6}));
    EXPECT_TRUE(Same(places[11].home, {0, 0}));  // three numbers
    EXPECT_TRUE(Same(places[3].home, {8, 9}));
    EXPECT_TRUE(Same(places[8].home, {0, 0}));    // too few entries
    EXPECT_TRUE(Same(places[0].target, {0, 0}));  // no key
    EXPECT_TRUE(Same(places[14].home, {0, 0}));
}

TEST_F(SzafaTest, APieceSnapsOnWithinNineteenPixelsOnBothAxes) {
    // The cases sit on both sides of the limit: 19 on both axes still snaps, while 20 on a single
    // axis is enough to miss.
    const struct {
        POINT off;
        bool snaps;
    } cases[] = {
        {{0, 0}, true},   {{19, 19}, true}, {{-19, -19}, true}, {{19, -5}, true},
        {{20, 0}, false}, {{0, 20}, false}, {{-20, 3}, false},  {{5, -20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.off.x << "," << c.off.y);
        Build();
        SzafaItem& jacket = Item(1, 2);
        DropNear(jacket, c.off);
        EXPECT_FALSE(jacket.IsDragging());
        EXPECT_EQ(jacket.IsReturning(), !c.snaps);
        if (c.snaps) {
            EXPECT_TRUE(Same(jacket.GetPos(), TargetOf(2)));
        } else {
            EXPECT_TRUE(
                Same(jacket.GetPos(), POINT{TargetOf(2).x + c.off.x, TargetOf(2).y + c.off.y}));
        }
    }
}

TEST_F(SzafaTest, AMissedPieceGlidesHomeOnePixelAFrame) {
    Build();
    SzafaItem& shoes = Item(0, 4);
    // Home is (130, 300), so the drop is at (180, 270), 120 pixels left of the target (300, 260)
    // and a clear miss.
    Drag(shoes, POINT{50, -30});
    ASSERT_TRUE(shoes.IsReturning());
    Frames(1);
    EXPECT_TRUE(Same(shoes.GetPos(), POINT{HomeOf(0, 4).x + 49, HomeOf(0, 4).y - 29}));
    // Both axes move at once until one arrives: after 30 frames y is back at 300 and x is at 150,
    // with 20 to go.
    Frames(29);
    EXPECT_TRUE(Same(shoes.GetPos(), POINT{HomeOf(0, 4).x + 20, HomeOf(0, 4).y}));
    Frames(20);
    EXPECT_TRUE(Same(shoes.GetPos(), HomeOf(0, 4)));
    // The 50th frame reaches home, but the flag falls one frame later.
    EXPECT_TRUE(shoes.IsReturning());
    Frames(1);
    EXPECT_FALSE(shoes.IsReturning());
}

TEST_F(SzafaTest, OneVariantOfAKindIsWornAtATime) {
    Build();
    DropNear(Item(0, 1), POINT{0, 0});  // first hat worn
    DropNear(Item(0, 2), POINT{3, 3});  // a jacket too
    ASSERT_TRUE(Same(Item(0, 1).GetPos(), TargetOf(1)));
    // Taking another piece of the same kind sends the worn one home, even if the new one misses
    // its target; the jacket, another kind, stays on.
    Drag(Item(2, 1), POINT{0, -100});  // the third hat, dropped elsewhere
    EXPECT_TRUE(Item(0, 1).IsReturning());
    EXPECT_TRUE(Item(2, 1).IsReturning());
    EXPECT_FALSE(Item(0, 2).IsReturning());
    Frames(400);
    EXPECT_TRUE(Same(Item(0, 1).GetPos(), HomeOf(0, 1)));
    EXPECT_TRUE(Same(Item(0, 2).GetPos(), TargetOf(2)));
}

TEST_F(SzafaTest, HatsAndAccessoriesLieOverTheOtherPiecesAfterASnap) {
    Build();
    Drag(Item(0, 1), POINT{0, -50});  // a hat taken comes to the front
    Frames(100);
    DropNear(Item(2, 0), POINT{1, 1});  // hair snaps on
    size_t lowestTop = SIZE_MAX;
    size_t highestOther = 0;
    for (const RefPtr<SzafaItem>& item : screen_->Items()) {
        const size_t at = IndexOf(item.get());
        if (item->Kind() == kSzafaHat || item->Kind() == kSzafaAccessory) {
            lowestTop = std::min(lowestTop, at);
        } else {
            highestOther = std::max(highestOther, at);
        }
    }
    EXPECT_GT(lowestTop, highestOther);
    // In item order among themselves.
    EXPECT_LT(IndexOf(&Item(0, 1)), IndexOf(&Item(0, 3)));
    // Items 1, 3 and 6 in that order: the snap also undoes the earlier move of the first hat to
    // the front.
    EXPECT_LT(IndexOf(&Item(0, 3)), IndexOf(&Item(1, 1)));
}

TEST_F(SzafaTest, APieceGlidingHomeCannotBeTakenButStillSendsItsKindHome) {
    Build();
    SzafaItem& gliding = Item(0, 3);
    Drag(gliding, POINT{0, -60});
    ASSERT_TRUE(gliding.IsReturning());
    Frames(5);
    SzafaItem& worn = Item(1, 3);
    DropNear(worn, POINT{0, 0});
    ASSERT_TRUE(Same(worn.GetPos(), TargetOf(3)));
    // Let go at (100, 240), the piece is at (100, 245) after five frames; DropNear runs no frames,
    // so it has not moved on since.
    const POINT before = gliding.GetPos();
    MoveMouse(POINT{before.x + 5, before.y + 5});
    screen_->OnLButtonDown(cursor_);
    EXPECT_FALSE(gliding.IsDragging());
    // The press picks nothing up, yet it still starts the worn piece of the same kind on its way
    // home.
    EXPECT_TRUE(worn.IsReturning());
    MoveMouse(POINT{before.x + 40, before.y + 40});
    EXPECT_TRUE(Same(gliding.GetPos(), before));
    screen_->OnLButtonUp(cursor_);
    // The worn piece has 200 pixels to go in x, from 300 to 100, so 200 frames just bring it home.
    Frames(200);
    EXPECT_TRUE(Same(gliding.GetPos(), HomeOf(0, 3)));
    EXPECT_TRUE(Same(worn.GetPos(), HomeOf(1, 3)));
}

TEST_F(SzafaTest, InSetupModeAPieceStaysWhereItWasLetGo) {
    Build("SetupMode=1\n");
    // Dropped at (110, 250), far from the target (300, 100), so outside setup mode this would
    // start a glide home.
    Drag(Item(0, 0), POINT{100, -50});
    EXPECT_FALSE(Item(0, 0).IsReturning());
    Frames(10);
    EXPECT_TRUE(Same(Item(0, 0).GetPos(), POINT{HomeOf(0, 0).x + 100, HomeOf(0, 0).y - 50}));
}

TEST_F(SzafaTest, ARightPressDoesNothing) {
    Build();
    SzafaItem& hair = Item(0, 0);
    MoveMouse(POINT{hair.GetPos().x + 5, hair.GetPos().y + 5});
    screen_->OnRButtonDown(cursor_);
    MoveMouse(POINT{hair.GetPos().x + 50, hair.GetPos().y + 5});
    screen_->OnRButtonUp(cursor_);
    EXPECT_FALSE(hair.IsDragging());
    EXPECT_TRUE(Same(hair.GetPos(), HomeOf(0, 0)));
}

TEST_F(SzafaTest, TheMenuButtonsCodeDependsOnTheExitKeys) {
    // NormalExit gives code 2 on its own; OldControlMode keeps it at 1 even with both keys set.
    const struct {
        const char* keys;
        int code;
    } cases[] = {
        {"", 1},
        {"NormalExit=1\n", 2},
        {"OldControlMode=1\n", 1},
        {"OldControlMode=1\nNormalExit=1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Build(c.keys);
        int value = -1;
        EXPECT_EQ(screen_->GetExitCode(&value), 0);
        Click(POINT{425, 425});
        // Set back to -1 so that the 0 checked below shows that GetExitCode wrote to value.
        value = -1;
        EXPECT_EQ(screen_->GetExitCode(&value), c.code);
        EXPECT_EQ(value, 0);
    }
}

TEST_F(SzafaTest, StartingPlaysTheIntroAndTheMusic) {
    Build("Music=\"wav\\szafa\\muz.wav\"\n");
    ASSERT_NE(screen_->Music(), nullptr);
    EXPECT_EQ(screen_->Music()->FileName().Str(), "wav\\szafa\\muz.wav");
    EXPECT_EQ(screen_->Music()->Volume(), 93);
    // Sounds played while building are dropped, so back() can come from Start alone.
    activitySound_.played_.clear();
    screen_->Start();
    EXPECT_EQ(activitySound_.played_.back(), "wav\\szafa\\szafa.wav");
    screen_->Stop();
}

TEST_F(SzafaTest, ModuleNinetyFourGivesTheFigureNumber) {
    ParseConfigString(config_, FigureOne().c_str());
    RegisterDressUpModules(config_);
    Registry list;
    // The list holds the module number, the name and the figure number; the last two come back
    // below from Name and FigureNumber.
    ParseConfigString(list, "L = {94, \"SZAFA\", 1}");
    RefPtr<Module> module = BuildModule(config_, list.GetList("\\L"));
    auto* wait = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wait, nullptr);
    auto* szafa = dynamic_cast<SzafaModule*>(wait->Wrapped().get());
    ASSERT_NE(szafa, nullptr);
    EXPECT_EQ(szafa->FigureNumber(), 1);
    EXPECT_EQ(szafa->Name().Str(), "SZAFA");
    RefPtr<Screen> screen = szafa->CreateScreen();
    auto* built = dynamic_cast<SzafaScreen*>(screen.get());
    ASSERT_NE(built, nullptr);
    // The home (10, 300) is in config_, so this shows that the registry given to the makers
    // reached the screen.
    EXPECT_TRUE(Same(built->Items()[0]->Home(), HomeOf(0, 0)));
}

}  // namespace
