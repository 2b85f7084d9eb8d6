#pragma once
// The password game: a dinosaur before a guard who wants the password. A
// wrong answer shows in the dinosaur's bubble while the guard refuses; the
// eighth answer is the right one and ends the game.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

class HasloScreen : public Screen {
  public:
    static constexpr int kRightAnswer = 7;

    explicit HasloScreen(Registry& config);

    // Finished: code 2 with value 13. Otherwise the children's code with
    // value 0, reported as 2 with "\TROVIK\HASLO\NormalExit" set.
    int GetExitCode(int* value) override;
    // Once the refusal has been spoken both bubbles rest again.
    void Update() override;

    void Answer(int index);

    bool Finished() const { return finished_; }
    bool Speaking() const { return speaking_; }

  private:
    void ShowBubble(const char* name, int frame);

    Registry& config_;
    bool finished_ = false;
    bool speaking_ = false;
    RefPtr<Sound> refusal_;
};

// An answer: it speaks after the pointer rested on it for 200 updates.
class HasloButton : public HoverCountButton {
  public:
    HasloButton(POINT pos, int index) : HoverCountButton(pos, 200), index_(index) {}
    void OnLButtonDown(Cursor& cursor) override;
    int Index() const { return index_; }

  private:
    int index_;
};

class HasloModule : public ScreenModule {
  public:
    HasloModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
