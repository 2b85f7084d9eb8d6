/*
 * Declares four sub-screens that are built for a FunnyScreen and hand out their pictures, captions
 * and sounds through accessors. They override the same two hooks, SetTranslation and
 * OnActiveTypeChanged; the colour screens leave the second one empty. The poem is also a timer
 * client and keeps a line count and a current line beside fixed arrays of sprites and sounds.
 */
#pragma once
// The poem read aloud line by line, the colour lessons and the alphabet.

#include <vector>

#include "activities/learning/english/english_sprites.h"
#include "activities/learning/english/funny_screen.h"
#include "framework/scene/timer_client.h"

class PoemScreen;

// Line 0 of the poem: a click starts the reading.
class PoemLineSprite : public SoundPictureSprite {
  public:
    PoemLineSprite(POINT pos, PoemScreen* poem, FunnyScreen* funny);
    void OnLButtonDown(Cursor& cursor) override;

  private:
    // Weak: the poem holds this sprite as a child.
    WeakRef poem_;
};

class PoemScreen : public FunnySubScreen, public TimerClient {
  public:
    // Capacity of both arrays below, so a line index runs from 0 to 8; a tenth line needs a larger
    // value here.
    static constexpr int kMaxLines = 9;

    PoemScreen(Registry& config, FunnyScreen* funny);

    // Returns this same object as its counted base, so code that sees only a TimerClient can reach
    // the reference count.
    RefCounted* CountedObject() override { return this; }
    void SetTranslation(bool on) override;
    void OnActiveTypeChanged(int type) override;
    void OnTimer(int elapsedMs, int value) override;

    void StartReading();

    int LineCount() const { return lineCount_; }
    int CurrentLine() const { return currentLine_; }
    // Lines 1 .. 8 (null for line 0 and beyond the count).
    RefPtr<StateSprite> Line(int i) const;
    // Returned by value, so the caller holds its own reference; Caption() gives a reference into
    // the screen, good only while the screen lives.
    RefPtr<Sound> LineSound(int i) const;
    const RefPtr<StateSprite>& Caption() const { return caption_; }

  private:
    RefPtr<StateSprite> caption_;
    RefPtr<StateSprite> lines_[kMaxLines];
    RefPtr<Sound> sounds_[kMaxLines];
    // The number in use, not the capacity: 0 until lines have been set up.
    int lineCount_ = 0;
    int currentLine_ = 0;
};

// Three fixed colours.
class ColorScreen : public FunnySubScreen {
  public:
    ColorScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool on) override;
    // With an empty body, a change of the active type leaves this screen as it is.
    void OnActiveTypeChanged(int) override {}

    const RefPtr<StateSprite>& BigPicture() const { return big_; }
    // The live vector, not a copy: it must not be used after the screen has gone.
    const std::vector<RefPtr<StateSprite>>& Captions() const { return captions_; }
    const std::vector<RefPtr<SoundPictureSprite>>& Buttons() const { return buttons_; }

  private:
    RefPtr<StateSprite> big_;
    std::vector<RefPtr<StateSprite>> captions_;
    std::vector<RefPtr<SoundPictureSprite>> buttons_;
};

// The colours of "SpritesPositions".
class ColorStatesScreen : public FunnySubScreen {
  public:
    ColorStatesScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool on) override;
    void OnActiveTypeChanged(int) override {}

    const RefPtr<StateSprite>& BigPicture() const { return big_; }
    const std::vector<RefPtr<StateSprite>>& Captions() const { return captions_; }
    const std::vector<RefPtr<SoundPictureSprite>>& Buttons() const { return buttons_; }

  private:
    RefPtr<StateSprite> big_;
    std::vector<RefPtr<StateSprite>> captions_;
    std::vector<RefPtr<SoundPictureSprite>> buttons_;
};

class AlphabetScreen : public FunnySubScreen {
  public:
    AlphabetScreen(Registry& config, FunnyScreen* funny, int letters);
    void SetTranslation(bool on) override;
    void OnActiveTypeChanged(int type) override;

    int CurrentLetter() const { return currentLetter_; }
    // Stores the number only, without a range check; changing the big picture or the caption is a
    // separate step.
    void SetCurrentLetter(int letter) { currentLetter_ = letter; }
    const RefPtr<StateSprite>& BigPicture() const { return big_; }
    const RefPtr<StateSprite>& Caption() const { return caption_; }
    const RefPtr<NumberedSound>& ClickSound() const { return clickSound_; }
    const std::vector<RefPtr<SoundPictureSprite>>& Letters() const { return letters_; }
    const RefPtr<SoundPictureSprite>& WholeAlphabet() const { return whole_; }

  private:
    RefPtr<NumberedSound> clickSound_;
    RefPtr<StateSprite> big_;
    RefPtr<StateSprite> caption_;
    std::vector<RefPtr<SoundPictureSprite>> letters_;
    RefPtr<SoundPictureSprite> whole_;
    // Unlike the poem's counters this has no default here, so the constructor must set it before
    // CurrentLetter() is read.
    int currentLetter_;
};
