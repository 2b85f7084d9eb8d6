/*
 * Builds three kinds of level menu from configuration entries and picture folders named after the
 * module's word, and handles their buttons. A preview button carries a level index; when it ends
 * the screen, its module reads the difficulty switches and turns both into a level word. The
 * switches find each other by name on the current screen and act as a radio group. In the menu
 * with level sets, a set button swaps the background and rebuilds the previews in place, so sprite
 * names link the builders with the click handlers.
 */
#include "framework/menus/level_menu.h"

#include <cstdio>
#include <string>

#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/modules/level_word.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

// Text and number are both passed whatever the pattern uses, so a pattern must take the text first
// and may leave out the number. Results are cut to 511 characters.
String Format(const char* pattern, const char* text, int number) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, text, number);
    return String(buffer);
}

String WordKey(const String& word, const char* name) {
    return String(std::string("\\TROVIK\\") + word.Str() + "\\" + name);
}

String Join(const String& a, const char* b) { return String(a.Str() + b); }

// Looks at the screen now shown, so it has to be asked while the menu is still current. No screen,
// no such sprite or a sprite without states all read as off.
bool SwitchIsOn(const char* name) {
    const RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return false;
    const RefPtr<Sprite> found = screen->FindByName(name);
    auto* state = dynamic_cast<StateSprite*>(found.get());
    return state && state->GetState() == 1;
}

// Frame 0 draws nothing but takes the mouse over the preview's area, so
// the preview on the background shows through; 1 and 2 are the hover and
// pressed frames, keyed from the key point.
RefPtr<FrameList> PreviewFrames(const String& folder, POINT key) {
    RefPtr<Picture> hover = LoadKeyedPicture(Join(folder, "\\levmenu\\frame01.bmp").c_str(), 2, key);
    RefPtr<Picture> pressed = LoadKeyedPicture(Join(folder, "\\levmenu\\frame02.bmp").c_str(), 2, key);
    // The blank frame gets its size from the hover picture; if that does not load, the area is 0 x
    // 0.
    int width = 0, height = 0;
    if (hover) hover->GetSize(&width, &height);
    auto frames = MakeRef<FrameList>(MakeRef<BlankPicture>(SIZE{width, height}, false));
    // A blank stands in for a picture that did not load, so the pressed frame keeps index 2.
    frames->Add(hover ? hover : MakeRef<BlankPicture>(SIZE{0, 0}, true));
    frames->Add(pressed ? pressed : MakeRef<BlankPicture>(SIZE{0, 0}, true));
    frames->SetIndex(0);
    return frames;
}

RefPtr<DifficultySwitch> MakeSwitch(POINT pos, const char* name, std::vector<String> partners,
                                    const char* frames, const char* sound) {
    auto sw = MakeRef<DifficultySwitch>(pos, name, std::move(partners));
    sw->SetFrameList(LoadSwitchFrames(frames, true));
    sw->SetHoverSound(MakeRef<SampleSound>(sound, 100));
    return sw;
}

void AddEasyMaster(Screen& screen, POINT easyAt, POINT masterAt, bool master) {
    auto easy = MakeSwitch(easyAt, "EasySW", {"MasterSW"}, "gfx\\common\\latwed", "wav\\common\\easy.wav");
    auto hi = MakeSwitch(masterAt, "MasterSW", {"EasySW"}, "gfx\\common\\mistrzd", "wav\\common\\master.wav");
    (master ? hi : easy)->StartOn();
    screen.AddChild(easy);
    screen.AddChild(hi);
}

void SetMenuMusic(Registry& config, Screen& screen) {
    screen.SetMusic(ModuleMusicName(config, "LEVMENU").c_str(), 93, true);
}

RefPtr<Screen> AppScreen() { return MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}); }

}  // namespace

int LevelMenuModule::PreviewWord(int index) {
    master_ = SwitchIsOn("MasterSW");
    return MakeLevelWord(index, master_, true, 0);
}

int LevelChoiceModule::PreviewWord(int index) {
    master_ = SwitchIsOn("MasterSW");
    return MakeLevelWord(index, master_, true, 0);
}

int MenuLevelMenuModule::PreviewWord(int index) {
    // Same numbering as the kKinds table in NewMenuLevelMenu: 2 master, 1 easy, 0 very easy. With
    // no switch on, the result is 0 too. The difficulty travels as its own argument, so the master
    // flag stays false.
    difficulty_ = SwitchIsOn("MasterSW") ? 2 : SwitchIsOn("EasySW") ? 1 : 0;
    return MakeLevelWord(index, false, true, difficulty_);
}

RefPtr<Screen> LevelMenuModule::CreateMenuScreen() { return NewLevelMenu(*this); }
RefPtr<Screen> LevelChoiceModule::CreateMenuScreen() { return NewSetLevelMenu(*this); }
RefPtr<Screen> MenuLevelMenuModule::CreateMenuScreen() { return NewMenuLevelMenu(*this); }

int LevelPreviewButton::GetExitCode(int* value) {
    const int code = ExitButton::GetExitCode(value);
    // A code of 0 leaves the base's value alone. Otherwise the level word made from this button's
    // index replaces it.
    if (code != 0 && module_) *value = module_->PreviewWord(value_);
    return code;
}

DifficultySwitch::DifficultySwitch(POINT pos, const char* name, std::vector<String> partners)
    : SwitchButton(pos, true), partners_(std::move(partners)) {
    SetName(name);
}

void DifficultySwitch::SetState(int state) {
    StateSprite::SetState(state);
    // Ends the mutual calls: turning MasterSW on sets EasySW to 0, and that call returns here
    // without looking for partners. Turning a switch off therefore never turns another on.
    if (state == 0) return;
    const RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return;
    for (const String& partner : partners_) {
        const RefPtr<Sprite> found = screen->FindByName(partner.c_str());
        if (auto* other = dynamic_cast<StateSprite*>(found.get()); other && other != this) {
            other->SetState(0);
        }
    }
}

void DifficultySwitch::OnLButtonDown(Cursor& /*cursor*/) {
    // A press on a switch that is already on does nothing, so the player cannot leave the group
    // with none chosen.
    if (GetState() == 0) SetState(1);
}

void DifficultySwitch::OnMouseEnter(Cursor& /*cursor*/) {
    // Stays silent until the screen has shown a frame, so a cursor already resting on the switch
    // when the menu opens does not set off the sound.
    if (hoverSound_ && CurrentScreenFramesShown() > 0) hoverSound_->Play();
}

LevelMenuScreen::LevelMenuScreen(RefPtr<LevelChoiceModule> module)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), module_(std::move(module)) {}

void LevelSetButton::OnMouseEnter(Cursor& /*cursor*/) {
    hovered_ = true;
    SetState(1);
}

void LevelSetButton::OnMouseLeave(Cursor& /*cursor*/) {
    hovered_ = false;
    SetState(resting_);
}

// State 0 is an unchosen set, 2 the chosen one and 1 the hover look. Under the mouse the new state
// is just stored; OnMouseLeave applies it.
void LevelSetButton::SetRestingState(int state) {
    resting_ = state;
    if (!hovered_) SetState(state);
}

// Held weakly: the buttons refer to one another in a ring, and counted references would keep them
// alive after the screen is gone.
void LevelSetButton::SetOthers(Sprite* a, Sprite* b) {
    WeakRefTo(a, others_[0]);
    WeakRefTo(b, others_[1]);
}

void LevelSetButton::OnClick() {
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    if (auto* screen = dynamic_cast<LevelMenuScreen*>(parent.get()); screen && screen->Module()) {
        // The old previews must go before the new ones are added, as both carry the same name. If
        // the parent is no LevelMenuScreen, only the button states change.
        ShowLevelSet(*screen, set_);
        // The pattern has no place for a number; the 0 just fills the parameter.
        const String key = Format("\\TROVIK\\%s\\SetSize", screen->Module()->Word().c_str(), 0);
        BuildSetPreviews(*screen, set_, screen->Module()->Config().GetInt(key, 0));
    }
    for (WeakRef& other : others_) {
        if (auto* button = dynamic_cast<LevelSetButton*>(other.Lock())) button->SetRestingState(0);
    }
    // Shows the chosen look at once, although the mouse is still over the button, and keeps it
    // when the mouse leaves.
    resting_ = 2;
    SetState(2);
}

RefPtr<Screen> NewLevelMenu(LevelMenuModule& module) {
    Registry& config = module.Config();
    const String& w = module.Word();
    const String folder = Join(String("gfx\\"), w.c_str());
    String back;
    // When set, the background comes from a numbered folder: number 3 reads "levmenu\03\back.bmp"
    // under the word's folder. Otherwise one background serves the whole menu.
    if (config.GetInt(WordKey(w, "ScreenDepended"), 0) != 0) {
        back = Format("gfx\\%s\\levmenu\\%02d\\back.bmp", w.c_str(), module.BackgroundNumber());
    } else {
        back = Join(folder, "\\levmenu\\back.bmp");
    }
    RefPtr<PictureSprite> background = MakePictureSprite(POINT{0, 0}, back.c_str());
    if (!background) return nullptr;
    RefPtr<Screen> screen = AppScreen();
    screen->AddChild(background);

    // The previews sit in a screen of their own, added after the background and before the
    // switches and the button bar.
    auto group = AppScreen();
    const POINT key = config.GetPoint("TransPos", POINT{20, 20});
    const bool previewSound = config.GetInt(WordKey(w, "PreviewSound"), 0) != 0;
    const RegistryValueList previews = config.GetList(WordKey(w, "Previews"));
    RefPtr<LevelMenuBase> owner(&module);
    for (size_t i = 0; i < previews.size(); ++i) {
        // A preview's place in the list is its level index, so reordering "Previews" changes which
        // level a position starts.
        const int index = static_cast<int>(i);
        auto preview = MakeRef<LevelPreviewButton>(NodeAsPoint(previews[i].get(), POINT{0, 0}), owner, index);
        preview->SetFrameList(PreviewFrames(folder, key));
        if (previewSound) {
            const String sound = Format("wav\\%s\\levmenu\\%02d.wav", "animki", index);
            AddState(*preview, MakeRef<SampleSound>(sound.c_str(), 100), 1, -1);
        }
        group->AddChild(preview);
    }
    screen->AddChild(group);

    if (module.Switches()) AddEasyMaster(*screen, POINT{100, 15}, POINT{322, 7}, module.RememberedMaster());

    // Help is on unless the entry is explicitly 0; it decides both the bar's buttons and whether
    // the overlay is added.
    const bool help = config.GetInt(WordKey(w, "LevHelp"), 1) != 0;
    const String helpName = Join(w, "\\levmenu");
    AddModuleButtonBar(config, *screen, help ? 12 : 8, helpName.c_str(), 430, nullptr);
    if (help) AddHelpOverlay(*screen, helpName.c_str());
    SetMenuMusic(config, *screen);
    return screen;
}

RefPtr<LevelSetButton> MakeLevelSetButton(Registry& config, const String& word, int set) {
    static const POINT kDefaults[3] = {{199, 382}, {280, 369}, {362, 378}};
    char name[16];
    std::snprintf(name, sizeof name, "BUTTON%02d", set);
    // The entry BUTTON00, BUTTON01 and so on overrides the built-in position. The remainder keeps
    // the index inside the table: set 4 would take entry 1, (280, 369).
    const POINT at = config.GetPoint(WordKey(word, name), kDefaults[set % 3]);
    auto button = MakeRef<LevelSetButton>(at, set);
    button->SetName("MenuButton");
    button->SetFrameList(LoadButtonFrames(Format("%s\\levmenu\\button_%02d_", word.c_str(), set).c_str(), true));
    const String sound = Format("wav\\%s\\levmenu\\%02d.wav", word.c_str(), set);
    AddState(*button, MakeRef<SampleSound>(sound.c_str(), 100), 1, -1);
    return button;
}

void ShowLevelSet(LevelMenuScreen& screen, int set) {
    const String& w = screen.Module()->Word();
    // The reference from FindByName ends with this initialisation; the pointer stays valid because
    // the screen still holds the sprite.
    if (auto* back = dynamic_cast<PictureSprite*>(screen.FindByName("BackSprite").get())) {
        back->SetPicture(LoadPicture(Format("gfx\\%s\\levmenu\\%02d\\back.bmp", w.c_str(), set).c_str(), 0));
    }
    // The previews share one name, so the removal repeats until no child answers to it.
    while (screen.RemoveNamedChild("TollwenMenuButton")) {
    }
}

// Adds previews without removing earlier ones, so a switch of sets calls ShowLevelSet first. One
// list of positions serves the sets, and the set shifts the index: with setSize 6, the second
// position (i = 1) of set 2 is level 1 + 2 * 6 = 13. A setSize of 0 gives the same levels in each
// set.
void BuildSetPreviews(LevelMenuScreen& screen, int set, int setSize) {
    LevelChoiceModule& module = *screen.Module();
    const String& w = module.Word();
    const String folder = Join(String("gfx\\"), w.c_str());
    const RegistryValueList previews = module.Config().GetList(WordKey(w, "Previews"));
    RefPtr<LevelMenuBase> owner(&module);
    for (size_t i = 0; i < previews.size(); ++i) {
        const int index = static_cast<int>(i) + set * setSize;
        auto preview = MakeRef<LevelPreviewButton>(NodeAsPoint(previews[i].get(), POINT{0, 0}), owner, index);
        preview->SetName("TollwenMenuButton");
        preview->SetFrameList(PreviewFrames(folder, POINT{0, 0}));
        screen.AddChild(preview);
    }
    // Recorded here so that the first build and a later click both keep the module's set in step
    // with the previews shown.
    module.SetCurrentSet(set);
}

RefPtr<Screen> NewSetLevelMenu(LevelChoiceModule& module) {
    Registry& config = module.Config();
    const String& w = module.Word();
    const int set = module.CurrentSet();
    RefPtr<PictureSprite> background =
        MakePictureSprite(POINT{0, 0}, Format("gfx\\%s\\levmenu\\%02d\\back.bmp", w.c_str(), set).c_str());
    if (!background) return nullptr;
    // ShowLevelSet finds the background by this name; without it a set change would keep the old
    // picture.
    background->SetName("BackSprite");
    auto screen = MakeRef<LevelMenuScreen>(RefPtr<LevelChoiceModule>(&module));
    screen->AddChild(background);
    BuildSetPreviews(*screen, set, config.GetInt(WordKey(w, "SetSize"), 0));

    // Any value but 0 adds the three set buttons; it is not a count.
    if (config.GetInt(WordKey(w, "setMode"), 3) != 0) {
        RefPtr<LevelSetButton> buttons[3];
        for (int i = 0; i < 3; ++i) {
            buttons[i] = MakeLevelSetButton(config, w, i);
            buttons[i]->SetRestingState(i == set ? 2 : 0);
        }
        // A second pass, because each button needs the other two to exist. The remainders go round
        // the ring: button 1 gets buttons 2 and 0.
        for (int i = 0; i < 3; ++i) {
            buttons[i]->SetOthers(buttons[(i + 1) % 3].get(), buttons[(i + 2) % 3].get());
            screen->AddChild(buttons[i]);
        }
    }
    if (module.Switches()) AddEasyMaster(*screen, POINT{241, 5}, POINT{316, 7}, module.RememberedMaster());

    screen->AddChild(MakeMenuButton(POINT{400, 400}, 2, false, true));
    screen->AddChild(MakeHelpButton(POINT{250, 401}, true, Join(w, "\\levmenu").c_str()));
    AddButtonBar(config, *screen, 0, w.c_str(), 430);
    SetMenuMusic(config, *screen);
    return screen;
}

RefPtr<Screen> NewMenuLevelMenu(MenuLevelMenuModule& module) {
    Registry& config = module.Config();
    const String& n = module.EntryName();
    const String folder = Join(String("gfx\\"), n.c_str());
    RefPtr<PictureSprite> background = MakePictureSprite(POINT{0, 0}, Join(folder, "\\levmenu\\back.bmp").c_str());
    if (!background) return nullptr;
    RefPtr<Screen> screen = AppScreen();
    screen->AddChild(background);

    const RegistryValueList previews = config.GetList(WordKey(n, "Previews"));
    RefPtr<LevelMenuBase> owner(&module);
    for (size_t i = 0; i < previews.size(); ++i) {
        auto preview = MakeRef<LevelPreviewButton>(NodeAsPoint(previews[i].get(), POINT{0, 0}), owner,
                                                   static_cast<int>(i));
        preview->SetFrameList(PreviewFrames(folder, POINT{20, 20}));
        screen->AddChild(preview);
    }

    struct Kind {
        const char* name;
        POINT at;
        const char* frames;
        const char* sound;
    };
    // The index is the difficulty number, compared with RememberedDifficulty below and matched by
    // PreviewWord, so the order must stay. The names are the ones PreviewWord looks up.
    static const Kind kKinds[3] = {
        {"VEasySW", {197, 13}, "gfx\\common\\blatwed", "wav\\veasy.wav"},
        {"EasySW", {289, 10}, "gfx\\common\\latwed", "wav\\easy.wav"},
        {"MasterSW", {382, 12}, "gfx\\common\\mistrzd", "wav\\master.wav"},
    };
    const RegistryValueList levels = config.GetList(WordKey(n, "Levels"));
    for (int i = 0; i < 3; ++i) {
        // A "Levels" list with fewer than three entries gives null here, and the table's own
        // position goes along as the fallback.
        const RegistryValue* at = static_cast<size_t>(i) < levels.size() ? levels[static_cast<size_t>(i)].get() : nullptr;
        std::vector<String> partners;
        // The partners are the other two names, so turning one switch on clears both: for EasySW
        // they are VEasySW and MasterSW.
        for (int j = 0; j < 3; ++j)
            if (j != i) partners.emplace_back(kKinds[j].name);
        auto sw = MakeSwitch(NodeAsPoint(at, kKinds[i].at), kKinds[i].name, std::move(partners), kKinds[i].frames,
                             kKinds[i].sound);
        if (i == module.RememberedDifficulty()) sw->StartOn();
        screen->AddChild(sw);
    }

    const bool help = config.GetInt(WordKey(n, "LevHelp"), 1) != 0;
    AddButtonBar(config, *screen, help ? 12 : 8, Join(n, "\\levmenu").c_str(), 430);
    SetMenuMusic(config, *screen);
    return screen;
}
