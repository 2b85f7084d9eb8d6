#pragma once
// The frog game's displays (lives, score, the equation) and the number
// pictures of the ships and result platforms. The lives and the score live
// for the whole game; each board adds fresh sprites of them to its screen.

#include <vector>

#include "engine/config/strings.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

class Registry;

// Frames of a digit picture; frame 10 is blank.
constexpr int kZabaBlankDigit = 10;

class LivesDisplay : public RefCounted {
  public:
    explicit LivesDisplay(int lives) : count_(lives) {}
    void AddTo(Screen& screen, POINT pos);
    // Ignored outside 0..5.
    void SetCount(int n);
    int Count() const { return count_; }
    const std::vector<RefPtr<StateSprite>>& Sprites() const { return sprites_; }

  private:
    int count_;
    std::vector<RefPtr<StateSprite>> sprites_;
};

class ScoreDisplay : public RefCounted {
  public:
    // The three digits end at pos.
    void AddTo(Screen& screen, POINT pos);
    void SetValue(int v);
    int Value() const { return value_; }
    // Hundreds, tens, units.
    const std::vector<RefPtr<StateSprite>>& Digits() const { return digits_; }

  private:
    int value_ = 0;
    std::vector<RefPtr<StateSprite>> digits_;
};

class EquationDisplay : public RefCounted {
  public:
    EquationDisplay(Screen& screen, POINT pos, int mode);
    // group 0 first operand, 1 second, 2 result; position 0 tens, 1 units.
    void SetDigit(int group, int position, int frame);
    // 1 shown, 2 hidden.
    void SetSign(int frame);
    // 0 correct, 1 wrong, 2 hidden.
    void SetEquals(int frame);
    void Blank(int group);
    void Show(int group, int n);

    // The frames asked for, also when a picture is missing.
    int Digit(int group, int position) const { return digitFrames_[group][position]; }
    int Sign() const { return signFrame_; }
    int Equals() const { return equalsFrame_; }

  private:
    int digitFrames_[3][2] = {{kZabaBlankDigit, kZabaBlankDigit},
                              {kZabaBlankDigit, kZabaBlankDigit},
                              {kZabaBlankDigit, kZabaBlankDigit}};
    int signFrame_ = 2;
    int equalsFrame_ = 2;
    RefPtr<StateSprite> digits_[3][2];
    RefPtr<StateSprite> sign_;
    RefPtr<StateSprite> equals_;
};

// The 11 frames of "gfx\zaba\liczby\cyfra_".
RefPtr<FrameList> LoadDigitFrames();

// look 0 the result platform, 1 a ship moving left, 2 a ship moving right.
RefPtr<Picture> MakeNumberPicture(Registry& config, int value, int look);
