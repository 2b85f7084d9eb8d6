#pragma once
// The song board: every button plays its song and shows its explanation; a
// button may have a picture that comes to the top while the pointer is on it.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class MuzykaAlfabetScreen : public Screen {
  public:
    MuzykaAlfabetScreen(Registry& config, int width, int height);

    // The explanation shows the number's frame and its song replaces the
    // one playing now.
    void PlayItem(int number);
    void SetExplanation(RefPtr<StateSprite> sprite) { explanation_ = std::move(sprite); }

    // The music starts; the greeting plays on the first start of the run.
    void Start() override;

    const RefPtr<StateSprite>& Explanation() const { return explanation_; }
    const RefPtr<Sound>& Playing() const { return playing_; }

  private:
    Registry& config_;
    RefPtr<StateSprite> explanation_;
    RefPtr<Sound> playing_;
    RefPtr<Sound> greeting_;
};

// Only shows its picture; it never takes the mouse.
class AnotherPictureSprite : public PictureSprite {
  public:
    AnotherPictureSprite(POINT pos, MuzykaAlfabetScreen& screen, int number);

    int Number() const { return number_; }
    // Null once the screen is gone.
    RefPtr<MuzykaAlfabetScreen> Owner() { return screen_.LockRef<MuzykaAlfabetScreen>(); }

  private:
    WeakRef screen_;
    int number_;
};

class MuzykaAlfabetButton : public HoverCountButton {
  public:
    MuzykaAlfabetButton(POINT pos, MuzykaAlfabetScreen& screen, int number);

    void SetHoverPicture(RefPtr<AnotherPictureSprite> picture) {
        hoverPicture_ = std::move(picture);
    }
    const RefPtr<AnotherPictureSprite>& HoverPicture() const { return hoverPicture_; }

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

  private:
    int number_;
    WeakRef screen_;
    RefPtr<AnotherPictureSprite> hoverPicture_;
};

// Makes "\TROVIK\MuzykaAlfabet" current and "MuzykaAlfabet" the module folder.
RefPtr<Screen> BuildMuzykaAlfabetScreen(Registry& config);

class MuzykaAlfabetModule : public ScreenModule {
  public:
    MuzykaAlfabetModule(Registry& config, const String& name)
        : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildMuzykaAlfabetScreen(config_); }

  private:
    Registry& config_;
};
