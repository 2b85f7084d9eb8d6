/*
 * Tests a game in which a sailor steps cell by cell over a fogged sea, finds buoys in order and
 * then a treasure. The first tests feed letter maps straight to the parser. OceanTest wires a
 * level by hand from in-memory pictures, then drives it with keys, presses and counted updates.
 * OceanBuildTest instead writes maps, pictures and films to a folder of its own and lets the
 * module factory build the screen. Both fixtures swap global services, such as the sound system,
 * in SetUp and put them back in TearDown, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "activities/games/ocean_map/ocean_map_file.h"
#include "activities/games/ocean_map/ocean_module.h"
#include "activities/games/ocean_map/ocean_screen.h"
#include "activities/games/ocean_map/ocean_sprites.h"
#include "activities/games/ocean_map/register.h"
#include "engine/config/char_source.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/framework/widgets/widget_fixture.h"
#include "tools/movie/av_writer.h"

namespace {

// An opaque 40 x 40 film stand-in: starting it rewinds, the test ends it.
class FilmStub : public BoxPicture {
  public:
    // finished_ starts true and turns false in Start(), so a film that was set going reads as
    // running until a test sets the flag by hand.
    FilmStub() : BoxPicture(40, 40, 0x300) {}
    void Start() override { finished_ = false; }
    bool IsFinished() override { return finished_; }
    bool finished_ = true;
};

// The list length is the number of states a sprite can take: Frames(12) gives states 0 to 11. Each
// frame gets its own third argument, so no two frames in a list are alike.
RefPtr<FrameList> Frames(int count) {
    auto frames = FrameList::FrameListEmpty();
    for (int i = 0; i < count; ++i) frames->Add(MakeRef<BoxPicture>(40, 40, 0x100 + i));
    return frames;
}

OceanMap ParseText(const std::string& text) {
    MemoryCharSource source(text.data(), text.size());
    return ParseOceanMap(source);
}

// Sixteen letters a row; the rest of the ten rows is "C".
std::string Sea(std::vector<std::string> rows) {
    // The result has 160 letters and ten CR LF pairs, 180 characters. Rows past the tenth are
    // dropped and resize() cuts a longer row to sixteen letters, so a test's coordinates can't
    // shift.
    std::string text;
    for (size_t r = 0; r < kOceanRows; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(kOceanColumns, 'C');
        text += row + "\r\n";
    }
    return text;
}

TEST(OceanMapFileTest, LettersAreReadRowByRowSkippingLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
        int count;
        std::string start;  // the first letters
    };
    // Line breaks don't count as letters, wherever they fall: the second case yields C, E, K, X,
    // so the count is 4. Cells the text doesn't reach hold 'E', which is why "CS" reads back as
    // "CSE" with a count of 2. Of 200 letters the first 160 are counted.
    const Case cases[] = {
        {"full", Sea({"S"}), 160, "SCC"},
        {"breaks anywhere", "C\r\nE\n\nK\rX", 4, "CEK"},
        {"short file", "CS", 2, "CSE"},
        {"empty", "", 0, "EEE"},
        {"spaces are letters", " C", 2, " CE"},
        {"extra letters ignored", std::string(200, 'K'), 160, "KKK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OceanMap map = ParseText(c.text);
        EXPECT_EQ(map.letterCount, c.count);
        // Three letters are compared even when fewer were read, so this also checks the filling
        // after letterCount.
        EXPECT_EQ(std::string(map.letters.begin(), map.letters.begin() + 3), c.start);
    }
}

TEST(OceanMapFileTest, LettersGiveTheCellKinds) {
    struct Case {
        char letter;
        bool passable, foggy, open, start;
    };
    // The '?' row stands for a letter with no meaning of its own: it gets the same kind as 'E',
    // open but not passable. 'S' is the one letter here that is both foggy and open.
    const Case cases[] = {
        {'C', true, true, false, false},  {'E', false, false, true, false},
        {'K', false, true, false, false}, {'X', false, true, false, false},
        {'S', true, true, true, true},    {'?', false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const OceanCellKind kind = OceanCellKindOf(c.letter);
        EXPECT_EQ(kind.passable, c.passable);
        EXPECT_EQ(kind.foggy, c.foggy);
        EXPECT_EQ(kind.open, c.open);
        EXPECT_EQ(kind.start, c.start);
    }
}

class OceanSounds : public RecordingSoundSystem {
  public:
    // Keeps name and volume as one string, for example "m.wav@96", and drops the other arguments.
    // The growing counter gives each stream a different handle.
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        return 0x40000000 + ++lastHandle_;
    }
    std::vector<std::string> streams_;
};

class OceanTest : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        // The base SetUp runs first, so this replaces whatever sound system it installed, and the
        // level's sounds land in sounds_.
        SetTheSoundSystem(&sounds_);
    }
    void TearDown() override {
        // host_ holds a reference to the screen as well, so both must be cleared before the screen
        // can go. The level is let go while sounds_ is still installed.
        host_.screen_ = nullptr;
        screen_ = nullptr;
        figure_ = nullptr;
        treasure_ = nullptr;
        star_ = nullptr;
        number_ = nullptr;
        voice_ = nullptr;
        treasureFilm_ = nullptr;
        TheModuleMakers().Clear();
        // sounds_ is destroyed with this fixture, so the global must point back at the base
        // fixture's object before that happens.
        SetTheSoundSystem(&sound_);
        WidgetScene::TearDown();
    }

    // column and row are cells. count and direction are the clue that leads to this buoy: they
    // become the states of number_ and star_ while it is the next one to reach.
    struct Buoy {
        int column, row, count, direction;
    };
    // A level as the module builds it, with pictures in memory: the figure
    // 40 x 40, every cell's fog twelve frames.
    void MakeLevel(const std::string& sea, std::vector<Buoy> buoys, POINT treasureCell,
                   bool normalExit = false, bool setupMode = false) {
        // A test may build several levels in a loop; each call replaces all the pointers kept in
        // the fixture, so cells or sprites fetched before it belong to the old level.
        screen_ = MakeRef<OceanScreen>(normalExit);
        voice_ = MakeRef<OceanVoice>();
        screen_->AddChild(voice_);
        treasure_ = MakeRef<OceanTreasure>(treasureCell.x, treasureCell.y, 2);
        // State 0 is a still picture and state 1 the film, which the found treasure switches to.
        auto treasureFrames = Frames(1);
        treasureFilm_ = MakeRef<FilmStub>();
        treasureFrames->Add(treasureFilm_);
        treasure_->SetFrameList(treasureFrames);
        treasure_->SetOwner(screen_.get());
        screen_->AddChild(treasure_);
        number_ = MakeRef<StateSprite>(POINT{600, 0}, false);
        number_->SetFrameList(Frames(9));
        star_ = MakeRef<StateSprite>(POINT{600, 50}, false);
        star_->SetFrameList(Frames(5));
        screen_->AddChild(number_);
        screen_->AddChild(star_);
        // The figure takes the star, number, treasure and voice in its constructor, so they have
        // to be built before it.
        figure_ = MakeRef<OceanFigure>(star_, number_, treasure_, voice_);
        screen_->SetFigure(figure_);
        for (size_t i = 0; i < buoys.size(); ++i) {
            const Buoy& b = buoys[i];
            auto buoy =
                MakeRef<OceanBuoy>(static_cast<int>(i), b.column, b.row, b.count, b.direction);
            buoy->SetFrameList(Frames(3));
            // The buoy at the start counts as reached from the outset, so NextBuoy() begins at 1
            // and the first clue is that of buoy 1.
            if (i == 0) buoy->MarkReached();
            screen_->AddChild(buoy);
            figure_->AddBuoy(buoy);
        }
        // One film for each direction of travel; a step to the right shows state 3. The films' 40
        // pixel width matches the length of a step.
        auto walking = FrameList::FrameListEmpty();
        for (int i = 0; i < 4; ++i) walking->Add(MakeRef<FilmStub>());
        figure_->SetFrameList(walking);
        screen_->AddChild(figure_);
        const OceanMap map = ParseText(sea);
        for (int index = 0; index < kOceanCells; ++index) {
            const OceanCellKind kind = OceanCellKindOf(map.letters[static_cast<size_t>(index)]);
            // Cells are made row by row: index 18 becomes column 2, row 1. They go to the figure
            // but not to the screen's children, so updating the screen alone does not advance
            // their fog here.
            auto cell = MakeRef<OceanCell>(index % kOceanColumns, index / kOceanColumns,
                                           kind.passable, kind.foggy);
            cell->SetFrameList(Frames(12));
            // 11 is the last of the twelve fog frames, a fully open cell. Setup mode holds back
            // only the start cell; an 'E' cell is open either way.
            cell->SetState(kind.open && !(kind.start && setupMode) ? 11 : 0);
            figure_->AddCell(cell);
            if (kind.start) figure_->SetStart(index % kOceanColumns, index / kOceanColumns);
        }
        // The clue needs the buoys, and the reveal needs both the cells and the start position, so
        // these calls come after the loops. In setup mode no fog is set opening.
        figure_->ShowInitialClue();
        if (!setupMode) figure_->RevealAround(figure_->Column(), figure_->Row());
        host_.screen_ = screen_;
    }
    OceanCell& CellAt(int column, int row) {
        // Inverts the index split in MakeLevel: CellAt(3, 1) is cell 19. The column must be below
        // 16 and the row below 10, since the index isn't checked.
        return *figure_->Cells()[static_cast<size_t>(row * kOceanColumns + column)];
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) {
            screen_->Update();
            // The cells are ticked by hand, once for each screen update, because they aren't
            // children of this screen.
            for (const auto& cell : figure_->Cells()) cell->Update();
        }
    }
    // One step and the glide to its end.
    void Step(int key) {
        screen_->OnKeyDown(key);
        // A full glide takes 41 updates, so the limit of 100 merely stops a glide that won't end
        // from hanging the test. A refused step leaves Moving() false and runs no update. Cells
        // aren't ticked here, so their fog frames stand still.
        for (int i = 0; i < 100 && figure_->Moving(); ++i) screen_->Update();
    }
    std::vector<std::string> Spoken() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the front, so this is a prefix
        // test. The prefix is ten characters long, and substr(10) turns "wav\ocean\na.wav" into
        // "na.wav". Sounds from other folders are left out.
        for (const std::string& s : sounds_.played_)
            if (s.rfind("wav\\ocean\\", 0) == 0) out.push_back(s.substr(10));
        return out;
    }

    OceanSounds sounds_;
    RefPtr<OceanScreen> screen_;
    RefPtr<OceanFigure> figure_;
    RefPtr<OceanTreasure> treasure_;
    RefPtr<StateSprite> star_;
    RefPtr<StateSprite> number_;
    RefPtr<OceanVoice> voice_;
    RefPtr<FilmStub> treasureFilm_;
};

TEST_F(OceanTest, TheFogOpensAroundTheStartOneFrameEverySixUpdates) {
    MakeLevel(Sea({"", "", "", "", "CCCSCCC"}), {{3, 4, 1, 0}, {5, 4, 2, 2}}, POINT{9, 9});
    // Cell to pixel is a factor of 40: column 3 gives x 120 and row 4 gives y 160.
    EXPECT_EQ(figure_->GetPos().x, 120);
    EXPECT_EQ(figure_->GetPos().y, 160);
    for (int column = 0; column < kOceanColumns; ++column) {
        for (int row = 0; row < kOceanRows; ++row) {
            // The revealed area is the 3 x 3 block centred on the start, here columns 2 to 4 and
            // rows 3 to 5.
            const bool near = std::abs(column - 3) <= 1 && std::abs(row - 4) <= 1;
            EXPECT_EQ(CellAt(column, row).Revealed(), near) << column << "," << row;
        }
    }
    OceanCell& cell = CellAt(2, 3);
    Updates(5);
    EXPECT_EQ(cell.GetState(), 0);
    Updates(1);
    EXPECT_EQ(cell.GetState(), 1);
    // 5 + 1 + 59 makes 65 updates, one short of the eleventh frame change, so the state is 65 / 6
    // = 10. The 66th update reaches frame 11, where the cell counts as opened and stops opening.
    Updates(6 * 10 - 1);
    EXPECT_EQ(cell.GetState(), 10);
    EXPECT_FALSE(cell.Opened());
    Updates(1);
    EXPECT_EQ(cell.GetState(), 11);
    EXPECT_TRUE(cell.Opened());
    EXPECT_FALSE(cell.Opening());
    EXPECT_EQ(CellAt(3, 4).GetState(), 11) << "the start cell is open";
}

TEST_F(OceanTest, SetupModeLeavesTheStartCovered) {
    MakeLevel(Sea({"SEK"}), {{0, 0, 1, 0}, {1, 0, 1, 0}}, POINT{9, 9}, false, true);
    EXPECT_EQ(CellAt(0, 0).GetState(), 0);
    EXPECT_EQ(CellAt(1, 0).GetState(), 11) << "E cells are open";
    EXPECT_EQ(CellAt(2, 0).GetState(), 0);
    // This cell touches the start and would be revealed in a normal level.
    EXPECT_FALSE(CellAt(1, 1).Revealed());
}

TEST_F(OceanTest, AStepGlidesOnePixelAnUpdateAndIgnoresKeysMeanwhile) {
    MakeLevel(Sea({"", "SC"}), {{0, 1, 1, 0}, {5, 5, 2, 2}}, POINT{9, 9});
    screen_->OnKeyDown(kKeyRight);
    EXPECT_TRUE(figure_->Moving());
    EXPECT_EQ(figure_->Column(), 1) << "the cell changes at once";
    EXPECT_EQ(figure_->GetState(), 3);
    EXPECT_EQ(figure_->Direction(), kKeyRight);
    // From (0, 1) the new cell is (1, 1), whose block spans columns 0 to 2. Column 2 lay outside
    // the block opened at the start, so this shows that the step itself revealed it.
    EXPECT_TRUE(CellAt(2, 2).Revealed()) << "the block around the new cell opens";
    screen_->Update();
    EXPECT_EQ(figure_->GetPos().x, 1);
    screen_->OnKeyDown(kKeyDown);
    EXPECT_EQ(figure_->Row(), 1) << "ignored while gliding";
    // One update has already run, so 39 more bring the figure to pixel 40. It still counts as
    // moving there; the 41st update ends the glide and clears the direction.
    for (int i = 0; i < 39; ++i) screen_->Update();
    EXPECT_EQ(figure_->GetPos().x, 40);
    EXPECT_TRUE(figure_->Moving());
    screen_->Update();
    EXPECT_FALSE(figure_->Moving());
    EXPECT_EQ(figure_->Direction(), 0);
}

TEST_F(OceanTest, StepsThatCannotBeTakenOnlyOpenTheFogAround) {
    struct Case {
        const char* name;
        std::vector<std::string> sea;
        int key;
        bool revealsBlock;
    };
    // Bumping into an impassable cell opens the block around the sailor, while a step off the map
    // does nothing at all. The last column tells the two apart.
    const Case cases[] = {
        {"impassable E", {"", "SE"}, kKeyRight, true},
        {"impassable K", {"", "SK"}, kKeyRight, true},
        {"impassable X", {"", "X", "S"}, kKeyUp, true},
        {"left edge", {"", "S"}, kKeyLeft, false},
        {"top edge", {"S"}, kKeyUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setup mode keeps the start block covered, so a revealed cell can come only from the key
        // press.
        MakeLevel(Sea(c.sea), {{0, 0, 1, 0}, {5, 5, 1, 0}}, POINT{9, 9}, false, true);
        const int column = figure_->Column();
        const int row = figure_->Row();
        screen_->OnKeyDown(c.key);
        EXPECT_FALSE(figure_->Moving());
        EXPECT_EQ(figure_->Column(), column);
        EXPECT_EQ(figure_->Row(), row);
        EXPECT_EQ(CellAt(column, row).Revealed(), c.revealsBlock);
    }
}

TEST_F(OceanTest, APressStepsTowardItAndATieIsVertical) {
    struct Case {
        POINT press;
        int column, row;
    };
    // The figure stands at (200, 200), cell (5, 5).
    const Case cases[] = {
        {{100, 190}, 4, 5}, {{300, 220}, 6, 5}, {{210, 100}, 5, 4},
        {{190, 300}, 5, 6}, {{150, 150}, 5, 4}, {{250, 250}, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x) + "," + std::to_string(c.press.y));
        // Every case gets a new level, so each press is measured from cell (5, 5) and not from
        // where the last one led.
        MakeLevel(Sea({"", "", "", "", "", "CCCCCS"}), {{5, 5, 1, 0}, {9, 9, 1, 0}}, POINT{0, 0});
        cursor_.MoveTo(c.press);
        screen_->OnLButtonDown(cursor_);
        EXPECT_EQ(figure_->Column(), c.column);
        EXPECT_EQ(figure_->Row(), c.row);
    }
}

TEST_F(OceanTest, BuoysCountOnlyInOrderAndTheTreasureOnlyAfterTheLastClue) {
    // Start (0, 0) = buoy 0; buoy 1 at (2, 0), buoy 2 at (1, 0), last buoy
    // 3 at (4, 0); the treasure at (5, 0).
    MakeLevel(Sea({"SCCCCC"}), {{0, 0, 0, 0}, {2, 0, 2, 3}, {1, 0, 1, 2}, {4, 0, 3, 1}},
              POINT{5, 0});
    EXPECT_EQ(star_->GetState(), 3) << "the first clue: buoy 1's";
    EXPECT_EQ(number_->GetState(), 2);
    EXPECT_EQ(figure_->NextBuoy(), 1);

    Step(kKeyRight);  // (1, 0): buoy 2, out of order
    EXPECT_FALSE(figure_->Buoys()[2]->Reached());
    // Star state 4 and number state 0 mean that no clue is shown. A clue is visible while the
    // sailor stands on the buoy reached last.
    EXPECT_EQ(star_->GetState(), 4) << "off the latest buoy: no clue";
    EXPECT_EQ(number_->GetState(), 0);

    Step(kKeyRight);  // (2, 0): buoy 1
    EXPECT_TRUE(figure_->Buoys()[1]->Reached());
    // Buoy states follow progress: 0 is not reached, 2 the latest one reached, 1 an earlier one.
    EXPECT_EQ(figure_->Buoys()[1]->GetState(), 2);
    EXPECT_EQ(figure_->Buoys()[0]->GetState(), 1);
    EXPECT_EQ(figure_->NextBuoy(), 2);
    EXPECT_EQ(star_->GetState(), 2) << "buoy 2's clue";
    EXPECT_EQ(number_->GetState(), 1);
    // Nothing finishes the first sound during these ten updates, so the second must not begin.
    // Finishing the sounds after each update then lets the clue run on: count 1 gives "01.wav",
    // then "na.wav", and direction 2 gives "kier02.wav". The clue shown at the start was not
    // spoken, or it would head this list.
    for (int i = 0; i < 10; ++i) screen_->Update();
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"01.wav"})) << "the voice waits for each sound";
    sounds_.FinishAll();
    for (int i = 0; i < 4; ++i) {
        screen_->Update();
        sounds_.FinishAll();
    }
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"01.wav", "na.wav", "kier02.wav"}));

    Step(kKeyRight);  // (3, 0)
    Step(kKeyRight);  // (4, 0): the last buoy is not yet the next one
    EXPECT_FALSE(figure_->Buoys()[3]->Reached());
    Step(kKeyRight);  // (5, 0): the treasure, too early
    EXPECT_FALSE(treasure_->Found());

    Step(kKeyLeft);
    Step(kKeyLeft);
    Step(kKeyLeft);  // (2, 0): on buoy 1 again, its follower's clue
    EXPECT_EQ(star_->GetState(), 2);
    Step(kKeyLeft);  // (1, 0): buoy 2
    EXPECT_TRUE(figure_->Buoys()[2]->Reached());
    EXPECT_EQ(figure_->NextBuoy(), 3);
    EXPECT_EQ(star_->GetState(), 1);
    EXPECT_EQ(number_->GetState(), 3);
    // The way leads over (4, 0), where the last buoy now is the next one, and on to the treasure
    // that was refused before.
    for (int i = 0; i < 4; ++i) Step(kKeyRight);  // (5, 0)
    EXPECT_TRUE(treasure_->Found());
    EXPECT_EQ(treasure_->GetState(), 1);
    // Exactly one such sound is expected, although the sailor has entered the treasure's cell
    // twice: the early visit must stay silent.
    EXPECT_EQ(std::count_if(sounds_.played_.begin(), sounds_.played_.end(),
                            [](const std::string& s) { return s.ends_with("brawo2.wav"); }),
              1);
    // The far corner was never near the sailor, so only the found treasure can have set it
    // opening. It is still under way because Step() doesn't tick the cells.
    EXPECT_TRUE(CellAt(15, 9).Opening()) << "the whole sea opens";

    int value = -1;
    // Exit code 0 keeps the level running. The code changes in the first update after the film has
    // finished, not when the treasure is found.
    EXPECT_EQ(screen_->GetExitCode(&value), 0) << "the film plays";
    treasureFilm_->finished_ = true;
    screen_->Update();
    EXPECT_EQ(screen_->GetExitCode(&value), 2);
    EXPECT_EQ(value, 13);
}

TEST_F(OceanTest, WithNormalExitTheFoundTreasureDoesNotEndTheLevel) {
    // With two buoys, buoy 1 is both the next and the last one from the start. The treasure at (1,
    // 0) therefore counts although the sailor hasn't reached that buoy at (2, 0).
    MakeLevel(Sea({"SCC"}), {{0, 0, 0, 0}, {2, 0, 2, 3}}, POINT{1, 0}, true);
    Step(kKeyRight);
    EXPECT_TRUE(treasure_->Found());
    treasureFilm_->finished_ = true;
    screen_->Update();
    int value = 0;
    // The same film end that gives code 2 in the test above leaves the code at 0 here.
    EXPECT_EQ(screen_->GetExitCode(&value), 0);
}

TEST_F(OceanTest, TheClearButtonTakesTheSailorBackToTheStart) {
    MakeLevel(Sea({"SCCC"}), {{0, 0, 0, 0}, {1, 0, 2, 3}, {3, 0, 1, 1}}, POINT{3, 0});
    auto clear = MakeRef<OceanClearButton>(POINT{276, 415});
    clear->SetFrameList(ButtonFrames());
    clear->SetFigure(figure_);
    screen_->AddChild(clear);
    Step(kKeyRight);
    Step(kKeyRight);
    // Opening takes 66 updates, so 100 are enough for the block around (2, 0), which includes (3,
    // 1). The restart then has a fully open cell to close.
    Updates(100);
    ASSERT_TRUE(CellAt(3, 1).Opened());
    EXPECT_EQ(figure_->NextBuoy(), 2);

    // The button restarts first; then the press, below the sailor, steps down.
    Click(POINT{280, 420});
    EXPECT_EQ(clear->GetState(), 1);
    // Seen from the start at (0, 0), the press is 280 to the right and 420 down, so the vertical
    // step wins and the sailor is already in row 1.
    EXPECT_EQ(figure_->Column(), 0);
    EXPECT_EQ(figure_->Row(), 1);
    EXPECT_TRUE(figure_->Moving());
    // No update has run since the click, so the picture still stands at the start although the
    // cell has changed.
    EXPECT_EQ(figure_->GetPos().y, 0) << "from the start cell";
    EXPECT_EQ(figure_->NextBuoy(), 1);
    EXPECT_TRUE(figure_->Buoys()[0]->Reached());
    EXPECT_FALSE(figure_->Buoys()[1]->Reached());
    EXPECT_EQ(figure_->Buoys()[1]->GetState(), 0);
    EXPECT_EQ(CellAt(3, 1).GetState(), 0) << "closed again";
    EXPECT_FALSE(CellAt(3, 1).Opened());
    EXPECT_TRUE(CellAt(1, 1).Revealed()) << "opening around the start again";
    EXPECT_FALSE(CellAt(3, 1).Revealed());
}

TEST_F(OceanTest, TheVoiceSaysOneClueAtATimeAndSkipsSoundsItHasNot) {
    auto voice = MakeRef<OceanVoice>();
    sounds_.played_.clear();
    // There is no number sound for 12, so the clue goes straight on to "na.wav" and then
    // "kier01.wav". A clue given while the voice is busy is dropped, not queued: nothing of it
    // follows in the ten updates.
    voice->Say(12, 1);
    voice->Say(3, 3);  // ignored: busy
    for (int i = 0; i < 10; ++i) {
        voice->Update();
        sounds_.FinishAll();
    }
    EXPECT_FALSE(voice->Busy());
    EXPECT_EQ(sounds_.played_,
              (std::vector<std::string>{"wav\\ocean\\na.wav", "wav\\ocean\\kier01.wav"}));
}

// Built through the factory, pictures, films and the map in a folder of the
// test's own.
class OceanBuildTest : public OceanTest {
  protected:
    void SetUp() override {
        OceanTest::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Kept before the directory changes, because TearDown has to return here.
        home_ = std::filesystem::current_path();
        const std::filesystem::path own =
            home_ / (std::string(test->test_suite_name()) + "." + test->name());
        // Files left by an earlier run are removed; a leftover map would spoil the test that
        // relies on one being absent.
        std::filesystem::remove_all(own);
        std::filesystem::create_directories(own);
        std::filesystem::current_path(own);
        files_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
        // The global gets a plain pointer while files_ keeps ownership, so TearDown clears the
        // global before it frees the object.
        SetTheFileSystem(files_.get());
        // Asset paths are relative and resolve inside the test's own folder, so the current
        // directory must be set before this. Fog names carry no leading zero, a0 to a11, unlike
        // the numbered films and the number and star pictures.
        for (int i = 0; i < 4; ++i) PutFilm("gfx/ocean/ludek/0" + std::to_string(i) + ".av");
        PutFilm("gfx/ocean/skarb.av");
        for (int i = 0; i < 12; ++i) PutPicture("gfx/ocean/foog/a" + std::to_string(i) + ".bmp");
        PutPicture("gfx/ocean/skarb.bmp");
        for (int i = 0; i < 9; ++i) PutPicture("gfx/ocean/liczba/0" + std::to_string(i) + ".bmp");
        for (int i = 0; i < 5; ++i) PutPicture("gfx/ocean/gwiazda/0" + std::to_string(i) + ".bmp");
        PutPicture("gfx/ocean/back01.bmp");
        // SkarbPos and the first two numbers of each Boje entry are cells, while liczbaPos and
        // gwiazdaPos are pixels. The last two numbers of a buoy are its count and direction. In
        // the list L, 1 and 3 are the first and last level. The string among the buoys checks how
        // an entry of the wrong type is handled.
        ParseConfigString(config_,
                          "[\\TROVIK]\nMusic = {\"m.wav\"}\n"
                          "[\\TROVIK\\OCEAN01]\nSkarbPos = {4, 2}\nliczbaPos = {500, "
                          "10}\ngwiazdaPos = {560, 10}\n"
                          "Boje = {{1, 1, 3, 2}, {3, 1, 2, 0}, \"bad\"}\n"
                          "[\\TROVIK\\OCEAN02]\nSetupMode = 1\n"
                          "[\\TROVIK\\X]\nL = {95, \"ocean\", 1, 3, \"none\", 0}\n");
        RegisterOceanMapModules(config_);
    }
    void TearDown() override {
        SetTheFileSystem(nullptr);
        files_.reset();
        std::filesystem::current_path(home_);
        OceanTest::TearDown();
    }
    static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path p(path);
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so the file is closed when this statement ends and can be
        // read as soon as the function returns.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void PutText(const std::string& path, const std::string& text) {
        Put(path, {text.begin(), text.end()});
    }
    void PutPicture(const std::string& path) {
        Put(path, WriteBmp(BmpSpec{40, 40, 24},
                           [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x804020u; }));
    }
    void PutFilm(const std::string& path) {
        // Three equal frames of 40 x 40 pixels at three bytes each, 4800 bytes a frame.
        std::vector<std::vector<uint8_t>> rgb(3, std::vector<uint8_t>(40 * 40 * 3, 90));
        AvMovie movie;
        std::string error;
        // A failed ASSERT leaves only this function: the film isn't written, but the caller
        // carries on with its next line.
        ASSERT_TRUE(EncodeAvVideo(AvCodec::Uncompressed, 40, 40, rgb, 1, 15, movie, &error))
            << error;
        Put(path, WriteAvMovie(movie));
    }
    // The factory hands back the game module inside a loading wrapper, so it is unwrapped here.
    // The result is null if either type doesn't match. module_ keeps the wrapper alive, and the
    // returned pointer is good only until the next call replaces it.
    OceanModule* Module() {
        module_ = BuildModule(config_, config_.GetList("\\TROVIK\\X\\L"));
        auto* wrapper = dynamic_cast<PleaseWaitModule*>(module_.get());
        return wrapper ? dynamic_cast<OceanModule*>(wrapper->Wrapped().get()) : nullptr;
    }

    std::filesystem::path home_;
    std::unique_ptr<VirtualFileSystem> files_;
    Registry config_;
    // The leading colons are needed because the method Module() hides the type of the same name
    // inside this class.
    RefPtr<::Module> module_;
};

TEST_F(OceanBuildTest, TheFactoryBuildsTheLevelsScreenFromItsMapAndKeys) {
    // Row 0 is all 'E' and the 'S' is the second letter of row 1, so the start is cell (1, 1).
    PutText("gfx/ocean/ocean01.txt", Sea({"EEEEEEEEEEEEEEEE", "ESCCE"}));
    OceanModule* ocean = Module();
    ASSERT_NE(ocean, nullptr);
    EXPECT_EQ(ocean->Name().Str(), "ocean");
    EXPECT_EQ(ocean->FirstLevel(), 1);
    EXPECT_EQ(ocean->LastLevel(), 3);

    RefPtr<Screen> built = ocean->BuildLevelScreen();
    auto* screen = dynamic_cast<OceanScreen*>(built.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetModuleFolder().Str(), "OCEAN");
    // back, voice, treasure, clear, number, star, 3 buoys, menu, help, next,
    // figure, 160 cells
    const auto& children = screen->Children();
    // The checks below pick children by position, so a wrong count has to stop the test here.
    // Unlike in MakeLevel, the 160 cells are children of the screen and are updated with it.
    ASSERT_EQ(children.size(), 13u + 160u);
    EXPECT_NE(dynamic_cast<OceanVoice*>(children[1].get()), nullptr);
    auto* treasure = dynamic_cast<OceanTreasure*>(children[2].get());
    ASSERT_NE(treasure, nullptr);
    // Cell {4, 2} times 40 gives (160, 80).
    EXPECT_EQ(treasure->GetPos().x, 160);
    EXPECT_EQ(treasure->GetPos().y, 80);
    EXPECT_EQ(treasure->StateCount(), 2);
    EXPECT_EQ(children[3]->GetPos().x, 276);
    // The number and star positions are taken as they stand in the config, without the factor of
    // 40.
    EXPECT_EQ(children[4]->GetPos().x, 500);
    EXPECT_EQ(children[5]->GetPos().x, 560);
    auto* first = dynamic_cast<OceanBuoy*>(children[6].get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Reached());
    auto* bad = dynamic_cast<OceanBuoy*>(children[8].get());
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Column(), 0) << "an entry that is no list is zeros";
    EXPECT_TRUE(children[9]->HasName("MenuButton"));
    EXPECT_EQ(children[9]->GetPos().x, 369);
    EXPECT_TRUE(children[10]->HasName("HelpButton"));
    EXPECT_TRUE(children[11]->HasName("NextButton")) << "no previous button on the first level";
    EXPECT_EQ(children[12].get(), screen->Figure().get());

    OceanFigure& figure = *screen->Figure();
    EXPECT_EQ(figure.Column(), 1);
    EXPECT_EQ(figure.Row(), 1);
    EXPECT_EQ(figure.GetPos().x, 40);
    // The first buoy stands on the start: the second one's clue shows.
    EXPECT_EQ(dynamic_cast<StateSprite*>(children[5].get())->GetState(), 0);
    EXPECT_EQ(dynamic_cast<StateSprite*>(children[4].get())->GetState(), 2);
    // Index 17 is the start cell (1, 1), open because this level isn't in setup mode; index 18 is
    // its right neighbour.
    EXPECT_EQ(figure.Cells()[16 + 1]->GetState(), 11);
    EXPECT_TRUE(figure.Cells()[16 + 2]->Revealed());

    screen->Start();
    // Music is set in the section above the level's own, yet it reaches the level. The path is
    // built with the module folder, "OCEAN".
    EXPECT_EQ(sounds_.streams_, std::vector<std::string>{"wav\\OCEAN\\m.wav@96"});
    screen->OnKeyDown(kKeyRight);
    // 40 updates for the 40 pixels from x 40 to 80, and one more to end the glide.
    for (int i = 0; i < 41; ++i) screen->Update();
    EXPECT_EQ(figure.GetPos().x, 80) << "a step is the width of the sailor's film";
    EXPECT_FALSE(figure.Moving());
    screen->Stop();
}

TEST_F(OceanBuildTest, LevelsKnowTheirNeighboursAndAMissingMapBuildsNoScreen) {
    // Only the second level gets a map. Its config section holds nothing but SetupMode, so the
    // screen must also build without buoys or positions.
    PutText("gfx/ocean/ocean02.txt", Sea({"S"}));
    OceanModule* ocean = Module();
    ASSERT_NE(ocean, nullptr);
    // Select() counts from zero: 1 is the second level, which has a neighbour on both sides in the
    // range 1 to 3.
    ocean->Select(1);
    RefPtr<Screen> built = ocean->BuildLevelScreen();
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->FindByName("PrevButton"));
    EXPECT_TRUE(built->FindByName("NextButton"));
    auto* screen = dynamic_cast<OceanScreen*>(built.get());
    EXPECT_EQ(screen->Figure()->Cells()[0]->GetState(), 0) << "setup mode";
    // Next to the start at (0, 0), this cell would be revealed if setup mode were off.
    EXPECT_FALSE(screen->Figure()->Cells()[1]->Revealed());

    // The third level is inside the configured range but has no map file, so the result is a null
    // screen.
    ocean->Select(2);
    EXPECT_FALSE(ocean->BuildLevelScreen());
}

}  // namespace
