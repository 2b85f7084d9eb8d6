/*
 * Runs a question with several answer buttons, one of which ends the game. BuildScreen lays out
 * the background, two named bubbles and a button for each configured position, and a pressed
 * button passes its index to Answer on the screen that holds it. A wrong answer changes both
 * bubbles and starts the refusal, which Update polls until it can put them back. The right one
 * only sets finished_, which GetExitCode then reports.
 */
#include "activities/games/password/haslo_screen.h"

#include <cstdio>

#include "engine/config/asset_paths.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

RefPtr<StateSprite> Bubble(const char* name, POINT pos, const char* frames, int count, int shown) {
    auto bubble = MakeRef<StateSprite>(pos, true);
    bubble->SetName(name);
    if (RefPtr<FrameList> list = LoadNumberedFrames(frames, 0, count, 2))
        bubble->SetFrameList(list);
    bubble->SetState(shown);
    return bubble;
}

}  // namespace

HasloScreen::HasloScreen(Registry& config)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      config_(config),
      refusal_(MakeRef<SampleSound>("wav\\haslo\\no.wav", 100)) {
    refusal_->Preload();
}

int HasloScreen::GetExitCode(int* value) {
    if (finished_) {
        *value = 13;
        return 2;
    }
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    // Only a code other than 0 can become 2, so the setting cannot end the screen by itself.
    if (code != 0 && config_.GetInt("\\TROVIK\\HASLO\\NormalExit", 0) != 0) code = 2;
    *value = 0;
    return code;
}

void HasloScreen::ShowBubble(const char* name, int frame) {
    RefPtr<Sprite> found = FindByName(name);
    if (auto* bubble = dynamic_cast<StateSprite*>(found.get())) bubble->SetStateIfEnabled(frame);
}

void HasloScreen::Update() {
    Screen::Update();
    // speaking_ is cleared below, so the bubbles are put back once per refusal, not on each
    // update.
    if (!speaking_ || refusal_->IsPlaying()) return;
    speaking_ = false;
    ShowBubble("DinoTekst", 8);
    ShowBubble("StraznikTekst", 1);
}

void HasloScreen::Answer(int index) {
    if (index == kRightAnswer) {
        finished_ = true;
        return;
    }
    // The index doubles as the bubble's frame: 0 to 6 are wrong answers, 7 returned above, and 8
    // is the resting frame.
    ShowBubble("DinoTekst", index);
    ShowBubble("StraznikTekst", 0);
    refusal_->Play();
    speaking_ = true;
}

void HasloButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    if (auto* screen = dynamic_cast<HasloScreen*>(parent.get())) screen->Answer(index_);
}

RefPtr<Screen> HasloModule::BuildScreen() {
    // Must come before the reads below, which use bare key names.
    config_.SetCurrentSection("\\TROVIK\\HASLO\\");
    SetModuleFolder("HASLO");
    auto screen = MakeRef<HasloScreen>(config_);
    if (auto back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);
    screen->AddChild(
        MakeHelpButton(config_.GetPoint("HelpButtonPos", POINT{400, 413}), true, "haslo"));
    screen->AddChild(
        MakeMenuButton(config_.GetPoint("ExitButtonPos", POINT{500, 413}), 2, false, true));
    AddButtonBar(config_, *screen, kBarMenu | kBarHelp, "haslo", config_.GetInt("BaseLine", 410));
    screen->AddChild(Bubble("DinoTekst", POINT{24, 200}, "tekst_", 9, 8));
    screen->AddChild(Bubble("StraznikTekst", POINT{184, 50}, "nie_", 2, 1));

    const RegistryValueList positions = config_.GetList("HasloPos");
    for (size_t i = 0; i < positions.size(); ++i) {
        // The place in HasloPos fixes the button's role: entry 0 takes frames "01_" and 01.wav,
        // entry 7 takes "08_" and is the right answer.
        const int index = static_cast<int>(i);
        auto button = MakeRef<HasloButton>(NodeAsPoint(positions[i].get(), POINT{0, 0}), index);
        char name[32];
        std::snprintf(name, sizeof name, "%02d_", index + 1);
        if (RefPtr<FrameList> frames = LoadButtonFrames(name, true)) button->SetFrameList(frames);
        std::snprintf(name, sizeof name, "wav\\haslo\\%02d.wav", index + 1);
        AddState(*button, MakeRef<SampleSound>(name, 100), 1, -1);
        screen->AddChild(button);
    }
    return screen;
}
