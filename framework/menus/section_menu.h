#pragma once
// Section menus: picture frames fly in, then the entries appear on the
// second background. The dinosaur menu is a plain relative of it.

#include <vector>

#include "engine/config/registry_values.h"
#include "framework/menus/menu_buttons.h"
#include "framework/modules/module.h"
#include "framework/widgets/picture_sprite.h"

// Moves by its step every frame until it stands on its target. A step that
// would pass the target stops on it, so every frame arrives.
class MenuFrameSprite : public PictureSprite {
  public:
    MenuFrameSprite(POINT start, POINT target, POINT step, bool sound);

    void Update() override;
    bool Arrived() const;
    // "pelk00", once it has sounded.
    const RefPtr<Sound>& Click() const { return click_; }

  private:
    POINT target_;
    POINT step_;
    bool sound_;
    bool sounded_ = false;
    RefPtr<Sound> click_;
};

class SectionMenuScreen : public MenuScreen {
  public:
    SectionMenuScreen(Registry& config, const String& section, RegistryValueList elements, RefPtr<Sound> greeting,
                      bool greet);

    void Start() override;
    // When every intro frame has arrived, the entries appear.
    void Update() override;

    void AddIntroFrame(RefPtr<MenuFrameSprite> frame) { frames_.push_back(frame); }
    bool IntroDone() const { return introDone_; }

  private:
    void FinishIntro();

    Registry& config_;
    String section_;
    RegistryValueList elements_;
    RefPtr<Sound> greeting_;
    bool greet_;
    std::vector<RefPtr<MenuFrameSprite>> frames_;
    // Clicks of removed frames that had not ended.
    std::vector<RefPtr<Sound>> clicks_;
    bool introDone_ = false;
};

class SectionMenuModule : public ScreenModule {
  public:
    SectionMenuModule(Registry& config, const String& section) : ScreenModule(section), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};

class DinoMenuScreen : public MenuScreen {
  public:
    explicit DinoMenuScreen(Registry& config) : config_(config) {}
    // The greeting once per run ("\TROVIK\DINO_MENU\MenuSound").
    void Start() override;
    // The music's volume goes back to 100 every frame.
    void Update() override;

  private:
    Registry& config_;
    RefPtr<Sound> greeting_;
};

class DinoMenuModule : public ScreenModule {
  public:
    DinoMenuModule(Registry& config, const String& section) : ScreenModule(section), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};

RefPtr<Module> LaunchSectionMenu(Registry& config, RefPtr<Module> set, const String& section);
RefPtr<Module> LaunchDinoMenu(Registry& config, RefPtr<Module> set, const String& section);
