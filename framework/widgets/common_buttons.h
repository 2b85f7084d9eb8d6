#pragma once
// What almost every activity screen shares: the bottom bar of common buttons
// with their spoken names, the level badge, the help overlay shown while the
// help button is pressed, the screen's music, and praise and reproach.
// Positions are relative to the screen they are added to.

#include "engine/config/registry.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/score_button.h"
#include "framework/widgets/state_sprite.h"

// Bits of a button bar's mask.
constexpr int kBarPrev = 1;
constexpr int kBarNext = 2;
constexpr int kBarHelp = 4;
constexpr int kBarMenu = 8;
constexpr int kBarBack = 0x10;
constexpr int kBarScore = 0x20;
constexpr int kBarEasyBadge = 0x40;
constexpr int kBarMasterBadge = 0x80;

// Exit codes of the next and previous buttons.
constexpr int kNextExitCode = 4;
constexpr int kPrevExitCode = 5;

// "MenuButton": the module's own "men" frames or "gfx\common\men".
RefPtr<ExitButton> MakeMenuButton(POINT pos, int code, bool moduleFrames, bool keyed);
// "BackButton".
RefPtr<ExitButton> MakeBackButton(POINT pos, int code);
// "ScoreButton": opens the score screen of the request.
RefPtr<ScoreButton> MakeScoreButton(POINT pos, RefPtr<ScoreScreenRequest> request);
// "HelpButton": pressed it speaks the help of the name (a module name, or a
// sound file name with an extension); hovered it says "help" when asked.
RefPtr<Button> MakeHelpButton(POINT pos, bool hoverSound, const char* name);
// "NextButton" (code 4) and "PrevButton" (code 5), speaking the module's
// next and prev sounds when a module name is given.
RefPtr<ExitButton> MakeNextButton(POINT pos, const char* moduleName);
RefPtr<ExitButton> MakePrevButton(POINT pos, const char* moduleName);

// The common bar: previous, next, menu (code 2) and help, as the mask asks.
void AddButtonBar(Registry& config, Screen& screen, int mask, const char* moduleName, int y);
// The module bar: also the level badge, the back button and the score button.
void AddModuleButtonBar(Registry& config, Screen& screen, int mask, const char* moduleName, int y,
                        RefPtr<ScoreScreenRequest> scoreRequest);

// Ties a sprite to the state of a state sprite, once per screen update.
class StateCondition : public ScreenTicker {
public:
    StateCondition(RefPtr<PictureSpriteBase> sprite, RefPtr<StateSprite> source, int value)
        : sprite_(std::move(sprite)), source_(std::move(source)), value_(value) {}

    // Whether the source shows the value (false without a source).
    bool Holds();

protected:
    RefPtr<PictureSpriteBase> sprite_;
    RefPtr<StateSprite> source_;
    int value_;
};

// The sprite is shown exactly while the source is in the state.
class ShowOnState : public StateCondition {
public:
    using StateCondition::StateCondition;
    void Tick() override;
};

// While the source is in the state the help picture comes to the front,
// shown and active (which pauses its screen).
class HelpCondition : public StateCondition {
public:
    using StateCondition::StateCondition;
    void Tick() override;
};

// The help picture, named "HelpScreen": inactive and hidden until its
// condition opens it; a press hides it again.
class HelpScreenSprite : public PictureSprite {
public:
    HelpScreenSprite(POINT pos, RefPtr<Picture> picture);
    // The picture loaded (kind 0), keyed from (0, 0) when asked; null when it
    // does not load.
    static RefPtr<HelpScreenSprite> Load(POINT pos, const char* pictureName, bool keyed);

    // Also pauses (or resumes) the screen that holds it in the current screen.
    void SetActive(bool active) override;
    void OnLButtonDown(Cursor& cursor) override;
};

// The help picture "gfx\" + module name + "\help" over the screen, opened by
// the screen's "HelpButton" when pressed. Add the bar first.
void AddHelpOverlay(Screen& screen, const char* moduleName);

// "\TROVIK\" + module name + "\Music", else a random one.
String ModuleMusicName(Registry& config, const char* moduleName);
// A random element of "\TROVIK\Music"; empty without one.
String RandomMusicName(Registry& config);
// "wav\common\tak%d.wav", 1 .. "\TROVIK\CountOk" (5).
String PraiseSoundName(Registry& config);
// "wav\common\nie%d.wav", 1 .. "\TROVIK\CountWrong" (5).
String ReproachSoundName(Registry& config);
