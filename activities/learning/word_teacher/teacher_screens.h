#pragma once
// The word teacher's screens: the learn screen (hovering an area shows it
// and says its word), the test screen (clicking an area opens a field for
// the word) and the lesson screen holding both behind two mode buttons.

#include "activities/learning/word_teacher/teacher_lessons.h"
#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/edit_field.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class TeachArea : public HoverSprite {
  public:
    // hitFrame 1, or 2 (the mask) with "OldType".
    TeachArea(POINT pos, int hitFrame) : HoverSprite(pos), hitFrame_(hitFrame) {}
    // Also covers the hit frame where it reaches out of the frames' box (an
    // offset mask may lie left of or above the area, or beyond its pictures).
    RECT GetRect() override;
    bool HitTest(POINT p) override;
    void OnLButtonDown(Cursor& /*cursor*/) override {}
    void OnLButtonUp(Cursor& /*cursor*/) override {}

  private:
    int hitFrame_;
};

class TestArea : public Button {
  public:
    explicit TestArea(POINT pos) : Button(pos) {}
    bool HitTest(POINT p) override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& /*cursor*/) override {}
};

class TeacherAnswerField : public EditField {
  public:
    TeacherAnswerField(Registry& config, POINT pos, String word, bool caseInsensitive,
                       bool capitalsAllowed);

    bool IsRight() const;
    // Nothing, not even the box, while hidden.
    void Draw() override;
    // Gaining is refused once right; losing a non-empty text judges it.
    bool SetFocus(bool gain) override;

    const String& Word() const { return word_; }
    bool CaseInsensitive() const { return caseInsensitive_; }
    bool CapitalsAllowed() const { return capitalsAllowed_; }
    const RefPtr<Sound>& LastSound() const { return lastSound_; }

  private:
    Registry& config_;
    String word_;
    bool caseInsensitive_;
    bool capitalsAllowed_;
    RefPtr<Sound> lastSound_;
};

class TeacherAnswerWatcher : public ScreenTicker {
  public:
    TeacherAnswerWatcher(Screen& screen, RefPtr<TestArea> area, RefPtr<TeacherAnswerField> field,
                         RefPtr<PictureSprite> answer);
    void Tick() override;

  private:
    Screen& screen_;
    RefPtr<TestArea> area_;
    RefPtr<TeacherAnswerField> field_;
    RefPtr<PictureSprite> answer_;
};

class TeacherChoiceButton : public HoverSprite {
  public:
    explicit TeacherChoiceButton(POINT pos) : HoverSprite(pos) {}
    // Its frame 0 is blank: points are tested on the button's picture (frame 1).
    bool HitTest(POINT p) override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    // It stays pressed.
    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& /*cursor*/) override {}
};

class TeacherModeSwitcher : public ScreenTicker {
  public:
    TeacherModeSwitcher(Screen& lesson, RefPtr<TeacherChoiceButton> learnButton, RefPtr<Screen> learn,
                        RefPtr<TeacherChoiceButton> testButton, RefPtr<Screen> test);
    void Tick() override;

  private:
    Screen& lesson_;
    RefPtr<TeacherChoiceButton> learnButton_;
    RefPtr<Screen> learn_;
    RefPtr<TeacherChoiceButton> testButton_;
    RefPtr<Screen> test_;
    int last_ = -1;
};

// Whether the text answers the word (blanks around the text ignored).
bool TeacherAnswerMatches(const String& text, const String& word, bool caseInsensitive,
                          bool capitalsAllowed);

RefPtr<Screen> BuildTeachScreen(Registry& config, const TeacherLesson& lesson);
// level: the lesson index; the second lesson allows capitals only.
RefPtr<Screen> BuildTeacherTestScreen(Registry& config, const TeacherLesson& lesson, int level);

struct TeacherLessonPlace {
    int level = 0;
    int firstLevel = 0;
    int lastLevel = 0;
    bool newVersion = false;
};

// Null without "gfx\teacher\back.bmp".
RefPtr<Screen> BuildTeacherLessonScreen(Registry& config, const TeacherLesson& lesson,
                                        const TeacherLessonPlace& place);
RefPtr<Screen> BuildTeacherMenuScreen(Registry& config, const TeacherLesson& lesson,
                                      const TeacherLessonPlace& place);
