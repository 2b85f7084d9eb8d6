#pragma once
// The picture crossword: word pictures are matched with the places of a
// grid; a word that fits shows its filled-in picture on the grid.

#include <array>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/level_module.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

// States of places and word pictures.
constexpr int kCrossNormal = 0;
constexpr int kCrossHover = 1;
constexpr int kCrossChosen = 2;

// The places' frames for the lengths 3 to 15 across and down: "1.bmp",
// "2.bmp" and the two blinking.
class CrossLetterTable : public RefCounted {
  public:
    CrossLetterTable();
    // Null for a length outside 3 to 15.
    RefPtr<Picture> Frame(char direction, int length, int state) const;

  private:
    // [across?0:1][length - 3][state]
    std::array<std::array<std::array<RefPtr<Picture>, 3>, 13>, 2> frames_;
};

// Two pictures taking turns at 8 frames per second.
RefPtr<Picture> MakeBlinkPicture(RefPtr<Picture> a, RefPtr<Picture> b);

class CrossWordSlot : public PictureSpriteBase {
  public:
    CrossWordSlot(POINT pos, int column, int row, char direction, int length, RefPtr<CrossLetterTable> table,
                  RefPtr<Screen> upper);

    RefPtr<Picture> GetPicture() override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    // Writes the word into the board and shows its filled-in picture when it
    // fits; else the refusal sound.
    bool TryDrop(const String& word, const RefPtr<Picture>& picture, char direction);

    int State() const { return state_; }
    void SetState(int state) { state_ = state; }

  private:
    int column_;
    int row_;
    char direction_;
    int length_;
    RefPtr<CrossLetterTable> table_;
    RefPtr<Screen> upper_;
    RefPtr<Sound> refusal_;
    RefPtr<Sound> success_;
    int state_ = kCrossNormal;
};

class CrossWordPicture : public Button {
  public:
    // The frames and the filled-in picture from base + "01.bmp", "02.bmp", "03.bmp".
    CrossWordPicture(POINT pos, const String& word, const char* base, char direction);

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;
    // The choice stays after the release.
    void OnLButtonUp(Cursor& cursor) override;

    const String& Word() const { return word_; }
    const RefPtr<Picture>& Filled() const { return filled_; }
    char Direction() const { return direction_; }

  private:
    String word_;
    RefPtr<Picture> filled_;
    char direction_;
};

// "SuccesAnim": state 1 plays the animation, then back to 0.
class CrossSuccessSprite : public StateSprite {
  public:
    CrossSuccessSprite(POINT pos, RefPtr<FrameList> frames);
    void Update() override;
};

class CrossResetButton : public Button {
  public:
    using Button::Button;
    void OnLButtonDown(Cursor& cursor) override;
};

// Shows every place and word picture again and empties the grid.
void CrossReset();

class CrossModule : public LevelModule {
  public:
    using LevelModule::LevelModule;
    RefPtr<Screen> BuildLevelScreen(int level);

  protected:
    RefPtr<Screen> CreateItemScreen() override { return BuildLevelScreen(CurrentLevel()); }
};
