/*
 * Runs the hunt once the screen is built. YetiSprite counts updates after its film ends, then
 * shows a free form at a random place; a click takes that form out of the free set and reports it
 * to YetiScreen. The screen switches the panel place, and at the fifth report swaps the panel for
 * the whole-body film, whose end GetExitCode turns into the exit. Sprite and screen keep separate
 * catch counts.
 */
#include "activities/games/yeti/yeti_screen.h"

#include <utility>

#include "framework/modules/window_hooks.h"
#include "framework/scene/scene_host.h"
#include "platform/crt/crt_rand.h"

YetiScreen::YetiScreen(const YetiSettings& settings, FilmOpener wholeBody)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      settings_(settings),
      openWholeBody_(std::move(wholeBody)) {
    if (settings_.welcome) {
        welcome_ = MakeRef<SampleSound>("wav\\yeti\\powita.wav", 100);
        welcome_->Preload();
    }
    yetiSound_ = MakeRef<SampleSound>("wav\\yeti\\yeti.wav", 100);
    yetiSound_->Preload();
}

void YetiScreen::BuildReadyArea(RefPtr<Sprite> panelBack,
                                std::vector<RefPtr<StateSprite>> readyParts) {
    panelBack_ = std::move(panelBack);
    if (panelBack_) AddChild(panelBack_);
    readyParts_ = std::move(readyParts);
    for (const RefPtr<StateSprite>& part : readyParts_) AddChild(part);
}

// Counts calls, not distinct forms, so a form must be reported once. A form outside the panel
// still counts, or a short panel would keep the ending from starting.
void YetiScreen::PartCaught(int form) {
    // A panel with fewer places than forms simply shows nothing for the rest.
    if (form >= 0 && form < static_cast<int>(readyParts_.size()))
        readyParts_[static_cast<size_t>(form)]->SetState(1);
    ++caughtCount_;
    if (caughtCount_ != kYetiForms || finished_) return;

    if (panelBack_) RemoveChild(panelBack_.get());
    for (const RefPtr<StateSprite>& part : readyParts_) RemoveChild(part.get());
    RefPtr<Picture> film = openWholeBody_ ? openWholeBody_() : RefPtr<Picture>();
    yetiSound_->Play();
    wholeBody_ = MakeRef<PictureSprite>(settings_.readyPosBack);
    wholeBody_->SetPicture(std::move(film));
    AddChild(wholeBody_);
    finished_ = true;
}

// With oldControlMode the base class alone decides. Otherwise a finished ending gives code 2 with
// value 13 before the children are asked. A child's code passes through, or becomes 2 under
// normalExit, and its value is dropped for 0.
int YetiScreen::GetExitCode(int* value) {
    if (settings_.oldControlMode) return Screen::GetExitCode(value);
    if (finished_) {
        // Without its film the ending has nothing to wait for.
        const RefPtr<Picture> film = wholeBody_ ? wholeBody_->GetPicture() : RefPtr<Picture>();
        if (!film || film->IsFinished()) {
            *value = 13;
            return 2;
        }
    }
    int childValue = 0;
    int code = Screen::GetExitCode(&childValue);
    if (code != 0 && settings_.normalExit) code = 2;
    *value = 0;
    return code;
}

void YetiScreen::Start() {
    Screen::Start();
    if (welcome_) {
        RequestCursorHidden(true);
        welcome_->Play();
    }
}

void YetiScreen::Update() {
    Screen::Update();
    if (welcome_ && !welcome_->IsPlaying()) {
        RequestCursorHidden(false);
        if (music_) music_->SetVolume(96, 0);
    }
}

// Leaving during the welcome would otherwise keep the cursor hidden.
void YetiScreen::Stop() {
    RequestCursorHidden(false);
    Screen::Stop();
}

YetiSprite::YetiSprite(std::vector<POINT> places, std::vector<int> modes)
    : StateSprite(POINT{-100, -100}, true), places_(std::move(places)), modes_(std::move(modes)) {
    flash_ = MakeRef<SampleSound>("wav\\yeti\\flash.wav", 100);
    flash_->Preload();
}

void YetiSprite::SetOwner(YetiScreen* screen) { owner_ = WeakRef::FromObject(screen); }

void YetiSprite::Appear() {
    // Without places or free forms there is nowhere and nothing to show.
    if (places_.empty() || (freeForms_ & ((1u << kYetiForms) - 1)) == 0) return;
    const size_t index = static_cast<unsigned>(CrtRand()) % places_.size();
    // Draws again until a free form comes up; the guard above keeps this from looping forever once
    // the five bits are clear.
    do {
        form_ = CrtRand() % kYetiForms;
    } while (!IsFree(form_));
    const int mode = index < modes_.size() ? modes_[index] : 0;
    // Form 3 in mode 1 gives state 3 + 5 * 1 = 8, the ninth film.
    SetState(form_ + kYetiForms * mode);
    SetPos(places_[index]);
}

void YetiSprite::Update() {
    StateSprite::Update();
    // The wait starts when the film ends: 150 updates with finished frames, then a new appearance.
    if (!frames_ || !frames_->IsFinished() || caughtCount_ >= kYetiForms) return;
    if (waitTicks_ < waitTarget_) ++waitTicks_;
    if (waitTicks_ >= waitTarget_) {
        Appear();
        waitTicks_ = 0;
    }
}

void YetiSprite::OnLButtonDown(Cursor& /*cursor*/) {
    // Below the screen after the fifth catch; nothing is left to catch.
    if (caughtCount_ >= kYetiForms) return;
    // Cleared before Appear runs below, or the form just caught could be drawn again; form 2 turns
    // 11111 into 11011.
    freeForms_ &= ~(1u << form_);
    if (RefCounted* owner = owner_.Lock()) static_cast<YetiScreen*>(owner)->PartCaught(form_);
    flash_->Play();
    ++caughtCount_;
    if (caughtCount_ < kYetiForms)
        Appear();
    else
        SetPos(POINT{0, 480});
    waitTicks_ = 0;
}
