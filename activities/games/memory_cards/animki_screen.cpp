/*
 * Builds the screens of the two pairs games from registry settings and a level. A screen builder
 * sets the registry section, loads the background, then adds the board, clock, level number,
 * buttons and music. A board builder loads the faces, shuffles a list of face indices and makes
 * one card per cell, with a game visitor added after the cards to run the rules. The board's
 * visitor and the score button's request share one score table, so a result and its display use
 * the same object.
 */
#include "activities/games/memory_cards/animki_screen.h"

#include <cstdio>

#include "activities/games/memory_cards/animki_card.h"
#include "activities/games/memory_cards/animki_game.h"
#include "engine/pictures/app_fonts.h"
#include "framework/factory/sprite_factory.h"
#include "framework/menus/score_screen.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"
#include "framework/widgets/common_buttons.h"
#include "platform/crt/crt_rand.h"

namespace {

// The format is chosen at run time and must hold exactly one int conversion. snprintf cuts the
// text after 299 characters.
String Format(const char* format, int a) {
    char text[300];
    std::snprintf(text, sizeof text, format, a);
    return String(text);
}

String Format(const char* format, const char* a) {
    char text[300];
    std::snprintf(text, sizeof text, format, a);
    return String(text);
}

String Format(const char* format, const char* a, int b) {
    char text[300];
    std::snprintf(text, sizeof text, format, a, b);
    return String(text);
}

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

RefPtr<Picture> Blank() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }

// Replaces a null picture with a new empty one, so a picture that does not load still fills its
// place in a list and later indices do not shift.
RefPtr<Picture> OrBlank(RefPtr<Picture> picture) { return picture ? picture : Blank(); }

const char* FolderOf(const AnimkiLevel& level) {
    return level.hard ? "gfx\\animkiHi\\" : "gfx\\animki\\";
}

const char* SectionOf(const AnimkiLevel& level) {
    return level.hard ? "\\TROVIK\\ANIMKI_HI\\" : "\\TROVIK\\ANIMKI\\";
}

String Key(const AnimkiLevel& level, const char* name) {
    return ConcatStrings(SectionOf(level), name);
}

// Builds the previous and next bits. In a range of 1 to 5, level 1 gives kBarNext alone, level 3
// gives both and level 5 gives kBarPrev alone; a range of one level gives 0.
int StepMask(const AnimkiLevel& level) {
    return (level.level > level.firstLevel ? kBarPrev : 0) |
           (level.level < level.lastLevel ? kBarNext : 0);
}

struct CardFrames {
    RefPtr<Picture> frame1;
    RefPtr<Picture> frame2;
};

CardFrames LoadCardFrames(Registry& config, const AnimkiLevel& level) {
    // The bare name depends on the section that the screen builders set with SetCurrentSection, so
    // the frames must be loaded after that call.
    const POINT key = config.GetPoint("KeyPos", POINT{10, 10});
    const char* folder = FolderOf(level);
    return CardFrames{
        OrBlank(LoadKeyedPicture(ConcatStrings(folder, "frame1.bmp").c_str(), 0, key)),
        OrBlank(LoadKeyedPicture(ConcatStrings(folder, "frame2.bmp").c_str(), 0, key))};
}

// Returns null when the picture does not load; the callers turn that into an empty picture.
RefPtr<Picture> FacePicture(const char* name) {
    if (RefPtr<BitmapPicture> face = LoadPicture(name, 0))
        return MakeRef<OffsetPicture>(POINT{-1, -1}, face);
    return nullptr;
}

// With the default size and origin, column 2 of row 1 lands at (256, 89).
POINT CardPos(Registry& config, const AnimkiLevel& level, int c, int r) {
    const POINT size = config.GetPoint(Key(level, "CardSize"), POINT{128, 89});
    const POINT origin = config.GetPoint(Key(level, "AnimPos"), POINT{0, 0});
    return POINT{size.x * c + origin.x, size.y * r + origin.y};
}

// The board's card count, from "AnimSize"; a negative size holds no cards.
void BoardSize(Registry& config, const AnimkiLevel& level, int* columns, int* rows) {
    // The x part counts columns and the y part rows: the default 4 by 4 gives 16 cards, hence 8
    // pairs.
    const POINT size = config.GetPoint(Key(level, "AnimSize"), POINT{4, 4});
    *columns = size.x > 0 ? size.x : 0;
    *rows = size.y > 0 ? size.y : 0;
}

// "AnimScreen" with the background; null when the background is missing.
RefPtr<Screen> NewAnimScreen(const String& backName) {
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, backName.c_str());
    if (!back) return nullptr;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->SetName("AnimScreen");
    screen->AddChild(back);
    return screen;
}

void AddClockAndNumber(Registry& config, Screen& screen, const AnimkiLevel& level) {
    // The point (0, 0) stands for no clock. A hard level takes its own position if that is set and
    // otherwise keeps the normal one, so a clock set for normal levels also appears on hard ones.
    POINT clockPos = config.GetPoint("\\TROVIK\\ANIMKI\\ClockPos", POINT{0, 0});
    if (level.hard) {
        const POINT hard = config.GetPoint("\\TROVIK\\ANIMKI_HI\\ClockPos", POINT{0, 0});
        if (!IsZero(hard)) clockPos = hard;
    }
    if (!IsZero(clockPos))
        screen.AddChild(
            MakeRef<ClockSprite>(clockPos, config.GetInt("\\TROVIK\\ANIMKI\\ClockHi", 0) != 0));
    if (level.lastLevel > level.firstLevel) {
        // The number counts from the start of the range: level 12 in a range of 10 to 15 shows 3.
        // A range of a single level shows no number.
        const String number = Format("%d", level.level - level.firstLevel + 1);
        if (RefPtr<PictureSprite> text =
                MakeTextSprite(POINT{315, 435}, CreateAppFont(1, 35, 0, 0), number.c_str(), 255))
            screen.AddChild(text);
    }
}

RefPtr<ScoreTable> NewTable(Registry& config, const AnimkiLevel& level) {
    return MakeRef<ScoreTable>(config, 10, String(level.hard ? "Animki_Hi" : "Animki"), 0);
}

void SetAnimkiMusic(Registry& config, Screen& screen) {
    screen.SetMusic(ModuleMusicName(config, "ANIMKI").c_str(), 93, true);
}

}  // namespace

void LoadCardFaces(const char* pattern, int first, int last, std::vector<RefPtr<Picture>>& faces) {
    // One entry is added per number whether or not its picture loads, so after a call with first 1
    // on an empty list, entry i belongs to number i + 1. Nothing is added when last is below
    // first.
    for (int i = first; i <= last; ++i) {
        const String name = Format(pattern, i);
        faces.push_back(OrBlank(FacePicture(name.c_str())));
    }
}

void LoadCardFacePairs(const char* pattern, int first, int last,
                       std::vector<RefPtr<Picture>>& faces) {
    for (int i = first; i <= last; ++i) {
        // The letter goes after the formatted name, so this fits patterns without a file
        // extension: "k-%d" with 3 gives "k-3a". Appended after 8 faces, the partner of entry i
        // becomes entry 8 + i, which BuildAnimkiBoard relies on to find the pair id.
        const String name = ConcatStrings(Format(pattern, i).c_str(), "a");
        faces.push_back(OrBlank(FacePicture(name.c_str())));
    }
}

void ShuffleCardOrder(std::vector<int>& order) {
    // Position i trades with a position from 0 to i, itself included, so an entry may stay where
    // it is. For two entries a draw of 0 swaps them and a draw of 1 leaves them. Lists of none or
    // one entry are unchanged.
    for (size_t i = 1; i < order.size(); ++i) {
        const size_t j = static_cast<size_t>(CrtRand()) % (i + 1);
        std::swap(order[i], order[j]);
    }
}

RefPtr<Screen> BuildAnimkiBoard(Registry& config, const AnimkiLevel& level, const char* facePattern,
                                RefPtr<ScoreTable> table) {
    auto board = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    int columns = 0;
    int rows = 0;
    BoardSize(config, level, &columns, &rows);
    const int cards = columns * rows;
    // Rounds down, so a 3 by 3 board has 4 pairs and one card over.
    const int pairs = cards / 2;

    std::vector<RefPtr<Picture>> faces;
    LoadCardFaces(facePattern, 1, pairs, faces);
    if (config.GetInt("\\TROVIK\\ANIMKI\\2x", 0) != 0)
        LoadCardFacePairs(facePattern, 1, pairs, faces);

    std::vector<int> order(static_cast<size_t>(cards));
    // Deals the face indices in turn. On a 4 by 4 board 8 faces give j % 8, each index twice; with
    // "2x" there are 16 faces and each index comes once. Without faces, on a board of fewer than
    // two cards, the index is 0, which also avoids a modulo by zero.
    for (int j = 0; j < cards; ++j)
        order[static_cast<size_t>(j)] = faces.empty() ? 0 : j % static_cast<int>(faces.size());
    ShuffleCardOrder(order);

    const bool colourMode = config.GetInt("\\TROVIK\\ANIMKI\\koloryMode", 0) != 0;
    const CardFrames frames = LoadCardFrames(config, level);
    RefPtr<Picture> back =
        colourMode ? OrBlank(LoadPicture(ConcatStrings(FolderOf(level), "koszulka.bmp").c_str(), 0))
                   : Blank();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // The list is read row by row although the loops run column by column.
            const int k = order[static_cast<size_t>(c + r * columns)];
            RefPtr<Picture> face =
                k < static_cast<int>(faces.size()) ? faces[static_cast<size_t>(k)] : Blank();
            // The second argument is the pair id, which joins two different pictures in the "2x"
            // mode: with 8 pairs, faces 3 and 11 both get id 3.
            auto card =
                MakeRef<AnimkiCard>(CardPos(config, level, c, r), k >= pairs ? k - pairs : k);
            // The order matters because a card's state picks its picture by position. The open
            // group goes in twice, so two states look the same. In colour mode the list begins
            // with the loaded back and ends with an empty picture; otherwise it begins with an
            // empty picture and ends with the face.
            auto list = MakeRef<FrameList>(back);
            list->Add(frames.frame1);
            auto open = MakeRef<PictureGroup>(Blank(), 0);
            open->Add(face, 0);
            open->Add(frames.frame2, 0);
            list->Add(open);
            list->Add(open);
            list->Add(colourMode ? Blank() : face);
            card->SetFrameList(list);
            board->AddChild(card);
        }
    }
    // The table may be null here, when the level keeps no scores.
    board->AddVisitor(MakeRef<AnimkiGame>(config, level.level, std::move(table), 0));
    return board;
}

RefPtr<Screen> BuildAnimkiScreen(Registry& config, const AnimkiLevel& level) {
    const int n = level.level;
    const char* folder = FolderOf(level);
    // Must come before the board is built, because LoadCardFrames reads "KeyPos" relative to this
    // section.
    config.SetCurrentSection(String(SectionOf(level)));
    // With "backDepended" set, normal level 3 uses "gfx\animki\back03"; without it the levels of a
    // folder share "back".
    const String backName = config.GetInt("\\TROVIK\\ANIMKI\\backDepended", 0) != 0
                                ? Format("%sback%02d", folder, n)
                                : ConcatStrings(folder, "back");
    RefPtr<Screen> screen = NewAnimScreen(backName);
    if (!screen) return nullptr;

    const bool mataVer = config.GetInt("\\TROVIK\\ANIMKI\\MataVer", 0) != 0;
    RefPtr<ScoreTable> table;
    // "MataVer" gives a table whatever the other settings are. Without it a table needs a level
    // menu and "disableScore" at 0; in the remaining cases it stays null.
    if (mataVer || (level.levelMenu && config.GetInt("\\TROVIK\\ANIMKI\\disableScore", 0) == 0))
        table = NewTable(config, level);

    // The doubled percent signs survive this first formatting, which fills in just the level.
    // Normal level 3 gives "gfx\animki\03\k-%d", and the face loader then fills in the card
    // number; the hard pattern ends in "a%02d", so its first face is "a01".
    const String pattern =
        ConcatStrings(folder, Format(level.hard ? "%02d\\a%%02d" : "%02d\\k-%%d", n).c_str());
    // The board gets its own reference to the table, since the button request below still needs
    // this one.
    screen->AddChild(BuildAnimkiBoard(config, level, pattern.c_str(), table));
    AddClockAndNumber(config, *screen, level);

    const int steps = StepMask(level);
    const int badge = level.hard ? kBarMasterBadge : kBarEasyBadge;
    const COLORREF colour =
        config.GetColour("\\TROVIK\\ANIMKI\\ScoreFontColor", kAnimkiScoreColour);
    // The order of the branches matters: a level menu with a table is tested first, so "MataVer"
    // decides the bar just for levels started without a menu. Bit 0x20 is set in exactly the masks
    // that come with a score request; 0x1C and 0x0C lack it.
    if (level.levelMenu && table) {
        AddModuleButtonBar(
            config, *screen, steps | 0x3C | badge, "animki", 430,
            MakeRef<ScoreTableRequest>("animki", table, colour, level.hard ? 2 : 1, -1, 0));
    } else if (level.levelMenu) {
        AddModuleButtonBar(config, *screen, steps | 0x1C | badge, "animki", 430, nullptr);
    } else if (mataVer) {
        // This bar carries no difficulty badge, and its request passes 0 where the level-menu bar
        // passes 1 or 2.
        AddModuleButtonBar(config, *screen, steps | 0x2C, "animki", 430,
                           MakeRef<ScoreTableRequest>("animki", table, colour, 0, -1, 0));
    } else {
        AddButtonBar(config, *screen, steps | 0x0C, "animki", 430);
    }
    SetAnimkiMusic(config, *screen);
    return screen;
}

RefPtr<Screen> BuildTollwenAnimkiBoard(Registry& config, const AnimkiLevel& level,
                                       const char* facePattern, RefPtr<ScoreTable> table) {
    auto board = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    int columns = 0;
    int rows = 0;
    BoardSize(config, level, &columns, &rows);
    const int cards = columns * rows;
    const int pairs = cards / 2;

    std::vector<RefPtr<Picture>> faces;
    LoadCardFaces(facePattern, 1, pairs, faces);

    // Each face twice; an odd board repeats the first face once more.
    std::vector<int> order;
    // A 3 by 3 board gets 0, 0, 1, 1, 2, 2, 3, 3 here and a last 0 from the loop below.
    for (int i = 0; i < pairs; ++i) order.insert(order.end(), {i, i});
    while (static_cast<int>(order.size()) < cards) order.push_back(0);
    ShuffleCardOrder(order);

    const CardFrames frames = LoadCardFrames(config, level);
    // One face picture per pair: the cards match by their found frame.
    // Missing faces are empty pictures of their own, so they still pair.
    if (faces.empty()) faces.push_back(Blank());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const size_t k = static_cast<size_t>(order[static_cast<size_t>(c + r * columns)]);
            // Index 0 exists even on a board without pairs, thanks to the empty picture added
            // above.
            const RefPtr<Picture>& face = faces[k < faces.size() ? k : 0];
            auto card = MakeRef<TollwenAnimkiCard>(CardPos(config, level, c, r));
            auto list = MakeRef<FrameList>(Blank());
            list->Add(frames.frame1);
            auto open = MakeRef<PictureGroup>(face, 0);
            open->Add(frames.frame2, 0);
            list->Add(open);
            list->Add(Blank());
            // The face goes in directly, not inside a group, so both cards of a pair hold the very
            // same Picture object. The game counts hidden cards by picture pointer; a separate
            // copy for each card would break the pairing.
            list->Add(face);
            card->SetFrameList(list);
            board->AddChild(card);
        }
    }
    // Eight levels share a score module: levels 1 to 8 give "animki\00" and level 9 gives
    // "animki\01". BuildTollwenAnimkiScreen builds the same name for its score button, so the two
    // formulas must change together.
    const String scoreModule = Format("animki\\%02d", (level.level - 1) / 8);
    board->AddVisitor(
        MakeRef<TollwenAnimkiGame>(level.level, std::move(table), level.hard ? 2 : 1, scoreModule));
    return board;
}

RefPtr<Screen> BuildTollwenAnimkiScreen(Registry& config, const AnimkiLevel& level) {
    const int n = level.level;
    const int m = n - 1;
    const char* folder = FolderOf(level);
    config.SetCurrentSection(String(SectionOf(level)));
    RefPtr<Screen> screen = NewAnimScreen(ConcatStrings(folder, "back"));
    if (!screen) return nullptr;

    RefPtr<ScoreTable> table;
    // Here the level menu alone decides about scores; "MataVer" and "disableScore" are not read.
    if (level.levelMenu) table = NewTable(config, level);

    char pattern[300];
    // Levels lie in folders of five. Level 7 has m = 6, so 6 / 5 = 1 and 6 % 5 + 1 = 2 give
    // "gfx\animki\01\02\k-%d.bmp". As above, the doubled percent sign leaves the card number for
    // the face loader.
    std::snprintf(pattern, sizeof pattern,
                  level.hard ? "%s%02d\\%02d\\a%%02d.bmp" : "%s%02d\\%02d\\k-%%d.bmp", folder,
                  m / 5, m % 5 + 1);
    screen->AddChild(BuildTollwenAnimkiBoard(config, level, pattern, table));
    AddClockAndNumber(config, *screen, level);

    const int steps = StepMask(level);
    if (level.levelMenu) {
        const String scoreModule = Format("animki\\%02d", (n - 1) / 8);
        AddModuleButtonBar(config, *screen, steps | 0x3C, "animki", 430,
                           MakeRef<ScoreTableRequest>(scoreModule, table, kAnimkiScoreColour,
                                                      level.hard ? 2 : 1, -1, 0));
        // The badge is a sprite of its own here rather than a bit of the bar's mask, and its
        // position can differ between score modules.
        const POINT badgePos =
            config.GetPoint(Format("\\TROVIK\\%s\\LevelPict", scoreModule.c_str()), POINT{582, 5});
        if (RefPtr<PictureSprite> badge = MakePictureSprite(
                badgePos, level.hard ? "gfx\\common\\mistrz00" : "gfx\\common\\latwe00"))
            screen->AddChild(badge);
    } else {
        AddButtonBar(config, *screen, steps | 0x0C, "animki", 430);
    }
    SetAnimkiMusic(config, *screen);
    return screen;
}
