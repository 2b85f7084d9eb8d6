/*
 * Builds the language menu from two configuration lists: "buttons" gives position, number and
 * code, and "titles" gives the text at the same index. Without the "back" picture no screen is
 * made.
 */
#include "framework/menus/language_choice.h"

#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {
}  // namespace

RefPtr<Screen> LanguageChoiceModule::BuildScreen() {
    EnterMenuSection(config_, Name());
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back");
    if (!back) return nullptr;
    auto screen = MakeRef<MenuScreen>();
    screen->AddChild(back);
    const RegistryValueList buttons = config_.GetList("buttons");
    const RegistryValueList titles = config_.GetList("titles");
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RegistryValueList e = NodeAsList(buttons[i].get(), {});
        // The code also names the button's pictures and sound: a code "xx" gives "xx.wav". A title
        // list shorter than the button list leaves the later buttons with the fallback "".
        const String code = NodeAsString(ListElement(e, 2), "");
        auto button = MakeRef<LanguageButton>(NodeAsPoint(ListElement(e, 0), POINT{0, 0}), config_, NodeAsInt(ListElement(e, 1), 0),
                                              code, NodeAsString(ListElement(titles, i), ""));
        DressButton(*button, code.c_str(), (code.Str() + ".wav").c_str());
        screen->AddChild(button);
    }
    screen->SetMusic(ModuleMusicName(config_, "LANG").c_str(), 93, true);
    return screen;
}
