// The program: one application object, whose main window drives everything.

#include <memory>
#include <string>

#include "app/registered_activities.h"
#include "framework/app/application.h"
#include "framework/app/main_window.h"
#include "framework/app/start_up.h"
#include "framework/menus/menu_registration.h"
#include "framework/modules/splash_modules.h"
#include "platform/user/command_line.h"

namespace {

Application theApplication([] { return std::make_unique<MainWindow>(*TheApplication); });

}  // namespace

int main() {
    // The module kinds of the framework's own parts; the factory builds the
    // program's flow from them.
    RegisterSplashModules(TheApplication->GetRegistry());
    RegisterMenuModules();
    RegisterActivities(TheApplication->GetRegistry());
    std::string arguments = ArgumentsOf(GetCommandLineA());
    return WinMain(nullptr, nullptr, arguments.data(), SW_SHOWNORMAL);
}
