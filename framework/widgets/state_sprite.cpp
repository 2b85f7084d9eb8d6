/*
 * Implements sprites whose state is the index of the frame shown, with sounds tied to it. Mouse
 * handlers go through SetState, which first lets SpeakStateSound play the entry with variant -1
 * and then moves the frame list; Update plays entries whose variant is the timeline frame reached.
 * The frame list itself holds the state, so a sprite without one reports state 0.
 */
#include "framework/widgets/state_sprite.h"

#include "engine/files/clock.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

namespace {
const int* g_framesShown = nullptr;
}  // namespace

// Keeps the address, not the number, so the int must outlive every later read.
void SetFramesShownCounter(const int* counter) { g_framesShown = counter; }

int CurrentScreenFramesShown() { return g_framesShown ? *g_framesShown : 1; }

RefPtr<Sound> StateSpriteBase::FindStateSound(int state, int variant) {
    for (const StateSound& e : sounds_)
        if (e.state_ == state && e.variant_ == variant) return e.sound_;
    return nullptr;
}

RefPtr<Sound> StateSpriteBase::FindStateEntry(int state) {
    for (const StateSound& e : sounds_)
        if (e.state_ == state) return e.sound_;
    return nullptr;
}

void StateSpriteBase::PreloadSounds() {
    for (const StateSound& e : sounds_)
        if (e.sound_) e.sound_->Preload();
}

void StateSpriteBase::StopSounds() {
    for (const StateSound& e : sounds_)
        if (e.sound_) e.sound_->Stop(0);
}

void StateSpriteBase::SpeakStateSound(int newState) {
    lastChange_ = NowMs();
    if (CurrentScreenFramesShown() < 1) return;
    // An equal or lower state is silent: a button going from 0 to 1 speaks, from 2 back to 1 it
    // does not.
    if (!AlwaysReplay() && newState <= GetState()) return;
    if (RefPtr<Sound> sound = FindStateSound(newState, -1)) sound->Play();
}

void AddState(StateSpriteBase& sprite, RefPtr<Sound> sound, int state, int variant) {
    std::vector<StateSpriteBase::StateSound>& sounds = sprite.Sounds();
    // Adding state 1 with variant 4 after state 1 with variant -1 drops the earlier entry.
    for (auto it = sounds.begin(); it != sounds.end(); ++it) {
        if (it->state_ == state) {
            sounds.erase(it);
            break;
        }
    }
    sounds.push_back(StateSpriteBase::StateSound{state, variant, std::move(sound)});
}

StateSprite::StateSprite(POINT pos, bool hitFrame0) : StateSpriteBase(pos), hitFrame0_(hitFrame0) {}

StateSprite::~StateSprite() = default;

RefPtr<Picture> StateSprite::GetPicture() { return frames_; }

void StateSprite::SetFrameList(RefPtr<FrameList> frames) { frames_ = std::move(frames); }

int StateSprite::StateCount() { return frames_ ? frames_->Count() : 0; }

void StateSprite::SetState(int state) {
    if (!frames_ || state < 0 || state >= frames_->Count()) {
        lastChange_ = NowMs();
        return;
    }
    // Must come before SetIndex: the rise is judged against GetState, which reads the list's
    // index.
    SpeakStateSound(state);
    frames_->SetIndex(state);
}

int StateSprite::GetState() { return frames_ ? frames_->GetIndex() : 0; }

void StateSprite::SetStateIfEnabled(int state) {
    if (IsEnabled()) SetState(state);
}

bool StateSprite::ReadyToLeave() {
    RefPtr<Sound> name = FindStateEntry(1);
    return !(name && name->IsPlaying());
}

void StateSprite::Update() {
    if (!frames_) return;
    const int state = GetState();
    const int frame = frames_->GetFrameIndex();
    // State and frame in one number, so a sound starts on a change and not on each Update: state
    // 1, frame 3 gives 65539. lastKey_ starts at -1, so at first even state 0, frame 0 is a
    // change.
    const int key = state * 65536 + frame;
    if (key != lastKey_) {
        if (RefPtr<Sound> sound = FindStateSound(state, frame)) sound->Play();
    }
    lastKey_ = key;
}

bool StateSprite::HitTest(POINT p) {
    if (!frames_) return false;
    const POINT pos = GetPos();
    const POINT local{p.x - pos.x, p.y - pos.y};
    if (!IsPictureTransparentAt(local, *frames_)) return true;
    if (!hitFrame0_) return false;
    RefPtr<Picture> first = frames_->GetFrame(0);
    return first && !IsPictureTransparentAt(local, *first);
}

void StateSprite::Broadcast(int code, const RefPtr<RefCounted>& /*payload*/) {
    if (code == kStopSoundsBroadcast) StopSounds();
}

void HoverSprite::OnMouseEnter(Cursor& /*cursor*/) { SetStateIfEnabled(1); }

void HoverSprite::OnMouseLeave(Cursor& /*cursor*/) { SetStateIfEnabled(0); }

void Button::OnLButtonDown(Cursor& /*cursor*/) { SetStateIfEnabled(2); }

void Button::OnLButtonUp(Cursor& /*cursor*/) {
    // If the pointer left while the button was down, the state is already 0 and the release
    // changes nothing.
    if (GetState() == 2 && IsEnabled()) SetState(1);
}

// Silences both SpeakStateSound and StateSprite::Update, which look sounds up here; FindStateEntry
// reads the list directly and still finds the name.
RefPtr<Sound> HoverCountButton::FindStateSound(int /*state*/, int /*variant*/) { return nullptr; }

void HoverCountButton::OnMouseEnter(Cursor& cursor) {
    Button::OnMouseEnter(cursor);
    count_ = 0;
    counting_ = true;
}

void HoverCountButton::OnMouseLeave(Cursor& cursor) {
    Button::OnMouseLeave(cursor);
    count_ = 0;
    counting_ = false;
}

void HoverCountButton::Update() {
    StateSprite::Update();
    if (!counting_) return;
    // With ticks_ 20 the 20th Update after the pointer enters speaks, once until it enters again.
    if (++count_ == ticks_) {
        counting_ = false;
        count_ = 0;
        if (RefPtr<Sound> name = FindStateEntry(1)) name->Play();
    }
}

bool ExitButton::IsEnabled() { return GetState() != 2; }

int ExitButton::GetExitCode(int* value) {
    // The latch keeps the exit code reported even if the state is set to something else later.
    if (!latched_ && GetState() == 2) latched_ = true;
    if (latched_) {
        *value = value_;
        return code_;
    }
    *value = 0;
    return 0;
}

void SwitchButton::OnLButtonDown(Cursor& /*cursor*/) {
    int next = GetState() + 1;
    if (next >= StateCount()) next = 0;
    SetStateIfEnabled(next);
}

namespace {

void StopHelpButtonSoundsIn(Screen& screen) {
    RefPtr<Sprite> found = screen.FindByName("HelpButton");
    if (!found) return;
    if (auto* state = dynamic_cast<StateSpriteBase*>(found.get())) state->StopSounds();
    found->SetName("HB");
    // The new name hides this element, so the search finds the next one; the recursion ends when
    // none is left, and the names come back as it unwinds.
    StopHelpButtonSoundsIn(screen);
    found->SetName("HelpButton");
}

}  // namespace

void StopHelpButtonSounds() {
    if (RefPtr<Screen> screen = SceneCurrentScreen()) StopHelpButtonSoundsIn(*screen);
}
