/*
 * Runs the timed moves of the pawns and the rolling of the die. Starting a move only records its
 * length and end time; Update then draws the pawn between fields and changes its place when the
 * time is up or the goal is reached. A landing is reported to the screen, and a pawn at rest on
 * the goal is counted by its player's panel and taken off the board.
 */
#include "activities/games/board_game/chinol_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "activities/games/board_game/chinol_player_info.h"
#include "activities/games/board_game/chinol_screen.h"
#include "engine/config/random.h"
#include "engine/files/clock.h"

namespace {

// Whether the time has come (the millisecond counter wraps).
bool Reached(DWORD now, DWORD time) { return static_cast<int32_t>(now - time) >= 0; }

}  // namespace

// Members are initialised in the order of their declaration, and place_ needs info_ as goal_ needs
// place_, so that order must stay.
Pionek::Pionek(POINT home, RefPtr<ChinolPlayerInfo> info, RefPtr<FrameList> frames)
    : StateSprite(home, true),
      home_(home),
      info_(std::move(info)),
      place_(info_ ? info_->Player().get() : nullptr, 0, 0),
      goal_(ChinolPath::Goal(place_.Player())),
      moveSound_(MakeRef<SampleSound>("wav\\chinol\\pion.wav", 100)) {
    SetName("Pionek");
    SetFrameList(std::move(frames));
}

void Pionek::PutAt(const ChinolPath& place) {
    place_ = place;
    SetPos(place_.Position());
}

void Pionek::StartMove(int n, bool withSound) {
    // A fresh move forgets the chain, while FollowMoveField adds to it: if A sends the pawn to B
    // and B back to A, the second departure from A is refused.
    chain_.clear();
    BeginMove(n, withSound);
}

bool Pionek::FollowMoveField(int n) {
    for (const ChinolPath& from : chain_)
        if (from.SamePlace(place_)) return false;
    chain_.push_back(place_);
    BeginMove(n, true);
    return true;
}

void Pionek::BeginMove(int n, bool withSound) {
    if (withSound) moveSound_->Play();
    const DWORD now = NowMs();
    // A configured move of any length keeps a duration the counter can hold.
    const long long duration =
        std::min<long long>(kMsPerField * std::llabs(static_cast<long long>(n)), INT32_MAX);
    // place_ stays at the field the move began from until the move ends, because Update measures
    // from it. Four fields take 640 ms.
    moveStart_ = now;
    moveEnd_ = now + static_cast<DWORD>(duration);
    steps_ = n;
    moving_ = true;
    if (auto* holder = dynamic_cast<Screen*>(ParentInCurrentScreen(this).get()))
        holder->BringToFront(this);
    if (frames_) frames_->Touch();
}

void Pionek::SendHome() {
    // Home lies off the path, so the position is set from home_ and not from the place (0, 0),
    // which would give the path's start point.
    SetPos(home_);
    place_ = ChinolPath(place_.Player(), 0, 0);
}

bool Pionek::StopAtGoal(int k) {
    if (k <= 0) return true;
    ChinolPath walk = place_;
    for (int j = 1; j <= k && !walk.PastEnd(); ++j) {
        walk.Forward();
        if (walk.SamePlace(goal_)) {
            SetPos(goal_.Position());
            place_ = goal_;
            // With 6 steps and the goal 4 fields away, j is 4 and the new move is -2. An exact hit
            // gives a move of 0 steps, which the next Update finishes as an ordinary landing.
            BeginMove(j - steps_, false);
            return false;
        }
    }
    return true;
}

void Pionek::Update() {
    StateSprite::Update();
    if (!moving_) return;
    // Holds the pawn until the end of the call, since RemoveChild may drop the last other
    // reference.
    const RefPtr<Pionek> keep(this);
    const DWORD now = NowMs();
    if (Reached(now, moveEnd_)) {
        // False means that a new move has replaced the running one, so nothing may be finished
        // here.
        if (!StopAtGoal(steps_)) return;
        place_.Advance(steps_);
        steps_ = 0;
        moving_ = false;
        SetPos(place_.Position());
        moveSound_->Stop(0);
        if (RefPtr<ChinolScreen> screen = FindChinolScreen()) screen->OnPawnLanded(this);
        // moving_ is tested again because the landing call may have started another move from this
        // place.
        if (place_.SamePlace(goal_) && !moving_) {
            if (info_) info_->PawnFinished(this);
            if (auto* holder = dynamic_cast<Screen*>(ParentInCurrentScreen(this).get()))
                holder->RemoveChild(this);
        }
        return;
    }
    const DWORD duration = moveEnd_ - moveStart_;
    const int32_t elapsed = static_cast<int32_t>(now - moveStart_);
    if (duration == 0 || elapsed < 0) return;
    // Halfway through a move of -4 fields f is -2. Truncation makes StopAtGoal count only fields
    // covered in full.
    const double f = static_cast<double>(elapsed) * steps_ / static_cast<double>(duration);
    if (f != 0 && StopAtGoal(static_cast<int>(std::trunc(f)))) SetPos(place_.Interpolate(f));
}

void Pionek::OnLButtonDown(Cursor& /*cursor*/) {
    if (info_ && info_->Type() == kChinolHuman && info_->Choosing()) info_->SelectPawn(this);
}

Dice::Dice(POINT pos, RefPtr<FrameList> faces)
    : StateSprite(pos, true), rollSound_(MakeRef<SampleSound>("wav\\chinol\\kostka.wav", 100)) {
    SetName("Dice");
    SetFrameList(std::move(faces));
}

void Dice::Roll() {
    const RefPtr<ChinolScreen> screen = FindChinolScreen();
    // A click during a roll is ignored, so it cannot prolong the roll.
    if (!screen || !screen->NeedsRoll() || rolling_) return;
    rollSound_->Play();
    rollEnd_ = NowMs() + 600 + static_cast<DWORD>(RandomInt(200));
    rolling_ = true;
}

void Dice::Update() {
    StateSprite::Update();
    if (!rolling_) return;
    face_ = RandomInt(5);
    SetState(face_);
    // Checked after the face is drawn, so the last face drawn is the value of the roll.
    if (static_cast<int32_t>(NowMs() - rollEnd_) > 0) rolling_ = false;
}
