/*
 * Lets pieces be dragged onto an outline while a time bar fills. A press picks a piece up from its
 * rest, moves carry it along, and the release either snaps it home and counts it or puts it back.
 * The pieces and the TimerBar share one PlacedCount: when it reaches the total the bar stops, and
 * a full bar in turn refuses further drags and drops. The pieces find the bar and the outline by
 * name on the current screen, so those names must match.
 */
#include "activities/games/broken_picture/piece_sprite.h"

#include <cstdio>

#include "engine/files/clock.h"
#include "engine/sound/sound_system.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/delayed_sound.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

namespace {

constexpr DWORD kBarColour = 65280;
constexpr int kSnapDistance = 12;

// Keeps a delayed sound alive as long as the screen that holds it.
class HeldSound : public ScreenTicker {
  public:
    explicit HeldSound(RefPtr<DelayedSound> sound) : sound_(std::move(sound)) {}
    void Tick() override {}

  private:
    RefPtr<DelayedSound> sound_;
};

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// The stored list is nested, pictures outside and pieces inside, both counted from 0. Negative
// indices are refused before the cast to size_t, which would turn them into huge ones.
POINT StoredPiecePoint(Registry& config, int pictureIndex, int piece) {
    const RegistryValueList pictures = config.GetList("\\TROVIK\\PIECES\\PiecesPos");
    if (pictureIndex < 0 || static_cast<size_t>(pictureIndex) >= pictures.size())
        return POINT{0, 0};
    const RegistryValueList points =
        NodeAsList(pictures[static_cast<size_t>(pictureIndex)].get(), {});
    if (piece < 0 || static_cast<size_t>(piece) >= points.size()) return POINT{0, 0};
    return NodeAsPoint(points[static_cast<size_t>(piece)].get(), POINT{0, 0});
}

ProgressBar::ProgressBar(const RECT& rect, int maximum)
    : PictureSprite(POINT{rect.left, rect.top}),
      width_(rect.right - rect.left),
      height_(rect.bottom - rect.top),
      maximum_(maximum) {
    SetName("ProgressBar");
    SetCurrent(0);
}

void ProgressBar::SetCurrent(int current) {
    current_ = current;
    // The product needs 64 bits, since long limits times the width pass the int range. For a width
    // of 553 and a maximum of 30000, a current value of 15000 gives 276. A maximum of zero or less
    // shows the full width.
    const int width = maximum_ > 0
                          ? static_cast<int>(static_cast<long long>(current_) * width_ / maximum_)
                          : width_;
    // The picture is rebuilt only when the width changes by a whole pixel. As shownWidth_ begins
    // at -1, the first call builds one even for width 0.
    if (width == shownWidth_) return;
    shownWidth_ = width;
    picture_ = MakeRef<FilledRectPicture>(SIZE{width, height_}, kBarColour);
}

TimerBar::TimerBar(const RECT& rect, int limitMs, int pieces, RefPtr<PlacedCount> placed,
                   const char* timeOutSound)
    : ProgressBar(rect, limitMs),
      pieces_(pieces),
      placed_(std::move(placed)),
      timeOut_(MakeRef<SampleSound>(timeOutSound, 100)) {}

// Must run before the first Update, since with start_ still 0 the elapsed time would be the whole
// clock reading.
void TimerBar::Start() { start_ = NowMs(); }

int TimerBar::Elapsed() { return static_cast<int>(NowMs() - start_); }

void TimerBar::Update() {
    if (placed_->placed_ >= pieces_) return;
    int elapsed = Elapsed();
    if (elapsed >= maximum_) {
        // Here current_ still holds the previous frame's value, so the sound plays only on the
        // frame that crosses the limit. With a limit of 30000 and frames at 29990, 30006 and
        // 30022, it plays at 30006 alone.
        if (current_ < maximum_) {
            SoundSystem& sound = TheSoundSystem();
            sound.SuspendStreams();
            timeOut_->Play();
            sound.ResumeStreams();
        }
        elapsed = maximum_;
    }
    SetCurrent(elapsed);
}

BrokenSprite::BrokenSprite(POINT pos, RefPtr<Picture> picture, int pictureIndex)
    : PictureSprite(pos), pictureIndex_(pictureIndex) {
    SetName("BrokenSprite");
    picture_ = std::move(picture);
}

PieceSprite::PieceSprite(Registry& config, POINT rest, RefPtr<Picture> picture, int index,
                         int pieces, int pictureIndex, RefPtr<PlacedCount> placed)
    : PictureSprite(rest),
      config_(config),
      index_(index),
      pictureIndex_(pictureIndex),
      rest_(rest),
      pieces_(pieces),
      placed_(std::move(placed)) {
    picture_ = std::move(picture);
}

bool PieceSprite::SetupMode() { return config_.GetInt("\\TROVIK\\PIECES\\SetupMode", 0) != 0; }

// Keeps the grabbed spot under the cursor. A piece resting at (400, 50), grabbed at (410, 60), is
// at (290, 190) when the cursor reaches (300, 200).
POINT PieceSprite::Dragged(const Cursor& cursor) const {
    const POINT p = cursor.GetPos();
    return POINT{rest_.x + p.x - grab_.x, rest_.y + p.y - grab_.y};
}

POINT PieceSprite::StoredHome() { return StoredPiecePoint(config_, pictureIndex_, index_); }

POINT PieceSprite::PieceHome(const Sprite* broken) {
    POINT home = StoredHome();
    // A stored point of (20, 10) with the outline at (44, 30) gives (64, 40). Without an outline
    // the stored point is used as it is.
    if (broken && config_.GetInt("\\TROVIK\\Pieces\\AbsMode", 0) == 0) {
        const POINT at = broken->GetPos();
        home.x += at.x;
        home.y += at.y;
    }
    return home;
}

void PieceSprite::OnLButtonDown(Cursor& cursor) {
    // A piece that has snapped home is no longer at its rest, which locks it there. SetupMode
    // lifts this so that pieces can be moved again and again.
    if (!SamePoint(GetPos(), rest_) && !SetupMode()) return;
    RefPtr<Sprite> screen = SceneCurrentScreen();
    RefPtr<Sprite> found = screen ? screen->FindByName(BarName()) : nullptr;
    auto* bar = dynamic_cast<ProgressBar*>(found.get());
    if (!bar || bar->Full()) return;
    dragging_ = true;
    grab_ = cursor.GetPos();
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    if (auto* container = dynamic_cast<Screen*>(parent.get())) container->BringToFront(this);
}

bool PieceSprite::OnMouseMove(Cursor& cursor) {
    if (dragging_) SetPos(Dragged(cursor));
    return true;
}

void PieceSprite::OnLButtonUp(Cursor& cursor) {
    if (!dragging_) return;
    dragging_ = false;
    const POINT dropped = Dragged(cursor);
    SetPos(dropped);
    if (SetupMode()) {
        // The piece rests where it was dropped, so that the next drag starts
        // from there.
        rest_ = dropped;
        SetupDropped(dropped);
        return;
    }
    RefPtr<Sprite> screen = SceneCurrentScreen();
    RefPtr<Sprite> broken = screen ? screen->FindByName(BrokenName()) : nullptr;
    RefPtr<Sprite> found = screen ? screen->FindByName(BarName()) : nullptr;
    auto* bar = dynamic_cast<ProgressBar*>(found.get());
    // The bar is checked again because the time can run out during a drag; the piece then goes
    // back to its rest.
    if (bar && !bar->Full() && broken) {
        const POINT home = PieceHome(broken.get());
        // The snap reaches 12 pixels each way, both ends included: for a home x of 100, drops from
        // 88 to 112 count.
        if (dropped.x >= home.x - kSnapDistance && dropped.x < home.x + kSnapDistance + 1 &&
            dropped.y >= home.y - kSnapDistance && dropped.y < home.y + kSnapDistance + 1) {
            SetPos(home);
            // The count is raised before the test, so the piece that completes the total is the
            // one that sets off AllPlaced.
            if (++placed_->placed_ == pieces_) AllPlaced();
            return;
        }
    }
    SetPos(rest_);
}

void PieceSprite::AllPlaced() {
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    auto* container = dynamic_cast<Screen*>(parent.get());
    if (!container) return;
    SoundSystem& sound = TheSoundSystem();
    sound.SuspendStreams();
    char film[32];
    // Film files are numbered from 1 with two digits, so picture index 0 plays avi\pieces\01.
    // Returning early above, before the streams are suspended, keeps suspend and resume paired.
    std::snprintf(film, sizeof film, "avi\\pieces\\%02d", pictureIndex_ + 1);
    const POINT at = config_.GetPoint("\\TROVIK\\PIECES\\JajoPos", POINT{357, 215});
    container->AddChild(MakeMovieSprite(at, film, false, 5000));
    AddDelayedPraise(*container, "wav\\pieces\\ok00.wav");
    sound.ResumeStreams();
}

void PieceSprite::AddDelayedPraise(Screen& container, const char* wavName) {
    container.AddTicker(MakeRef<HeldSound>(MakeRef<DelayedSound>(wavName, 2200)));
}
