/*
 * Builds two menu screens and the modules behind them. The MENU screen takes its buttons from the
 * registry, and the level menus they lead to come from a second registry list, so both lists
 * depend on the same order. MENU2 is a fixed row of four buttons whose exit codes and values are
 * read by Menu2Controller, which switches between the menu and two items. The numeric item types
 * index one table for looks and another for module kinds, and the two tables have to stay in step.
 */
#include "framework/menus/sub_menu.h"

#include <string>

#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/menus/level_menu.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/navigable_module.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {


}  // namespace

// On later starts the method returns early and greeting_ stays as it was, which is null in a newly
// built screen.
void SubMenuScreen::Start() {
    MenuScreen::Start();
    if (!FirstTimeInRun("MENU greeting")) return;
    greeting_ = MakeRef<StreamSound>("wav\\witam.wav", 100);
    greeting_->Play();
}

RefPtr<Screen> SubMenuModule::BuildScreen() {
    EnterMenuSection(config_, Name());
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back");
    if (!back) return nullptr;
    auto screen = MakeRef<SubMenuScreen>();
    screen->AddChild(back);

    auto eyes = MakeRef<StateSprite>(POINT{280, 128}, false);
    eyes->SetName("oczy");
    eyes->SetFrameList(LoadButtonFrames("oczy", true));
    screen->AddChild(eyes);
    // The picker covers three zones: x up to 239 gives 1, x from 401 gives 2, and 240 to 400 gives
    // 0.
    screen->SetEyes(eyes, [](int x) { return x <= 239 ? 1 : x >= 401 ? 2 : 0; });

    auto exit = MakeRef<ExitAskButton>(POINT{260, 384}, "wav\\askexit.wav");
    DressButton(*exit, "wyj", "wav\\exit.wav");
    screen->AddChild(exit);

    const RegistryValueList buttons = config_.GetList("Buttons");
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Each element is itself a list of a position and a frames name. The name also forms the
        // sound path, so "abc" plays wav\abc.wav. A missing position falls back to 0,0 and a
        // missing name to empty text.
        const RegistryValueList e = NodeAsList(buttons[i].get(), {});
        const String frames = NodeAsString(ListElement(e, 1), "");
        // The list index becomes the button's value, so the order of "Buttons" has to match the
        // order of "\TROVIK\MENU\Modules", from which the module set is built.
        auto button = MakeRef<ExitButton>(NodeAsPoint(ListElement(e, 0), POINT{0, 0}), 1, static_cast<int>(i));
        DressButton(*button, frames.c_str(), ("wav\\" + frames.Str() + ".wav").c_str());
        screen->AddChild(button);
    }
    screen->AddChild(MakeExitQuestion({"nie", "wav\\nie.wav", "tak", "wav\\tak.wav", "askexit"}));
    screen->SetMusic(ModuleMusicName(config_, "LEVMENU").c_str(), 93, true);
    return screen;
}

RefPtr<Module> BuildSubMenuModules(Registry& config, const ModuleMakers& makers) {
    auto set = MakeRef<ModuleSet>(true);
    for (const auto& element : config.GetList("\\TROVIK\\MENU\\Modules")) {
        const String name = NodeAsString(element.get(), "");
        ModuleMakerArgs args;
        args.name = name;
        args.first = 1;
        args.last = 9;
        // The puzzle is made before its level menu because the menu takes it over by move. A null
        // puzzle means that no level menu is made either.
        RefPtr<Module> puzzle = makers.Make(ModuleKind::kBPuzzleModule, config, args);
        // An entry without its puzzle keeps its place, so the buttons keep their indices.
        set->AddChild(puzzle ? RefPtr<Module>(MakeRef<PleaseWaitModule>(
                                   config, MakeRef<MenuLevelMenuModule>(config, std::move(puzzle), name)))
                             : RefPtr<Module>());
    }
    return set;
}

RefPtr<Module> LaunchSubMenu(Registry& config, const ModuleMakers& makers) {
    auto sequence = MakeRef<MenuSequence>(true);
    // The menu goes in before the set it chooses from, the same order as in LaunchStoryMenu.
    sequence->AddChild(MakeRef<PleaseWaitModule>(config, MakeRef<SubMenuModule>(config)));
    sequence->AddChild(BuildSubMenuModules(config, makers));
    return sequence;
}

// Enters no section, unlike SubMenuModule, so the registry key and the pictures are given by their
// full paths.
RefPtr<Screen> Menu2Module::BuildScreen() {
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\menu2\\back.bmp");
    if (!back) return nullptr;
    auto screen = MakeRef<MenuScreen>();
    screen->AddChild(back);
    const int y = config_.GetInt("\\TROVIK\\FILM\\InterLine", 0);
    // Codes 2 and 4 are the ones Menu2Controller::Advance tells apart from a choice; the two
    // choice buttons below end the screen with code 1.
    auto menu = MakeRef<ExitButton>(POINT{110, y}, 2, 0);
    DressButton(*menu, "gfx\\menu2\\menu", "wav\\common\\menu.wav");
    screen->AddChild(menu);
    auto film = MakeRef<ExitButton>(POINT{215, y}, 4, 0);
    DressButton(*film, "gfx\\menu2\\film", "wav\\menu\\film.wav");
    screen->AddChild(film);

    struct Look {
        const char* frames;
        const char* sound;
    };
    // Indexed directly by type 1 to 9. Row 0 only fills the place and is never read, because of
    // the range test below. A new row needs its counterpart in kKinds of MakeMenu2Item.
    static const Look kLooks[10] = {{nullptr, nullptr},
                                    {"gfx\\menu2\\anim", "wav\\menu\\animki.wav"},
                                    {"gfx\\menu2\\color", "wav\\menu\\color.wav"},
                                    {"gfx\\menu2\\puz", "wav\\menu\\puzzle.wav"},
                                    {"gfx\\menu2\\scen", "wav\\menu\\scenki.wav"},
                                    {"gfx\\menu2\\cross", "wav\\menu\\krzyz.wav"},
                                    {"gfx\\menu2\\ti", "wav\\menu\\teacher.wav"},
                                    {"gfx\\menu2\\lab", "wav\\menu\\lab.wav"},
                                    {"gfx\\menu2\\cross", "wav\\menu\\pict.wav"},
                                    {"gfx\\menu2\\jajka", "wav\\menu\\jajo.wav"}};
    const int types[2] = {typeA_, typeB_};
    for (int i = 0; i < 2; ++i) {
        // The choices stand at x 320 and 425. Their values 0 and 1 decide between itemA_ and
        // itemB_ in Menu2Controller::Advance.
        auto button = MakeRef<Menu2Button>(POINT{320 + 105 * i, y}, i, types[i]);
        if (types[i] >= 1 && types[i] <= 9) DressButton(*button, kLooks[types[i]].frames, kLooks[types[i]].sound);
        screen->AddChild(button);
    }
    screen->SetMusic(ModuleMusicName(config_, "MENU2").c_str(), 95, true);
    return screen;
}

RefPtr<Screen> Menu2Controller::CreateScreen() { return current_ ? current_->CreateScreen() : RefPtr<Screen>(); }

void Menu2Controller::Start(int /*value*/) { current_ = menu_; }

// Passes the code to the current module first and acts on its result. While that is 0 nothing
// changes; otherwise the answer depends on whether the menu or an item was running.
int Menu2Controller::Advance(int code, int value) {
    if (!menu_) return kModuleDone;
    if (!current_) current_ = menu_;
    const int r = current_->Advance(code, value);
    if (r == 0) return kModuleGoOn;
    // Every nonzero result of an item leads back to the menu and is not passed up, so an item
    // cannot end the films by itself.
    if (current_ != menu_) {
        current_ = menu_;
        menu_->Start(value);
        return kModuleGoOn;
    }
    if (r == 2) return kModuleParentDone;
    if (r == 4) return kModuleDone;
    // Only value 0 picks the first item; any other value picks the second.
    RefPtr<Module> item = value == 0 ? itemA_ : itemB_;
    // A choice without its module shows the menu again.
    if (!item) return kModuleGoOn;
    current_ = item;
    current_->Start(0);
    return kModuleGoOn;
}

RefPtr<Module> MakeMenu2Item(Registry& config, const ModuleMakers& makers, int type, int level) {
    static const ModuleKind kKinds[10] = {ModuleKind::kCount,         ModuleKind::kAnimkiModule,
                                          ModuleKind::kColorModule,   ModuleKind::kPuzzleModule,
                                          ModuleKind::kScenkiModule,  ModuleKind::kCrossModule,
                                          ModuleKind::kTeachTestModule, ModuleKind::kLabModule,
                                          ModuleKind::kPictModule,    ModuleKind::kPiecesModule};
    // The range test has to come before the table lookup. The level is used as both first and
    // last, so level 5 gives a module that runs from 5 to 5.
    if (type < 1 || type > 9 || kKinds[type] == ModuleKind::kCount) return nullptr;
    ModuleMakerArgs args;
    args.first = level;
    args.last = level;
    return makers.Make(kKinds[type], config, args);
}

RefPtr<Module> MakeMenu2(Registry& config, const ModuleMakers& makers, int typeA, int levelA, int typeB, int levelB) {
    auto menu = MakeRef<PleaseWaitModule>(config, MakeRef<Menu2Module>(config, typeA, typeB));
    // Both items are made up front, whichever is chosen later. Either may be null, and the
    // controller then stays on the menu.
    return MakeRef<Menu2Controller>(menu, MakeMenu2Item(config, makers, typeA, levelA),
                                    MakeMenu2Item(config, makers, typeB, levelB));
}
