/*
 * Opens score screens over a ten-row table and checks where rows, badges and the back button
 * stand, how scores are written out and when typed names reach the table. Open() puts the score
 * screen inside a plain screen, starts it and updates once; the helpers then find its sprites by
 * type among the children. Tests drive it with clicks and characters sent to the current screen
 * and read the results back from table_, which the score screen shares.
 */
#include "framework/menus/score_screen.h"

#include "framework/widgets/picture_sprite.h"
#include "tests/framework/menus/menu_fixture.h"

namespace {

class ScoreScreenTest : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        folder_ = "gfx\\common\\";
        PutButton("WYZEJ");
        PutPicture("LATWED00.BMP");
        PutPicture("MISTRZD00.BMP");
        PutPicture("BLATWED00.BMP");
        // Ten rows in mode 1, where more points rank higher. A table whose key is new starts with
        // default rows scored 3, 2 and 1, and tests below count on them.
        table_ = MakeRef<ScoreTable>(config_, 10, "Frogs", 1);
    }
    // Score sprites and name fields by row position.
    struct Row {
        POINT score;
        POINT field;
        std::string name;
    };
    // Pairs each name field with the child just before it, which is taken for its score sprite, so
    // the result depends on the order of the children. The bound i + 1 < size() also keeps an
    // empty list from wrapping the unsigned count.
    static std::vector<Row> Rows(Screen& screen) {
        std::vector<Row> rows;
        const auto& children = screen.Children();
        for (size_t i = 0; i + 1 < children.size(); ++i) {
            auto* field = dynamic_cast<ScoreNameField*>(children[i + 1].get());
            if (!field) continue;
            rows.push_back(Row{children[i]->GetPos(), field->GetPos(), field->GetText().Str()});
        }
        return rows;
    }
    // Returns null when the row has no field; the pointer is borrowed from the screen's children.
    ScoreNameField* Field(Screen& screen, int row) {
        for (const RefPtr<Sprite>& child : screen.Children())
            if (auto* f = dynamic_cast<ScoreNameField*>(child.get()); f && f->Row() == row) return f;
        return nullptr;
    }
    // The score screen inside the current screen, started and updated once.
    RefPtr<ScoreScreen> Open(int newRow, int backKind, int badge = 0, bool puzzle = false) {
        Show(MakeRef<Screen>(640, 480, POINT{0, 0}));
        RefPtr<ScoreScreen> screen = puzzle ? NewPuzzleScoreScreen("zaba", table_, 0xA0FFA0, badge, newRow, 1, backKind)
                                            : NewScoreScreen("zaba", table_, 0xA0FFA0, badge, newRow, 1, backKind);
        // The score screen is a child of the shown screen, so closing it can be told from ending
        // its holder.
        CurrentScreen().AddChild(screen);
        screen->Start();
        CurrentScreen().Update();
        return screen;
    }

    RefPtr<ScoreTable> table_;
};

TEST_F(ScoreScreenTest, RowsStandAtTheirPlacesAndEmptyRowsKeepTheirGap) {
    table_->WriteRow(0, "Ala", 30);
    table_->WriteRow(1, "", 0);
    table_->WriteRow(2, "Ola", 10);
    // Row 1 empty between two filled ones: made by hand.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, table_->KeyPath().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Values are named by two digits, so this removes row 1 and leaves rows 0 and 2.
    RegDeleteValueA(key, "01");
    RegCloseKey(key);

    RefPtr<ScoreScreen> screen = Open(-1, 0);
    EXPECT_STREQ(screen->GetName(), "ScoreScreen");
    EXPECT_EQ(menuSound_.suspended_, 1);
    EXPECT_EQ(menuSound_.resumed_, 1);
    const std::vector<Row> rows = Rows(*screen);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score.x, 532);
    EXPECT_EQ(rows[0].score.y, 98);
    EXPECT_EQ(rows[0].field.x, 120);
    EXPECT_EQ(rows[0].name, "Ala");
    // Ola is in row 2, two steps of 33 below row 0; closing the gap would put it at 98 + 33.
    EXPECT_EQ(rows[1].field.y, 98 + 66) << "the empty row keeps its place";
    EXPECT_EQ(rows[1].name, "Ola");
    // The back button comes last, above the rows.
    EXPECT_EQ(screen->Children().back()->GetPos().x, 300);
    EXPECT_EQ(screen->Children().back()->GetPos().y, 440);
    EXPECT_EQ(CurrentScreen().GetFocused(), nullptr) << "no new row takes the keyboard";
}

TEST_F(ScoreScreenTest, ScoreTexts) {
    struct Case {
        int score;
        int mode;
        const char* text;
    };
    // Modes 0 and 2 print milliseconds as minutes, seconds and hundredths: 1234567 is 20 min 34 s
    // 567 ms, and the last digit is cut, not rounded. A full hour wraps, so 3600000 prints as
    // zero. Mode 1 prints the plain number.
    const Case cases[] = {
        {1234567, 0, "20:34:56"}, {3600000, 0, "00:00:00"}, {59990, 0, "00:59:99"},
        {7, 1, "7"},              {-3, 1, "-3"},            {65000, 2, "01:05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScoreText(c.score, c.mode), c.text);
    }
}

TEST_F(ScoreScreenTest, TheNewRowTakesTheKeyboardAndNamesAreWrittenWhenItIsLost) {
    // The default rows score 3, 2 and 1, and an equal score goes below, so 2 lands in row 2.
    const int row = table_->Insert(2);
    ASSERT_EQ(row, 2);
    RefPtr<ScoreScreen> screen = Open(row, 0);
    ScoreNameField* field = Field(*screen, row);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsFocused());
    for (char c : std::string("Jas")) CurrentScreen().OnChar(c);
    String name;
    int score = 0;
    table_->ReadRow(row, &name, &score);
    EXPECT_EQ(name, "") << "not before the field gives the keyboard up";
    // A press on another row's field writes the new name.
    Click(POINT{130, 98 + 5});
    table_->ReadRow(row, &name, &score);
    EXPECT_EQ(name, "Jas");
    EXPECT_EQ(score, 2);
    EXPECT_TRUE(Field(*screen, 0)->IsFocused());
    // An older name changed by typing, written when the back button is pressed.
    CurrentScreen().OnChar('!');
    Click(POINT{320, 450});
    table_->ReadRow(0, &name, &score);
    EXPECT_NE(name.Str().find('!'), std::string::npos) << name.Str();
    EXPECT_EQ(CurrentScreen().FindByName("ScoreScreen"), nullptr) << "the back button closed the score screen";
}

TEST_F(ScoreScreenTest, BackKindOneEndsTheHoldingScreen) {
    RefPtr<ScoreScreen> screen = Open(-1, 1);
    Click(POINT{320, 450});
    int value = -5;
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_NE(CurrentScreen().FindByName("ScoreScreen"), nullptr);
}

TEST_F(ScoreScreenTest, Badges) {
    struct Case {
        bool puzzle;
        int badge;
        bool shown;
        POINT at;
    };
    // An ordinary screen shows badges 1 and 2 at (210, 5); a puzzle screen shows 1 and 3 at (524,
    // 18).
    const Case cases[] = {
        {false, 1, true, {210, 5}}, {false, 2, true, {210, 5}},  {false, 3, false, {}}, {false, 0, false, {}},
        {true, 1, true, {524, 18}}, {true, 3, true, {524, 18}}, {true, 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.puzzle) + " " + std::to_string(c.badge));
        RefPtr<ScoreScreen> screen = Open(-1, 0, c.badge, c.puzzle);
        bool found = false;
        for (const RefPtr<Sprite>& child : screen->Children()) {
            const POINT p = child->GetPos();
            if (p.x == c.at.x && p.y == c.at.y && dynamic_cast<PictureSprite*>(child.get())) found = true;
        }
        EXPECT_EQ(found, c.shown);
    }
}

TEST_F(ScoreScreenTest, TheScoreRequestBuildsTheSameScreen) {
    auto request = MakeRef<ScoreTableRequest>("zaba", table_, 0xA0FFA0, 2, 1, 1);
    RefPtr<Screen> screen = request->Build();
    ASSERT_TRUE(screen);
    auto* score = dynamic_cast<ScoreScreen*>(screen.get());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->Table(), table_);
    // The built screen is neither shown nor started here, so TakesKeyboard() is asked instead of
    // IsFocused().
    EXPECT_TRUE(Field(*score, 1)->TakesKeyboard());
    EXPECT_NE(dynamic_cast<ScoreBackButton*>(score->Children().back().get()), nullptr);
}

}  // namespace
