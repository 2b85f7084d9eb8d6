#pragma once
// The English lessons: one screen holding nine lesson pages and the bar of
// buttons along the bottom that switches between them.

#include <array>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

class FunnyScreen;

// The page types; one number names a page and its bar button.
enum FunnyType {
    kFunnyLesson = 1,
    kFunnyAlphabet = 2,
    kFunnyPoem = 3,
    kFunnyColor = 4,
    kFunnyTranslate = 5,
    kFunnyEnter = 6,
    kFunnyTest = 7,
    kFunnyBody = 8,
    kFunnyDinoLesson = 9,
    kFunnyDinoPoem = 10,
};

// Every page of the lessons.
class FunnySubScreen : public Screen {
  public:
    // funny may be null (the pages shown alone).
    explicit FunnySubScreen(FunnyScreen* funny);

    virtual void SetTranslation(bool on) = 0;
    virtual void OnActiveTypeChanged(int type) = 0;

  protected:
    RefPtr<FunnyScreen> Funny() const;
    // The FunnyScreen's translation; false without one.
    bool Translation() const;

  private:
    mutable WeakRef funny_;
};

// What a bar button (or the enter page's start button) shows when clicked.
class FunnyBarListener : public RefCounted {
  public:
    FunnyBarListener(FunnyScreen* funny, int type);
    RefPtr<FunnySubScreen> OnBarClick();
    int Type() const { return type_; }
    RefPtr<FunnyScreen> Owner() const;

  private:
    mutable WeakRef funny_;
    int type_;
};

class FunnyBarButton : public Button {
  public:
    FunnyBarButton(POINT pos, RefPtr<FunnyBarListener> listener)
        : Button(pos), listener_(std::move(listener)) {}

    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    int RestState() const { return restState_; }
    void SetRestState(int state) { restState_ = state; }
    const RefPtr<FunnyBarListener>& Listener() const { return listener_; }

  private:
    RefPtr<FunnyBarListener> listener_;
    int restState_ = 0;
};

class FunnyScreen : public Screen {
  public:
    explicit FunnyScreen(Registry& config);

    // The page of the type (setting the current type), or of the current
    // type for any other value; null when that page was not built.
    RefPtr<FunnySubScreen> GetSubScreen(int type);
    // Builds the pages whose hide keys are 0, then says the welcome.
    void CreateSubScreens();
    void BroadcastTranslation();
    void BroadcastActiveType();
    void AttachHelpSound(int type);
    void HighlightBarButton(int type);
    void ShowTranslateState();

    // The listener's work: see FunnyBarListener.
    RefPtr<FunnySubScreen> OnBarClick(int type);
    // Puts the page in place of the bottom child.
    void ReplaceBottomChild(const RefPtr<Sprite>& page);

    void SetSubScreen(int type, RefPtr<FunnySubScreen> page);
    void SetBarButton(int type, RefPtr<FunnyBarButton> button);
    void SetHelpButton(RefPtr<Button> button) { helpButton_ = std::move(button); }
    RefPtr<FunnySubScreen> Page(int type) const;
    RefPtr<FunnyBarButton> BarButton(int type) const;
    const RefPtr<Button>& HelpButton() const { return helpButton_; }
    const RefPtr<Sound>& Welcome() const { return welcome_; }
    Registry& Config() { return config_; }

    int CurrentType() const { return currentType_; }
    bool Translation() const { return translation_; }
    bool Started() const { return started_; }

  private:
    // Brings every child below the enter page to the front, in order, so that
    // the enter page becomes the bottom child.
    void BringEnterPageToBottom();

    Registry& config_;
    // Indexed by type; 0 and 5 stay empty.
    std::array<RefPtr<FunnySubScreen>, 11> pages_;
    RefPtr<Button> helpButton_;
    RefPtr<Sound> welcome_;
    std::array<RefPtr<FunnyBarButton>, 11> barButtons_;
    int currentType_ = kFunnyEnter;
    bool translation_ = false;
    bool started_ = false;
};

// The nine bar buttons, the menu button and the help button.
void BuildFunnyBar(Registry& config, FunnyScreen& screen);
// The page of a type, built for the FunnyScreen (null: shown alone).
RefPtr<FunnySubScreen> BuildFunnySubScreen(Registry& config, int type, FunnyScreen* funny);
