#pragma once
// The word teacher's level modules: levels are lesson indexes (level 0 is
// lesson "01"). The lessons are read once, when the module is made.

#include "activities/learning/word_teacher/teacher_lessons.h"
#include "framework/modules/level_module.h"

class TeachTestModule : public LevelModule {
  public:
    TeachTestModule(Registry& config, int firstLevel, int lastLevel);

    // newVersion from bit 17, then the level of the word.
    void Start(int value) override;
    bool NewVersion() const { return newVersion_; }
    const TeacherLessons& Lessons() const { return lessons_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    TeacherLessons lessons_;
    bool newVersion_ = false;
};

class TeacherMenuModule : public LevelModule {
  public:
    TeacherMenuModule(Registry& config, int firstLevel, int lastLevel);

    void Start(int value) override;
    const TeacherLessons& Lessons() const { return lessons_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    TeacherLessons lessons_;
    bool newVersion_ = false;
};

// The lesson of a level; an empty one outside the slots.
const TeacherLesson& TeacherLessonAt(const TeacherLessons& lessons, int level);
