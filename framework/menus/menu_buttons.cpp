/*
 * Supplies the behaviour the menu screens share: layered button pictures, buttons that hold back
 * their sounds, the exit question, eyes that follow the pointer, and the language choice. The ask
 * and no buttons do not hold the exit question; they find it by name in the current screen and
 * switch it on or off. The chosen language index and the once-per-run flags live in this file for
 * the whole run, until ResetRunFlags clears both.
 */
#include "framework/menus/menu_buttons.h"

#include <set>
#include <string>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/video/film_audio_track.h"
#include "framework/factory/sprite_factory.h"
#include "framework/menus/menu_window.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "platform/crt/codepage.h"

namespace {

// Turns a point of the whole picture into one of a layer: (50, 40) with the layer at (30, 10)
// becomes (20, 30).
POINT Shifted(POINT at, POINT by) { return POINT{at.x - by.x, at.y - by.y}; }

int g_chosenLanguage = -1;

// A function static is built on first use, so a call during static initialisation finds a ready
// set.
std::set<std::string>& RunFlags() {
    static std::set<std::string> flags;
    return flags;
}

void SetExitScreenShown(bool shown) {
    const RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return;
    // Without a current screen or a child of that name nothing happens.
    if (RefPtr<Sprite> question = screen->FindByName("ExitScreen")) question->SetActive(shown);
}

}  // namespace

void LayeredPicture::Add(RefPtr<Picture> picture, POINT offset, bool startsWithFrame, bool main) {
    if (!picture) return;
    // Taken before the push, so the count is the index the new layer will get. The null check
    // comes first, or main_ could point at a layer that was left out. A later main layer replaces
    // an earlier one.
    if (main) main_ = Count();
    layers_.push_back(Layer{std::move(picture), offset, startsWithFrame});
}

Picture* LayeredPicture::Main() {
    return main_ >= 0 && main_ < Count() ? layers_[static_cast<size_t>(main_)].picture.get() : nullptr;
}

void LayeredPicture::Draw(POINT at) {
    for (Layer& l : layers_) DrawPicture(*l.picture, POINT{at.x + l.offset.x, at.y + l.offset.y});
}

COLORREF LayeredPicture::GetPixel(POINT at) {
    Picture* main = Main();
    return main ? PictureHitAt(Shifted(at, layers_[static_cast<size_t>(main_)].offset), *main) : 0;
}

// Without a main layer the picture is transparent everywhere, whatever the other layers draw.
bool LayeredPicture::IsTransparentAt(POINT at) {
    Picture* main = Main();
    return !main || IsPictureTransparentAt(Shifted(at, layers_[static_cast<size_t>(main_)].offset), *main);
}

void LayeredPicture::Touch() {
    for (Layer& l : layers_) l.picture->Touch();
}

void LayeredPicture::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    // Measured from the draw point to the main layer's far edge: a 100 x 80 layer at (30, 10)
    // gives 130 x 90. Other layers may draw beyond that.
    if (Picture* main = Main()) {
        main->GetSize(width, height);
        *width += layers_[static_cast<size_t>(main_)].offset.x;
        *height += layers_[static_cast<size_t>(main_)].offset.y;
    }
}

bool LayeredPicture::IsReady() {
    bool ready = true;
    // IsReady stands before the && so that every layer is asked, even after one has said no.
    for (Layer& l : layers_) ready = l.picture->IsReady() && ready;
    return ready;
}

void LayeredPicture::Start() {
    for (Layer& l : layers_)
        if (l.startsWithFrame) l.picture->Start();
}

bool LayeredPicture::IsFinished() {
    Picture* main = Main();
    // No main layer counts as finished, so a button whose press film is missing does not wait for
    // ever in ReadyToLeave.
    return !main || main->IsFinished();
}

int LayeredPicture::GetFrameCount() {
    Picture* main = Main();
    return main ? main->GetFrameCount() : 1;
}

int LayeredPicture::GetFrameIndex() {
    Picture* main = Main();
    return main ? main->GetFrameIndex() : 0;
}

RefPtr<Sound> MainMenuButton::FindStateSound(int state, int variant) {
    return soundEnabled_ ? ExitButton::FindStateSound(state, variant) : RefPtr<Sound>();
}

bool MainMenuButton::ReadyToLeave() {
    if (!ExitButton::ReadyToLeave()) return false;
    if (!frames_ || GetState() != 2) return true;
    // Frame 2 is the pressed frame. Its film must not loop, or it might never finish and the menu
    // could not be left.
    RefPtr<Picture> pressed = frames_->GetFrame(2);
    return !pressed || pressed->IsFinished();
}

void MainMenuButton::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    if (code == kMenuSilence) soundEnabled_ = false;
    if (code == kMenuSpeak) soundEnabled_ = true;
    // The base gets every code, the two handled here included.
    ExitButton::Broadcast(code, payload);
}

void StoryMenuButton::OnMouseEnter(Cursor& cursor) {
    // The base call comes first because it starts the hover sound, which can only then be stopped.
    MainMenuButton::OnMouseEnter(cursor);
    if (greeting_ && greeting_->IsPlaying()) {
        if (RefPtr<Sound> hover = FindStateEntry(1)) hover->Stop(0);
    }
}

RefPtr<Sound> SectionMenuEntry::FindStateSound(int state, int variant) {
    // Withholds the sounds of all states, the press included, where StoryMenuButton cuts off only
    // the hover sound. A null greeting leaves the entry speaking.
    if (greeting_ && greeting_->IsPlaying()) return nullptr;
    return ExitButton::FindStateSound(state, variant);
}

ExitAskButton::ExitAskButton(POINT pos, const char* pressSound)
    : Button(pos), question_(MakeRef<SampleSound>(pressSound ? pressSound : "wav\\askexit.wav", 100)) {}

void ExitAskButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    SetExitScreenShown(true);
    question_->Play();
}

void ExitNoButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    SetExitScreenShown(false);
}

ExitQuestionScreen::ExitQuestionScreen() : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}) {
    // SetExitScreenShown looks for this exact name.
    SetName("ExitScreen");
    active_ = false;
}

void DressButton(StateSprite& button, const char* frames, const char* hoverSound) {
    button.SetFrameList(LoadButtonFrames(frames, true));
    if (hoverSound) AddState(button, MakeRef<SampleSound>(hoverSound, 100), 1, -1);
}

RefPtr<ExitQuestionScreen> MakeExitQuestion(const ExitQuestionLook& look) {
    auto question = MakeRef<ExitQuestionScreen>();
    auto cover = MakeRef<PictureSprite>(POINT{0, 0});
    cover->SetPicture(MakeRef<BlankPicture>(SIZE{SceneAppWidth(), SceneAppHeight()}, false));
    // Added before the buttons so that it lies beneath them and does not keep the mouse from them
    // too.
    question->AddChild(cover);
    auto no = MakeRef<ExitNoButton>(POINT{368, 120});
    DressButton(*no, look.noFrames, look.noSound);
    question->AddChild(no);
    auto yes = MakeRef<ExitButton>(POINT{122, 120}, 2, 0);
    DressButton(*yes, look.yesFrames, look.yesSound);
    question->AddChild(yes);
    auto picture = MakeRef<PictureSprite>(POINT{204, 240});
    picture->SetPicture(OpenPicture(0, look.question, kClipReadAheadMs));
    question->AddChild(picture);
    return question;
}

MenuScreen::MenuScreen() : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}) {}

bool MenuScreen::OnMouseMove(Cursor& cursor) {
    pointerX_ = cursor.GetPos().x;
    pointerKnown_ = true;
    return Screen::OnMouseMove(cursor);
}

void MenuScreen::Update() {
    // Until the first mouse move pointerX_ is only its initial 0, so the rule is not asked. The
    // state is set before the children update, so the eyes update with the new frame.
    if (eyes_ && eyesRule_ && pointerKnown_) eyes_->SetState(eyesRule_(pointerX_));
    Screen::Update();
}

void MenuScreen::SetEyes(RefPtr<StateSprite> eyes, std::function<int(int x)> rule) {
    eyes_ = std::move(eyes);
    eyesRule_ = std::move(rule);
}

void LanguageButton::OnLButtonDown(Cursor& cursor) {
    // Read before the base call, which may itself change the state to pressed; a second press on a
    // pressed button does not choose again.
    const bool wasPressed = GetState() == 2;
    ExitButton::OnLButtonDown(cursor);
    if (!wasPressed) Choose();
}

void LanguageButton::Choose() {
    g_chosenLanguage = index_;
    SetFilmAudioTrack(index_);
    if (TheAssetPaths) TheAssetPaths->SetLanguage(code_);
    RequestWindowTitle(title_.c_str());
    // The upper-casing works in place on a copy, so code_ keeps its spelling: "en" stays the asset
    // language while the override root becomes "EN".
    std::string root = code_.Str();
    CharUpperBuffA(root.data(), static_cast<unsigned long>(root.size()));
    config_.SetOverrideRoot(String(root));
}

int ChosenLanguageIndex() { return g_chosenLanguage; }

// insert reports true only for a name not yet in the set, so one call both asks and marks. Null
// shares the flag of the empty name.
bool FirstTimeInRun(const char* what) { return RunFlags().insert(what ? what : "").second; }

void ResetRunFlags() {
    RunFlags().clear();
    // Forgets only the index; the soundtrack, asset language, title and override root set by
    // Choose stay as they are.
    g_chosenLanguage = -1;
}

void EnterMenuSection(Registry& config, const String& name) {
    config.SetCurrentSection(String("\\TROVIK\\" + name.Str() + "\\"));
    SetModuleFolder(name);
}

// A full path, so it does not depend on the current section: "MAIN_MENU" and "Music" give
// "\TROVIK\MAIN_MENU\Music".
String MenuKey(const String& name, const char* key) { return String("\\TROVIK\\" + name.Str() + "\\" + key); }
