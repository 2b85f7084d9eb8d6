/*
 * Keeps the number of the chosen instrument and shows and plays what belongs to it. An instrument
 * button calls SelectInstrument, which changes the captions, plays the instrument's sound and
 * deselects the other buttons; a function button calls RunFunction, which works on the number
 * chosen last. Two caption sprites share one point: the second follows each choice, while the
 * first can be switched off and on. The number equal to the instrument count stands for "nothing
 * chosen yet".
 */
#include "activities/creative/song_boards/muzyka_angielski.h"

#include "activities/creative/song_boards/board_names.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry_values.h"
#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr const char* kMenuSoundKey = "\\TROVIK\\MuzykaAngielski\\MenuSound";

// There is one frame for each instrument and one more for no choice: with 8 instruments, numbers 0
// to 7 are theirs and state 8 shows first.
RefPtr<StateSprite> CaptionSprite(const char* frames, int instruments) {
    auto sprite = MakeRef<StateSprite>(POINT{133, 352}, false);
    sprite->SetFrameList(LoadNumberedFrames(frames, 0, instruments + 1, 3));
    sprite->SetState(instruments);
    return sprite;
}

// A new sound replaces the old one, which stops when its last reference goes.
void PlayAnew(RefPtr<Sound>& slot, const String& name) {
    slot = MakeRef<SampleSound>(name.c_str(), 100);
    slot->Preload();
    slot->Play();
}

}  // namespace

MuzykaAngielskiScreen::MuzykaAngielskiScreen(Registry& config, int width, int height,
                                             int instruments)
    : Screen(width, height, POINT{0, 0}),
      config_(config),
      buttons_(static_cast<size_t>(instruments)),
      current_(instruments) {
    captions_[0] = CaptionSprite("gfx\\MuzykaAngielski\\napisy\\napis_", instruments);
    captions_[1] = CaptionSprite("napisyA\\napisA_", instruments);
    // The builder can add the background only after this constructor, so it covers both captions.
    AddChild(captions_[0]);
    AddChild(captions_[1]);
}

void MuzykaAngielskiScreen::SelectInstrument(int number) {
    if (!firstChoiceDone_) {
        // The captions lay under the background until the first choice.
        BringToFront(captions_[0].get());
        // Raised last, this caption lies above the first one, which stands at the same point.
        BringToFront(captions_[1].get());
        if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
        firstChoiceDone_ = true;
    }
    current_ = number;
    // The function sound has its own slot, so replacing the instrument sound below would not
    // silence it. It is null until a function has played one.
    if (functionSound_) functionSound_->Stop(0);
    captions_[1]->SetState(number);
    // While captions are off the first sprite keeps its last frame; current_ holds the choice for
    // when they come back on.
    if (captionsOn_) captions_[0]->SetState(number);
    PlayAnew(instrumentSound_, BoardName("wav\\MuzykaAngielski\\instr\\wav_%02d.wav", number));
    for (const RefPtr<InstrumentButton>& button : buttons_)
        if (button && button->Number() != number) button->Deselect();
}

// Before any choice the number is the instrument count, so with 8 instruments this asks for
// "sound_08.wav".
void MuzykaAngielskiScreen::PlayFunctionSound(int number) {
    PlayAnew(functionSound_, BoardName("sound_%02d.wav", number));
}

// Code 0 switches the first caption, code 1 plays the current instrument's function sound, and
// other codes do nothing.
void MuzykaAngielskiScreen::RunFunction(int code) {
    switch (code) {
        case 0:
            if (captionsOn_) {
                captionsOn_ = false;
                // The last state is the one shown before any choice; with 8 instruments that is 9
                // - 1 = 8.
                captions_[0]->SetState(captions_[1]->StateCount() - 1);
            } else {
                captionsOn_ = true;
                captions_[0]->SetState(current_);
            }
            break;
        case 1:
            PlayFunctionSound(current_);
            break;
        default:
            break;
    }
}

// An index outside the slots made for the instrument count is ignored.
void MuzykaAngielskiScreen::SetInstrumentButton(int index, RefPtr<InstrumentButton> button) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    buttons_[static_cast<size_t>(index)] = std::move(button);
}

// The greeting's mark is kept in the registry, so it outlasts this screen and a later one skips
// the greeting.
void MuzykaAngielskiScreen::Start() {
    Screen::Start();
    if (config_.GetInt(kMenuSoundKey, 0) != 0) return;
    greeting_ = MakeRef<SampleSound>("wav\\MuzykaAngielski\\powita.wav", 100);
    greeting_->Preload();
    greeting_->Play();
    config_.SetInt(kMenuSoundKey, 1);
}

InstrumentButton::InstrumentButton(POINT pos, MuzykaAngielskiScreen& screen, int number)
    : HoverCountButton(pos, 100), screen_(WeakRef::FromObject(&screen)), number_(number) {
    SetName(BoardName("SorvaneButton_%02d", number).c_str());
    SetFrameList(LoadButtonFrames(BoardName("instr\\%02d_", number).c_str(), true, 2));
}

void InstrumentButton::Deselect() {
    selected_ = false;
    SetState(0);
}

void InstrumentButton::OnMouseLeave(Cursor& cursor) {
    HoverCountButton::OnMouseLeave(cursor);
    // Set after the base class has handled the leave, so that state 2 is what remains on a
    // selected button.
    if (selected_) SetState(2);
}

void InstrumentButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (RefPtr<MuzykaAngielskiScreen> screen = screen_.LockRef<MuzykaAngielskiScreen>())
        screen->SelectInstrument(number_);
    // SelectInstrument deselects only buttons with other numbers, so this one marks itself. State
    // 2 appears when the pointer leaves.
    selected_ = true;
}

FunctionButton::FunctionButton(POINT pos, MuzykaAngielskiScreen& screen, int code)
    : HoverCountButton(pos, 100),
      screen_(WeakRef::FromObject(&screen)),
      code_(code),
      toggle_(code == 0) {
    SetFrameList(LoadButtonFrames(BoardName("buttons\\%02d_", code).c_str(), true, 2));
    auto name = MakeRef<SampleSound>(BoardName("buttons\\%02d.wav", code).c_str(), 100);
    name->Preload();
    AddState(*this, name, 0, -1);
    AddState(*this, name, 1, -1);
}

void FunctionButton::OnMouseLeave(Cursor& cursor) {
    HoverCountButton::OnMouseLeave(cursor);
    if (toggled_) SetState(2);
}

void FunctionButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (RefPtr<MuzykaAngielskiScreen> screen = screen_.LockRef<MuzykaAngielskiScreen>())
        screen->RunFunction(code_);
    if (toggle_) toggled_ = !toggled_;
}

RefPtr<Screen> BuildMuzykaAngielskiScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\MuzykaAngielski");
    SetModuleFolder("MuzykaAngielski");
    const RegistryValueList buttons = config.GetList("Buttons");
    // The count is needed before the screen is made, because it fixes the number of button slots
    // and caption frames.
    const int instruments = static_cast<int>(buttons.size());

    auto screen =
        MakeRef<MuzykaAngielskiScreen>(config, SceneAppWidth(), SceneAppHeight(), instruments);
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back.bmp"))
        screen->AddChild(back);
    screen->AddChild(MakeBackButton(POINT{407, 439}, 1));
    screen->AddChild(MakeHelpButton(POINT{184, 432}, true, "MuzykaAngielski"));

    for (int i = 0; i < instruments; ++i) {
        const POINT at = NodeAsPoint(buttons[static_cast<size_t>(i)].get(), POINT{0, 0});
        auto button = MakeRef<InstrumentButton>(at, *screen, i);
        screen->AddChild(button);
        // The loop index serves as both slot and instrument number, so the slot is in range.
        screen->SetInstrumentButton(i, button);
    }

    const RegistryValueList functions = config.GetList("FuncButtons");
    for (size_t j = 0; j < functions.size(); ++j) {
        const POINT at = NodeAsPoint(functions[j].get(), POINT{0, 0});
        // The position in "FuncButtons" becomes the function code: the first entry switches the
        // caption and the second plays the sound.
        screen->AddChild(MakeRef<FunctionButton>(at, *screen, static_cast<int>(j)));
    }
    return screen;
}
