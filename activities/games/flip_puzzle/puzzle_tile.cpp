/*
 * Runs the flip puzzle: clicks change a tile's state, a pass over the tiles turns those states
 * into selections and swaps, and the board lets two arrows mirror the selected tile. BeginPass
 * must come before the visits and EndPass after them, since held_ and allHome_ are gathered anew
 * in each pass. Once the tiles are all in place and unmirrored, the pass ends the game, stops the
 * clock and records the time. The score screen follows from a later pass.
 */
#include "activities/games/flip_puzzle/puzzle_tile.h"

#include "engine/files/clock.h"
#include "engine/sound/sound_system.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/menus/score_screen.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"

namespace {

constexpr DWORD kMirrorFlags = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
constexpr int kBlinkMs = 300;
constexpr int kScoreDelayMs = 3000;

// A null picture counts as ready, so a missing frame or piece cannot hold up the tile.
bool Ready(const RefPtr<Picture>& picture) { return !picture || picture->IsReady(); }

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

RefPtr<Sound> PlaySample(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Play();
    return sound;
}

// The piece's three frames are the piece itself: the state picks no frame.
RefPtr<FrameList> PieceFrames(const RefPtr<Picture>& piece) {
    auto frames = MakeRef<FrameList>(piece);
    frames->Add(piece);
    frames->Add(piece);
    return frames;
}

}  // namespace

PuzzleTile::PuzzleTile(POINT pos, RefPtr<Picture> piece, RefPtr<BlitFxPicture> fx,
                       RefPtr<Picture> frame1, RefPtr<Picture> frame2)
    : StateSprite(pos, false),
      piece_(std::move(piece)),
      fx_(std::move(fx)),
      frame1_(std::move(frame1)),
      frame2_(std::move(frame2)) {
    SetFrameList(PieceFrames(piece_));
    if (fx_) fx_->Fx().dwDDFX = DDBLTFX_NOTEARING;
}

void PuzzleTile::Draw() {
    const POINT at = GetPos();
    if (piece_) DrawPicture(*piece_, at);
    const int state = GetState();
    if (state == 1) {
        if (frame1_) DrawPicture(*frame1_, at);
    } else if (state == 2) {
        // Elapsed time picks the frame: 750 ms gives phase 2, which is even, so frame2 is drawn;
        // 400 ms gives phase 1 and frame1.
        const int phase = static_cast<int>((NowMs() - LastStateChange()) / kBlinkMs);
        const RefPtr<Picture>& frame = phase % 2 == 1 ? frame1_ : frame2_;
        if (frame) DrawPicture(*frame, at);
    }
}

bool PuzzleTile::IsReady() { return Ready(piece_) && Ready(frame1_) && Ready(frame2_); }

// Home is wherever the tile stands when it is added, so shuffling has to come afterwards;
// otherwise the first pass finds the puzzle solved.
void PuzzleTile::OnAdded() { home_ = GetPos(); }

// A click changes only this tile's state. Swapping and deselecting wait for PuzzleGame::Visit,
// which sees the tiles together.
void PuzzleTile::OnLButtonDown(Cursor& /*cursor*/) {
    const int state = GetState();
    SetStateIfEnabled(state == 0 ? 1 : state == 1 ? 2 : 1);
}

void PuzzleTile::ToggleMirror(DWORD flag) {
    // XOR makes a second press of the same arrow undo the first. mirror_ is kept even without fx_,
    // because AtHome depends on it.
    mirror_ ^= flag & kMirrorFlags;
    if (fx_) fx_->Fx().dwDDFX = DDBLTFX_NOTEARING | mirror_;
}

bool PuzzleTile::AtHome() { return mirror_ == 0 && SamePoint(GetPos(), home_); }

PuzzleGame::PuzzleGame(Registry& config, RefPtr<ScoreTable> table, int variant, String holderName,
                       String sectionName)
    : config_(config),
      table_(std::move(table)),
      variant_(variant),
      holderName_(std::move(holderName)),
      sectionName_(std::move(sectionName)) {}

void PuzzleGame::BeginPass() {
    held_ = nullptr;
    allHome_ = true;
}

// Handles one tile of the pass. The first active tile becomes held_; a further active one is
// compared with it, so that usually one selection remains. After the finish, tiles are just set
// back to idle.
void PuzzleGame::Visit(Sprite& child) {
    auto* tile = dynamic_cast<PuzzleTile*>(&child);
    if (!tile) return;
    if (finished_) {
        tile->SetStateIfEnabled(0);
        return;
    }
    // Tested before any swap below, so the swap that solves the puzzle is noticed in the next
    // pass.
    allHome_ = allHome_ && tile->AtHome();
    if (tile->GetState() <= 0) return;
    if (!held_) {
        held_ = RefPtr<PuzzleTile>(tile);
        return;
    }
    // The earlier change first; the held tile on a tie.
    const bool tileEarlier =
        static_cast<int>(tile->LastStateChange() - held_->LastStateChange()) < 0;
    RefPtr<PuzzleTile> a = tileEarlier ? RefPtr<PuzzleTile>(tile) : held_;
    RefPtr<PuzzleTile> b = tileEarlier ? held_ : RefPtr<PuzzleTile>(tile);
    // The earlier tile was only selected, not picked up, so the newer click simply takes over the
    // selection.
    if (a->GetState() == 1) {
        a->SetStateIfEnabled(0);
        return;
    }
    // The earlier tile was picked up, so the two trade places. It stays selected and held at its
    // new position, while the other goes idle; mirror flags stay with their own tiles.
    const POINT aPos = a->GetPos();
    a->SetPos(b->GetPos());
    b->SetPos(aPos);
    b->SetStateIfEnabled(0);
    a->SetStateIfEnabled(1);
    held_ = a;
}

void PuzzleGame::EndPass() {
    // The signed difference still works when a 32-bit millisecond count wraps. Clearing newRow_
    // afterwards lets the score screen be added only once.
    if (newRow_ != -1 && table_ && static_cast<int>(NowMs() - finishTime_) > kScoreDelayMs) {
        AddScoreScreen();
        newRow_ = -1;
    } else if (!finished_ && allHome_) {
        Finish();
    }
}

// Does nothing unless the current screen has a Screen under the holder's name. An empty section
// name selects the common score screen; both kinds take their colour from the same key.
void PuzzleGame::AddScoreScreen() {
    RefPtr<Screen> current = SceneCurrentScreen();
    RefPtr<Sprite> found = current ? current->FindByName(holderName_.c_str()) : nullptr;
    auto* holder = dynamic_cast<Screen*>(found.get());
    if (!holder) return;
    const COLORREF colour =
        config_.GetColour("\\TROVIK\\PUZZLE\\ScoreFontColor", kPuzzleScoreColour);
    RefPtr<ScoreScreen> score =
        sectionName_.IsEmpty()
            ? NewScoreScreen("puzzle", table_, colour, variant_, newRow_, 0, 0)
            : NewPuzzleScoreScreen(sectionName_.c_str(), table_, colour, variant_, newRow_, 0, 0);
    if (score) holder->AddChild(score);
}

void PuzzleGame::Finish() {
    finished_ = true;
    finishTime_ = NowMs();
    // Stays -1 without a clock, which keeps the table untouched below.
    int time = -1;
    RefPtr<Screen> current = SceneCurrentScreen();
    RefPtr<Sprite> found = current ? current->FindByName("ClockSprite") : nullptr;
    if (auto* clock = dynamic_cast<ClockSprite*>(found.get())) {
        time = clock->ShownMs();
        // Hidden, it stops.
        clock->SetActive(false);
        clock->SetShowPicture(false);
    }
    SoundSystem& sound = TheSoundSystem();
    sound.SuspendStreams();
    if (RefPtr<ProgramCursor> cursor = CurrentCursorRef()) cursor->SetShape(3);
    // The sounds are kept in members, so the references outlive this call.
    okSound_ = PlaySample("wav\\common\\ok.wav");
    // Without a clock there is no time to record.
    if (table_ && time >= 0) {
        // A row of -1 means that the time won no place: it selects the other sound and keeps
        // EndPass from adding a score screen.
        newRow_ = table_->Insert(time);
        scoreSound_ =
            PlaySample(newRow_ != -1 ? "wav\\common\\score_ok.wav" : "wav\\common\\score_no.wav");
    }
    sound.ResumeStreams();
}

PuzzleBoard::PuzzleBoard(POINT pos, POINT hArrowShift, POINT vArrowShift)
    : Screen(440, 330, pos), hArrowShift_(hArrowShift), vArrowShift_(vArrowShift) {}

void PuzzleBoard::AddTiles(RefPtr<Screen> tiles) {
    tiles_ = std::move(tiles);
    AddChild(tiles_);
}

void PuzzleBoard::AddArrows(RefPtr<Button> hArrow, RefPtr<Button> vArrow) {
    hArrow_ = std::move(hArrow);
    vArrow_ = std::move(vArrow);
    if (hArrow_) AddChild(hArrow_);
    if (vArrow_) AddChild(vArrow_);
}

void PuzzleBoard::Update() {
    Screen::Update();
    PuzzleTile* held = game_ ? game_->Held() : nullptr;
    // Only state 1 shows the arrows; a picked-up tile, an idle one or no tile hides and disables
    // them.
    const bool show = held && held->GetState() == 1;
    for (const RefPtr<Button>& arrow : {hArrow_, vArrow_}) {
        if (!arrow) continue;
        arrow->SetShowPicture(show);
        arrow->SetActive(show);
    }
    if (!show) return;
    const POINT at = held->GetPos();
    if (hArrow_) hArrow_->SetPos(POINT{at.x + hArrowShift_.x, at.y + hArrowShift_.y});
    if (vArrow_) vArrow_->SetPos(POINT{at.x + vArrowShift_.x, at.y + vArrowShift_.y});
    if (hArrow_ && hArrow_->GetState() == 2) {
        held->ToggleMirror(DDBLTFX_MIRRORLEFTRIGHT);
        // Putting the arrow back to 1 makes one press flip the tile once rather than on each
        // update.
        hArrow_->SetState(1);
    } else if (vArrow_ && vArrow_->GetState() == 2) {
        held->ToggleMirror(DDBLTFX_MIRRORUPDOWN);
        vArrow_->SetState(1);
    }
}
