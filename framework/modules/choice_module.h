#pragma once
// A menu screen in front of one inner module (the level menus): a choice in
// the menu starts the inner module, and when it is done the menu comes back.

#include "framework/modules/module.h"

class ChoiceModule : public Module {
  public:
    explicit ChoiceModule(RefPtr<Module> inner) : inner_(std::move(inner)) {}

    RefPtr<Screen> CreateScreen() override;
    // Back to the menu; the value is not passed on.
    void Start(int value) override;
    int Advance(int code, int value) override;

    const RefPtr<Module>& Inner() const { return inner_; }
    bool InnerActive() const { return innerActive_; }

  protected:
    virtual RefPtr<Screen> CreateMenuScreen() = 0;

  private:
    RefPtr<Module> inner_;
    bool innerActive_ = false;
};
