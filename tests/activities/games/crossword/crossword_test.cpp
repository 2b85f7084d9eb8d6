/*
 * Tests the crossword from its level file up to the finished grid. The parser turns text into word
 * records, and the board decides whether a word may be written across the letters already there.
 * The level screen joins the two: a click on a word picture and one on a place, in either order,
 * make a move that is refused with a sound or fills the place. The letters and the count of placed
 * words live in the global TheCrossBoard, which outlasts a single screen, so tests must mind what
 * is left on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "activities/games/crossword/cross_level.h"
#include "activities/games/crossword/crossword.h"
#include "activities/games/crossword/register.h"
#include "engine/config/char_source.h"
#include "framework/menus/sub_menu.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

using Record = std::tuple<int, int, char, std::string, std::string, int, int>;

// The source reads from the caller's text, which stays alive because parsing ends before this
// returns.
CrossLevel Parse(const std::string& text) {
    MemoryCharSource source(text.data(), text.size());
    return ParseCrossLevel(source);
}

// Flattens the words into tuples so that a whole level can be compared with one ==, in the order
// column, row, direction, word, picture base, x, y.
std::vector<Record> Records(const CrossLevel& level) {
    std::vector<Record> out;
    for (const CrossWordRecord& r : level.words)
        out.emplace_back(r.column, r.row, r.direction, r.word.Str(), r.base.Str(), r.pos.x, r.pos.y);
    return out;
}

TEST(CrossLevelFile, HeaderThenWordRecords) {
    // Numbers follow the C prefixes: 0x10 is 16 and 010 is octal 8. Both kinds of line break
    // separate tokens, and the first letter of the direction counts, so Vert gives V.
    const CrossLevel level = Parse("song.wav 0x10 010\n100 50\n0 0 H cat pic1 10 300\r\n2 0 Vert tea pic2 110 300\n");
    EXPECT_EQ(level.music.Str(), "song.wav");
    EXPECT_EQ(level.successPos.x, 16);
    EXPECT_EQ(level.successPos.y, 8);
    EXPECT_EQ(level.origin.x, 100);
    EXPECT_EQ(level.origin.y, 50);
    EXPECT_EQ(Records(level), (std::vector<Record>{{0, 0, 'H', "cat", "pic1", 10, 300},
                                                    {2, 0, 'V', "tea", "pic2", 110, 300}}));
}

TEST(CrossLevelFile, OddRecords) {
    // The limits come from a board of 15 by 15 cells and words of 3 to 15 letters. Three letters
    // from column 12 end at 12 + 3 = 15 and fit; from column 13 they would need 16. In the first
    // case x and y keep column 1 and row 2, and z keeps the 5, while the 7 after it is read
    // normally.
    struct Case {
        const char* records;
        std::vector<Record> expected;
    } cases[] = {
        // A number token that is no number keeps the previous value.
        {"1 2 H abc p 5 6 x y V defg q z 7\n", {{1, 2, 'H', "abc", "p", 5, 6}, {1, 2, 'V', "defg", "q", 5, 7}}},
        {"3 4 H ab", {}},
        // Too short, too long, or off the board: left out.
        {"0 0 H ab p 0 0 0 0 H abcdefghijklmnop p 0 0 13 0 H abc p 0 0 0 13 V abc p 0 0 12 14 H abc p 0 0",
         {{12, 14, 'H', "abc", "p", 0, 0}}},
        {"-1 0 H abc p 0 0", {}},
        {"2147483647 0 H abc p 0 0 0 2147483646 V abc p 0 0", {}},
        {"0 0 V abcdefghijklmno p 0 0", {{0, 0, 'V', "abcdefghijklmno", "p", 0, 0}}},
        {"", {}},
    };
    // The prefix supplies the header, a music name and four numbers, so a case holds word records
    // alone.
    for (const Case& c : cases)
        EXPECT_EQ(Records(Parse(std::string("m 1 2 3 4 ") + c.records)), c.expected) << c.records;
    EXPECT_TRUE(Parse("").music.IsEmpty());
}

TEST(CrossBoardTest, CrossingWordsMustAgree) {
    CrossBoard board;
    ASSERT_TRUE(board.Fits(0, 0, true, "cat"));
    board.Write(0, 0, true, "cat");
    // Cells are indexed by column, then row, so the second letter of an across word is at [1][0].
    EXPECT_EQ(board.cells[1][0], 'a');
    // Column 2 of row 0 holds the t of "cat", so "tea" may start there and "sea" may not.
    EXPECT_TRUE(board.Fits(2, 0, false, "tea"));
    EXPECT_FALSE(board.Fits(2, 0, false, "sea"));
    // Words in neighbouring rows do not disturb each other; what is compared is the letter in a
    // shared cell.
    EXPECT_TRUE(board.Fits(0, 1, true, "dog"));
    EXPECT_FALSE(board.Fits(13, 0, true, "abc"));
    // Start plus length would overflow an int here, so such a start has to be refused without
    // relying on that sum.
    EXPECT_FALSE(board.Fits(2147483647, 0, true, "abc"));
    EXPECT_FALSE(board.Fits(0, 2147483646, false, "abc"));
    board.Clear();
    EXPECT_TRUE(board.Fits(2, 0, false, "sea"));
}

class CrosswordTest : public ActivityScene {
  protected:
    // Accepts either kind of slash, makes missing folders and writes in binary, so the parser gets
    // the exact line breaks of the text.
    void PutText(std::string path, const std::string& text) {
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::filesystem::path file = own_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Writes the data of level 1 and none for level 3, which the missing-file test relies on. The
    // words cross: "cat" runs across from (0, 0), "cow" goes down from its c, and "tea" goes down
    // from its t in column 2.
    void PutLevel() {
        PutPicture("gfx\\cross\\01\\back.bmp", 640, 400);
        PutPicture("gfx\\cross\\back.bmp", 640, 80);
        PutPicture("gfx\\cross\\help.bmp", 640, 480);
        // A cell is 34 pixels, so a place for three letters is 3 * 34 = 102 long.
        PutPicture("gfx\\cross\\H_31.bmp", 102, 34);
        PutPicture("gfx\\cross\\V_31.bmp", 34, 102);
        for (const char* b : {"men", "help", "next", "prev"}) PutButton(std::string("gfx\\common\\") + b);
        PutButton("gfx\\cross\\reset");
        for (const char* w : {"cat", "cow", "tea"})
            for (const char* n : {"01", "02", "03"}) PutPicture(std::string("gfx\\cross\\01\\") + w + n + ".bmp");
        PutPicture("gfx\\cross\\01\\anim\\s00.bmp");
        PutPicture("gfx\\cross\\01\\anim\\s01.bmp");
        PutText("gfx/cross/01/anim.txt",
                "frames = s , 0 , 2 , 2\nanim frames = 0 anim_end\nanim loops = 1 frames = 1 anim_end\n");
        PutText("gfx/cross/01/load.txt",
                "tune.wav 500 20 100 50\n0 0 H cat cat 10 300\n0 0 V cow cow 60 300\n2 0 V tea tea 110 300\n");
    }
    RefPtr<Screen> Build(int level = 1, int first = 1, int last = 3) {
        auto module = MakeRef<CrossModule>(config_, first, last);
        RefPtr<Screen> root = module->BuildLevelScreen(level);
        Show(root);
        return root;
    }
    // The result is dereferenced unchecked, so the named screen must be on show.
    Screen& Sub(const char* name) { return *dynamic_cast<Screen*>(Find(name).get()); }
    // Child order matches file order just until a place is hovered, since that moves it to the
    // front; after that, use PlaceAt.
    CrossWordSlot& Place(int i) { return *dynamic_cast<CrossWordSlot*>(Sub("CrossScreen").Children()[static_cast<size_t>(i)].get()); }
    // Also finds a picture that is hidden after being placed. It returns a reference and so has no
    // null to give, which is why a missing word throws.
    CrossWordPicture& Word(const char* word) {
        for (const RefPtr<Sprite>& s : Sub("WordScreen").Children())
            if (auto* w = dynamic_cast<CrossWordPicture*>(s.get()); w && w->Word() == word) return *w;
        throw std::runtime_error("no word");
    }
    // The places in file order, whatever hover brought to the front.
    CrossWordSlot& PlaceAt(int column, int row, char direction) {
        for (const RefPtr<Sprite>& s : Sub("CrossScreen").Children()) {
            auto* p = dynamic_cast<CrossWordSlot*>(s.get());
            const POINT at = p->GetPos();
            // Position alone is not enough, since "cat" and "cow" both start at (0, 0). The
            // picture's shape settles it: 102 by 34 is across, 34 by 102 is down. A place without
            // a picture counts as down.
            const bool wide = p->GetPicture() && [&] { int w = 0, h = 0; p->GetPicture()->GetSize(&w, &h); return w > h; }();
            // With the level's origin at (100, 50), column 2 of row 0 lies at (168, 50).
            if (at.x == 100 + column * 34 && at.y == 50 + row * 34 && wide == (direction == 'H')) return *p;
        }
        throw std::runtime_error("no place");
    }
    // Used places and word pictures remain children of their screens and are merely hidden, so
    // finding one does not mean that it can be seen or clicked.
    static bool Shown(PictureSpriteBase& s) { return s.ShowsPicture() && s.IsActive(); }
};

TEST_F(CrosswordTest, TheLevelScreenLaysOutPlacesAndWordPictures) {
    PutLevel();
    RefPtr<Screen> root = Build(1, 1, 3);
    const auto& children = root->Children();
    for (const char* name : {"CrossScreen", "WordScreen", "UpperScreen", "HelpScreen", "SuccesAnim"}) {
        auto it = std::find_if(children.begin(), children.end(), [&](const RefPtr<Sprite>& s) { return s->HasName(name); });
        ASSERT_NE(it, children.end()) << name;
    }
    // Later children are drawn over earlier ones, so the order is checked from the end: help on
    // top, then the filled words, the word pictures, the places and the animation.
    EXPECT_TRUE(children.back()->HasName("HelpScreen"));
    EXPECT_TRUE(children[children.size() - 2]->HasName("UpperScreen"));
    EXPECT_TRUE(children[children.size() - 3]->HasName("WordScreen"));
    EXPECT_TRUE(children[children.size() - 4]->HasName("CrossScreen"));
    EXPECT_TRUE(children[children.size() - 5]->HasName("SuccesAnim"));
    EXPECT_EQ(children[children.size() - 5]->GetPos().x, 500);
    // Level 1 opens the range 1 to 3, so there is a next button and no previous one.
    EXPECT_EQ(CountNamed("NextButton"), 1);
    EXPECT_EQ(CountNamed("PrevButton"), 0);
    EXPECT_EQ(CountNamed("MenuButton"), 1);

    ASSERT_EQ(Sub("CrossScreen").Children().size(), 3u);
    EXPECT_EQ(Place(2).GetPos().x, 100 + 2 * 34);
    EXPECT_EQ(Place(2).GetPos().y, 50);
    EXPECT_EQ(Sub("WordScreen").Children().size(), 3u);
    EXPECT_EQ(Word("tea").GetPos().x, 110);
    ASSERT_TRUE(root->Music());
    EXPECT_EQ(root->Music()->FileName().Str(), "wav\\tune.wav");
}

TEST_F(CrosswordTest, MatchingPicturesAndPlacesFillsTheGridAndCelebrates) {
    PutLevel();
    Build();
    auto& cat = PlaceAt(0, 0, 'H');
    auto& cow = PlaceAt(0, 0, 'V');
    auto& tea = PlaceAt(2, 0, 'V');

    // A down word offered to an across place is refused; the choice clears.
    Word("cow").OnLButtonDown(cursor_);
    Word("cow").OnLButtonUp(cursor_);
    // The choice outlasts the release of the button, so word and place are picked with two
    // separate clicks.
    EXPECT_EQ(Word("cow").GetState(), kCrossChosen);
    cat.OnLButtonDown(cursor_);
    EXPECT_EQ(activitySound_.Count("wav\\common\\uuu.wav"), 1);
    EXPECT_EQ(Word("cow").GetState(), kCrossNormal);
    EXPECT_TRUE(Shown(cat));
    EXPECT_TRUE(Shown(Word("cow")));

    // Picture first, then the place.
    Word("cat").OnLButtonDown(cursor_);
    cat.OnLButtonDown(cursor_);
    EXPECT_FALSE(Shown(cat));
    EXPECT_FALSE(Shown(Word("cat")));
    EXPECT_EQ(Word("cat").GetState(), kCrossNormal);
    EXPECT_EQ(Sub("UpperScreen").Children().size(), 1u);
    // The filled word sits on its place: column 0 is at the origin's x of 100.
    EXPECT_EQ(Sub("UpperScreen").Children()[0]->GetPos().x, 100);
    EXPECT_EQ(TheCrossBoard().placed, 1);

    cow.OnMouseEnter(cursor_);
    EXPECT_EQ(cow.State(), kCrossHover);
    cow.OnMouseLeave(cursor_);
    EXPECT_EQ(cow.State(), kCrossNormal);
    // Place first, then the picture: a second place cannot be chosen meanwhile.
    cow.OnLButtonDown(cursor_);
    EXPECT_EQ(cow.State(), kCrossChosen);
    tea.OnMouseEnter(cursor_);
    tea.OnLButtonDown(cursor_);
    EXPECT_EQ(tea.State(), kCrossNormal);
    EXPECT_EQ(cow.State(), kCrossChosen);
    Word("tea").OnLButtonDown(cursor_);  // "tea" crosses "cat" badly at the "c"
    EXPECT_EQ(activitySound_.Count("wav\\common\\uuu.wav"), 2);
    // A refusal clears the choice on both sides, so the next click starts a new move.
    EXPECT_EQ(cow.State(), kCrossNormal);
    EXPECT_TRUE(Shown(cow));
    EXPECT_TRUE(Shown(Word("tea")));

    // "cow" shares the c of "cat" and is accepted, but with two of three words placed there is no
    // ok sound yet.
    cow.OnLButtonDown(cursor_);
    Word("cow").OnLButtonDown(cursor_);
    EXPECT_FALSE(Shown(cow));
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 0);
    auto* anim = dynamic_cast<StateSprite*>(Find("SuccesAnim").get());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetState(), 0);

    Word("tea").OnLButtonDown(cursor_);
    tea.OnLButtonDown(cursor_);
    // The third word completes the grid, which plays the sound and moves the animation from state
    // 0 to 1.
    EXPECT_EQ(TheCrossBoard().placed, 3);
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    EXPECT_EQ(anim->GetState(), 1);
    EXPECT_EQ(Sub("UpperScreen").Children().size(), 3u);
}

TEST_F(CrosswordTest, AWordThatDisagreesWithACrossingOneIsRefused) {
    PutLevel();
    Build();
    Word("cat").OnLButtonDown(cursor_);
    PlaceAt(0, 0, 'H').OnLButtonDown(cursor_);
    auto& tea = PlaceAt(2, 0, 'V');
    // The s would clash with the t of "cat". Calling TryDrop directly skips the choosing, and a
    // refused drop gets by without a picture.
    EXPECT_FALSE(tea.TryDrop("sea", nullptr, 'V'));
    activitySound_.FinishAll();
    // "teas" agrees with the crossing t and would stay on the board, so here it is the
    // three-letter place that turns it down.
    EXPECT_FALSE(tea.TryDrop("teas", nullptr, 'V'));
    EXPECT_EQ(activitySound_.Count("wav\\common\\uuu.wav"), 2);
    // A refused word must leave no letters behind; this cell gets its e from the accepted "tea"
    // below.
    EXPECT_EQ(TheCrossBoard().cells[2][1], 0);
    EXPECT_TRUE(tea.TryDrop("tea", Word("tea").Filled(), 'V'));
    EXPECT_EQ(TheCrossBoard().cells[2][1], 'e');
}

TEST_F(CrosswordTest, TheResetEmptiesTheGrid) {
    PutLevel();
    Build();
    Word("cat").OnLButtonDown(cursor_);
    PlaceAt(0, 0, 'H').OnLButtonDown(cursor_);
    ASSERT_EQ(TheCrossBoard().placed, 1);
    CrossResetButton* reset = nullptr;
    for (const RefPtr<Sprite>& s : CurrentScreen().Children())
        if (auto* r = dynamic_cast<CrossResetButton*>(s.get())) reset = r;
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->GetPos().x, 300);
    // The reset has to undo four things together: the place, the word picture, the filled picture
    // and the board. A count left behind would show as 2 when the word is placed again.
    reset->OnLButtonDown(cursor_);
    EXPECT_TRUE(Shown(PlaceAt(0, 0, 'H')));
    EXPECT_TRUE(Shown(Word("cat")));
    EXPECT_TRUE(Sub("UpperScreen").Children().empty());
    EXPECT_EQ(TheCrossBoard().placed, 0);
    EXPECT_EQ(TheCrossBoard().cells[0][0], 0);
    // The word fits again.
    Word("cat").OnLButtonDown(cursor_);
    PlaceAt(0, 0, 'H').OnLButtonDown(cursor_);
    EXPECT_EQ(TheCrossBoard().placed, 1);
}

TEST_F(CrosswordTest, ALevelWithoutItsFileShowsOnlyTheFrame) {
    PutLevel();
    Build();
    Word("cat").OnLButtonDown(cursor_);
    PlaceAt(0, 0, 'H').OnLButtonDown(cursor_);
    // Level 3 has no load.txt, so there are no words, no animation and no music. The buttons still
    // follow the range: 3 is the last level, so only the previous one appears.
    RefPtr<Screen> root = Build(3);
    EXPECT_TRUE(Sub("CrossScreen").Children().empty());
    EXPECT_TRUE(Sub("WordScreen").Children().empty());
    EXPECT_FALSE(Find("SuccesAnim"));
    EXPECT_FALSE(root->Music());
    EXPECT_EQ(CountNamed("PrevButton"), 1);
    EXPECT_EQ(CountNamed("NextButton"), 0);
    // The board is left as it was.
    EXPECT_EQ(TheCrossBoard().placed, 1);
    // The word placed above would otherwise stay on the global board for whatever uses it next.
    TheCrossBoard().Clear();
}

TEST_F(CrosswordTest, TheTwoChoiceMenuMakesTheCrosswordOfItsLevel) {
    // Emptied first so that no other maker can answer, and again once the module is built, which
    // no longer needs the table.
    TheModuleMakers().Clear();
    RegisterCrosswordModules(config_);
    // 5 picks the crossword and 4 its level. The module covers that single level, so its first and
    // last level are both 4.
    RefPtr<Module> module = MakeMenu2Item(config_, TheModuleMakers(), 5, 4);
    TheModuleMakers().Clear();
    auto* cross = dynamic_cast<CrossModule*>(module.get());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->FirstLevel(), 4);
    EXPECT_EQ(cross->LastLevel(), 4);
}

}  // namespace
