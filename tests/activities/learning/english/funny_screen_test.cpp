/*
 * Builds the activity from configuration text and drives it by clicks on its bar, its start button
 * and its single pages, checking the child list, the lit buttons, the help sound and the sounds
 * recorded by the fixture. The child list runs from the bottom sprite at the front to the top one
 * at the back. Before the first choice the enter page is at the back; from then on the current
 * page sits at the front with the bar above it. A choice goes from a bar button to the screen,
 * which swaps the page, relights the buttons and gives the help button a new pressed sound. The
 * second fixture builds the colour and alphabet activities alone, and the registered makers,
 * without the bar's pictures.
 */
#include "activities/learning/english/funny_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "activities/learning/english/funny_modules.h"
#include "activities/learning/english/lesson_screens.h"
#include "activities/learning/english/poem_screens.h"
#include "activities/learning/english/register.h"
#include "engine/config/asset_paths.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/waiting_screens.h"
#include "tests/activities/learning/english/english_fixture.h"

namespace {

// Type 5 has a button here but no page, because it switches the translation; type 6, the enter
// page, has no button.
constexpr int kBarTypes[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
// Holds 6 and leaves out 5, the reverse of the bar's list, so loops over pages and loops over
// buttons need their own array.
constexpr int kPageTypes[] = {1, 2, 3, 4, 6, 7, 8, 9, 10};

// Supplies frames for the whole bar, the menu and help buttons and the start button, so that a
// complete activity can be built.
class FunnyScreenTest : public EnglishScene {
  protected:
    // The base fixture is set up first, since the frames are put into what it prepares. Three
    // frames each cover the states the tests look at: 0 at rest, 1 hovered, 2 pressed or lit.
    void SetUp() override {
        EnglishScene::SetUp();
        for (const char* b : {"lekcja", "alfabet", "wierszyk", "kolorowanka", "test", "body",
                              "tlumacz", "dino_Less", "dinoPoem"})
            PutFrames(std::string("pasek\\") + b, 3);
        for (const char* b : {"men", "pom"}) PutFrames(std::string("gfx\\common\\") + b, 3);
        PutFrames("enter\\enter", 3);
    }

    // Goes through the module as the program would, then keeps a typed reference to the same
    // screen. The static_cast relies on this module's CreateScreen giving a FunnyScreen. The
    // configuration has to be written before this call, as the pages and buttons are chosen while
    // building.
    RefPtr<FunnyScreen> Build() {
        FunnyModule module(config_);
        RefPtr<Screen> screen = module.CreateScreen();
        RefPtr<FunnyScreen> funny(static_cast<FunnyScreen*>(screen.get()));
        Show(screen);
        return funny;
    }
    // Calls the button's handler directly, without any hit test, so covered or overlapping sprites
    // play no part. The button is dereferenced unchecked: use it only for types that the
    // configuration has not hidden.
    void ClickBar(FunnyScreen& funny, int type) { funny.BarButton(type)->OnLButtonDown(cursor_); }
    // Entry 2 is the sound for the pressed state. It is null until a first page has been chosen,
    // so callers test it before asking for its file name.
    static RefPtr<Sound> HelpPressedSound(FunnyScreen& funny) {
        return funny.HelpButton()->FindStateEntry(2);
    }
};

TEST_F(FunnyScreenTest, BuildsEveryPageNamedWithTheEnterPageOnTop) {
    RefPtr<FunnyScreen> funny = Build();
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\FUNNY\\");
    EXPECT_EQ(GetModuleFolder().Str(), "FUNNY");
    const std::pair<int, const char*> names[] = {
        {1, "LessonScreen"}, {2, "AlphabetScreen"},   {3, "PoemScreen"},
        {4, "ColorScreen"},  {6, "EnterScreen"},      {7, "TestScreen"},
        {8, "BodyScreen"},   {9, "DinoLessonScreen"}, {10, "DinoPoemScreen"}};
    for (const auto& [type, name] : names) {
        ASSERT_TRUE(funny->Page(type)) << type;
        EXPECT_STREQ(funny->Page(type)->GetName(), name);
    }
    for (int type : kBarTypes) EXPECT_TRUE(funny->BarButton(type)) << type;
    // Nine bar buttons, the menu and the help button, then the enter page.
    ASSERT_EQ(funny->Children().size(), 12u);
    // The last child lies on top, so the enter page covers the bar until the first choice.
    EXPECT_EQ(funny->Children().back(), RefPtr<Sprite>(funny->Page(6)));
    EXPECT_EQ(funny->CurrentType(), 6);
    EXPECT_FALSE(funny->Translation());
    EXPECT_FALSE(funny->Started());
    EXPECT_EQ(Played("wav\\funny\\enter\\funny.wav"), 1);
    ASSERT_EQ(activitySound_.streams_.size(), 1u);
    EXPECT_EQ(activitySound_.streams_[0], "wav\\mus4.wav@91");
    // The full activity's alphabet has 26 letters.
    auto* alphabet = static_cast<AlphabetScreen*>(funny->Page(2).get());
    EXPECT_EQ(alphabet->Letters().size(), 26u);
}

// Shows that pages and buttons are hidden by separate keys in some cases and by one key in others.
// NoPoemButton removes page 3 and keeps its button, NoWierszykButton removes button 3 and keeps
// the page, while NoLekcjaButton removes both parts of type 1.
TEST_F(FunnyScreenTest, HideKeysLeaveOutPagesAndButtons) {
    struct Case {
        const char* key;
        int page;  // 0: none
        int button;
    };
    const Case cases[] = {
        {"NoEnterButton", 6, 0},      {"NoLekcjaButton", 1, 1},     {"NoPoemButton", 3, 0},
        {"NoWierszykButton", 0, 3},   {"NoAlphabetButton", 2, 0},   {"NoAlfabetButton", 0, 2},
        {"NoColorButton", 4, 4},      {"NoTestButton", 7, 7},       {"NoBodyButton", 8, 8},
        {"NoDinoLessonButton", 9, 9}, {"NoDinoPoemButton", 10, 10}, {"NoTlumaczButton", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this the key of the previous round would still be set and two things would be
        // missing instead of one.
        config_.Clear();
        Config(std::string(c.key) + " = 1\n");
        RefPtr<FunnyScreen> funny = Build();
        // Compares two truth values, so it checks both directions: the named page must be missing
        // and the others must be there. A case with page 0 matches no entry of the list and
        // therefore expects a full set.
        for (int type : kPageTypes) EXPECT_EQ(!funny->Page(type), type == c.page) << type;
        for (int type : kBarTypes) EXPECT_EQ(!funny->BarButton(type), type == c.button) << type;
        // Empties the host's screen slot before the next round builds and shows its own screen.
        host_.screen_ = nullptr;
    }
}

// The help button has a hover sound from the start, but its pressed sound depends on the current
// page and is given at the first choice.
TEST_F(FunnyScreenTest, BeforeAnyChoiceTheHelpButtonOnlySaysHelpOnHover) {
    RefPtr<FunnyScreen> funny = Build();
    EXPECT_FALSE(HelpPressedSound(*funny));
    RefPtr<Sound> hover = funny->HelpButton()->FindStateEntry(1);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->FileName().Str(), "wav\\funny\\pasek\\help.wav");
    // Building already played the welcome, so the list is emptied to leave only what the help
    // button adds.
    activitySound_.played_.clear();
    funny->HelpButton()->OnMouseEnter(cursor_);
    // The click must add nothing to the list, as there is no pressed sound yet; the comparison
    // below still finds the hover sound alone.
    funny->HelpButton()->OnLButtonDown(cursor_);
    EXPECT_EQ(activitySound_.played_, std::vector<std::string>{"wav\\funny\\pasek\\help.wav"});
}

TEST_F(FunnyScreenTest, BarButtonsSpeakTheirNamesAndTheMenuEndsTheActivity) {
    RefPtr<FunnyScreen> funny = Build();
    EXPECT_EQ(funny->BarButton(4)->FindStateEntry(1)->FileName().Str(),
              "wav\\funny\\pasek\\kolor.wav");
    EXPECT_EQ(funny->BarButton(9)->FindStateEntry(1)->FileName().Str(),
              "wav\\funny\\pasek\\dinoLess.wav");
    RefPtr<Sprite> menu = funny->FindByName("MenuButton");
    ASSERT_TRUE(menu);
    EXPECT_EQ(static_cast<ExitButton*>(menu.get())->FindStateEntry(1)->FileName().Str(),
              "wav\\funny\\pasek\\menu.wav");
    // The menu button's place depends on where it is shown: 540 in the full bar, 390 when the
    // colour activity runs alone.
    EXPECT_EQ(menu->GetPos().x, 540);
    // Starts at -1 so that the 0 expected at the end can only have been written by ExitCode after
    // the click.
    int value = -1;
    EXPECT_EQ(ExitCode(&value), 0);
    static_cast<ExitButton*>(menu.get())->OnLButtonDown(cursor_);
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 0);
}

// Follows two choices in a row. The first has to bring the bar above the page and end the welcome;
// the second only exchanges the bottom child and the help sound.
TEST_F(FunnyScreenTest, FirstChoiceRotatesTheEnterPageToTheBottomAndShowsThePage) {
    RefPtr<FunnyScreen> funny = Build();
    ClickBar(*funny, 1);
    EXPECT_TRUE(funny->Started());
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(1)));
    // The bar lies above the page.
    EXPECT_EQ(funny->Children().back(), RefPtr<Sprite>(funny->HelpButton()));
    EXPECT_EQ(funny->CurrentType(), 1);
    EXPECT_EQ(activitySound_.stopped_.size(), 1u);
    // The music stream is suspended and resumed as a pair within the first choice. An unequal
    // count would mean that the stream stays silent or is resumed without cause.
    EXPECT_EQ(activitySound_.suspendedStreams_, 1);
    EXPECT_EQ(activitySound_.resumedStreams_, 1);
    ASSERT_TRUE(HelpPressedSound(*funny));
    EXPECT_EQ(HelpPressedSound(*funny)->FileName().Str(), "wav\\funny\\pasek\\pomoc01.wav");
    EXPECT_TRUE(WasLoaded("wav\\funny\\pasek\\pomoc01.wav"));
    ClickBar(*funny, 8);
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(8)));
    // Still twelve, because the new page replaces the old one instead of being added: eleven bar
    // children and one page.
    EXPECT_EQ(funny->Children().size(), 12u);
    EXPECT_EQ(HelpPressedSound(*funny)->FileName().Str(), "wav\\funny\\pasek\\pomoc08.wav");
    // The welcome is stopped once only.
    EXPECT_EQ(activitySound_.stopped_.size(), 1u);
}

// Compares the complete child list before and after the first choice. With nothing hidden, eleven
// children lie below the enter page and all eleven must end up above the chosen page. With three
// buttons hidden, six bar buttons plus menu and help make eight, and the same rule must hold for
// them.
TEST_F(FunnyScreenTest, TheRotationCountsTheChildrenBelowTheEnterPage) {
    struct Case {
        const char* config;
        int type;  // the bar button clicked first
    };
    // "toFront" does not decide how many children move: a wrong value would
    // leave a bar button at the bottom, where the page goes.
    const Case cases[] = {
        {"", 1},
        {"toFront = 7\n", 1},
        {"toFront = 11\n", 3},
        {"toFront = 0\n", 8},
        {"toFront = -3\n", 8},
        {"NoLekcjaButton = 1\nNoTestButton = 1\nNoTlumaczButton = 1\n", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        config_.Clear();
        Config(c.config);
        // The recording outlives the screens of the earlier rounds, so it is emptied to let each
        // round expect exactly one stopped sound.
        activitySound_.stopped_.clear();
        RefPtr<FunnyScreen> funny = Build();
        // A copy taken before the click; the screen's own list is reordered afterwards and could
        // not serve as the reference.
        std::vector<RefPtr<Sprite>> bar = funny->Children();
        ASSERT_EQ(bar.back(), RefPtr<Sprite>(funny->Page(6)));
        bar.pop_back();
        ClickBar(*funny, c.type);
        // The chosen page takes the place of the enter page, now the bottom
        // child; the whole bar stays above it.
        std::vector<RefPtr<Sprite>> expected{RefPtr<Sprite>(funny->Page(c.type))};
        // The bar must keep its inner order as well, which is why whole lists are compared and not
        // just the first and last child.
        expected.insert(expected.end(), bar.begin(), bar.end());
        EXPECT_EQ(funny->Children(), expected);
        EXPECT_EQ(activitySound_.stopped_.size(), 1u);
        host_.screen_ = nullptr;
    }
}

// One screen runs through all the types, so each step also proves that the buttons lit by the step
// before have gone out.
TEST_F(FunnyScreenTest, ChoosingATypeLightsItsButtons) {
    struct Case {
        int type;
        std::set<int> lit;
    };
    // Type 4 is the exception: choosing the colours lights button 7 as well as button 4.
    const Case cases[] = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {4, 7}},
                          {7, {7}}, {8, {8}}, {9, {9}}, {10, {10}}};
    RefPtr<FunnyScreen> funny = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        funny->OnBarClick(c.type);
        for (int type : kBarTypes) {
            // The translation button is lit by its own switch, not by the choice of a page.
            if (type == 5) continue;
            const bool lit = c.lit.count(type) != 0;
            EXPECT_EQ(funny->BarButton(type)->GetState(), lit ? 2 : 0) << type;
            // The rest state is checked too, because it decides what the button returns to once
            // the pointer has left it.
            EXPECT_EQ(funny->BarButton(type)->RestState(), lit ? 2 : 0) << type;
        }
    }
}

// Choosing colours normally lights button 7 too. Here that button is null, so the lighting has to
// skip it and still light button 4.
TEST_F(FunnyScreenTest, TheTestButtonIsNotLitForColoursWhenItIsHidden) {
    Config("NoTestButton = 1\n");
    RefPtr<FunnyScreen> funny = Build();
    funny->OnBarClick(4);
    EXPECT_EQ(funny->BarButton(4)->GetState(), 2);
}

// The switch may touch only the captions and button 5. Page, current type, lit page button and
// help sound must come through both clicks unchanged.
TEST_F(FunnyScreenTest, TranslateTwiceRestoresCaptionsAndKeepsEverythingElse) {
    // Two positions make two captions. In a caption state 0 shows the Polish text and state 1
    // hides it.
    Config("PBodySprites = {{10,50},{100,50}}\n");
    PutFrames("body\\polski_00_", 2);
    PutFrames("body\\polski_01_", 2);
    RefPtr<FunnyScreen> funny = Build();
    ClickBar(*funny, 8);
    auto* body = static_cast<BodyScreen*>(funny->Page(8).get());
    ASSERT_EQ(body->Captions().size(), 2u);
    // Kept from before the two switches, to be compared with the help button's sound at the end.
    const RefPtr<Sound> help = HelpPressedSound(*funny);
    ClickBar(*funny, 5);
    EXPECT_TRUE(funny->Translation());
    for (const auto& c : body->Captions()) EXPECT_EQ(c->GetState(), 0);
    EXPECT_EQ(funny->BarButton(5)->GetState(), 2);
    EXPECT_EQ(funny->BarButton(5)->RestState(), 2);
    // A click on type 5 goes through the same bar as a page choice, yet it must leave the page at
    // the bottom alone.
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(8)));
    ClickBar(*funny, 5);
    EXPECT_FALSE(funny->Translation());
    for (const auto& c : body->Captions()) EXPECT_EQ(c->GetState(), 1);
    EXPECT_EQ(funny->BarButton(5)->GetState(), 0);
    EXPECT_EQ(funny->BarButton(5)->RestState(), 0);
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(8)));
    EXPECT_EQ(funny->CurrentType(), 8);
    EXPECT_EQ(funny->BarButton(8)->GetState(), 2);
    EXPECT_EQ(HelpPressedSound(*funny), help);
}

// GetSubScreen both looks up a page and makes its type current. A value without a page falls back
// to the page already current and leaves the type alone; OnBarClick treats an unknown type
// differently.
TEST_F(FunnyScreenTest, GetSubScreenOfOtherValuesGivesTheCurrentPage) {
    RefPtr<FunnyScreen> funny = Build();
    EXPECT_EQ(funny->GetSubScreen(3), funny->Page(3));
    // 5 is in the list although it has a bar button, since no page belongs to it.
    for (int other : {0, 5, 11, -1}) {
        EXPECT_EQ(funny->GetSubScreen(other), funny->Page(3)) << other;
        EXPECT_EQ(funny->CurrentType(), 3);
    }
    // Any unknown listener type shows the enter page.
    EXPECT_EQ(funny->OnBarClick(42), funny->Page(6));
}

// Hovering changes the state but not the rest state. A lit button therefore goes 2, 1, 2 and an
// unlit one 0, 1, 0.
TEST_F(FunnyScreenTest, ALitButtonGoesBackToItsRestStateWhenLeft) {
    RefPtr<FunnyScreen> funny = Build();
    funny->OnBarClick(3);
    RefPtr<FunnyBarButton> lit = funny->BarButton(3);
    RefPtr<FunnyBarButton> other = funny->BarButton(1);
    lit->OnMouseEnter(cursor_);
    lit->OnMouseLeave(cursor_);
    EXPECT_EQ(lit->GetState(), 2);
    other->OnMouseEnter(cursor_);
    EXPECT_EQ(other->GetState(), 1);
    other->OnMouseLeave(cursor_);
    EXPECT_EQ(other->GetState(), 0);
}

TEST_F(FunnyScreenTest, ABarButtonWhosePageWasNotBuiltIsIgnored) {
    // This key drops page 2 but keeps button 2, which makes it possible to click a button that has
    // nothing to show.
    Config("NoAlphabetButton = 1\n");
    RefPtr<FunnyScreen> funny = Build();
    ClickBar(*funny, 1);
    const RefPtr<Sound> help = HelpPressedSound(*funny);
    ClickBar(*funny, 2);
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(1)));
    EXPECT_EQ(funny->Children().size(), 12u);
    // The lesson stays the current page, lit, with its help.
    EXPECT_EQ(funny->CurrentType(), 1);
    EXPECT_EQ(funny->BarButton(1)->RestState(), 2);
    EXPECT_EQ(funny->BarButton(2)->RestState(), 0);
    EXPECT_EQ(HelpPressedSound(*funny), help);
    // A known type whose page is missing gives null, unlike an unknown type, which gives the enter
    // page.
    EXPECT_EQ(funny->OnBarClick(2), nullptr);
    EXPECT_EQ(funny->CurrentType(), 1);
}

// Sends the click in at a point on the screen, so the children are reordered while the screen is
// still passing that click on. The full list at the end shows that no child was moved twice or
// left behind.
TEST_F(FunnyScreenTest, TheStartButtonClickedThroughTheScreenMovesEachChildOnce) {
    RefPtr<FunnyScreen> funny = Build();
    std::vector<RefPtr<Sprite>> bar = funny->Children();
    bar.pop_back();
    RefPtr<Sprite> start = funny->Page(6)->FindByName("EnterButton");
    ASSERT_TRUE(start);
    const POINT page = funny->Page(6)->GetPos();
    // The button's position counts from its page, so the page's position is added. The extra 5
    // puts the point inside the button and off its edge.
    Click(POINT{page.x + start->GetPos().x + 5, page.y + start->GetPos().y + 5});
    ASSERT_TRUE(funny->Started());
    // Unlike a bar choice, the start button leaves the enter page as the bottom child and puts the
    // lesson on top of it as its child.
    std::vector<RefPtr<Sprite>> expected{RefPtr<Sprite>(funny->Page(6))};
    expected.insert(expected.end(), bar.begin(), bar.end());
    EXPECT_EQ(funny->Children(), expected);
    EXPECT_EQ(funny->Page(6)->Children().back(), RefPtr<Sprite>(funny->Page(1)));
}

// The start button opens type 1, or type 9 when the lesson is hidden. The current type and the
// help sound follow the page that was really opened.
TEST_F(FunnyScreenTest, TheStartButtonShowsTheLessonOnTheEnterPage) {
    struct Case {
        const char* config;
        int type;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"NoLekcjaButton = 1\n", 9}}) {
        SCOPED_TRACE(c.config);
        config_.Clear();
        Config(c.config);
        RefPtr<FunnyScreen> funny = Build();
        RefPtr<Sprite> start = funny->Page(6)->FindByName("EnterButton");
        ASSERT_TRUE(start);
        EXPECT_EQ(start->GetPos().x, 260);
        start->OnLButtonDown(cursor_);
        EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(6)));
        EXPECT_EQ(funny->Page(6)->Children().back(), RefPtr<Sprite>(funny->Page(c.type)));
        EXPECT_EQ(funny->CurrentType(), c.type);
        EXPECT_EQ(
            HelpPressedSound(*funny)->FileName().Str(),
            c.type == 1 ? "wav\\funny\\pasek\\pomoc01.wav" : "wav\\funny\\pasek\\pomoc09.wav");
        host_.screen_ = nullptr;
    }
}

TEST_F(FunnyScreenTest, TheMouseLeadsFromTheStartButtonThroughTheBar) {
    Config("");
    RefPtr<FunnyScreen> funny = Build();
    // The start button's left edge is at x 260, so this point is 20 to the right of it.
    Click(POINT{280, 242});
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(6)));
    EXPECT_EQ(funny->Page(6)->Children().back(), RefPtr<Sprite>(funny->Page(1)));
    // Lands on bar button 3. Its page replaces the enter page, which leaves the bottom together
    // with the lesson lying on it.
    Click(POINT{215, 430});
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(3)));
    // Released it shows the hover frame until the pointer leaves.
    EXPECT_EQ(funny->BarButton(3)->GetState(), 1);
    EXPECT_EQ(funny->BarButton(3)->RestState(), 2);
    Click(POINT{20, 430});
    // The lesson was last shown as a child of the enter page; now it has to be a direct child of
    // the screen.
    EXPECT_EQ(funny->Children().front(), RefPtr<Sprite>(funny->Page(1)));
    // Moving off the bar sends the last button to its rest state: 2 for the current button 1.
    // Button 3 lost its lit rest state with the second choice and ends at 0.
    MoveMouse(POINT{300, 300});
    EXPECT_EQ(funny->BarButton(1)->GetState(), 2);
    EXPECT_EQ(funny->BarButton(3)->GetState(), 0);
}

// Supplies only the menu and help frames, all that the activities need when they run without the
// bar.
class FunnyAloneTest : public EnglishScene {
  protected:
    void SetUp() override {
        EnglishScene::SetUp();
        for (const char* b : {"men", "pom"}) PutFrames(std::string("gfx\\common\\") + b, 3);
    }
};

TEST_F(FunnyAloneTest, TheColourLessonAloneHasMenuAndHelpButNoBar) {
    // Each entry of SpritesPositions gives one colour, with the button's position first and its
    // caption's second, so two entries make two buttons. The four backslashes of the literal are
    // two in the configuration text and one in the name of the stream.
    Config(
        "Music = \"wav\\\\tune.wav\"\nSpritesPositions = {{{10,10},{20,20}},{{30,30},{40,40}}}\n");
    FunnyColorModule module(config_);
    RefPtr<Screen> screen = module.CreateScreen();
    ASSERT_TRUE(screen);
    Show(screen);
    EXPECT_FALSE(screen->FindByName("EnterScreen"));
    RefPtr<Sprite> menu = screen->FindByName("MenuButton");
    RefPtr<Sprite> help = screen->FindByName("HelpButton");
    ASSERT_TRUE(menu && help);
    EXPECT_EQ(menu->GetPos().x, 390);
    EXPECT_EQ(help->GetPos().x, 180);
    // Alone, the help button has a fixed pressed sound from the beginning, since there is no
    // choice of pages to change it.
    EXPECT_EQ(static_cast<Button*>(help.get())->FindStateEntry(2)->FileName().Str(),
              "wav\\funny\\color\\help.wav");
    EXPECT_EQ(static_cast<ColorStatesScreen*>(screen.get())->Buttons().size(), 2u);
    ASSERT_EQ(activitySound_.streams_.size(), 1u);
    EXPECT_EQ(activitySound_.streams_[0], "wav\\tune.wav@100");
}

// Without LetterCount the module on its own builds 22 letters, four fewer than the page inside the
// full activity.
TEST_F(FunnyAloneTest, TheAlphabetAloneHasTwentyTwoLettersUnlessTold) {
    for (const auto& [text, count] :
         {std::pair<const char*, size_t>{"", 22}, {"LetterCount = 5\n", 5}}) {
        config_.Clear();
        Config(text);
        FunnyAlphabetModule module(config_);
        RefPtr<Screen> screen = module.CreateScreen();
        auto* alphabet = static_cast<AlphabetScreen*>(screen.get());
        EXPECT_EQ(alphabet->Letters().size(), count);
        // Before a click the current letter is the count itself, one past the last index: with 5
        // letters, 0 to 4 are letters and 5 means none chosen.
        EXPECT_EQ(alphabet->CurrentLetter(), static_cast<int>(count));
        RefPtr<Sprite> help = screen->FindByName("HelpButton");
        ASSERT_TRUE(help);
        EXPECT_EQ(static_cast<Button*>(help.get())->FindStateEntry(2)->FileName().Str(),
                  "wav\\funny\\alfabet\\help.wav");
    }
}

TEST_F(FunnyAloneTest, RegisteredKindsBuildFromConfiguration) {
    // The table of makers is shared by the whole program. A copy is kept here and put back at the
    // end so that other tests find it as it was.
    const ModuleMakers saved = TheModuleMakers();
    // Emptied first, so that the kinds found below must come from the registration just made.
    TheModuleMakers().Clear();
    RegisterEnglishModules(config_);
    for (ModuleKind kind : {ModuleKind::kFunnyModule, ModuleKind::kFunnyColorModule,
                            ModuleKind::kFunnyAlphabetModule})
        EXPECT_TRUE(TheModuleMakers().Has(kind));
    ParseConfigString(config_, "[\\TROVIK]\nA = {32}\nB = {51}\nC = {54}\n");
    for (const char* key : {"\\TROVIK\\A", "\\TROVIK\\B", "\\TROVIK\\C"}) {
        RefPtr<Module> module = BuildModule(config_, config_.GetList(key), TheModuleMakers());
        EXPECT_TRUE(module) << key;
    }
    // The made module builds the activity's screen.
    RefPtr<Module> direct =
        TheModuleMakers().Make(ModuleKind::kFunnyAlphabetModule, config_, ModuleMakerArgs{});
    ASSERT_TRUE(direct);
    RefPtr<Screen> screen = direct->CreateScreen();
    EXPECT_TRUE(screen && screen->FindByName("MenuButton"));
    EXPECT_EQ(direct->Advance(1, 0), 1);
    TheModuleMakers() = saved;
}

}  // namespace
