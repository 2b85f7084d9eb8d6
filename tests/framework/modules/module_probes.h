#pragma once
// Modules and screens the module tests drive: screens carry the name of
// what built them, probe modules record how they were started and advanced.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/modules/module.h"
#include "framework/modules/waiting_screens.h"
#include "framework/scene/screen.h"

namespace module_test {

class NamedScreen : public Screen {
  public:
    explicit NamedScreen(const std::string& name, int code = 0, int value = 0)
        : Screen(640, 480, POINT{0, 0}), code_(code), value_(value) {
        SetName(name.c_str());
    }
    int GetExitCode(int* value) override {
        *value = value_;
        return code_;
    }

  private:
    int code_;
    int value_;
};

inline RefPtr<Screen> Named(const std::string& name) { return MakeRef<NamedScreen>(name); }

// The name of the next screen of a module, "none" when it gives none.
inline std::string NextScreen(Module& m) {
    RefPtr<Screen> s = m.CreateScreen();
    if (!s) return "none";
    return s->GetName() ? s->GetName() : "";
}

// Answers every code with a fixed answer, or with the code itself.
class ProbeModule : public Module {
  public:
    explicit ProbeModule(std::string name, std::optional<int> answer = std::nullopt)
        : name_(std::move(name)), answer_(answer) {}

    RefPtr<Screen> CreateScreen() override {
        ++screens;
        return Named(name_);
    }
    void Start(int value) override { starts.push_back(value); }
    int Advance(int code, int value) override {
        advances.emplace_back(code, value);
        return answer_ ? *answer_ : code;
    }

    const std::string& Name() const { return name_; }
    std::vector<int> starts;
    std::vector<std::pair<int, int>> advances;
    int screens = 0;

  private:
    std::string name_;
    std::optional<int> answer_;
};

// Waiting screens named "please-wait", "level-wait" and "active:<picture>:<n>";
// the makers go again when the fixture ends.
class WaitingScreensScope {
  public:
    WaitingScreensScope() {
        WaitingScreenMakers makers;
        makers.pleaseWait = [] { return Named("please-wait"); };
        makers.levelWait = [] { return Named("level-wait"); };
        makers.activeWaiting = [](const String& picture, int parameter) {
            return Named("active:" + picture.Str() + ":" + std::to_string(parameter));
        };
        makers.showCursor = [this] { ++cursorShown; };
        SetWaitingScreenMakers(std::move(makers));
    }
    ~WaitingScreensScope() { SetWaitingScreenMakers({}); }
    WaitingScreensScope(const WaitingScreensScope&) = delete;
    WaitingScreensScope& operator=(const WaitingScreensScope&) = delete;

    int cursorShown = 0;
};

}  // namespace module_test
