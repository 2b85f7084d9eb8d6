/*
 * Moves a ball through a maze seen in perspective and runs the finish sequence. A click on the
 * mask is unmapped to a board cell and given to the ball, whose Update then walks one cell at a
 * time, choosing each next cell only from the direction to the target. Ball positions stay in
 * board coordinates and are mapped through the floor trapezoid for display, while the mask uses
 * the wall trapezoid. Reaching a 'k' cell shows the finish frame and hides the clock; closing the
 * frame resets the ball and brings the clock back. The sprites look each other up by name in the
 * current screen.
 */
#include "activities/games/labyrinth/lab_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/files/clock.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

RefPtr<Sprite> FindInCurrentScreen(const char* name) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    return screen ? screen->FindByName(name) : nullptr;
}

// Start is called only when the clock is shown, so Reset starts it again while ShowFinishFrame
// just hides it.
void ShowClock(bool shown) {
    RefPtr<Sprite> clock = FindInCurrentScreen("ClockSprite");
    if (!clock) return;
    ShowLabSprite(clock.get(), shown);
    if (shown) clock->Start();
}

}  // namespace

void ShowLabSprite(Sprite* sprite, bool shown) {
    if (!sprite) return;
    sprite->SetActive(shown);
    if (auto* pictureSprite = dynamic_cast<PictureSpriteBase*>(sprite))
        pictureSprite->SetShowPicture(shown);
}

void RollFrameIndex::Follow(POINT board) {
    if (frameCount_ <= 0) return;
    // Board (100, 60) gives (160 + 640) * 0.25 = 200 steps, which is frame 20 of a 30-frame film.
    // Reading the frame from the position makes the ball turn backwards when it rolls back.
    const int steps = static_cast<int>((static_cast<double>(board.x) + board.y + 640) * kFactor);
    // Moving left or up past 0 keeps stepping back through the film.
    index_ = ((steps % frameCount_) + frameCount_) % frameCount_;
}

int LabClipFrames::Count() { return clip_->Movie() ? clip_->Movie()->FrameCount() : 0; }

void LabClipFrames::SetIndex(int index) {
    if (index < 0 || index >= Count()) return;
    index_ = index;
    clip_->ShowFrame(index);
}

// All frames share the one clip, so a picture fetched for frame 3 shows frame 7 after GetFrame(7).
// Draw the result before asking for another.
RefPtr<Picture> LabClipFrames::GetFrame(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    clip_->ShowFrame(index);
    return clip_;
}

RefPtr<FrameVideoPicture> OpenLabClip(const char* name) {
    auto clip = MakeRef<FrameVideoPicture>(name, false, SurfacePicture::kKeyed, kClipReadAheadMs);
    if (!clip->Movie()) return nullptr;
    clip->Prepare();
    SetColorKeyFromPixel(POINT{0, 0}, *clip);
    return clip;
}

RefPtr<Picture> MakeBallPicture(const RefPtr<FrameVideoPicture>& clip,
                                const RefPtr<RollFrameIndex>& index) {
    return MakeRef<OffsetPicture>(POINT{13, 13},
                                  MakeRef<IndexedPicture>(MakeRef<LabClipFrames>(clip), index));
}

// The names are copied as plain pointers, so their strings must outlive the sprite.
MaskSprite::MaskSprite(RefPtr<SurfacePicture> mask, RefPtr<LabTrapezoid> floor,
                       RefPtr<LabTrapezoid> walls, RefPtr<LabGrid> grid, const LabNames& names)
    : PictureSprite(POINT{0, 0}),
      mask_(std::move(mask)),
      floor_(std::move(floor)),
      walls_(std::move(walls)),
      grid_(std::move(grid)),
      names_(names) {
    SetName(names.mask);
    picture_ = mask_;
}

void MaskSprite::OnLButtonDown(Cursor& cursor) {
    POINT board{};
    if (!walls_->Unmap(cursor.GetPos(), &board)) return;
    const LabCell cell = grid_->CellOf(board);
    // A wall cell cannot become a target. A free cell is accepted without checking that the ball
    // can get there.
    if (grid_->CellAt(cell) == 'x') return;
    if (auto* ball = dynamic_cast<KulaSprite*>(FindInCurrentScreen(names_.ball).get()))
        ball->SetTarget(cell);
}

void MaskSprite::DrawCell(LabCell cell) {
    if (!mask_) return;
    const POINT a = walls_->Map(grid_->CellCorner(cell));
    // The next cell's corner on both axes is this cell's lower right corner.
    const POINT b = walls_->Map(grid_->CellCorner(LabCell{cell.column + 1, cell.row + 1}));
    int w = 0, h = 0;
    mask_->GetSize(&w, &h);
    // Only the part inside the mask picture is copied.
    const RECT rect{std::max<LONG>(a.x - 3, 0), std::max<LONG>(a.y - 3, 0),
                    std::min<LONG>(b.x + 3, w), std::min<LONG>(b.y + 3, h)};
    // Neighbours of a cell at the board's edge can fall wholly outside the mask; their clipped
    // rectangle is empty and is not blitted.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const POINT at = GetPos();
    BlitPictureRect(rect, *mask_, POINT{at.x + rect.left, at.y + rect.top},
                    DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}

KulaSprite::KulaSprite(RefPtr<LabGrid> grid, RefPtr<LabTrapezoid> floor, RefPtr<FrameList> frames,
                       RefPtr<RollFrameIndex> index, RefPtr<Sound> rollSound, const LabNames& names)
    : PictureSprite(POINT{0, 0}),
      grid_(std::move(grid)),
      floor_(std::move(floor)),
      frames_(std::move(frames)),
      index_(std::move(index)),
      rollSound_(std::move(rollSound)),
      names_(names) {
    SetName(names.ball);
    picture_ = frames_;
    // With all four points equal, the first Update finds the ball at its target and starts no
    // step.
    pos_ = target_ = stepEnd_ = stepStart_ = grid_->CellCentre(grid_->Start());
}

void KulaSprite::SetTarget(LabCell cell) {
    // Steps only go towards the target: one on the board keeps the ball there.
    if (goal_ || !grid_->Contains(cell)) return;
    target_ = grid_->CellCentre(cell);
    // The step starts from the present position, even between two cells, so a new click changes
    // the course at once.
    StartStep(POINT{target_.x - pos_.x, target_.y - pos_.y});
}

void KulaSprite::Reset() {
    pos_ = target_ = stepEnd_ = stepStart_ = grid_->CellCentre(grid_->Start());
    stepTime_ = 0;
    duration_ = 0;
    goal_ = false;
    Place();
    ShowClock(true);
}

void KulaSprite::ShowFinishFrame() {
    ShowLabSprite(FindInCurrentScreen(names_.frame).get(), true);
    goal_ = true;
    ShowClock(false);
}

bool KulaSprite::CheckGoal() {
    if (grid_->CellAt(Cell()) != 'k') return false;
    // Update asks again while the ball stays in the cell; goal_ keeps the frame from being shown
    // more than once.
    if (!goal_) ShowFinishFrame();
    return true;
}

void KulaSprite::Place() {
    SetPos(floor_->Map(pos_));
    if (index_) index_->Follow(pos_);
}

// Vector (50, -20) tries the column to the right, then the row above. There is no search for a way
// round: with both blocked the ball stays in its cell, even if a longer path exists.
LabCell KulaSprite::NextCell(LabCell from, POINT vector) const {
    const int sx = Sign(vector.x);
    const int sy = Sign(vector.y);
    const bool horizontal =
        std::abs(static_cast<long long>(vector.x)) > std::abs(static_cast<long long>(vector.y));
    const LabCell alongX{from.column + sx, from.row};
    const LabCell alongY{from.column, from.row + sy};
    const LabCell first = horizontal ? alongX : alongY;
    const LabCell second = horizontal ? alongY : alongX;
    if ((horizontal ? sx : sy) != 0 && grid_->CellAt(first) != 'x') return first;
    if ((horizontal ? sy : sx) != 0 && grid_->CellAt(second) != 'x') return second;
    return from;
}

int KulaSprite::FilmEntry(POINT vector) {
    return std::abs(static_cast<long long>(vector.y)) < std::abs(static_cast<long long>(vector.x))
               ? 1
               : 0;
}

void KulaSprite::StartStep(POINT vector) {
    // The vector only picks the neighbour; the step itself runs from the exact position to that
    // cell's centre.
    const LabCell next = NextCell(Cell(), vector);
    stepStart_ = pos_;
    stepEnd_ = grid_->CellCentre(next);
    stepTime_ = NowMs();
    const double dx = static_cast<double>(stepEnd_.x) - pos_.x;
    const double dy = static_cast<double>(stepEnd_.y) - pos_.y;
    // The length is cut to whole pixels first: dx 30 and dy 40 give 50 pixels, thus 400 ms.
    duration_ = static_cast<int>(std::sqrt(dx * dx + dy * dy)) * kMsPerPixel;
    // The film follows the step really taken, which can differ from the wanted direction when a
    // wall forces the other axis.
    if (frames_) frames_->SetIndex(FilmEntry(POINT{stepEnd_.x - pos_.x, stepEnd_.y - pos_.y}));
}

void KulaSprite::Update() {
    if (pos_.x == target_.x && pos_.y == target_.y) {
        if (rollSound_) rollSound_->Stop(0);
    } else if (pos_.x != stepEnd_.x || pos_.y != stepEnd_.y) {
        // The unsigned difference read as a signed int stays right when the millisecond clock
        // wraps.
        long long elapsed = static_cast<int>(NowMs() - stepTime_);
        if (elapsed < duration_) {
            if (rollSound_) {
                if (!rollSound_->IsPlaying()) rollSound_->Play();
                rollSound_->SetVolume(92, 0);
            }
        } else {
            // Capping the time lands the ball exactly on stepEnd_. The comparisons above need
            // exact equality to see that the step is over.
            elapsed = duration_;
        }
        if (duration_ <= 0) {
            pos_ = stepEnd_;
        } else {
            // From 100 to 140 in 320 ms, 80 ms gives 100 + 40 * 80 / 320 = 110. Working from
            // stepStart_ instead of the last position keeps rounding errors from adding up.
            pos_.x = static_cast<LONG>(stepStart_.x +
                                       (static_cast<long long>(stepEnd_.x) - stepStart_.x) *
                                           elapsed / duration_);
            pos_.y = static_cast<LONG>(stepStart_.y +
                                       (static_cast<long long>(stepEnd_.y) - stepStart_.y) *
                                           elapsed / duration_);
        }
        Place();
    } else if (!CheckGoal()) {
        // The direction is worked out afresh at each cell centre. In a 'k' cell no further step
        // starts, even if the target lies beyond it.
        StartStep(POINT{target_.x - pos_.x, target_.y - pos_.y});
    }
    // Checked during a step too, so the goal counts once the ball crosses into the cell, before it
    // reaches the centre.
    CheckGoal();
}

void KulaSprite::Draw() {
    auto* mask = dynamic_cast<MaskSprite*>(FindInCurrentScreen(names_.mask).get());
    const LabCell cell = Cell();
    // With 10 columns, a ball in column 5 draws columns 4, 5, 6 and one in column 6 draws 7, 6, 5.
    // The neighbour towards the middle of the board comes last.
    const int d = cell.column <= grid_->Columns() / 2 ? 1 : -1;
    for (int r = cell.row - 1; r <= cell.row + 1; ++r) {
        for (const int c : {cell.column - d, cell.column, cell.column + d}) {
            if (mask) mask->DrawCell(LabCell{c, r});
            // The ball is drawn right after its own cell, so cells drawn earlier lie under it and
            // the later ones, including the row below, cover it.
            if (c == cell.column && r == cell.row && showPicture_ && frames_)
                DrawPicture(*frames_, floor_->Map(pos_));
        }
    }
}

FrameSprite::FrameSprite(POINT pos, RefPtr<Picture> picture, const LabNames& names)
    : PictureSprite(pos), names_(names) {
    SetName(names.frame);
    picture_ = std::move(picture);
}

void FrameSprite::SetActive(bool active) {
    PictureSprite::SetActive(active);
    // Hiding must not start the film, since Close comes through here as well.
    if (active && picture_) picture_->Start();
}

void FrameSprite::Close() {
    ShowLabSprite(this, false);
    if (auto* ball = dynamic_cast<KulaSprite*>(FindInCurrentScreen(names_.ball).get()))
        ball->Reset();
}

void FrameSprite::Update() {
    if (picture_ && picture_->IsFinished()) Close();
}

void FrameSprite::OnLButtonDown(Cursor&) { Close(); }

RefPtr<Picture> MakeLabCharacter(const char* name, int direction, int x, POINT offset) {
    RefPtr<BitmapPicture> bitmap = LoadKeyedPicture(name, 2, POINT{0, 0});
    if (!bitmap) return nullptr;
    int w = 0, h = 0;
    bitmap->GetSize(&w, &h);
    // With direction 1, x = 400 gives 80 and mirrors the figure; x = 320 gives 0 and leaves it as
    // it is.
    const bool mirror = static_cast<long long>(x - 320) * direction >= 1;
    DDBLTFX fx;
    fx.dwDDFX = mirror ? DDBLTFX_MIRRORLEFTRIGHT : 0;
    auto blit = MakeRef<BlitFxPicture>(bitmap, RECT{0, 0, w, h},
                                       DDBLT_KEYSRC | (mirror ? DDBLT_DDFX : 0), &fx);
    return MakeRef<OffsetPicture>(offset, blit);
}
