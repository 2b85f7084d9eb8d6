#pragma once
// Level menus: the menu screen of a ChoiceModule in front of a level
// activity. The child clicks a preview drawn on the background; the preview
// reports code 1 with the level word, which starts the inner level module.
// Three editions: the standard menu, the set-based menu (previews in sets
// chosen by three set buttons) and the MENU edition with three difficulties.

#include "engine/config/strings.h"
#include "framework/modules/choice_module.h"
#include "framework/widgets/state_sprite.h"

class Registry;

// What every edition shares: the level word of a chosen preview, which
// also updates the difficulty the menu remembers for its next visit.
class LevelMenuBase : public ChoiceModule {
  public:
    LevelMenuBase(Registry& config, RefPtr<Module> inner)
        : ChoiceModule(std::move(inner)), config_(config) {}

    virtual int PreviewWord(int index) = 0;
    Registry& Config() const { return config_; }

  private:
    Registry& config_;
};

// The standard edition, keyed by the activity's section word.
class LevelMenuModule : public LevelMenuBase {
  public:
    LevelMenuModule(Registry& config, RefPtr<Module> inner, const String& word, bool switches,
                    int background)
        : LevelMenuBase(config, std::move(inner)),
          word_(word),
          switches_(switches),
          background_(background) {}

    // index | chosen, | Hi while "MasterSW" of the current screen is on.
    int PreviewWord(int index) override;

    const String& Word() const { return word_; }
    bool Switches() const { return switches_; }
    bool RememberedMaster() const { return master_; }
    int BackgroundNumber() const { return background_; }

  protected:
    RefPtr<Screen> CreateMenuScreen() override;

  private:
    String word_;
    bool switches_;
    bool master_ = false;
    int background_;
};

// The set-based edition.
class LevelChoiceModule : public LevelMenuBase {
  public:
    LevelChoiceModule(Registry& config, RefPtr<Module> inner, const String& word, bool switches)
        : LevelMenuBase(config, std::move(inner)), word_(word), switches_(switches) {}

    int PreviewWord(int index) override;

    const String& Word() const { return word_; }
    bool Switches() const { return switches_; }
    bool RememberedMaster() const { return master_; }
    int CurrentSet() const { return set_; }
    void SetCurrentSet(int set) { set_ = set; }

  protected:
    RefPtr<Screen> CreateMenuScreen() override;

  private:
    String word_;
    bool switches_;
    bool master_ = false;
    int set_ = 0;
};

// The MENU edition of an entry name, with three difficulties.
class MenuLevelMenuModule : public LevelMenuBase {
  public:
    MenuLevelMenuModule(Registry& config, RefPtr<Module> inner, const String& name)
        : LevelMenuBase(config, std::move(inner)), name_(name) {}

    // index | chosen | difficulty << 18: 2 while "MasterSW" is on, else 1
    // while "EasySW" is on, else 0.
    int PreviewWord(int index) override;

    const String& EntryName() const { return name_; }
    int RememberedDifficulty() const { return difficulty_; }

  protected:
    RefPtr<Screen> CreateMenuScreen() override;

  private:
    String name_;
    int difficulty_ = 0;
};

// Reports code 1 with its menu's level word once pressed.
class LevelPreviewButton : public ExitButton {
  public:
    LevelPreviewButton(POINT pos, RefPtr<LevelMenuBase> module, int index)
        : ExitButton(pos, 1, index), module_(std::move(module)) {}

    int GetExitCode(int* value) override;
    int Index() const { return value_; }

  private:
    RefPtr<LevelMenuBase> module_;
};

// One of a group of switches of which exactly one is on once one was set: a
// press turns an off switch on, and turning one on turns its partners (found
// by name in the current screen) off. Two frames: off and on.
class DifficultySwitch : public SwitchButton {
  public:
    DifficultySwitch(POINT pos, const char* name, std::vector<String> partners);

    void SetState(int state) override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnMouseEnter(Cursor& cursor) override;
    // On without touching the partners (the screen is not shown yet).
    void StartOn() { StateSprite::SetState(1); }
    void SetHoverSound(RefPtr<Sound> sound) { hoverSound_ = std::move(sound); }

    const std::vector<String>& Partners() const { return partners_; }

  private:
    std::vector<String> partners_;
    RefPtr<Sound> hoverSound_;
};

// The set-based menu's screen; it knows its module so that the set buttons
// can switch it to another set.
class LevelMenuScreen : public Screen {
  public:
    explicit LevelMenuScreen(RefPtr<LevelChoiceModule> module);
    const RefPtr<LevelChoiceModule>& Module() const { return module_; }

  private:
    RefPtr<LevelChoiceModule> module_;
};

// A set button of the set-based menu: a press shows its set; hovering shows
// the hover frame and leaving gives back the state it had.
class LevelSetButton : public StateSprite {
  public:
    LevelSetButton(POINT pos, int set) : StateSprite(pos, true), set_(set) {}

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& /*cursor*/) override { OnClick(); }
    void OnClick();
    // Held weakly: the buttons are siblings.
    void SetOthers(Sprite* a, Sprite* b);
    void SetRestingState(int state);
    int Set() const { return set_; }

  private:
    int set_;
    int resting_ = 0;
    bool hovered_ = false;
    WeakRef others_[2];
};

RefPtr<Screen> NewLevelMenu(LevelMenuModule& module);
RefPtr<Screen> NewSetLevelMenu(LevelChoiceModule& module);
RefPtr<Screen> NewMenuLevelMenu(MenuLevelMenuModule& module);

// The set's background and previews in place of the shown set's.
void ShowLevelSet(LevelMenuScreen& screen, int set);
void BuildSetPreviews(LevelMenuScreen& screen, int set, int setSize);
RefPtr<LevelSetButton> MakeLevelSetButton(Registry& config, const String& word, int set);
