/*
 * Runs a drag-and-turn puzzle in which seven pieces are compared with the level's stored places.
 * BuildTangramScreen reads starts and targets from the registry and gives each piece one index
 * that selects its pictures, start, target and state map. A piece follows the mouse while dragged;
 * on release Drop checks that its visible pixels lie inside the play area, sends it home if they
 * do not, and asks the screen whether the figure is complete. The screen keeps plain pointers to
 * the pieces, whose lifetime rests on its child list, while the pieces refer back through a weak
 * reference.
 */
#include "activities/games/tangram/tangram_screen.h"

#include <cstdio>
#include <cstdlib>

#include "engine/config/asset_paths.h"
#include "engine/pictures/surface_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/state_folder.h"

namespace {

// Must equal the size of the screen's piece and target arrays, which the loops below index up to
// this bound.
constexpr int kPieces = 7;
constexpr int kMatchDistance = 10;
// Only this exact value counts as background when a piece's edges are sought; 0xFEFEFE already
// belongs to the piece.
constexpr COLORREF kWhite = 0xFFFFFF;

RefPtr<Sound> Preloaded(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

// An index outside the list gives null, so short or absent settings reach NodeAsInt and NodeAsList
// with a fallback beside them.
const RegistryValue* ElementAt(const RegistryValueList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

int IntAt(const RegistryValueList& list, int index) { return NodeAsInt(ElementAt(list, index), 0); }

int Sign(int v) { return (v > 0) - (v < 0); }

// The outermost pixels that are not pure white, as points of the picture;
// (-1, -1) for a side without one.
struct Extremes {
    POINT left{-1, -1};
    POINT top{-1, -1};
    POINT right{-1, -1};
    POINT bottom{-1, -1};
};

bool FindExtremes(Picture* picture, Extremes& out) {
    // The cast of a null picture gives null, so a piece without a current frame ends in the false
    // return below.
    auto* surfacePicture = dynamic_cast<SurfacePicture*>(picture);
    Surface* surface = surfacePicture ? surfacePicture->GetSurface() : nullptr;
    if (!surface || !*surface) return false;
    HDC dc = nullptr;
    if (FAILED((*surface)->GetDC(&dc)) || !dc) return false;
    int width = 0;
    int height = 0;
    surfacePicture->GetSize(&width, &height);
    auto opaque = [dc](int x, int y) {
        const COLORREF c = ::GetPixel(dc, x, y);
        return c != CLR_INVALID && c != kWhite;
    };
    // Both scans stop at the first pixel found, so the left point is the topmost pixel of the
    // leftmost used column. A picture whose only non-white pixel is (4, 9) gives (4, 9) for all
    // four sides.
    auto scanColumns = [&](int from, int to, int step) {
        for (int x = from; x != to; x += step)
            for (int y = 0; y < height; ++y)
                if (opaque(x, y)) return POINT{x, y};
        return POINT{-1, -1};
    };
    auto scanRows = [&](int from, int to, int step) {
        for (int y = from; y != to; y += step)
            for (int x = 0; x < width; ++x)
                if (opaque(x, y)) return POINT{x, y};
        return POINT{-1, -1};
    };
    out.left = scanColumns(0, width, 1);
    out.top = scanRows(0, height, 1);
    // The right and bottom scans run backward, so their end bound is -1 for column or row 0 to be
    // included.
    out.right = scanColumns(width - 1, -1, -1);
    out.bottom = scanRows(height - 1, -1, -1);
    // From GetDC to here there is no early return; one added in between would leave the surface's
    // device context held.
    surface->ReleaseDC(dc, false);
    return true;
}

}  // namespace

TangramPiece::TangramPiece(Registry& config, int index, POINT home, int frameCount,
                           TangramScreen* screen)
    : StateSprite(home, false),
      index_(index),
      ok_(Preloaded("ok.wav")),
      wrong_(Preloaded("zle.wav")),
      screen_(WeakRef::FromObject(screen)),
      screenObject_(screen),
      home_(home),
      frameCount_(frameCount < 1 ? 1 : frameCount) {
    const RegistryValueList states =
        NodeAsList(ElementAt(config.GetList("\\TROVIK\\TANGRAM\\PiecesStates"), index), {});
    // A list of fewer than two entries leaves the map empty, and LogicalState then uses the turn
    // itself.
    if (states.size() >= 2)
        for (const auto& state : states) stateMap_.push_back(NodeAsInt(state.get(), 0));
}

// The map lets different turns count as the same state: with {0, 1, 0, 1}, turns 0 and 2 both give
// 0, so either matches a target of state 0. A turn past the map's end also gives 0.
int TangramPiece::LogicalState() const {
    if (stateMap_.empty()) return turn_;
    return static_cast<size_t>(turn_) < stateMap_.size() ? stateMap_[static_cast<size_t>(turn_)]
                                                         : 0;
}

void TangramPiece::OnLButtonDown(Cursor& cursor) {
    // A piece on its way home cannot be picked up, so Update and the mouse never move it at the
    // same time.
    if (returning_) return;
    last_ = cursor.GetPos();
    dragging_ = true;
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    if (auto* container = dynamic_cast<Screen*>(parent.get())) container->BringToFront(this);
    if (RefPtr<Picture> picture = GetPicture()) picture->Touch();
}

bool TangramPiece::OnMouseMove(Cursor& cursor) {
    if (!dragging_) return true;
    const POINT p = cursor.GetPos();
    // Moving by the difference keeps the grabbed spot under the cursor: from (100, 100) to (104,
    // 98) the piece moves by (4, -2). last_ must then be renewed, or the same distance would be
    // added again.
    MoveBy(POINT{p.x - last_.x, p.y - last_.y});
    last_ = p;
    return true;
}

void TangramPiece::OnRButtonDown(Cursor& cursor) {
    if (!dragging_) return;
    // Wraps after the last frame: with four frames, turn 3 is followed by 0. The constructor keeps
    // frameCount_ at 1 or more, so the remainder is defined.
    turn_ = (turn_ + 1) % frameCount_;
    SetState(turn_);
    OnMouseMove(cursor);
}

void TangramPiece::OnLButtonUp(Cursor&) {
    if (dragging_) Drop();
}

// Judges the drop by the visible outline, not by the picture's rectangle, so white margins may
// hang over the edge.
void TangramPiece::Drop() {
    Extremes e;
    RefPtr<FrameList> frames = GetFrameList();
    RefPtr<Picture> current = frames ? frames->Current() : nullptr;
    // Without a surface to read the drop cannot be judged; the piece is let
    // go where it lies.
    if (!FindExtremes(current.get(), e)) {
        dragging_ = false;
        return;
    }
    const POINT at = GetPos();
    // Picture points become screen points: a piece at (100, 50) with its left pixel at (5, 20)
    // gives (105, 70). A side without a pixel becomes (0, 0), which fails the limits below, so a
    // wholly white picture is sent home.
    auto onScreen = [at](POINT p) { return p.x < 0 ? POINT{0, 0} : POINT{at.x + p.x, at.y + p.y}; };
    const POINT left = onScreen(e.left), top = onScreen(e.top), right = onScreen(e.right),
                bottom = onScreen(e.bottom);
    bool valid = true;
    for (const POINT p : {left, top, right, bottom})
        valid = valid && p.y >= 3 && p.y <= 418 && p.x >= 7;
    // The lowest pixel has a tighter right limit, 400 instead of 440.
    valid = valid && left.x <= 440 && top.x <= 440 && right.x <= 440 && bottom.x <= 400;
    if (!valid) {
        // Only starts the return; Update does the moving. The turn is reset at once, so the piece
        // travels home already in its first state.
        returning_ = true;
        turn_ = 0;
        SetState(0);
        wrong_->Play();
    }
    dragging_ = false;
    if (valid) ok_->Play();
    // screenObject_ is used only after the weak reference has answered, since the plain pointer
    // cannot tell whether the screen still exists.
    if (screen_.Lock()) screenObject_->CheckSolved();
}

void TangramPiece::Update() {
    StateSprite::Update();
    if (!returning_) return;
    const POINT p = GetPos();
    // The axes move independently: 3 pixels right and 1 up from home's point of view takes three
    // updates, the first one diagonal. An axis already at home gets a step of 0.
    MoveBy(POINT{Sign(home_.x - p.x), Sign(home_.y - p.y)});
    const POINT now = GetPos();
    if (now.x == home_.x && now.y == home_.y) returning_ = false;
}

void TangramPiece::Stop() {
    StateSprite::Stop();
    // From here on Drop finds no screen and skips the check.
    screen_.Assign(nullptr);
}

TangramScreen::TangramScreen(Registry& config, int level)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      config_(config),
      success_(Preloaded("hura.wav")),
      level_(level) {
    if (config.GetInt("\\TROVIK\\TANGRAM\\FreeMode", 0) != 0)
        prompt_ = MakeRef<SampleSound>("swoj.wav", 100);
}

// The turn must agree exactly, the place within 10 pixels on each axis: a target x of 100 accepts
// 90 to 110. A missing piece never matches.
bool TangramScreen::Matches(int piece, int target) const {
    const TangramPiece* p = pieces_[static_cast<size_t>(piece)];
    const TangramTarget& t = targets_[static_cast<size_t>(target)];
    if (!p || p->LogicalState() != t.state) return false;
    const POINT at = p->GetPos();
    return std::abs(at.x - t.x) <= kMatchDistance && std::abs(at.y - t.y) <= kMatchDistance;
}

bool TangramScreen::CheckSolved() {
    // Pieces 3 and 5, and 4 and 6, may change targets, but each target
    // takes a piece of its own.
    auto pairMatches = [this](int a, int b) {
        return (Matches(a, a) && Matches(b, b)) || (Matches(a, b) && Matches(b, a));
    };
    const bool solved = Matches(0, 0) && Matches(1, 1) && Matches(2, 2) && pairMatches(3, 5) &&
                        pairMatches(4, 6);
    if (!solved) return false;
    for (TangramPiece* piece : pieces_) {
        if (!piece) continue;
        // Solved pieces are switched off as well as hidden.
        piece->SetActive(false);
        piece->SetShowPicture(false);
    }
    success_->Play();
    return true;
}

void TangramScreen::Stop() {
    Screen::Stop();
    if (music_) music_->Stop(0);
    // Written after the base class has stopped, so the pieces must still exist at this point for
    // their places to be read.
    if (config_.GetInt("\\TROVIK\\TANGRAM\\SetupMode", 0) != 0) WriteDump();
}

void TangramScreen::WriteDump() {
    char name[32];
    std::snprintf(name, sizeof name, "\\tangram%02d.out", level_);
    const std::string path = StateFilePath(name);
    if (path.empty()) return;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    std::fputs("{ ", out);
    // Each entry holds x, y and state in the order in which the builder reads targets: a piece at
    // (120, 45) in state 2 gives {120,45,2}. Only the last entry has no comma after it.
    for (int i = 0; i < kPieces; ++i) {
        const TangramPiece* piece = pieces_[static_cast<size_t>(i)];
        const POINT at = piece ? piece->GetPos() : POINT{0, 0};
        std::fprintf(out, i < kPieces - 1 ? "{%02d,%02d,%d}, " : "{%02d,%02d,%d} ",
                     static_cast<int>(at.x), static_cast<int>(at.y),
                     piece ? piece->LogicalState() : 0);
    }
    std::fputs("}", out);
    std::fclose(out);
}

void TangramButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    pressed_ = true;
    RefPtr<Sprite> parent = ParentInCurrentScreen(hint_.get());
    // The hint was added before the pieces, so it has to be brought to the front to appear over
    // them.
    if (auto* container = dynamic_cast<Screen*>(parent.get())) container->BringToFront(hint_.get());
    hint_->SetShowPicture(true);
}

void TangramButton::OnLButtonUp(Cursor& cursor) {
    Button::OnLButtonUp(cursor);
    RefPtr<Sprite> parent = ParentInCurrentScreen(hint_.get());
    // Undoes the reordering of the press, so the hint no longer lies above the pieces.
    if (auto* container = dynamic_cast<Screen*>(parent.get())) container->SendToBack(hint_.get());
    hint_->SetShowPicture(false);
    pressed_ = false;
}

void TangramButton::OnMouseLeave(Cursor& cursor) {
    // Hides the picture only; the drawing order and pressed_ are restored in OnLButtonUp.
    Button::OnMouseLeave(cursor);
    hint_->SetShowPicture(false);
}

RefPtr<Screen> BuildTangramScreen(Registry& config, const TangramLevel& level) {
    // The section and folder are set before anything is created, as the names loaded below carry
    // no folder and the screen's constructor already loads a sound.
    config.SetCurrentSection("\\TROVIK\\TANGRAM\\");
    SetModuleFolder("TANGRAM");
    auto screen = MakeRef<TangramScreen>(config, level.level);

    if (auto back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);
    char name[32];
    std::snprintf(name, sizeof name, "przykl_%02d", level.level);
    screen->AddChild(MakeKeyedPictureSprite(POINT{7, 3}, name, 2));
    std::snprintf(name, sizeof name, "przykl_%02da", level.level);
    auto hint = MakeKeyedPictureSprite(POINT{7, 3}, name, 2);
    hint->SetShowPicture(false);
    screen->AddChild(hint);

    auto button = MakeRef<TangramButton>(POINT{494, 230}, hint);
    if (RefPtr<FrameList> frames = LoadButtonFrames("przycisk_", true))
        button->SetFrameList(frames);
    for (int state = 0; state < 3; ++state)
        AddState(*button, MakeRef<SampleSound>("wav\\tangram\\podp.wav", 100), state, -1);
    button->PreloadSounds();
    screen->AddChild(button);

    const RegistryValueList starts = config.GetList("\\TROVIK\\TANGRAM\\StartPos");
    const RegistryValueList targets =
        NodeAsList(ElementAt(config.GetList("\\TROVIK\\TANGRAM\\Pos"), level.level - 1), {});
    // In a start entry, elements 0 and 1 are the place and element 3 is the frame count.
    for (int i = 0; i < kPieces; ++i) {
        const RegistryValueList start = NodeAsList(ElementAt(starts, i), {});
        const int frameCount = IntAt(start, 3);
        auto piece = MakeRef<TangramPiece>(config, i, POINT{IntAt(start, 0), IntAt(start, 1)},
                                           frameCount, screen.get());
        std::snprintf(name, sizeof name, "elem_%01d_", i);
        if (RefPtr<FrameList> frames =
                LoadNumberedFrames(name, 0, frameCount < 1 ? 1 : frameCount, 2))
            piece->SetFrameList(frames);
        const RegistryValueList target = NodeAsList(ElementAt(targets, i), {});
        screen->SetTarget(i, TangramTarget{IntAt(target, 0), IntAt(target, 1), IntAt(target, 2)});
        // SetPiece stores a plain pointer; AddChild below gives the piece its lasting owner once
        // the local reference is gone.
        screen->SetPiece(i, piece.get());
        screen->AddChild(piece);
    }

    const int steps = (level.level > level.firstLevel ? kBarPrev : 0) |
                      (level.level < level.lastLevel ? kBarNext : 0);
    AddModuleButtonBar(config, *screen, steps, "tangram", 430, nullptr);
    screen->AddChild(MakeMenuButton(POINT{401, 429}, 2, false, true));
    screen->AddChild(MakeHelpButton(POINT{180, 428}, true, "tangram"));

    // The prompt exists only in free mode, and it is played on the last level alone.
    if (screen->Prompt() && level.level == level.lastLevel) screen->Prompt()->Play();
    screen->SetMusic(ModuleMusicName(config, "TANGRAM").c_str(), 91, true);
    return screen;
}
