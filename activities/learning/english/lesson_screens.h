/*
 * Declares pages that build their children in the constructor, and the sprites that pass clicks
 * and hovering on to them. BodyScreen and DinoLessonScreen keep their sprites in vectors, where a
 * shared index ties a text or dinosaur to its picture, captions and sound. Sprites that call back
 * hold their page by WeakRef and lock it for the event, while the page owns them. Translation
 * changes are acted on by the body and dinosaur lesson pages; the other pages here ignore them.
 */
#pragma once
// The enter page, the lesson with its talking characters, the body lesson
// and the dinosaur pages of the English lessons.

#include <vector>

#include "activities/learning/english/english_sprites.h"
#include "activities/learning/english/funny_screen.h"
#include "framework/widgets/picture_sprite.h"

class FunnyBarListener;

// The enter page's start button: a click shows what its listener answers
// on top of the page.
class FunnyStartButton : public Button {
  public:
    // The listener may be null, in which case a click does only what Button does.
    FunnyStartButton(POINT pos, RefPtr<FunnyBarListener> listener, Screen* page);
    void OnLButtonDown(Cursor& cursor) override;
    const RefPtr<FunnyBarListener>& Listener() const { return listener_; }

  private:
    RefPtr<FunnyBarListener> listener_;
    WeakRef page_;
};

// Has nothing to translate and keeps no state after construction, so both notifications are empty.
class EnterScreen : public FunnySubScreen {
  public:
    EnterScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool) override {}
    void OnActiveTypeChanged(int) override {}
};

// Keeps no references to its captions. They are handed to the characters, which also get the
// FunnyScreen, so the notifications are empty here.
class LessonScreen : public FunnySubScreen {
  public:
    LessonScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool) override {}
    void OnActiveTypeChanged(int) override {}
};

// A text of the body page that switches its picture while the pointer is over it.
class BodyPartSprite : public HoverCountButton {
  public:
    BodyPartSprite(POINT pos, int index, RefPtr<StateSprite> picture);
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    int Index() const { return index_; }

  private:
    int index_;
    RefPtr<StateSprite> picture_;
};

class BodyScreen : public FunnySubScreen {
  public:
    BodyScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool on) override;
    void OnActiveTypeChanged(int type) override;
    // With "Setup" the layout goes to the body dump.
    void Stop() override;

    const std::vector<RefPtr<BodyPartSprite>>& Texts() const { return texts_; }
    const std::vector<RefPtr<StateSprite>>& Captions() const { return captions_; }
    const std::vector<RefPtr<StateSprite>>& Pictures() const { return pictures_; }

  private:
    void WriteLayout();

    // Read once in the constructor; decides whether Stop writes the dump.
    bool setup_;
    // texts_[i] shares ownership of pictures_[i] where that exists. The three vectors have the
    // lengths of their own Registry lists.
    std::vector<RefPtr<BodyPartSprite>> texts_;
    std::vector<RefPtr<StateSprite>> captions_;
    std::vector<RefPtr<StateSprite>> pictures_;
};

class DinoLessonScreen;

// A dinosaur that steps through three states by clicking and has its page load the matching files.
class DinoLessonSprite : public StateSprite {
  public:
    DinoLessonSprite(POINT pos, int index, DinoLessonScreen* screen);
    void OnLButtonDown(Cursor& cursor) override;
    int Counter() const { return counter_; }

  private:
    int index_;
    // Stays within 0 to 2 and is the state number in the file names; 0 matches what the page loads
    // first.
    int counter_ = 0;
    WeakRef screen_;
};

// Holds only an index, not the caption or sound, because the page replaces its sounds as states
// change.
class DinoLessonLabel : public PictureSprite {
  public:
    DinoLessonLabel(POINT pos, int index, DinoLessonScreen* screen);
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

  private:
    int index_;
    WeakRef screen_;
};

class DinoLessonScreen : public FunnySubScreen {
  public:
    DinoLessonScreen(Registry& config, FunnyScreen* funny);
    void SetTranslation(bool on) override;
    void OnActiveTypeChanged(int) override {}

    // Loads the texts and the sound of the dinosaur's state.
    void LoadState(int index, int state);
    // An index without an English caption is ignored.
    void ShowEnglish(int index, int state);
    void PlaySound(int index);

    const std::vector<RefPtr<Sound>>& Sounds() const { return sounds_; }
    const std::vector<RefPtr<DinoLessonSprite>>& Dinosaurs() const { return dinosaurs_; }
    const std::vector<RefPtr<DinoLessonLabel>>& Labels() const { return labels_; }
    const std::vector<RefPtr<StateSprite>>& EnglishTexts() const { return english_; }
    const std::vector<RefPtr<StateSprite>>& PolishTexts() const { return polish_; }

  private:
    // One entry for a dinosaur, replaced by LoadState; a RefPtr copied from here earlier keeps the
    // previous sound.
    std::vector<RefPtr<Sound>> sounds_;
    std::vector<RefPtr<DinoLessonSprite>> dinosaurs_;
    std::vector<RefPtr<DinoLessonLabel>> labels_;
    std::vector<RefPtr<StateSprite>> english_;
    std::vector<RefPtr<StateSprite>> polish_;
};

// Adds no children and reacts to neither notification.
class DinoPoemScreen : public FunnySubScreen {
  public:
    explicit DinoPoemScreen(FunnyScreen* funny) : FunnySubScreen(funny) {}
    void SetTranslation(bool) override {}
    void OnActiveTypeChanged(int) override {}
};
