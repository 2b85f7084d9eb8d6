/*
 * Builds the section menus and the dinosaur menu from lists in the registry configuration. A
 * section menu runs in two stages: BuildScreen sets up the background, title film and moving
 * frames, and once all frames have arrived FinishIntro replaces them with the real entries and
 * exit button. Both stages read the same element list, so its layout ties them together. The
 * dinosaur menu has no such intro and gets its buttons at once. The Launch functions wrap a menu
 * module in a loading module and put it in a sequence ahead of the set it leads to.
 */
#include "framework/menus/section_menu.h"

#include <cstdio>
#include <string>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

// The patterns used here take just the text; the spare number is then ignored. Results are cut at
// 299 characters.
String Printf(const char* pattern, const char* text, int number) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, pattern, text, number);
    return String(buffer);
}

// One step toward the target that never passes it.
LONG StepToward(LONG at, LONG target, LONG step) {
    if (at == target) return at;
    if (step == 0) return target;
    // From -100 to 0 by 30 the values are -70, -40, -10, then 0 in place of 20. A zero step jumps
    // straight to the target. The step's sign must point toward the target, since a step leading
    // away is not limited.
    const LONG next = at + step;
    if ((step > 0 && next > target && at < target) || (step < 0 && next < target && at > target)) return target;
    return next;
}

// The entry frames of the section; a missing hover or pressed frame is the
// music menu's.
RefPtr<FrameList> EntryFrames(int i) {
    auto frames = FrameList::FrameListEmpty();
    for (int f = 0; f < 3; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d_%02d", i, f);
        RefPtr<Picture> frame = OpenKeyedPicture(2, name, POINT{0, 0}, kClipReadAheadMs);
        if (!frame && f > 0) frame = OpenPicture(0, "gfx\\Muzyka_menu\\00_02.av", kClipReadAheadMs);
        // An empty picture fills the place of a frame that cannot be opened, so the indexes 0 to 2
        // keep their meaning.
        frames->Add(frame ? frame : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true)));
    }
    frames->SetIndex(0);
    return frames;
}

RefPtr<Module> Wrapped(Registry& config, RefPtr<Module> menu) {
    // The choice of loading module is made when the menu is launched, before the menu builds its
    // screen.
    if (config.GetInt("ActiveLoading", 0) != 0) {
        return MakeRef<ActiveWaitingModule>(config, std::move(menu), "gfx\\ActiveWaiting\\screenMain", 0);
    }
    return MakeRef<PleaseWaitModule>(config, std::move(menu));
}

RefPtr<Module> Sequence(RefPtr<Module> menu, RefPtr<Module> set) {
    auto sequence = MakeRef<MenuSequence>(true);
    // The order of the two calls matters: the menu is the first child and the set it leads to is
    // the second.
    sequence->AddChild(std::move(menu));
    sequence->AddChild(std::move(set));
    return sequence;
}

}  // namespace

MenuFrameSprite::MenuFrameSprite(POINT start, POINT target, POINT step, bool sound)
    : PictureSprite(start), target_(target), step_(step), sound_(sound) {}

bool MenuFrameSprite::Arrived() const {
    const POINT at = GetPos();
    return at.x == target_.x && at.y == target_.y;
}

void MenuFrameSprite::Update() {
    PictureSprite::Update();
    const POINT at = GetPos();
    // Both axes move independently, so one may reach its target and wait there while the other
    // still travels.
    if (!Arrived()) SetPos(POINT{StepToward(at.x, target_.x, step_.x), StepToward(at.y, target_.y, step_.y)});
    const POINT now = GetPos();
    // A frame that starts outside the 640 by 480 area clicks on the update that brings its
    // position inside, edges included. sounded_ limits this to one click.
    if (sound_ && !sounded_ && now.x >= 0 && now.x <= 640 && now.y >= 0 && now.y <= 480) {
        sounded_ = true;
        click_ = MakeRef<SampleSound>("wav\\common\\pelk00.wav", 100);
        click_->Play();
    }
}

SectionMenuScreen::SectionMenuScreen(Registry& config, const String& section, RegistryValueList elements,
                                     RefPtr<Sound> greeting, bool greet)
    : config_(config), section_(section), elements_(std::move(elements)), greeting_(std::move(greeting)),
      greet_(greet) {}

void SectionMenuScreen::Start() {
    MenuScreen::Start();
    if (greet_ && greeting_) greeting_->Play();
}

// The entries appear on the first unpaused update that finds all frames at their targets. With no
// frames in the list that is the first such update.
void SectionMenuScreen::Update() {
    MenuScreen::Update();
    if (introDone_ || IsPaused()) return;
    for (const auto& frame : frames_)
        if (!frame->Arrived()) return;
    FinishIntro();
}

void SectionMenuScreen::FinishIntro() {
    introDone_ = true;
    for (const auto& frame : frames_) {
        // frames_ still holds a reference after the removal, so the frame can be asked for its
        // click. Sounds still playing move to clicks_, which keeps them alive once frames_ is
        // cleared.
        RemoveChild(frame.get());
        // The last frames may arrive while their click still sounds.
        if (frame->Click() && frame->Click()->IsPlaying()) clicks_.push_back(frame->Click());
    }
    frames_.clear();
    const char* s = section_.c_str();
    // Finds the background by the name BuildScreen gave it. If there is no second picture, the
    // first one stays.
    if (auto* back = dynamic_cast<StateSprite*>(FindByName("MultiBrushSprite").get())) {
        if (RefPtr<BitmapPicture> picture = LoadPicture(Printf("gfx\\%s\\back2.bmp", s, 0).c_str(), 0)) {
            back->SetFrameList(MakeRef<FrameList>(picture));
        }
    }
    const int exitKind = config_.GetInt(MenuKey(section_, "ExitMenuButton"), 0);
    const int count = static_cast<int>(elements_.size());
    // With a nonzero exit kind the last element places the exit button and is not an entry. Five
    // elements then give entries 0 to 3 and an exit; with kind 0 they give entries 0 to 4. An
    // empty list gives -1, and the loop does not run.
    const int entries = exitKind == 0 ? count : count - 1;
    for (int i = 0; i < entries; ++i) {
        const RegistryValueList e = NodeAsList(elements_[static_cast<size_t>(i)].get(), {});
        // Item 3 of an element is the entry's final place. Items 0 to 2 are the frame's start,
        // target and step, and item 4 holds its sound flag, all used in BuildScreen.
        auto entry = MakeRef<SectionMenuEntry>(ListPoint(e, 3), 1, i, greeting_);
        entry->SetFrameList(EntryFrames(i));
        char sound[300];
        std::snprintf(sound, sizeof sound, "wav\\%s\\%02d.wav", s, i);
        AddState(*entry, MakeRef<SampleSound>(sound, 100), 1, -1);
        AddChild(entry);
    }
    if (exitKind != 0 && count > 0) {
        const POINT at = ListPoint(NodeAsList(elements_.back().get(), {}), 3);
        const String hover = Printf("wav\\%s\\exit.wav", s, 0);
        // Kind 1 pairs the exit button with a yes or no question; any other nonzero kind adds a
        // plain exit button.
        if (exitKind == 1) {
            auto exit = MakeRef<ExitAskButton>(at, Printf("wav\\%s\\askexit.wav", s, 0).c_str());
            DressButton(*exit, "wyj", hover.c_str());
            AddChild(exit);
            const String no = Printf("wav\\%s\\nie.wav", s, 0), yes = Printf("wav\\%s\\tak.wav", s, 0);
            AddChild(MakeExitQuestion({"no", no.c_str(), "yes", yes.c_str(), "doyou01"}));
        } else {
            auto exit = MakeRef<ExitButton>(at, 2, 0);
            DressButton(*exit, "wyj", hover.c_str());
            AddChild(exit);
        }
    }
    const POINT help = config_.GetPoint(MenuKey(section_, "HelpPos"), POINT{0, 0});
    // A point of (0, 0), which is also the default for a missing setting, means no help button.
    // BuildScreen treats its optional parts the same way.
    if (!IsZero(help)) AddChild(MakeHelpButton(help, false, s));
}

RefPtr<Screen> SectionMenuModule::BuildScreen() {
    const String& s = Name();
    // Must stay ahead of the reads below, which use bare names such as "MotionSprites".
    // FinishIntro runs later and builds its keys from the section with MenuKey instead.
    EnterMenuSection(config_, s);
    char backName[300];
    std::snprintf(backName, sizeof backName, "gfx\\%s\\%s", s.c_str(), "back");
    RefPtr<BitmapPicture> backPicture = LoadPicture(backName, 0);
    // Leaving here, before MenuSound is touched, means a failed build does not use up the
    // greeting.
    if (!backPicture) return nullptr;

    const String soundKey = MenuKey(s, "MenuSound");
    const bool greet = config_.GetInt(soundKey, 0) == 0;
    RefPtr<Sound> greeting = MakeRef<SampleSound>(Printf("wav\\%s\\powitanie.wav", s.c_str(), 0).c_str(), 100);
    greeting->Preload();
    // Marks the greeting as given, so a later build of this menu stays quiet while the flag is
    // set. The sound is still loaded then, because the entries receive it too.
    if (greet) config_.SetInt(soundKey, 1);

    const RegistryValueList elements = config_.GetList("MotionSprites");
    auto screen = MakeRef<SectionMenuScreen>(config_, s, elements, greeting, greet);
    auto back = MakeRef<StateSprite>(POINT{0, 0}, false);
    back->SetName("MultiBrushSprite");
    back->SetFrameList(MakeRef<FrameList>(backPicture));
    screen->AddChild(back);
    screen->AddChild(
        MakeMovieSprite(config_.GetPoint("TitlePos", POINT{0, 0}), "avi\\menu_movie.av", true, kClipReadAheadMs));

    for (size_t i = 0; i < elements.size(); ++i) {
        const RegistryValueList e = NodeAsList(elements[i].get(), {});
        const RegistryValueList fifth = NodeAsList(ListElement(e, 4), {});
        auto frame = MakeRef<MenuFrameSprite>(ListPoint(e, 0), ListPoint(e, 1), ListPoint(e, 2),
                                              NodeAsInt(ListElement(fifth, 0), 0) != 0);
        char name[40];
        std::snprintf(name, sizeof name, "MarquelAnimationSprite%02d", static_cast<int>(i));
        frame->SetName(name);
        std::snprintf(name, sizeof name, "ramk%02d", static_cast<int>(i));
        frame->SetPicture(LoadKeyedPicture(name, 2, POINT{0, 0}));
        screen->AddChild(frame);
        // The frame is a child for drawing and is also registered as part of the intro, whose end
        // waits for it.
        screen->AddIntroFrame(frame);
    }

    const POINT up = config_.GetPoint("MenuUpPosition", POINT{0, 0});
    if (!IsZero(up)) {
        auto button = MakeRef<ExitButton>(up, 2, 0);
        DressButton(*button, "gfx\\common\\wyzej", nullptr);
        screen->AddChild(button);
    }
    const POINT help = config_.GetPoint("HelpPosition", POINT{0, 0});
    if (!IsZero(help)) screen->AddChild(MakeHelpButton(help, false, "name"));

    const POINT eyesAt = config_.GetPoint("Eyes", POINT{0, 0});
    if (!IsZero(eyesAt)) {
        auto eyes = MakeRef<StateSprite>(eyesAt, false);
        eyes->SetName("oczy");
        eyes->SetFrameList(LoadButtonFrames("oczy", true));
        screen->AddChild(eyes);
        const int one = config_.GetInt("positionOne", 0), two = config_.GetInt("positionTwo", 0);
        // Maps a horizontal position to an eye frame. With limits 200 and 400, x = 100 gives 1,
        // 300 gives 0 and 500 gives 2; the limits themselves give 0. They are captured by value
        // because the function outlives these locals.
        screen->SetEyes(eyes, [one, two](int x) { return x < one ? 1 : x > two ? 2 : 0; });
    }
    screen->SetMusic(ModuleMusicName(config_, "BAJKI_MENU").c_str(), 93, true);
    return screen;
}

void DinoMenuScreen::Start() {
    MenuScreen::Start();
    const String key = "\\TROVIK\\DINO_MENU\\MenuSound";
    // The flag is set as the greeting starts to play, not while the screen is built, so a screen
    // that is built but not started leaves it unchanged.
    if (config_.GetInt(key, 0) == 0) {
        greeting_ = MakeRef<SampleSound>("wav\\dino_menu\\powita.wav", 100);
        greeting_->Play();
        config_.SetInt(key, 1);
    }
}

void DinoMenuScreen::Update() {
    // Sets the volume again on each update, so a change made elsewhere does not last.
    if (music_) music_->SetVolume(100, 0);
    MenuScreen::Update();
}

namespace {
// Films take their names as they are: the clip is looked for in the menu's
// folder, then in the language's.
RefPtr<SurfacePicture> OpenMenuClip(const char* name) {
    RefPtr<SurfacePicture> clip = OpenKeyedPicture(2, GfxPath(String(name)).c_str(), POINT{0, 0}, kClipReadAheadMs);
    if (clip) return clip;
    const String language = GfxLanguagePath(String(name));
    // An empty path means there is no language folder to try, and the caller puts a blank frame in
    // the film's place.
    return language.IsEmpty() ? nullptr : OpenKeyedPicture(2, language.c_str(), POINT{0, 0}, kClipReadAheadMs);
}
}  // namespace

RefPtr<Screen> DinoMenuModule::BuildScreen() {
    EnterMenuSection(config_, Name());
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back");
    if (!back) return nullptr;
    auto screen = MakeRef<DinoMenuScreen>(config_);
    screen->AddChild(back);
    const RegistryValueList ludy = config_.GetList("Ludy");
    for (size_t i = 0; i < ludy.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "gfx\\dino_menu\\ludy\\%02d.av", static_cast<int>(i));
        // A missing clip is skipped without renumbering: clip 03 still belongs to the position at
        // index 3 of the list.
        if (RefPtr<SurfacePicture> clip = OpenKeyedPicture(2, name, POINT{0, 0}, kClipReadAheadMs)) {
            auto sprite = MakeRef<PictureSprite>(NodeAsPoint(ludy[i].get(), POINT{0, 0}));
            sprite->SetPicture(clip);
            screen->AddChild(sprite);
        }
    }
    const RegistryValueList buttons = config_.GetList("Buttons");
    const int n = static_cast<int>(buttons.size());
    for (int i = 0; i < n; ++i) {
        // The last button in the list gets 2 where the others get 1, the same first value that the
        // exit buttons of the section menu pass.
        const bool last = i == n - 1;
        auto entry = MakeRef<DinoMenuEntry>(NodeAsPoint(buttons[static_cast<size_t>(i)].get(), POINT{0, 0}),
                                            last ? 2 : 1, i);
        char name[32];
        auto frames = FrameList::FrameListEmpty();
        for (int f = 0; f < 3; ++f) {
            // Frames 0 and 1 are still pictures and frame 2 is a film. Button 3 uses "03_00",
            // "03_01" and "03_02.av".
            std::snprintf(name, sizeof name, f < 2 ? "%02d_%02d" : "%02d_%02d.av", i, f);
            RefPtr<Picture> frame = f < 2 ? RefPtr<Picture>(LoadKeyedPicture(name, 2, POINT{0, 0}))
                                          : RefPtr<Picture>(OpenMenuClip(name));
            frames->Add(frame ? frame : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true)));
        }
        frames->SetIndex(0);
        entry->SetFrameList(frames);
        std::snprintf(name, sizeof name, "wav\\dino_menu\\%02d_00.wav", i);
        AddState(*entry, MakeRef<SampleSound>(name, 100), 1, -1);
        std::snprintf(name, sizeof name, "wav\\dino_menu\\%02d_01.wav", i);
        // The "_00" sound goes with state 1 and the "_01" sound with state 2.
        AddState(*entry, MakeRef<SampleSound>(name, 100), 2, -1);
        screen->AddChild(entry);
    }
    screen->SetMusic(RandomMusicName(config_).c_str(), 100, true);
    return screen;
}

// Just the menu is wrapped in a loading module; the set is passed on as it came.
RefPtr<Module> LaunchSectionMenu(Registry& config, RefPtr<Module> set, const String& section) {
    return Sequence(Wrapped(config, MakeRef<SectionMenuModule>(config, section)), std::move(set));
}

RefPtr<Module> LaunchDinoMenu(Registry& config, RefPtr<Module> set, const String& section) {
    return Sequence(Wrapped(config, MakeRef<DinoMenuModule>(config, section)), std::move(set));
}
