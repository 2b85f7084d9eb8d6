/*
 * Holds the default behaviour of modules and the small ones that leave screen creation to a
 * builder or factory. An empty builder or a null factory gives a null screen.
 */
#include "framework/modules/module.h"

#include "engine/config/registry.h"
#include "engine/files/virtual_file_system.h"
#include "framework/scene/scene_host.h"

void Module::Start(int) {}

int Module::Advance(int code, int) { return code; }

void Module::SetAlias(const String& alias, const String& target) {
    alias_ = alias;
    aliasTarget_ = target;
}

void Module::ApplyAlias(Registry& config) {
    if (alias_.IsEmpty()) return;
    config.AddConfigAlias(alias_, aliasTarget_);
    // The store has its alias by now; without a file system only the path substitution is left
    // out.
    if (VirtualFileSystem* fs = TheFileSystem()) {
        fs->AddPathSubstitution(alias_.c_str(), aliasTarget_.c_str());
    }
}

RefPtr<Screen> FunctionScreenFactory::CreateScreen() {
    return builder_ ? builder_() : RefPtr<Screen>();
}

RefPtr<Screen> ScreenFactoryModule::CreateScreen() {
    return factory_ ? factory_->CreateScreen() : RefPtr<Screen>();
}

namespace {
class EmptyScreen : public Screen {
  public:
    EmptyScreen() : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}) {}
    int GetExitCode(int* value) override {
        // A caller may pass null when it wants the code alone.
        if (value) *value = 0;
        return 1;
    }
};
}  // namespace

RefPtr<Screen> EmptyScreenModule::CreateScreen() { return MakeRef<EmptyScreen>(); }
