/*
 * Shows a whole picture, then breaks it into pieces scattered over a window, with an outline and a
 * time bar. BuildPiecesScreen makes an outer screen with the background and buttons and puts the
 * PiecesScreen in it as a child, so the repeat button can rebuild the puzzle without touching the
 * rest. Setup must come before Start, which plays the crack sound made there and sets the timer
 * for the break. Break then replaces the whole picture, and every piece and the bar it makes share
 * the PlacedCount from Setup.
 */
#include "activities/games/broken_picture/pieces_screen.h"

#include <algorithm>
#include <cstdio>

#include "activities/games/broken_picture/piece_sprite.h"
#include "engine/config/random.h"
#include "engine/display/pixel_packing.h"
#include "engine/sound/sound_system.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

// A position of (0, 0) counts as not set and gives the standard rectangle. Otherwise the size is
// added to the position: (356, 29) with size (246, 171) ends at (602, 200).
RECT RectOf(Registry& config, const char* posKey, const char* sizeKey, RECT standard) {
    const POINT pos = config.GetPoint(posKey, POINT{0, 0});
    if (IsZero(pos)) return standard;
    const POINT size = config.GetPoint(sizeKey, POINT{0, 0});
    return RECT{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
}

}  // namespace

StreamsSuspended::StreamsSuspended() { TheSoundSystem().SuspendStreams(); }
// Resuming in the destructor keeps the pair balanced on whichever way the scope is left.
StreamsSuspended::~StreamsSuspended() { TheSoundSystem().ResumeStreams(); }

PiecesScreen::PiecesScreen(Registry& config, int level, int firstLevel)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      config_(config),
      level_(level),
      firstLevel_(firstLevel) {
    SetName("PiecesScreen");
    char folder[32];
    std::snprintf(folder, sizeof folder, "gfx\\pieces\\%02d", level);
    folder_ = String(folder);
}

int PiecesScreen::Placed() const { return placed_ ? placed_->placed_ : 0; }

void PiecesScreen::AddWholePicture() {
    const String whole = ConcatStrings(folder_.c_str(), "\\pict.bmp");
    auto pictOk = MakeKeyedPictureSprite(POINT{44, 30}, whole.c_str(), 0);
    // The name doubles as the state of the puzzle: while a child called PictOk exists, the picture
    // is still whole and the repeat button does not rebuild.
    pictOk->SetName("PictOk");
    AddChild(pictOk);
}

void PiecesScreen::Setup() {
    AddWholePicture();
    crack_ = MakeRef<SampleSound>("wav\\pieces\\krrpi.wav", 100);
    // A fresh count for each round starts at 0, and pieces or a bar from the last round that are
    // still held elsewhere cannot change it.
    placed_ = MakeRef<PlacedCount>();
}

void PiecesScreen::Start() {
    Screen::Start();
    crack_->Play();
    if (SceneHost* host = TheSceneHost()) host->AddTimerOnce(this, kBreakDelayMs, 0);
    if (greeting_) greeting_->Play();
}

void PiecesScreen::Rebuild() {
    // Timers go first, so that a break left over from the last round cannot hit the new picture
    // early; Start then sets a new one. The greeting, if there is one, is played again as well.
    if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
    RemoveAllChildren();
    Setup();
    Start();
}

// The key arrives as an RGB colour and is packed into a pixel value before it is set on the
// bitmap. Null means the bitmap did not load, and MakePiece then adds no piece.
RefPtr<BitmapPicture> LoadPieceBitmap(const char* name, COLORREF key) {
    RefPtr<BitmapPicture> bitmap = LoadBitmapPicture(name, true, SurfacePicture::kKeyed, true);
    if (!bitmap) return nullptr;
    bitmap->SetColourKey(
        static_cast<long>(PixelColourFromRgb(GetRValue(key), GetGValue(key), GetBValue(key))));
    SetColorKeyFromPixel(POINT{-1, -1}, *bitmap);
    return bitmap;
}

int PiecesScreen::PieceCount() {
    // Levels count from 1 and the stored lists from 0, so level 1 reads element 0. The keys, the
    // stored points and the picture index follow the same rule.
    return ListInt(config_.GetList("\\TROVIK\\PIECES\\PiecesNo"), static_cast<size_t>(level_ - 1));
}

COLORREF PiecesScreen::PieceKey() {
    return NodeAsColour(ListElement(config_.GetList("\\TROVIK\\PIECES\\PiecesKeys"),
                                    static_cast<size_t>(level_ - 1)),
                        0);
}

POINT PiecesScreen::StoredPoint(int index) { return StoredPiecePoint(config_, level_ - 1, index); }

RefPtr<PieceSprite> PiecesScreen::NewPiece(POINT rest, RefPtr<BitmapPicture> picture, int index,
                                           int pieces) {
    return MakeRef<PieceSprite>(config_, rest, std::move(picture), index, pieces, level_ - 1,
                                placed_);
}

RefPtr<TimerBar> PiecesScreen::NewBar(const RECT& rect, int limitMs, int pieces) {
    return MakeRef<TimerBar>(rect, limitMs, pieces, placed_);
}

RefPtr<BrokenSprite> PiecesScreen::NewBroken() {
    const String outline = ConcatStrings(folder_.c_str(), "\\broken.bmp");
    RefPtr<BitmapPicture> broken = LoadKeyedPicture(outline.c_str(), 2, POINT{0, 0});
    // The outline takes the same point as the whole picture, (44, 30), so it appears exactly where
    // that picture was.
    return MakeRef<BrokenSprite>(POINT{44, 30}, broken, level_ - 1);
}

void PiecesScreen::MakePiece(const char* name, int index, int pieces, const RECT& window,
                             COLORREF key, bool setup) {
    RefPtr<BitmapPicture> bitmap = LoadPieceBitmap(name, key);
    if (!bitmap) return;
    int width = 0;
    int height = 0;
    bitmap->GetSize(&width, &height);
    // The piece's size is taken off the window so that it fits inside: a piece 100 wide in a
    // window 246 wide leaves 146 for the random offset. A piece larger than the window gets a
    // range of 0 instead of a negative one.
    POINT rest{
        window.left + RandomInt(std::max(0, static_cast<int>(window.right - window.left) - width)),
        window.top + RandomInt(std::max(0, static_cast<int>(window.bottom - window.top) - height))};
    // In set-up mode the piece starts at its stored point instead of a random place, so existing
    // positions can be seen and adjusted.
    if (setup) rest = StoredPoint(index);
    RefPtr<PieceSprite> piece = NewPiece(rest, bitmap, index, pieces);
    piece->Start();
    AddChild(piece);
}

void PiecesScreen::Break() {
    // Holds the streams suspended for the whole of the loading below, and resumes them when the
    // function ends.
    StreamsSuspended suspended;
    RemoveNamedChild("PictOk");
    const bool setup = config_.GetInt("\\TROVIK\\PIECES\\SetupMode", 0) != 0;
    const RECT window =
        RectOf(config_, "PiecesWindowPos", "PiecesWindowSize", RECT{356, 29, 602, 200});

    const int pieces = PieceCount();
    const COLORREF key = PieceKey();
    for (int i = 1; i <= pieces; ++i) {
        char name[64];
        // File names count from 1 and piece indices from 0, so 01.bmp becomes piece 0.
        std::snprintf(name, sizeof name, "%s\\%02d.bmp", folder_.c_str(), i);
        MakePiece(name, i - 1, pieces, window, key, setup);
    }

    const RECT barRect = RectOf(config_, "BarPos", "BarSize", RECT{47, 399, 600, 413});
    // The set-up limit is close to three hours in milliseconds, so that the bar does not fill and
    // block dragging while positions are arranged. The ordinary default is 30 seconds.
    const int limit = setup ? 9999999 : config_.GetInt("Time", 30000);
    RefPtr<TimerBar> bar = NewBar(barRect, limit, pieces);
    AddChild(bar);

    RefPtr<BrokenSprite> brokenSprite = NewBroken();
    AddChild(brokenSprite);
    // In set-up mode the pieces lie on their stored points, so the outline goes behind them.
    if (setup) SendToBack(brokenSprite.get());

    brokenSprite->Start();
    // The bar is started last, so the time spent loading the pieces is not taken from the player.
    bar->Start();
}

void PiecesRepeatButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<Screen> current = SceneCurrentScreen();
    RefPtr<Sprite> found = current ? current->FindByName(screenName_.c_str()) : nullptr;
    auto* pieces = dynamic_cast<PiecesScreen*>(found.get());
    // A press during the delay before the break leaves the picture alone, as PictOk is still
    // there.
    if (pieces && !pieces->FindByName("PictOk")) pieces->Rebuild();
}

RefPtr<PiecesRepeatButton> MakePiecesRepeatButton(POINT pos, const char* screenName) {
    auto repeat = MakeRef<PiecesRepeatButton>(pos, screenName);
    if (RefPtr<FrameList> frames = LoadButtonFrames("gfx\\common\\clear", true))
        repeat->SetFrameList(frames);
    AddState(*repeat, MakeRef<SampleSound>("wav\\pieces\\repeat.wav", 100), 1, -1);
    repeat->PreloadSounds();
    return repeat;
}

RefPtr<Screen> BuildPiecesScreen(Registry& config, const PiecesLevel& level) {
    // Set before anything else, because JajoPos below and the short keys in Break are looked up in
    // this section.
    config.SetCurrentSection("\\TROVIK\\PIECES\\");
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    if (auto back = MakePictureSprite(POINT{0, 0}, "gfx\\pieces\\back")) screen->AddChild(back);

    // Each step button appears only when there is a level in that direction: at level 1 of 1 to 5,
    // only the next one is shown.
    const int steps = (level.level > level.firstLevel ? kBarPrev : 0) |
                      (level.level < level.lastLevel ? kBarNext : 0);
    if (level.levelMenu) {
        AddModuleButtonBar(config, *screen, steps | 0x1C, "pieces", 430, nullptr);
    } else {
        AddButtonBar(config, *screen, steps | 0x0C, "pieces", 430);
    }

    char jajo[48];
    std::snprintf(jajo, sizeof jajo, "gfx\\pieces\\%02d\\jajo", level.level);
    if (auto sprite = MakeOpenedPictureSprite(0, config.GetPoint("JajoPos", POINT{357, 215}), jajo))
        screen->AddChild(sprite);

    // The name must be the one the PiecesScreen constructor sets, since the button searches for
    // its puzzle by it.
    screen->AddChild(MakePiecesRepeatButton(POINT{482, 426}, "PiecesScreen"));

    auto pieces = MakeRef<PiecesScreen>(config, level.level, level.firstLevel);
    if (config.GetInt("\\TROVIK\\PIECES\\PowitaWav", 0) != 0) {
        auto greeting = MakeRef<SampleSound>("wav\\pieces\\powita.wav", 100);
        // Loaded ahead, so that Start can play it without waiting for the file.
        greeting->Preload();
        pieces->SetGreeting(greeting);
    }
    // The picture and sounds must exist before the screen is started, as Start uses crack_ without
    // a check.
    pieces->Setup();
    pieces->SetMusic(ModuleMusicName(config, "Pieces").c_str(), 92, true);
    screen->AddChild(pieces);
    return screen;
}
