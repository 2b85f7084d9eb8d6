/*
 * Checks the magic square activity twice over: the sum rule alone, on plain 3 x 3 number lists,
 * and the whole screen, driven by clicks and keys. On the screen, text typed in a cell goes into
 * the checker's square, and a click on the check button leaves state 1 for a wrong square or 2 for
 * a right one. The helpers look up the board, checker and cells anew at each call, because a check
 * or a kind button changes what the screen holds.
 */
#include <algorithm>
#include <climits>

#include "activities/learning/common/mask_drop_sprite.h"
#include "activities/learning/magic_square/kwadrat_module.h"
#include "activities/learning/magic_square/kwadrat_widgets.h"
#include "activities/learning/magic_square/magic_square.h"
#include "activities/learning/magic_square/register.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "platform/user/user.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

constexpr POINT kCheck{584, 399};
POINT KindButton(int i) { return POINT{61, 151 + 106 * i}; }
// Cells lie 94 pixels apart across and 92 down, and the extra 10 puts the click inside the cell:
// column 1, row 1 gives {375, 184} for a cell at {365, 174}.
POINT CellAt(int column, int row) { return POINT{271 + 94 * column + 10, 82 + 92 * row + 10}; }

class KwadratTest : public ActivityScene {
  protected:
    // The background picture is not put in here: CreateScreen returns null without it, which one
    // test relies on, and the others add it before they show the screen.
    void SetUp() override {
        ActivityScene::SetUp();
        for (const char* button : {"sprawdz", "znak_", "aI_", "aII_", "aIII_"})
            PutButton(std::string("gfx\\kwadrat\\") + button);
        for (const char* board : {"kwadr01", "kwadr02", "kwadr03"})
            PutPicture(std::string("gfx\\kwadrat\\") + board, 30, 30);
        for (int n : {5, 8, 4}) PutPicture("gfx\\kwadrat\\liczby\\a0" + std::to_string(n), 20, 20);
        // A key lists its board row by row, with -1 for a cell to fill in. In kwadrat1 the entries
        // at index 4 and 8 are -1, so the open cells are column 1, row 1 and column 2, row 2.
        Config(
            "[\\TROVIK\\KWADRAT]\n"
            "kwadrat1 = {2, 7, 6, 9, -1, 1, 4, 3, -1}\n"
            "kwadrat2 = {-1, -1, -1, -1, -1, -1, -1, -1, -1}\n"
            "kwadrat3 = {1, 2}\n");
        module_ = MakeRef<KwadratModule>(config_);
    }
    void TearDown() override {
        module_ = nullptr;
        ActivityScene::TearDown();
    }
    // The screen with the help film already gone.
    void Build() {
        PutPicture("gfx\\kwadrat\\back", 20, 20);
        Show(module_->CreateScreen());
        ASSERT_TRUE(host_.screen_);
        RemoveElementByName("AVHELPSCREEN");
    }
    KwadratChecker& Checker() { return static_cast<KwadratChecker&>(*Find("KwadratChecker")); }
    Screen& Board() { return static_cast<Screen&>(*Find("KWADRAT")); }
    // Gives the cells still open for typing, in child order. The pointers own nothing, so fetch
    // them again after a right check or a kind button.
    std::vector<Cell*> Cells() {
        std::vector<Cell*> cells;
        for (const RefPtr<Sprite>& child : Board().Children())
            if (auto* c = dynamic_cast<Cell*>(child.get())) cells.push_back(c);
        return cells;
    }
    void TypeInCell(int column, int row, const char* text) {
        Click(CellAt(column, row));
        Type(text);
    }

    RefPtr<KwadratModule> module_;
};

TEST(MagicSquareTest, AllLinesAndBothDiagonalsMustHaveTheMainDiagonalsSum) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool solved;
    };
    // The main diagonal sets the sum. In "one cell off" it is 2 + 5 + 9 = 16 while the first row
    // is 15. An empty cell enters as -1, so an empty board agrees at -3. Three times INT_MAX does
    // not fit an int, so the sums have to be wider.
    const Case cases[] = {
        {"Lo Shu", {2, 7, 6, 9, 5, 1, 4, 3, 8}, true},
        {"all empty", {-1, -1, -1, -1, -1, -1, -1, -1, -1}, true},
        {"one number everywhere", {4, 4, 4, 4, 4, 4, 4, 4, 4}, true},
        {"one cell off", {2, 7, 6, 9, 5, 1, 4, 3, 9}, false},
        {"the other diagonal differs", {1, 1, 1, 1, 1, 1, 2, 1, 1}, false},
        {"rows right, columns wrong", {1, 2, 3, 3, 2, 1, 2, 2, 2}, false},
        {"empty cells count as -1", {2, 7, 6, 9, 5, 1, 4, 3, -1}, false},
        {"largest numbers do not overflow", std::vector<int>(9, INT_MAX), true},
    };
    for (const Case& c : cases) {
        MagicSquare square(3);
        for (int i = 0; i < 9; ++i) square.Set(i % 3, i / 3, c.cells[static_cast<std::size_t>(i)]);
        EXPECT_EQ(square.IsSolved(), c.solved) << c.name;
    }
}

TEST_F(KwadratTest, WithoutItsBackgroundThereIsNoScreen) {
    EXPECT_EQ(module_->CreateScreen(), nullptr);
}

TEST_F(KwadratTest, TheFirstKindsBoardAndTheHelpFilmShowAtTheStart) {
    PutPicture("gfx\\kwadrat\\back", 20, 20);
    Show(module_->CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_EQ(config_.CurrentSection(), "\\TROVIK\\KWADRAT\\");
    EXPECT_EQ(CurrentScreen().Children().back()->GetName(), std::string("AVHELPSCREEN"));
    std::vector<Cell*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetPos().x, 365);
    EXPECT_EQ(cells[0]->GetPos().y, 174);
    EXPECT_EQ(cells[1]->GetPos().x, 459);
    EXPECT_EQ(cells[1]->GetPos().y, 266);

    // The check does nothing while the film is there.
    TypeInCell(1, 1, "5");
    TypeInCell(2, 2, "8");
    // A check that ran would leave state 1 or 2, so the 0 below means that none did.
    Click(kCheck);
    EXPECT_FALSE(Checker().Solved());
    EXPECT_EQ(Checker().GetState(), 0);

    // The film button shows a new film in place of the old one.
    RefPtr<Sprite> film = Find("AVHELPSCREEN");
    Click(POINT{61, 47});
    ASSERT_NE(Find("AVHELPSCREEN"), nullptr);
    // The variable film still holds the old object, so its address cannot be reused and a
    // different pointer does mean a new film.
    EXPECT_NE(Find("AVHELPSCREEN"), film);
    EXPECT_EQ(CountNamed(CurrentScreen(), "AVHELPSCREEN"), 1);
    // A film that cannot play is over at once: it goes at the next update.
    CurrentScreen().Update();
    EXPECT_EQ(Find("AVHELPSCREEN"), nullptr);
}

TEST_F(KwadratTest, CellsTakeDigitsAndReadThemWithPrefixRules) {
    Build();
    auto* square = Checker().Square().get();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->At(0, 0), 2);
    EXPECT_EQ(square->At(1, 1), -1);
    TypeInCell(1, 1, "x5a");
    EXPECT_EQ(Cells()[0]->Text(), "5");
    EXPECT_EQ(square->At(1, 1), 5);
    Type("\b");
    EXPECT_EQ(square->At(1, 1), -1);
    // A leading zero reads octal: "08" is 0 and the field holds two digits.
    Type("08");
    EXPECT_EQ(square->At(1, 1), 0);
    Type("\b\b7");
    EXPECT_EQ(square->At(1, 1), 7);
    // Any key stores the text, also one wider than the field shows.
    Cells()[0]->Document().ParagraphAt(0).text_ = String("010");
    // Home leaves the text alone, yet the handler reads it again: "010" is octal and gives 8.
    // Typing could not produce this text, as it stops at two digits.
    Cells()[0]->OnKeyDown(static_cast<int>(VK_HOME));
    EXPECT_EQ(square->At(1, 1), 8);
}

TEST_F(KwadratTest, AWrongSquareClearsTheCellsAndARightOneTurnsThemIntoPictures) {
    Build();
    TypeInCell(1, 1, "5");
    // With 9 the main diagonal is 2 + 5 + 9 = 16 against 15 in the first row; the 8 typed later
    // brings it to 15.
    TypeInCell(2, 2, "9");
    Click(kCheck);
    EXPECT_EQ(Checker().GetState(), 1);
    for (Cell* cell : Cells()) EXPECT_EQ(cell->Text(), "");
    EXPECT_EQ(Checker().Square()->At(1, 1), -1);

    TypeInCell(1, 1, "5");
    TypeInCell(2, 2, "8");
    Click(kCheck);
    EXPECT_TRUE(Checker().Solved());
    EXPECT_EQ(Checker().GetState(), 2);
    EXPECT_TRUE(Cells().empty());
    // The pictures stand at the cells minus (18, 23).
    const RefPtr<Sprite>& last = Board().Children().back();
    EXPECT_EQ(last->GetPos().x, 459 - 18);
    EXPECT_EQ(last->GetPos().y, 266 - 23);
    EXPECT_EQ(Board().Children().size(), 3u);

    // A solved board is not checked again.
    host_.FireAll();
    // The state has to be back at 0 first, or the 0 after the click would not show that no second
    // check ran.
    EXPECT_EQ(Checker().GetState(), 0);
    Click(kCheck);
    EXPECT_EQ(Checker().GetState(), 0);
}

TEST_F(KwadratTest, KindButtonsMakeANewBoard) {
    Build();
    TypeInCell(1, 1, "5");
    // The last cell is still empty, so this check fails with state 1; the 0 expected further down
    // belongs to the new board.
    Click(kCheck);
    Click(POINT{61, 47});  // the help film again; a kind button takes it away
    ASSERT_NE(Find("AVHELPSCREEN"), nullptr);
    Click(KindButton(1));
    EXPECT_EQ(Find("AVHELPSCREEN"), nullptr);
    EXPECT_EQ(CountNamed(CurrentScreen(), "KWADRAT"), 1);
    EXPECT_EQ(Checker().GetState(), 0);
    std::vector<Cell*> cells = Cells();
    ASSERT_EQ(cells.size(), 9u);
    // The same number in every cell of an empty board is a magic square.
    for (int i = 0; i < 9; ++i) TypeInCell(i % 3, i / 3, "4");
    Click(kCheck);
    EXPECT_TRUE(Checker().Solved());

    // A kind whose key is short makes a board without cells that is never checked.
    Click(KindButton(2));
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(Checker().Square(), nullptr);
    Click(kCheck);
    EXPECT_EQ(Checker().GetState(), 0);
    EXPECT_FALSE(Checker().Solved());
}

TEST_F(KwadratTest, TheModuleKindIsRegisteredForTheFactory) {
    // The list of makers outlives a single test. It is emptied first so that only the maker
    // registered here can answer, and again at the end because that maker was given this fixture's
    // config_.
    TheModuleMakers().Clear();
    RegisterKwadratModules(config_);
    Config("M = {46}\n");
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(dynamic_cast<KwadratModule*>(wrapper->Wrapped().get()), nullptr);
    TheModuleMakers().Clear();
}

}  // namespace
