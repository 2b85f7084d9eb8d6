#pragma once
// The instrument board: instrument buttons play their instrument and show
// its captions; function buttons switch the first caption on and off and
// play a second sound of the chosen instrument.

#include <vector>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/state_sprite.h"

class InstrumentButton;

class MuzykaAngielskiScreen : public Screen {
  public:
    // Adds the two caption sprites, both on their last frame.
    MuzykaAngielskiScreen(Registry& config, int width, int height, int instruments);

    void SelectInstrument(int number);
    void PlayFunctionSound(int number);
    // 0 switches the captions, 1 plays the function sound of the instrument.
    void RunFunction(int code);
    void SetInstrumentButton(int index, RefPtr<InstrumentButton> button);

    // The greeting plays on the first start of the run.
    void Start() override;

    const RefPtr<StateSprite>& FirstCaption() const { return captions_[0]; }
    const RefPtr<StateSprite>& SecondCaption() const { return captions_[1]; }
    int CurrentInstrument() const { return current_; }
    bool CaptionsOn() const { return captionsOn_; }
    const RefPtr<Sound>& FunctionSound() const { return functionSound_; }
    const RefPtr<Sound>& InstrumentSound() const { return instrumentSound_; }

  private:
    Registry& config_;
    RefPtr<StateSprite> captions_[2];
    std::vector<RefPtr<InstrumentButton>> buttons_;
    int current_;
    bool captionsOn_ = false;
    bool firstChoiceDone_ = false;
    RefPtr<Sound> functionSound_;
    RefPtr<Sound> instrumentSound_;
    RefPtr<Sound> greeting_;
};

class InstrumentButton : public HoverCountButton {
  public:
    InstrumentButton(POINT pos, MuzykaAngielskiScreen& screen, int number);

    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    int Number() const { return number_; }
    bool IsSelected() const { return selected_; }
    void Deselect();

  private:
    WeakRef screen_;
    int number_;
    bool selected_ = false;
};

class FunctionButton : public HoverCountButton {
  public:
    FunctionButton(POINT pos, MuzykaAngielskiScreen& screen, int code);

    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    bool IsToggled() const { return toggled_; }

  private:
    WeakRef screen_;
    int code_;
    bool toggle_;
    bool toggled_ = false;
};

// Makes "\TROVIK\MuzykaAngielski" current and "MuzykaAngielski" the module folder.
RefPtr<Screen> BuildMuzykaAngielskiScreen(Registry& config);

class MuzykaAngielskiModule : public ScreenModule {
  public:
    MuzykaAngielskiModule(Registry& config, const String& name)
        : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildMuzykaAngielskiScreen(config_); }

  private:
    Registry& config_;
};
