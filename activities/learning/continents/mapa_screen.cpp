/*
 * Runs the find-the-continent game. A press on a name button goes to Select, which stores its
 * number; a press on a continent goes to Accept, which takes it only when the numbers match and
 * counts first finds. Once seven are found, GetExitCode reports the end, after the last name has
 * finished playing, unless the old control mode is on. Buttons and continents reach the screen
 * through weak references.
 */
#include "activities/learning/continents/mapa_screen.h"

#include <cstdio>
#include <utility>

#include "framework/modules/window_hooks.h"
#include "framework/scene/scene_host.h"

namespace {

RefPtr<Sound> Preloaded(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

MapaScreen* Owner(WeakRef& ref) { return static_cast<MapaScreen*>(ref.Lock()); }

}  // namespace

MapaScreen::MapaScreen(const MapaSettings& settings)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), settings_(settings) {
    char name[32];
    for (int i = 0; i < kContinents; ++i) {
        std::snprintf(name, sizeof name, "wav\\mapa\\kont%02d.wav", i);
        names_[static_cast<size_t>(i)] = Preloaded(name);
    }
    if (settings_.welcome) welcome_ = Preloaded("wav\\mapa\\powita.wav");
}

void MapaScreen::AddNameButton(RefPtr<MapaButton> button) {
    button->SetOwner(this);
    AddChild(button);
    buttons_.push_back(std::move(button));
    found_.push_back(false);
}

void MapaScreen::Select(int n) {
    selected_ = n;
    for (const RefPtr<MapaButton>& button : buttons_) {
        const bool chosen = button->Number() == n;
        button->SetState(chosen ? 1 : 0);
        button->SetLit(chosen);
    }
}

// A repeated click on a found continent still returns true, so its own sound plays again, while
// the count and lastFound_ stay as they are.
bool MapaScreen::Accept(int n) {
    // Before the first choice selected_ is -1, so continents numbered from 0 are all refused.
    if (n != selected_) return false;
    // Only numbers with a name button have a found flag.
    if (n >= 0 && n < static_cast<int>(found_.size()) && !found_[static_cast<size_t>(n)]) {
        found_[static_cast<size_t>(n)] = true;
        ++foundCount_;
        if (n < kContinents) names_[static_cast<size_t>(n)]->Play();
        lastFound_ = n;
        if (foundCount_ == kContinents) finished_ = true;
    }
    return true;
}

// Old control mode passes the base result through. Otherwise a finished game gives code 2 with
// value 13, and any other exit gives value 0, its nonzero code turned into 2 under normalExit.
int MapaScreen::GetExitCode(int* value) {
    if (settings_.oldControlMode) return Screen::GetExitCode(value);
    int childValue = 0;
    int code = Screen::GetExitCode(&childValue);
    if (finished_) {
        // lastFound_ can be -1, or 7 and above if there are more name buttons than sounds, so it
        // is checked before it indexes names_.
        const bool speaking = lastFound_ >= 0 && lastFound_ < kContinents &&
                              names_[static_cast<size_t>(lastFound_)]->IsPlaying();
        if (!speaking) {
            *value = 13;
            return 2;
        }
    }
    if (code != 0 && settings_.normalExit) code = 2;
    *value = 0;
    return code;
}

void MapaScreen::Start() {
    Screen::Start();
    if (welcome_) {
        RequestCursorHidden(true);
        welcome_->Play();
    }
}

void MapaScreen::Stop() {
    // The greeting may still be playing here, with the cursor hidden, so the request is withdrawn.
    RequestCursorHidden(false);
    Screen::Stop();
}

void MapaScreen::Update() {
    Screen::Update();
    // welcome_ is kept after it ends, so this branch runs again on each later update.
    if (welcome_ && !welcome_->IsPlaying()) {
        RequestCursorHidden(false);
        if (music_) music_->SetVolume(96, 0);
    }
}

MapaButton::MapaButton(POINT pos, int number) : StateSprite(pos, true), number_(number) {}

void MapaButton::SetOwner(MapaScreen* screen) { owner_ = WeakRef::FromObject(screen); }

void MapaButton::OnMouseEnter(Cursor& /*cursor*/) { SetState(1); }

// Hovering and being chosen share state 1; lit_ remembers the choice so that leaving does not
// darken the chosen button.
void MapaButton::OnMouseLeave(Cursor& /*cursor*/) { SetState(lit_ ? 1 : 0); }

void MapaButton::OnLButtonDown(Cursor& /*cursor*/) {
    if (MapaScreen* screen = Owner(owner_)) screen->Select(number_);
}

ContinentSprite::ContinentSprite(POINT pos, int number) : StateSprite(pos, false), number_(number) {
    char name[32];
    std::snprintf(name, sizeof name, "kont_%02d", number);
    sound_ = Preloaded(name);
}

void ContinentSprite::SetOwner(MapaScreen* screen) { owner_ = WeakRef::FromObject(screen); }

void ContinentSprite::OnLButtonDown(Cursor& /*cursor*/) {
    MapaScreen* screen = Owner(owner_);
    if (!screen || !screen->Accept(number_)) return;
    sound_->Play();
    SetState(1);
}
