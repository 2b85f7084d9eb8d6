/*
 * Runs the second edition of the broken picture, with levels grouped in sets of eight. The
 * module's Start picks the level and BuildTollwenPiecesScreen assembles background, buttons and
 * greeting around a TollwenPiecesScreen, whose overrides feed the base screen's hooks from the
 * lists of the level's set. The screen, its pieces and its bar share one PlacedCount, and screen
 * and pieces share one SetupPoints. When the picture is solved, AllPlaced plays the ending or
 * marks the screen finished, which GetExitCode then reports. Many keys are read without a path, so
 * they depend on the section the builder makes current.
 */
#include "activities/games/broken_picture/tollwen_pieces.h"

#include <cstdio>

#include "engine/config/random.h"
#include "engine/display/pixel_packing.h"
#include "engine/sound/sound_system.h"
#include "framework/factory/sprite_factory.h"
#include "framework/modules/window_hooks.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/kernel/state_folder.h"

namespace {

constexpr int kPicturesPerSet = 8;

String Format(const char* format, int a) {
    // Text beyond 95 characters is cut, because snprintf keeps the closing zero within the buffer.
    char text[96];
    std::snprintf(text, sizeof text, format, a);
    return String(text);
}

String Format(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return String(text);
}

// A missing key counts as off, and any value other than 0 as on.
bool Flag(Registry& config, const char* key) { return config.GetInt(key, 0) != 0; }

bool SetupMode(Registry& config) { return Flag(config, "\\TROVIK\\PIECES\\SetupMode"); }

// Element `picture` of the set's list `key`.
RegistryValueList SetListOf(Registry& config, int set, const char* key) {
    // Set 1 with the key "PiecesNo" reads "\TROVIK\PIECES01\PiecesNo". The whole list comes back,
    // and the callers pick the element of their picture.
    return config.GetList(ConcatStrings(Format("\\TROVIK\\PIECES%02d\\", set).c_str(), key));
}

POINT SetPiecePoint(Registry& config, int pictureIndex, int piece) {
    // The picture index is the level less one, counted through all the sets, hence the + 1. Index
    // 9 is level 10, so the point comes from set 1, entry 1 of "PiecesPos", and there from the
    // piece's own place in the inner list.
    const RegistryValueList pictures =
        SetListOf(config, PiecesSetOf(pictureIndex + 1), "PiecesPos");
    return ListPoint(ListList(pictures, static_cast<size_t>(PiecesPictureOf(pictureIndex + 1))),
                     static_cast<size_t>(piece));
}

}  // namespace

// Level 8 gives 7 / 8 = set 0 and picture 7, level 9 gives set 1 and picture 0. Levels must start
// at 1: level 0 would give picture -1, which becomes a huge index when callers cast it to size_t.
int PiecesSetOf(int level) { return (level - 1) / kPicturesPerSet; }
int PiecesPictureOf(int level) { return (level - 1) % kPicturesPerSet; }

TollwenTimerBar::TollwenTimerBar(const RECT& rect, int limitMs, int pieces,
                                 RefPtr<PlacedCount> placed, int pictureIndex, bool frozen)
    : TimerBar(rect, limitMs, pieces, std::move(placed),
               Format("wav\\pieces\\%02d\\wrong01.wav", PiecesSetOf(pictureIndex + 1)).c_str()),
      pictureIndex_(pictureIndex),
      frozen_(frozen) {
    // The pieces look for the bar under this name, so it must equal TollwenPieceSprite::BarName.
    SetName("TollwenProgressBar");
}

int TollwenTimerBar::Elapsed() { return frozen_ ? 0 : TimerBar::Elapsed(); }

TollwenPieceSprite::TollwenPieceSprite(Registry& config, POINT rest, RefPtr<Picture> picture,
                                       int index, int pieces, int pictureIndex,
                                       RefPtr<PlacedCount> placed, RefPtr<SetupPoints> points)
    : PieceSprite(config, rest, std::move(picture), index, pieces, pictureIndex, std::move(placed)),
      points_(std::move(points)) {
    SetName("TollwenPieceSprite");
}

POINT TollwenPieceSprite::StoredHome() { return SetPiecePoint(config_, pictureIndex_, index_); }

// The points object belongs to the screen and is handed to each piece, so the places are still
// there when Stop writes the dump. Dropping a piece again overwrites its earlier entry.
void TollwenPieceSprite::SetupDropped(POINT at) {
    // Pieces past the list's end are not recorded.
    if (points_ && index_ >= 0 && index_ < SetupPoints::kCount)
        points_->points_[static_cast<size_t>(index_)] = at;
}

void TollwenPieceSprite::AllPlaced() {
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    auto* container = dynamic_cast<Screen*>(parent.get());
    if (!container) return;
    // Lives until the function returns, so the streams stay suspended while the movie and the
    // praise are being made.
    StreamsSuspended suspended;
    const int level = pictureIndex_ + 1;
    if (Flag(config_, "NoJajoMode")) {
        // Without the movie the screen can end by itself: the finished mark makes GetExitCode
        // answer code 2 with value 13, unless "OldControlMode" is on.
        if (Flag(config_, "GoNextMode")) {
            RefPtr<Screen> current = SceneCurrentScreen();
            RefPtr<Sprite> found = current ? current->FindByName("TollwenPiecesScreen") : nullptr;
            if (auto* screen = dynamic_cast<TollwenPiecesScreen*>(found.get()))
                screen->SetFinished(true);
        }
    } else {
        // Same key and default as the still picture in BuildTollwenPiecesScreen, so that the movie
        // appears where the picture stands. The movie is numbered by level but the praise by set:
        // level 10 uses "avi\pieces\10" and "wav\pieces\01\ok00.wav".
        const POINT at = config_.GetPoint("JajoPos", POINT{357, 215});
        container->AddChild(
            MakeMovieSprite(at, Format("avi\\pieces\\%02d", level).c_str(), false, 5000));
    }
    AddDelayedPraise(*container, Format("wav\\pieces\\%02d\\ok00.wav", PiecesSetOf(level)).c_str());
}

TollwenPiecesScreen::TollwenPiecesScreen(Registry& config, int level, int firstLevel)
    : PiecesScreen(config, level, firstLevel), points_(MakeRef<SetupPoints>()) {
    SetName("TollwenPiecesScreen");
    // Replaces the folder of the base class, and must be in place before Setup because the
    // pictures are loaded from it. Level 10 gives "gfx\pieces\01\02": the set counts from 0, the
    // picture from 1.
    folder_ = Format("gfx\\pieces\\%02d\\%02d", PiecesSetOf(level), PiecesPictureOf(level) + 1);
}

bool TollwenPiecesScreen::KeysOn() {
    return config_.GetInt(Format("\\TROVIK\\PIECES%02d\\KeysOn", PiecesSetOf(level_)), 0) != 0;
}

RegistryValueList TollwenPiecesScreen::SetList(const char* key) {
    return SetListOf(config_, PiecesSetOf(level_), key);
}

void TollwenPiecesScreen::AddWholePicture() {
    RefPtr<PictureSprite> pictOk =
        KeysOn()
            ? MakeKeyedPictureSprite(POINT{44, 30},
                                     ConcatStrings(folder_.c_str(), "\\pict.bmp").c_str(), 0)
            : MakePictureSprite(POINT{44, 30}, ConcatStrings(folder_.c_str(), "\\pict").c_str());
    // A picture that does not load is left out, and then no "PictOk" exists among the children.
    if (!pictOk) return;
    pictOk->SetName("PictOk");
    AddChild(pictOk);
}

int TollwenPiecesScreen::PieceCount() {
    return ListInt(SetList("PiecesNo"), static_cast<size_t>(PiecesPictureOf(level_)));
}

COLORREF TollwenPiecesScreen::PieceKey() {
    return NodeAsColour(
        ListElement(SetList("PiecesKeys"), static_cast<size_t>(PiecesPictureOf(level_) + 1)), 0);
}

POINT TollwenPiecesScreen::StoredPoint(int index) {
    return SetPiecePoint(config_, level_ - 1, index);
}

RefPtr<PieceSprite> TollwenPiecesScreen::NewPiece(POINT rest, RefPtr<BitmapPicture> picture,
                                                  int index, int pieces) {
    // The pieces and the bar from NewBar get the same placed_, so the bar sees the count the
    // pieces work with.
    return MakeRef<TollwenPieceSprite>(config_, rest, std::move(picture), index, pieces, level_ - 1,
                                       placed_, points_);
}

RefPtr<TimerBar> TollwenPiecesScreen::NewBar(const RECT& rect, int limitMs, int pieces) {
    // A "Time" of exactly 1 is a switch that freezes the bar, not a limit of one millisecond. A
    // missing key reads as 30000 and leaves the bar running.
    return MakeRef<TollwenTimerBar>(rect, limitMs, pieces, placed_, level_ - 1,
                                    config_.GetInt("Time", 30000) == 1);
}

RefPtr<BrokenSprite> TollwenPiecesScreen::NewBroken() {
    const String outline = ConcatStrings(folder_.c_str(), "\\broken.bmp");
    RefPtr<BitmapPicture> picture;
    if (KeysOn()) {
        picture = LoadKeyedPicture(outline.c_str(), 2, POINT{0, 0});
    } else {
        const COLORREF key = NodeAsColour(
            ListElement(SetList("PiecesKeys"), static_cast<size_t>(PiecesPictureOf(level_))), 0);
        picture = LoadPieceBitmap(outline.c_str(), key);
    }
    // The corner is the one AddWholePicture uses, so the broken picture lies where the whole one
    // stood. Change both together.
    auto broken = MakeRef<BrokenSprite>(POINT{44, 30}, picture, level_ - 1);
    // Must equal TollwenPieceSprite::BrokenName, by which the pieces refer to this sprite.
    broken->SetName("TollwenBrokenSprite");
    return broken;
}

int TollwenPiecesScreen::GetExitCode(int* value) {
    if (Flag(config_, "OldControlMode")) return Screen::GetExitCode(value);
    if (finished_) {
        *value = 13;
        return 2;
    }
    // The value from the base is dropped and only its code counts. A code of 1 becomes 2 with
    // "NormalExit" and stays 1 without it, while 0 stays 0, so the flag alone cannot end the
    // screen.
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    if (code != 0 && Flag(config_, "NormalExit")) code = 2;
    *value = 0;
    return code;
}

void TollwenPiecesScreen::Start() {
    PiecesScreen::Start();
    // This key lies outside the sets' own sections, and Stop puts it back to 0, so the two calls
    // must stay paired.
    config_.SetInt("\\TROVIK\\PIECES\\NoLoadMode", 1);
}

void TollwenPiecesScreen::Stop() {
    // The screen may be left while the greeting still plays, before Update has given the pointer
    // back, so it is released here as well.
    RequestCursorHidden(false);
    Screen::Stop();
    config_.SetInt("\\TROVIK\\PIECES\\NoLoadMode", 0);
    if (SetupMode(config_)) {
        const std::string path = StateFilePath("c:\\temp\\dane.out");
        // An empty path means there is nowhere to write, and the dump is skipped.
        if (!path.empty()) WriteDump(path.c_str());
    }
}

void TollwenPiecesScreen::Update() {
    Screen::Update();
    const RefPtr<Sound>& greeting = Greeting();
    // Nothing records that the greeting has ended, so both calls repeat at each later update, and
    // any other volume given to the music would be pushed back to 96.
    if (greeting && !greeting->IsPlaying()) {
        RequestCursorHidden(false);
        if (music_) music_->SetVolume(96, 0);
    }
}

void TollwenPiecesScreen::WriteDump(const char* path) {
    // Opened for appending, so each visit adds a line after the earlier ones.
    std::FILE* out = std::fopen(path, "a");
    if (!out) return;
    std::fprintf(out, "\n%d %d  ", PiecesSetOf(level_), PiecesPictureOf(level_));
    // All 30 entries are written, and a piece that was never dropped shows as {0,0}. The line
    // begins with set and picture counted from 0, so level 10 starts with "1 1".
    for (const POINT& p : points_->points_)
        std::fprintf(out, "{%d,%d},", static_cast<int>(p.x), static_cast<int>(p.y));
    std::fclose(out);
}

void TollwenPiecesModule::Start(int value) {
    // Noted before either start, since CreateItemScreen hands the flag on to the builder.
    NoteLevelMenu(value);
    if (Config().GetInt("ActivePieces", 0) != 0) {
        StartAtWordLevel(value);
    } else {
        StartFirstLevel();
    }
}

RefPtr<Screen> TollwenPiecesModule::CreateItemScreen() {
    return BuildTollwenPiecesScreen(
        Config(), PiecesLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}

RefPtr<Screen> BuildTollwenPiecesScreen(Registry& config, const PiecesLevel& level) {
    const int n = level.level;
    const int set = n / kPicturesPerSet;
    const int picture = n % kPicturesPerSet;
    // Must come before the first key without a path is read. The pieces and the screen read such
    // keys later too, for example "Time" and "NoJajoMode", so the section has to stay current
    // while they live.
    config.SetCurrentSection(Format("\\TROVIK\\PIECES%02d\\", set));
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});

    const String back = Flag(config, "SubDirBackSpriteMode")
                            ? Format("gfx\\pieces\\%02d\\%02d\\back", set, picture)
                            : Format("gfx\\pieces\\%02d\\back", set);
    if (auto sprite = MakePictureSprite(POINT{0, 0}, back.c_str())) screen->AddChild(sprite);

    // With levels 1 to 16, level 1 gets only the next button, level 16 only the previous one and
    // those between get both. A single level gets neither.
    const int steps = (n > level.firstLevel ? kBarPrev : 0) | (n < level.lastLevel ? kBarNext : 0);
    if (Flag(config, "SingleButtonDescritpion")) {
        const String name = Format("pieces\\%02d", set);
        screen->AddChild(MakeMenuButton(config.GetPoint("ExitButtonPos", POINT{401, 413}),
                                        Flag(config, "UP") ? 2 : 3, false, true));
        screen->AddChild(
            MakeHelpButton(config.GetPoint("HelpButtonPos", POINT{300, 413}), true, name.c_str()));
        if (steps & kBarPrev)
            screen->AddChild(
                MakePrevButton(config.GetPoint("PrevButtonPos", POINT{200, 413}), name.c_str()));
        if (steps & kBarNext)
            screen->AddChild(
                MakeNextButton(config.GetPoint("NextButtonPos", POINT{400, 413}), name.c_str()));
    } else {
        const int y = config.GetInt("BaseLine", 410);
        if (level.levelMenu) {
            AddModuleButtonBar(config, *screen, steps | 0x1C, "pieces", y, nullptr);
        } else {
            AddButtonBar(config, *screen, steps | 0x0C, "pieces", y);
        }
    }

    const POINT jajoPos = config.GetPoint("JajoPos", POINT{357, 215});
    if (!Flag(config, "NoJajoMode")) {
        const String jajo = Format("gfx\\pieces\\%02d\\%02d\\jajo", set, picture);
        if (auto sprite = MakeOpenedPictureSprite(0, jajoPos, jajo.c_str()))
            screen->AddChild(sprite);
    }

    // The button rebuilds the screen it finds by name. Its default is the first edition's name, so
    // this one has to be given and must match the constructor's SetName.
    screen->AddChild(MakePiecesRepeatButton(config.GetPoint("ClearPos", POINT{482, 426}),
                                            "TollwenPiecesScreen"));

    auto pieces = MakeRef<TollwenPiecesScreen>(config, n, level.firstLevel);
    if (Flag(config, "\\TROVIK\\PIECES\\PowitaWav")) {
        // Update undoes this once the greeting is over, and Stop does if the screen is left
        // earlier.
        RequestCursorHidden(true);
        auto greeting = MakeRef<SampleSound>("wav\\pieces\\powita.wav", 100);
        greeting->Preload();
        pieces->SetGreeting(greeting);
    }
    pieces->Setup();
    // A silent start waits for the greeting, whose end raises the music:
    // without a greeting nothing would.
    const bool silent = pieces->Greeting() && Flag(config, "\\TROVIK\\PIECES\\POWITA");
    // The 96 is also the volume Update sets after the greeting, so both ways end equally loud.
    pieces->SetMusic(ModuleMusicName(config, "Pieces").c_str(), silent ? 0 : 96, true);
    screen->AddChild(pieces);
    return screen;
}
