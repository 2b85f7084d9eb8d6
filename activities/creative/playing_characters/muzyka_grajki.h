#pragma once
// Six musical characters on a circle. In free play a click plays a
// character's tune; in the game the characters travel round, the game button
// loops the tune of a character not found yet, and the child clicks the one
// that plays it.

#include <array>
#include <vector>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/state_sprite.h"

constexpr int kGrajkiCharacters = 6;

class MuzykaGrajkiScreen;

class GrajkiCharacter : public HoverCountButton {
  public:
    GrajkiCharacter(MuzykaGrajkiScreen& screen, int index);

    // Where the character stands at that angle (degrees; 0 below the centre).
    POINT CirclePosition(double angle);

    void Update() override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    void SetMoving(bool moving) { moving_ = moving; }
    bool IsMoving() const { return moving_; }
    bool IsPlaying() const { return playing_; }
    double Angle() const { return angle_; }
    double HomeAngle() const { return homeAngle_; }
    int Index() const { return index_; }

    const RefPtr<Sound>& Tune() const { return tune_; }
    const RefPtr<Sound>& NameSound() const { return name_; }
    const RefPtr<Sound>& FoundSound() const { return found_; }
    const RefPtr<Sound>& WrongSound() const { return wrong_; }

  private:
    WeakRef screen_;
    int index_;
    RefPtr<Sound> tune_;
    RefPtr<Sound> name_;
    RefPtr<Sound> found_;
    RefPtr<Sound> wrong_;
    double angle_;
    double homeAngle_;
    bool moving_ = false;
    bool playing_ = false;
};

class GrajkiGameButton : public Button {
  public:
    explicit GrajkiGameButton(MuzykaGrajkiScreen& screen);

    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;

    // Stops the looping tune, and the button stands up.
    void StopTune();
    bool TunePlaying();
    void ClearFound();
    void MarkFound(int index);
    bool IsFound(int index) const;
    bool AllFound() const { return foundCount_ >= kGrajkiCharacters; }
    int FoundCount() const { return foundCount_; }
    const RefPtr<Sound>& Tune() const { return tune_; }
    const RefPtr<Sound>& Iha() const { return iha_; }

  private:
    WeakRef screen_;
    std::array<bool, kGrajkiCharacters> found_{};
    int foundCount_ = 0;
    RefPtr<Sound> tune_;
    RefPtr<Sound> iha_;
};

class GrajkiModeButton : public HoverCountButton {
  public:
    // Mode 0 is free play, mode 1 the game.
    GrajkiModeButton(MuzykaGrajkiScreen& screen, int mode);

    void OnLButtonDown(Cursor& cursor) override;

  private:
    WeakRef screen_;
    int mode_;
};

class MuzykaGrajkiScreen : public Screen {
  public:
    MuzykaGrajkiScreen(Registry& config, int width, int height);

    void SetMode(int mode);
    void GuessRight(int index);
    void GuessWrong(int index);

    // The greeting plays on the first start of the run.
    void Start() override;
    // A pending cheer sounds once the last "found" sound is over.
    void Update() override;

    void AddCharacter(RefPtr<GrajkiCharacter> character) {
        characters_.push_back(std::move(character));
    }
    void SetGameButton(RefPtr<GrajkiGameButton> button) { gameButton_ = std::move(button); }
    void SetHelpButton(RefPtr<Button> button) { helpButton_ = std::move(button); }
    void SetGuess(int index) { guess_ = index; }

    const std::vector<RefPtr<GrajkiCharacter>>& Characters() const { return characters_; }
    const RefPtr<GrajkiGameButton>& GameButton() const { return gameButton_; }
    const RefPtr<Button>& HelpButton() const { return helpButton_; }
    int Guess() const { return guess_; }
    int LastFound() const { return lastFound_; }
    bool CheerPending() const { return cheerPending_; }
    const RefPtr<Sound>& Cheer() const { return cheer_; }

  private:
    void SetHelpSound(const char* name);
    void SinkGameButton();

    Registry& config_;
    std::vector<RefPtr<GrajkiCharacter>> characters_;
    RefPtr<GrajkiGameButton> gameButton_;
    RefPtr<Button> helpButton_;
    int guess_ = -1;
    int lastFound_ = -1;
    RefPtr<Sound> greeting_;
    RefPtr<Sound> cheer_;
    bool cheerPending_ = false;
};

// Makes "\TROVIK\MuzykaGrajki" current and "MuzykaGrajki" the module folder.
RefPtr<Screen> BuildMuzykaGrajkiScreen(Registry& config);

class MuzykaGrajkiModule : public ScreenModule {
  public:
    MuzykaGrajkiModule(Registry& config, const String& name)
        : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildMuzykaGrajkiScreen(config_); }

  private:
    Registry& config_;
};
