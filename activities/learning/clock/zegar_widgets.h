#pragma once
// The elements of the clock screen: mode and lesson buttons, the intro and
// lesson films, and the linked hour and minute fields of the test.

#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"
#include "framework/widgets/text_edit.h"

// Broadcast to a mode screen: every time field is emptied.
constexpr int kClearTimeFields = 0;

class ZegarModeButton : public Button {
  public:
    ZegarModeButton(POINT pos, RefPtr<Screen> modeScreen)
        : Button(pos), modeScreen_(std::move(modeScreen)) {}

    void OnLButtonDown(Cursor& cursor) override;
    const RefPtr<Screen>& ModeScreen() const { return modeScreen_; }

  private:
    RefPtr<Screen> modeScreen_;
};

class ZegarLessonButton : public Button {
  public:
    ZegarLessonButton(POINT pos, int lesson) : Button(pos), lesson_(lesson) {}

    void OnLButtonDown(Cursor& cursor) override;
    int Lesson() const { return lesson_; }

  private:
    int lesson_;
};

// "INTRO_SPRITE".
class IntroSprite : public PictureSprite {
  public:
    explicit IntroSprite(POINT pos) : PictureSprite(pos) { SetName("INTRO_SPRITE"); }
};

// A lesson film: the current screen's music pauses while it plays and
// resumes when it ends or the sprite goes; at its end the still clock
// "ZEGAR_PRAWY" goes too.
class LessonMovieSprite : public PictureSprite {
  public:
    explicit LessonMovieSprite(POINT pos);
    ~LessonMovieSprite() override;

    void Stop() override;
    void Update() override;
    bool Resumed() const { return resumed_; }

  private:
    void ResumeMusic();

    RefPtr<Sound> music_;
    bool resumed_ = false;
};

// A field of a chain of fields: keys run through the chain.
class LinkedDigitField : public TextEdit {
  public:
    using TextEdit::TextEdit;

    void OnChar(int code) override { OnCharLinked(code); }
    void OnKeyDown(int virtualKey) override { OnKeyDownLinked(virtualKey); }
};

void LinkFields(LinkedDigitField& first, LinkedDigitField& second);

// The hours or minutes of one test item.
class ClockDigitField : public LinkedDigitField {
  public:
    ClockDigitField(POINT pos, int item, int hour);

    // Backspace, Enter, Escape and digits go into the chain, Tab to the
    // next field; everything else is ignored.
    void OnChar(int code) override;
    // Enter, in the first field of the chain: judges the typed time.
    void OnChainChar(int code) override;
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    int Item() const { return item_; }
    int Hour() const { return hour_; }

  private:
    int item_;
    int hour_;
    RefPtr<Sound> feedback_;
};

// "SHOW_SCREEN": lesson n's still clock and its film.
RefPtr<Screen> BuildLessonScreen(int n);
