// The program: one application object, whose main window drives everything.

#include <memory>
#include <string>

#include "framework/app/application.h"
#include "framework/app/main_window.h"
#include "framework/app/start_up.h"
#include "platform/user/command_line.h"

namespace {

Application theApplication([] { return std::make_unique<MainWindow>(*TheApplication); });

}  // namespace

int main() {
    std::string arguments = ArgumentsOf(GetCommandLineA());
    return WinMain(nullptr, nullptr, arguments.data(), SW_SHOWNORMAL);
}
