/*
 * Runs a board where one number ties together a button, its song file, its explanation frame and
 * its hover picture. A click passes the number to PlayItem; entering and leaving a button move its
 * picture between the top and the bottom of the screen's children. The builder adds the background
 * before the pictures, so a picture sent to the back lies under it and is hidden.
 */
#include "activities/creative/song_boards/muzyka_alfabet.h"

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

constexpr const char* kMenuSoundKey = "\\TROVIK\\MuzykaAlfabet\\MenuSound";

// Called after each change of stacking order; without a draw engine it does nothing.
void ForgetFrames() {
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
}

}  // namespace

MuzykaAlfabetScreen::MuzykaAlfabetScreen(Registry& config, int width, int height)
    : Screen(width, height, POINT{0, 0}), config_(config) {}

// Number 7 shows explanation frame 7 and plays "wav_07.wav". Clicking the same button again starts
// its song over.
void MuzykaAlfabetScreen::PlayItem(int number) {
    if (explanation_) explanation_->SetStateIfEnabled(number);
    // The replaced song stops when its last reference goes.
    playing_ =
        MakeRef<SampleSound>(BoardName("wav\\MuzykaAlfabet\\wav_%02d.wav", number).c_str(), 100);
    playing_->Preload();
    playing_->Play();
}

// The registry value, not the screen, remembers that the greeting has played, so building the
// screen again does not repeat it.
void MuzykaAlfabetScreen::Start() {
    Screen::Start();
    if (config_.GetInt(kMenuSoundKey, 0) != 0) return;
    greeting_ = MakeRef<SampleSound>("wav\\MuzykaAlfabet\\powita.wav", 100);
    greeting_->Preload();
    greeting_->Play();
    config_.SetInt(kMenuSoundKey, 1);
}

AnotherPictureSprite::AnotherPictureSprite(POINT pos, MuzykaAlfabetScreen& screen, int number)
    : PictureSprite(pos), screen_(WeakRef::FromObject(&screen)), number_(number) {
    // An active picture coming to the top under the pointer could take the mouse from its button,
    // which would then hide the picture again.
    SetActive(false);
}

MuzykaAlfabetButton::MuzykaAlfabetButton(POINT pos, MuzykaAlfabetScreen& screen, int number)
    : HoverCountButton(pos, 100), number_(number), screen_(WeakRef::FromObject(&screen)) {
    SetFrameList(LoadButtonFrames(BoardName("przyciski\\button_%02d_", number).c_str(), true, 2));
}

void MuzykaAlfabetButton::OnMouseEnter(Cursor& cursor) {
    HoverCountButton::OnMouseEnter(cursor);
    if (!hoverPicture_) return;
    if (RefPtr<MuzykaAlfabetScreen> screen = screen_.LockRef<MuzykaAlfabetScreen>()) {
        screen->BringToFront(hoverPicture_.get());
        ForgetFrames();
    }
}

void MuzykaAlfabetButton::OnMouseLeave(Cursor& cursor) {
    HoverCountButton::OnMouseLeave(cursor);
    if (!hoverPicture_) return;
    if (RefPtr<MuzykaAlfabetScreen> screen = screen_.LockRef<MuzykaAlfabetScreen>()) {
        screen->SendToBack(hoverPicture_.get());
        ForgetFrames();
    }
}

void MuzykaAlfabetButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (RefPtr<MuzykaAlfabetScreen> screen = screen_.LockRef<MuzykaAlfabetScreen>())
        screen->PlayItem(number_);
}

RefPtr<Screen> BuildMuzykaAlfabetScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\MuzykaAlfabet");
    SetModuleFolder("MuzykaAlfabet");
    const RegistryValueList buttons = config.GetList("Buttons");
    const RegistryValueList another = config.GetList("Another");

    auto screen = MakeRef<MuzykaAlfabetScreen>(config, SceneAppWidth(), SceneAppHeight());
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);

    auto explanation = MakeRef<StateSprite>(POINT{24, 164}, false);
    explanation->SetFrameList(LoadNumberedFrames("wyjasnienia\\button_", 0, 13, 2));
    // Frame 12 stands there until the first click; from then on PlayItem shows the clicked
    // button's number.
    explanation->SetStateIfEnabled(12);
    screen->AddChild(explanation);
    screen->SetExplanation(explanation);

    for (size_t i = 0; i < buttons.size(); ++i) {
        const int number = static_cast<int>(i);
        const POINT at = NodeAsPoint(buttons[i].get(), POINT{0, 0});
        auto button = MakeRef<MuzykaAlfabetButton>(at, *screen, number);
        screen->AddChild(button);
        // A button past the end of "Another" has no hover picture.
        const POINT pictureAt =
            i < another.size() ? NodeAsPoint(another[i].get(), POINT{0, 0}) : POINT{0, 0};
        // The point (0, 0) means "no picture", whether it was read from the list or stands in for
        // a missing entry. The button has been added by now, so only its picture is skipped.
        if (pictureAt.x == 0 && pictureAt.y == 0) continue;
        auto picture = MakeRef<AnotherPictureSprite>(pictureAt, *screen, number);
        picture->SetPicture(LoadKeyedPicture(
            BoardName("przyciski\\another_%02d_00", number).c_str(), 2, POINT{0, 0}));
        button->SetHoverPicture(picture);
        screen->AddChild(picture);
        // Adding put the picture above the background, so it is sent down at once and stays hidden
        // until the pointer enters the button.
        screen->SendToBack(picture.get());
    }

    screen->AddChild(MakeBackButton(POINT{407, 439}, 1));
    screen->AddChild(MakeHelpButton(POINT{184, 432}, true, "MuzykaAlfabet"));
    screen->SetMusic(ModuleMusicName(config, "MuzykaAlfabet").c_str(), 93, true);
    return screen;
}
