/*
 * Builds the screens of two puzzle editions, in which a running film is cut into tiles that are
 * shuffled and mirrored. Start stores the options drawn from the level word, and CreateItemScreen
 * passes them to BuildPuzzleScreen or BuildBPuzzleScreen. Each of these fills a PuzzleNames with
 * its paths and keys, makes the score table and the PuzzleGame, and leaves the common assembly to
 * BuildBoard, which calls back for the button bar. FinishScreen then adds help and music.
 * BuildBPuzzleScreen must set the module folder and config section first, since many of its names
 * are relative to them.
 */
#include "activities/games/flip_puzzle/puzzle_module.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "activities/games/flip_puzzle/puzzle_tile.h"
#include "engine/config/asset_paths.h"
#include "engine/config/random.h"
#include "engine/video/video_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/menus/score_screen.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"
#include "framework/widgets/common_buttons.h"

namespace {

// The board's size in pixels, divided among the tiles: the default grid of 4 by 3 gives tiles of
// 110 by 110.
constexpr int kBoardWidth = 440;
constexpr int kBoardHeight = 330;
constexpr POINT kBoardPos{100, 54};
constexpr int kShuffleRounds = 1000;
// Grids of up to a hundred tiles get their thousand swaps a tile; larger
// ones at least this many swaps, and four a tile.
constexpr int kShuffleSwapLimit = 100000;
constexpr int kScoreRows = 10;

String Format(const char* format, int a) {
    char text[96];
    std::snprintf(text, sizeof text, format, a);
    return String(text);
}

// The format must take the string first and the number second. Text beyond the buffer is cut off.
String Format(const char* format, const char* a, int b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return String(text);
}

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

// What differs between the editions.
struct PuzzleNames {
    // Held as a bare pointer, so it must outlive the struct; both editions pass a literal.
    const char* rootName;
    String back;
    String frame1, frame2;
    String hflip1, hflip2, vflip1, vflip2;
    String film, model;
    // Keys of PuzzleSize and the arrow shifts, of ClockPos and ClockHi.
    String sizeKey, hShiftKey, vShiftKey, clockPosKey, clockHiKey;
};

// The button is returned even when a picture is missing, but then without frames, so the result is
// never null.
RefPtr<Button> MakeArrow(const String& normal, const String& hover) {
    auto arrow = MakeRef<Button>(POINT{0, 0});
    RefPtr<BitmapPicture> first = LoadKeyedPicture(normal.c_str(), 2, POINT{0, 0});
    RefPtr<BitmapPicture> second = LoadKeyedPicture(hover.c_str(), 2, POINT{0, 0});
    if (first && second) {
        auto frames = MakeRef<FrameList>(first);
        frames->Add(second);
        // The third frame reuses the normal picture.
        frames->Add(first);
        arrow->SetFrameList(frames);
    }
    return arrow;
}

// The tiles cut from the film, row by row, added to the group and shuffled.
void AddTiles(Screen& group, const RefPtr<ThreadedVideoPicture>& film, POINT size,
              const RefPtr<Picture>& frame1, const RefPtr<Picture>& frame2) {
    // At least one column and one row, and tiles of at least one pixel.
    const int cols = std::clamp(static_cast<int>(size.x), 1, kBoardWidth);
    const int rows = std::clamp(static_cast<int>(size.y), 1, kBoardHeight);
    // Whole-number division can leave a strip uncovered: three columns are 146 pixels wide each
    // and fill 438 of 440. The clamps above keep both divisors above zero and both results at
    // least 1.
    const int w = kBoardWidth / cols;
    const int h = kBoardHeight / rows;
    std::vector<RefPtr<PuzzleTile>> tiles;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Right and bottom are exclusive, so neighbouring tiles share no pixels. With tiles of
            // 110, column 1 of row 2 is (110, 220) to (220, 330).
            const RECT rect{c * w, r * h, c * w + w, r * h + h};
            RefPtr<BlitFxPicture> fx;
            RefPtr<Picture> piece;
            // All pieces draw from the same film, each through its own rectangle and its own
            // effects object. Without a film the tiles are blank and fx stays null.
            if (film) {
                DDBLTFX blank{};
                fx = MakeRef<BlitFxPicture>(film, rect, DDBLT_WAIT | DDBLT_DDFX | DDBLT_ASYNC,
                                            &blank);
                piece = fx;
            } else {
                piece = MakeRef<BlankPicture>(SIZE{w, h}, false);
            }
            auto tile = MakeRef<PuzzleTile>(POINT{c * w, r * h}, piece, fx, frame1, frame2);
            group.AddChild(tile);
            tiles.push_back(tile);
        }
    }
    const int n = rows * cols;
    // 12 tiles get 12000 swaps, 100 tiles get 100000, and 400 tiles are held at 100000. Above
    // 25000 tiles the four per tile take over. The clamped grid has at most 145200 tiles, so the
    // product with the rounds still fits an int.
    const int swaps = std::min(n * kShuffleRounds, std::max(kShuffleSwapLimit, 4 * n));
    for (int k = 0; k < swaps; ++k) {
        PuzzleTile& a = *tiles[static_cast<size_t>(RandomInt(n - 1))];
        PuzzleTile& b = *tiles[static_cast<size_t>(RandomInt(n - 1))];
        // Positions are exchanged, never newly made, so each cell keeps exactly one tile whatever
        // the draw. The vector itself keeps the unshuffled order.
        const POINT at = a.GetPos();
        a.SetPos(b.GetPos());
        b.SetPos(at);
        // The mirroring is toggled, so a second hit on the same axis undoes the first. When a and
        // b are the same tile, it stays in place and is flipped on both axes.
        a.ToggleMirror(DDBLTFX_MIRRORUPDOWN);
        b.ToggleMirror(DDBLTFX_MIRRORLEFTRIGHT);
    }
}

// Null when the film has no movie, which AddTiles answers with blank tiles; Prepare is called only
// on a film that opened.
RefPtr<ThreadedVideoPicture> OpenLevelFilm(const String& name) {
    auto film = MakeRef<ThreadedVideoPicture>(name.c_str(), true, false, 0, kClipReadAheadMs);
    if (!film->Movie()) return nullptr;
    film->Prepare();
    return film;
}

// Steps shared by the editions: everything but the level picture and the
// help overlay; addBar adds the edition's bar after the board.
RefPtr<Screen> BuildBoard(Registry& config, const PuzzleNames& names,
                          const RefPtr<PuzzleGame>& game,
                          const std::function<void(Screen&)>& addBar) {
    auto root = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    root->SetName(names.rootName);
    if (auto back = MakePictureSprite(POINT{0, 0}, names.back.c_str())) root->AddChild(back);

    // Loaded once here and shared by all tiles.
    RefPtr<Picture> frame1 = LoadKeyedPicture(names.frame1.c_str(), 2, POINT{10, 10});
    RefPtr<Picture> frame2 = LoadKeyedPicture(names.frame2.c_str(), 2, POINT{10, 10});

    auto group = MakeRef<Screen>(kBoardWidth, kBoardHeight, POINT{0, 0});
    auto board = MakeRef<PuzzleBoard>(kBoardPos, config.GetPoint(names.hShiftKey, POINT{-35, 20}),
                                      config.GetPoint(names.vShiftKey, POINT{20, -35}));
    // The board gets the group while it is still empty; the tiles put into the same group further
    // down reach it through this shared reference.
    board->AddTiles(group);
    root->AddChild(board);

    RefPtr<Button> hArrow = MakeArrow(names.hflip1, names.hflip2);
    RefPtr<Button> vArrow = MakeArrow(names.vflip1, names.vflip2);

    addBar(*root);
    RefPtr<ThreadedVideoPicture> film = OpenLevelFilm(names.film);
    auto model =
        MakeRef<ClockedVideoPicture>(names.model.c_str(), true, false, 0, kClipReadAheadMs);
    // The small model film is optional, and without a movie no sprite is added for it.
    if (model->Movie()) {
        model->Prepare();
        auto sprite = MakeRef<PictureSprite>(POINT{283, 404});
        sprite->SetPicture(model);
        root->AddChild(sprite);
    }

    // The size key holds columns in x and rows in y, 4 by 3 when it is missing.
    AddTiles(*group, film, config.GetPoint(names.sizeKey, POINT{4, 3}), frame1, frame2);

    // A position of (0, 0), which is also the default, means no clock, so a clock cannot be placed
    // exactly in that corner.
    const POINT clockPos = config.GetPoint(names.clockPosKey, POINT{0, 0});
    if (!IsZero(clockPos))
        root->AddChild(MakeRef<ClockSprite>(clockPos, config.GetInt(names.clockHiKey, 0) != 0));

    // The game is attached only after AddTiles has finished the shuffle.
    group->AddVisitor(game);
    board->SetGame(game);
    board->AddArrows(hArrow, vArrow);
    return root;
}

// With levels 1 to 5, level 1 gives only the next button, level 3 both, and level 5 only the
// previous one. A range of a single level gives 0.
int StepMask(const PuzzleLevel& level) {
    return (level.level > level.firstLevel ? kBarPrev : 0) |
           (level.level < level.lastLevel ? kBarNext : 0);
}

// The key is a full path, so both editions read the same colour whatever section is current.
COLORREF ScoreColour(Registry& config) {
    return config.GetColour("\\TROVIK\\PUZZLE\\ScoreFontColor", kPuzzleScoreColour);
}

void FinishScreen(Registry& config, Screen& root) {
    AddHelpOverlay(root, "puzzle");
    root.SetMusic(ModuleMusicName(config, "PUZZLE").c_str(), 93, true);
}

}  // namespace

// Both flags are stored before StartAtWordLevel because CreateItemScreen reads them when it builds
// a level.
void PuzzleModule::Start(int value) {
    hi_ = IsHiLevel(value);
    newVersion_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> PuzzleModule::CreateItemScreen() {
    return BuildPuzzleScreen(
        Config(), PuzzleLevel{CurrentLevel(), FirstLevel(), LastLevel(), hi_, newVersion_});
}

BPuzzleModule::BPuzzleModule(Registry& config, int firstLevel, int lastLevel, String sectionName)
    : LevelModule(config, firstLevel, lastLevel), sectionName_(std::move(sectionName)) {}

void BPuzzleModule::Start(int value) {
    // A value that is no level word (-1 from a waiting screen) gives the
    // first difficulty rather than a negative one.
    difficulty_ = LevelDifficultyOf(value);
    StartAtWordLevel(value);
}

// The false and true fill hi and newVersion, which BuildBPuzzleScreen does not read; it takes the
// difficulty as a separate argument.
RefPtr<Screen> BPuzzleModule::CreateItemScreen() {
    return BuildBPuzzleScreen(Config(),
                              PuzzleLevel{CurrentLevel(), FirstLevel(), LastLevel(), false, true},
                              sectionName_, difficulty_);
}

// The base class stores plain ints and a RefCounted pointer, so the colour and table are converted
// here and turned back in Build.
PuzzleScoreScreenRequest::PuzzleScoreScreenRequest(String moduleName, RefPtr<ScoreTable> table,
                                                   COLORREF colour, int variant)
    : ScoreScreenRequest(std::move(moduleName), RefPtr<RefCounted>(table.get()),
                         static_cast<int>(colour), variant, -1, 0) {}

RefPtr<Screen> PuzzleScoreScreenRequest::Build() {
    // The cast gives null if the stored object is no ScoreTable.
    RefPtr<ScoreTable> table(dynamic_cast<ScoreTable*>(table_.get()));
    return NewPuzzleScoreScreen(moduleName_.c_str(), table, static_cast<COLORREF>(values_[0]),
                                values_[1], values_[2], values_[3], 0);
}

RefPtr<Screen> BuildPuzzleScreen(Registry& config, const PuzzleLevel& level) {
    // The hi flag switches the picture folder and the section of the size and shift keys. The
    // films and the clock keys are the same for both.
    const char* g = level.hi ? "gfx\\puzzleHi\\" : "gfx\\puzzle\\";
    const char* s = level.hi ? "\\TROVIK\\PUZZLE_HI\\" : "\\TROVIK\\PUZZLE\\";
    auto in = [](const char* folder, const char* name) { return ConcatStrings(folder, name); };
    const PuzzleNames names{"PuzzleScreen",
                            in(g, "back"),
                            in(g, "frame1.bmp"),
                            in(g, "frame2.bmp"),
                            in(g, "hflip1.bmp"),
                            in(g, "hflip2.bmp"),
                            in(g, "vflip1.bmp"),
                            in(g, "vflip2.bmp"),
                            Format("avi\\puzzle\\%02d", level.level),
                            Format("avi\\puzzle\\%02d_m", level.level),
                            in(s, "PuzzleSize"),
                            in(s, "hArrowShift"),
                            in(s, "vArrowShift"),
                            String("\\TROVIK\\PUZZLE\\ClockPos"),
                            String("\\TROVIK\\PUZZLE\\ClockHi")};
    const int variant = level.hi ? 2 : 1;
    // Stays null for the old version, and the game is then created with a null table.
    RefPtr<ScoreTable> table;
    if (level.newVersion)
        table =
            MakeRef<ScoreTable>(config, kScoreRows, String(level.hi ? "Puzzle_Hi" : "Puzzle"), 0);
    auto game = MakeRef<PuzzleGame>(config, table, variant, String("PuzzleScreen"), String());
    // The callback captures locals by reference, which holds because BuildBoard calls it before
    // returning and does not keep it.
    RefPtr<Screen> root = BuildBoard(config, names, game, [&](Screen& screen) {
        const int steps = StepMask(level);
        if (level.newVersion) {
            auto request =
                MakeRef<ScoreTableRequest>("puzzle", table, ScoreColour(config), variant, -1, 0);
            AddModuleButtonBar(config, screen,
                               steps | kBarHelp | kBarMenu | kBarBack | kBarScore |
                                   (level.hi ? kBarMasterBadge : kBarEasyBadge),
                               "puzzle", 425, request);
        } else {
            // The old version has no table to show, so its bar goes without the score button, and
            // also without the back button and badge.
            AddButtonBar(config, screen, steps | kBarHelp | kBarMenu, "puzzle", 425);
        }
    });
    FinishScreen(config, *root);
    return root;
}

RefPtr<Screen> BuildBPuzzleScreen(Registry& config, const PuzzleLevel& level,
                                  const String& sectionName, int difficulty) {
    // Folder and section come before everything else: the picture names and keys below carry no
    // section, while the film paths spell it out themselves.
    SetModuleFolder(sectionName.c_str());
    config.SetCurrentSection(
        ConcatStrings(ConcatStrings("\\TROVIK\\", sectionName.c_str()).c_str(), "\\"));
    const String d = Format("%02d", difficulty);
    // Prefixes a name with the two-digit difficulty, so difficulty 1 reads its grid from
    // "01\PuzzleSize". The arrow pictures and clock keys have no prefix and are common to all
    // difficulties.
    auto dk = [&](const char* name) { return ConcatStrings(d.c_str(), name); };
    const PuzzleNames names{"BPuzzleScreen",
                            String("back"),
                            dk("\\frame1.bmp"),
                            dk("\\frame2.bmp"),
                            String("hflip1.bmp"),
                            String("hflip2.bmp"),
                            String("vflip1.bmp"),
                            String("vflip2.bmp"),
                            Format("avi\\%s\\%02d", sectionName.c_str(), level.level),
                            Format("avi\\%s\\%02d_m", sectionName.c_str(), level.level),
                            dk("\\PuzzleSize"),
                            dk("\\hArrowShift"),
                            dk("\\vArrowShift"),
                            String("ClockPos"),
                            String("ClockHi")};
    // Difficulties count from 0 and variants from 1.
    const int variant = difficulty + 1;
    // Named after the difficulty, so each difficulty has a table name of its own.
    auto table = MakeRef<ScoreTable>(config, kScoreRows, d, 0);
    auto game = MakeRef<PuzzleGame>(config, table, variant, String("BPuzzleScreen"), sectionName);
    RefPtr<Screen> root = BuildBoard(config, names, game, [&](Screen& screen) {
        auto request =
            MakeRef<PuzzleScoreScreenRequest>(sectionName, table, ScoreColour(config), variant);
        AddModuleButtonBar(config, screen,
                           StepMask(level) | kBarHelp | kBarMenu | kBarBack | kBarScore, "puzzle",
                           415, request);
    });

    // The level picture is optional twice over: an empty name skips it, and so does a sprite that
    // could not be made.
    const String pictName = config.GetString(dk("\\LevelPictName"), "");
    if (!pictName.IsEmpty()) {
        const POINT at = config.GetPoint(dk("\\LevelPictPos"), POINT{552, 12});
        if (auto picture = MakeOpenedKeyedSprite(0, at, pictName.c_str(), 5000))
            root->AddChild(picture);
    }
    FinishScreen(config, *root);
    return root;
}
