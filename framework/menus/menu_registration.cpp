/*
 * Fills a table of module makers with one lambda per menu kind, so that a menu can be made from
 * its kind and a ModuleMakerArgs record. The level and language modules are constructed directly
 * from fields of that record, while the other menus go through their Launch functions.
 */
#include "framework/menus/menu_registration.h"

#include "framework/menus/language_choice.h"
#include "framework/menus/level_menu.h"
#include "framework/menus/main_menu.h"
#include "framework/menus/section_menu.h"
#include "framework/menus/story_menu.h"
#include "framework/menus/sub_menu.h"
#include "framework/modules/module_factory.h"

void RegisterMenuModules() { RegisterMenuModules(TheModuleMakers()); }

void RegisterMenuModules(ModuleMakers& makers) {
    using K = ModuleKind;
    makers.Register(K::kLevelMenuModule, [](Registry& config, const ModuleMakerArgs& a) -> RefPtr<Module> {
        return MakeRef<LevelMenuModule>(config, a.inner, a.word, a.flag != 0, a.number);
    });
    makers.Register(K::kLevelChoiceModule, [](Registry& config, const ModuleMakerArgs& a) -> RefPtr<Module> {
        return MakeRef<LevelChoiceModule>(config, a.inner, a.word, a.flag != 0);
    });
    makers.Register(K::kMainMenu, [](Registry& config, const ModuleMakerArgs& a) {
        return LaunchMainMenu(config, a.inner);
    });
    makers.Register(K::kStoryMenu, [](Registry& config, const ModuleMakerArgs& a) {
        return LaunchStoryMenu(config, a.inner, a.name);
    });
    makers.Register(K::kSectionMenu, [](Registry& config, const ModuleMakerArgs& a) {
        return LaunchSectionMenu(config, a.inner, a.name);
    });
    makers.Register(K::kDinoMenu, [](Registry& config, const ModuleMakerArgs& a) {
        return LaunchDinoMenu(config, a.inner, a.name);
    });
    // This maker holds a reference to the table it is registered in and hands it on at launch, so
    // the table must outlive the maker and stay at the same address. The other makers capture
    // nothing.
    makers.Register(K::kSubMenu, [&makers](Registry& config, const ModuleMakerArgs&) {
        return LaunchSubMenu(config, makers);
    });
    makers.Register(K::kLanguageChoiceModule, [](Registry& config, const ModuleMakerArgs& a) -> RefPtr<Module> {
        return MakeRef<LanguageChoiceModule>(config, a.name);
    });
}
