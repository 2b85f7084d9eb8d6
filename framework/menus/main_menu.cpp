/*
 * Builds the main menu from the store's MAIN_MENU section and keeps it moving and sounding. Each
 * element of the Desc list becomes a button; the buttons share one wave film and one splash film
 * and sit in a group screen whose visitor places them on an ellipse. A greeting set before the
 * screen starts silences the buttons by broadcast, and the update that finds it over lets them
 * speak and picks random music. LaunchMainMenu puts this screen, inside a wait module, ahead of
 * the caller's module in one sequence.
 */
#include "framework/menus/main_menu.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/config/random.h"
#include "engine/config/registry.h"
#include "engine/files/clock.h"
#include "framework/factory/sprite_factory.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {


String Join(const char* a, const String& b, const char* c) { return String(std::string(a) + b.Str() + c); }

RefPtr<Picture> Film(const String& name, bool loop) { return OpenMenuFilm(name.c_str(), loop); }

}  // namespace

// Visit measures from this moment, so at the start each button stands at its own angle.
void EllipseMover::Start() { start_ = NowMs(); }

void EllipseMover::Visit(Sprite& child) {
    auto* button = dynamic_cast<MainMenuButton*>(&child);
    if (!button) return;
    // A full turn takes 2 pi / 0.00015, about 41,900 ms. With the default centre (275, 190) and
    // height -170, angle 0 is the top of the ellipse, (275, 20): the negative height turns the
    // cosine upwards.
    const double a = button->Angle() + static_cast<double>(NowMs() - start_) * kRadiansPerMs;
    button->SetPos(centre_.x + width_ * std::sin(a), centre_.y + height_ * std::cos(a));
}

void MainMenuScreen::Start() {
    Screen::Start();
    // Only music set before the start counts as a greeting; Update reads hadMusic_ to tell it from
    // the random music it starts itself.
    if (music_) {
        hadMusic_ = true;
        Broadcast(kMenuSilence, nullptr);
    }
}

void MainMenuScreen::Update() {
    // Runs when there is no music or it has stopped. Once silent_ is set this block is not entered
    // again, so the list is not read on every update.
    if (!(music_ && music_->IsPlaying()) && !silent_) {
        // The greeting is expected to end, so it lifts the silence and is not recorded as failed.
        if (hadMusic_) {
            Broadcast(kMenuSpeak, nullptr);
            hadMusic_ = false;
        } else if (music_) {
            // Music loops, so music that stopped did not play (a missing or
            // broken file): it is not tried again.
            failed_.insert(music_->FileName().Str());
        }
        music_ = nullptr;
        std::vector<String> names;
        for (const auto& element : config_.GetList("\\TROVIK\\MAIN_MENU\\Music")) {
            String name = NodeAsString(element.get(), "");
            // Matching relies on FileName giving back the name as the list spells it.
            if (!failed_.count(name.Str())) names.push_back(std::move(name));
        }
        // Without music to play the menu stays silent and does not ask again.
        silent_ = names.empty();
        if (!silent_) {
            const String& name = names[static_cast<size_t>(RandomInt(static_cast<int>(names.size()) - 1))];
            music_ = MakeRef<StreamSound>(name.c_str(), 92);
            music_->Play();
            music_->SetLoop(0, -1);
        }
    }
    MenuScreen::Update();
}

RefPtr<Picture> OpenMenuFilm(const char* name, bool loop) {
    String file(name ? name : "");
    file.Append(".av");
    RefPtr<ClockedVideoPicture> film = OpenNamedClip(file.c_str(), loop, 2, POINT{0, 0}, kClipReadAheadMs);
    if (!film) return nullptr;
    // The shared wave is added to its frames as a layer that does not start with them, so it has
    // to be started here.
    if (loop) film->Start();
    return film;
}

// The frames 0, 1 and 2 are normal, hover and pressed. A film that cannot be opened comes back
// null and LayeredPicture::Add leaves it out, so a button may lack a layer.
RefPtr<MainMenuButton> MakeMainMenuButton(Registry& config, const RegistryValueList& e, int index, int count,
                                          const RefPtr<Picture>& wave, const RefPtr<Picture>& splash) {
    const bool exit = index == count - 1;
    // Even spacing with the exit at angle 0. For five elements, index 0 gets 4/5 of a turn (288
    // degrees), index 3 gets 72 and index 4, the exit, gets 0.
    const double angle = exit ? 0.0 : (count - 1 - index) * 2.0 * std::numbers::pi / count;
    auto button = MakeRef<MainMenuButton>(POINT{0, 0}, exit ? 2 : 1, exit ? 0 : index, angle);
    const String name = ListText(e, 0);
    auto frames = FrameList::FrameListEmpty();
    if (config.GetInt("\\TROVIK\\MAIN_MENU\\Simple", 0) != 0) {
        for (int f = 0; f < 3; ++f) {
            auto frame = MakeRef<LayeredPicture>();
            frame->Add(wave, ListPoint(e, 2), false);
            // Hover and pressed share the "a" picture in the simple edition.
            const String picture = Join("gfx\\menu\\", name, f == 0 ? ".bmp" : "a.bmp");
            RefPtr<Picture> still = LoadKeyedPicture(picture.c_str(), 2, POINT{0, 0});
            frame->Add(still, POINT{0, 0}, true, true);
            frames->Add(frame);
        }
        AddState(*button, MakeRef<SampleSound>(Join("wav\\menu\\", ListText(e, 1), ".wav").c_str(), 100), 1, -1);
    } else {
        static const char* const kClips[3] = {"\\normal", "\\hi", "\\push"};
        // An element of exactly seven values has no second film and keeps the splash number at
        // position 6; otherwise position 6 is the second film's offset and the number follows at
        // 7.
        const bool twoLayers = e.size() != 7;
        const int splashNumber = NodeAsInt(ListElement(e, twoLayers ? 7 : 6), -1);
        for (int f = 0; f < 3; ++f) {
            // The entry's film is the main layer: it takes the mouse and
            // tells when the press has played.
            auto frame = MakeRef<LayeredPicture>();
            // The wave is shared by all buttons, so it does not start with the frame: a hover
            // would otherwise restart it under the others.
            if (f < 2) frame->Add(wave, ListPoint(e, 4), false);
            frame->Add(Film(Join("avi\\menu\\", name, kClips[f]), f < 2), ListPoint(e, 3), true, true);
            // The "a" goes on the folder: entry "x" takes "avi\menu\xa\normal" beside
            // "avi\menu\x\normal".
            if (twoLayers) frame->Add(Film(Join("avi\\menu\\", name, (std::string("a") + kClips[f]).c_str()), f < 2),
                                      ListPoint(e, 6), true);
            if (f == 2 && splashNumber != -1) frame->Add(splash, ListPoint(e, 5), true);
            frames->Add(frame);
        }
        AddState(*button, MakeRef<SampleSound>(Join("wav\\menu\\", ListText(e, 1), ".wav").c_str(), 100), 1, -1);
        AddState(*button, MakeRef<SampleSound>(Join("wav\\menu\\", ListText(e, 2), ".wav").c_str(), 100), 2, -1);
    }
    frames->SetIndex(0);
    button->SetFrameList(frames);
    return button;
}

RefPtr<Screen> NewMainMenuScreen(Registry& config) {
    // Must come before the relative keys MaskPos and TextPos are read below.
    config.SetCurrentSection("\\TROVIK\\MAIN_MENU\\");
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\menu\\back");
    if (!back) return nullptr;
    auto screen = MakeRef<MainMenuScreen>(config);
    screen->AddChild(back);

    auto group = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    const RefPtr<Picture> wave = OpenMenuFilm("avi\\menu\\fale", true);
    const RefPtr<Picture> splash = OpenMenuFilm("avi\\menu\\plusk", false);
    const RegistryValueList desc = config.GetList("\\TROVIK\\MAIN_MENU\\Desc");
    const int n = static_cast<int>(desc.size());
    for (int i = 0; i < n; ++i) {
        group->AddChild(MakeMainMenuButton(config, NodeAsList(desc[static_cast<size_t>(i)].get(), {}), i, n, wave, splash));
    }
    // The mover is tied to the group, which holds just the buttons, so the background, mask and
    // text stay where they are.
    group->AddVisitor(MakeRef<EllipseMover>(config.GetDouble("\\TROVIK\\MAIN_MENU\\CircleWidth", 275.0),
                                            config.GetDouble("\\TROVIK\\MAIN_MENU\\CircleHeight", -170.0),
                                            config.GetPoint("\\TROVIK\\MAIN_MENU\\CirclePos", POINT{275, 190})));
    screen->AddChild(group);

    auto mask = MakeRef<PictureSprite>(config.GetPoint("MaskPos", POINT{0, 0}));
    mask->SetPicture(LoadKeyedPicture("gfx\\menu\\mask", 2, POINT{0, 0}));
    screen->AddChild(mask);
    auto text = MakeRef<PictureSprite>(config.GetPoint("TextPos", POINT{0, 0}));
    text->SetPicture(OpenKeyedPicture(2, "gfx\\menu\\text", POINT{0, 0}, 15000));
    screen->AddChild(text);

    // Asking uses up the flag, so it is done last, after the missing-background return; a later
    // visit in the same run goes straight to random music.
    if (FirstTimeInRun("main menu greeting")) screen->SetMusic("wav\\menu\\powita.wav", 95, false);
    return screen;
}

RefPtr<Module> LaunchMainMenu(Registry& config, RefPtr<Module> set) {
    // The screen is built whenever the factory is called, not here. The lambda holds config by
    // reference, so the store must outlive the module.
    auto factory = MakeRef<FunctionScreenFactory>([&config] { return NewMainMenuScreen(config); });
    auto sequence = MakeRef<MenuSequence>(true);
    sequence->AddChild(MakeRef<PleaseWaitModule>(config, MakeRef<ScreenFactoryModule>(factory)));
    sequence->AddChild(std::move(set));
    return sequence;
}
