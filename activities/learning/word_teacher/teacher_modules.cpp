/*
 * Turns a level into a screen for two kinds of module. The constructors read the lessons, Start
 * records the version flag and then moves to a level, and CreateItemScreen passes the current
 * level's lesson to the screen builders together with its place in the range.
 */
#include "activities/learning/word_teacher/teacher_modules.h"

#include "activities/learning/word_teacher/teacher_screens.h"
#include "engine/config/registry.h"

const TeacherLesson& TeacherLessonAt(const TeacherLessons& lessons, int level) {
    // Static, so that the returned reference outlives the call. Levels 0 to 15 index the slots
    // directly.
    static const TeacherLesson kEmpty;
    if (level < 0 || level >= kTeacherLessonSlots) return kEmpty;
    return lessons[static_cast<size_t>(level)];
}

TeachTestModule::TeachTestModule(Registry& config, int firstLevel, int lastLevel)
    : LevelModule(config, firstLevel, lastLevel),
      lessons_(config.GetInt("\\TROVIK\\TEACHER\\OldType", 0) != 0 ? BuiltInTeacherLessons()
                                                                  : ReadTeacherDesc(config, true)) {}

void TeachTestModule::Start(int value) {
    // Set before the level is started, since CreateItemScreen reads it.
    newVersion_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> TeachTestModule::CreateItemScreen() {
    return BuildTeacherLessonScreen(
        Config(), TeacherLessonAt(lessons_, CurrentLevel()),
        TeacherLessonPlace{CurrentLevel(), FirstLevel(), LastLevel(), newVersion_});
}

TeacherMenuModule::TeacherMenuModule(Registry& config, int firstLevel, int lastLevel)
    : LevelModule(config, firstLevel, lastLevel), lessons_(ReadTeacherDesc(config, false)) {}

void TeacherMenuModule::Start(int value) {
    newVersion_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> TeacherMenuModule::CreateItemScreen() {
    return BuildTeacherMenuScreen(
        Config(), TeacherLessonAt(lessons_, CurrentLevel()),
        TeacherLessonPlace{CurrentLevel(), FirstLevel(), LastLevel(), newVersion_});
}
