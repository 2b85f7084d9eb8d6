#pragma once
// The word teacher's lessons: hot areas of the learn screen and of the test
// screen, read from "\TROVIK\TEACHER\Desc" or, with "OldType", built in.

#include <array>
#include <vector>

#include "engine/config/strings.h"
#include "platform/crt/win_types.h"

class Registry;

struct TeacherLearnItem {
    POINT areaPos{0, 0};
    POINT maskOffset{0, 0};
    String picture;
    String sound;
};

struct TeacherTestItem {
    POINT areaPos{0, 0};
    POINT answerPos{0, 0};
    String picture;
    String sound;
    String word;
};

struct TeacherLesson {
    String name;
    std::vector<TeacherLearnItem> learn;
    std::vector<TeacherTestItem> test;
};

constexpr int kTeacherLessonSlots = 16;
using TeacherLessons = std::array<TeacherLesson, kTeacherLessonSlots>;

// The lessons of "Desc" (at most 16); items of fewer than three values give
// (0, 0) and an empty word for what is missing.
TeacherLessons ReadTeacherDesc(Registry& config, bool withTests);
// The four lessons used with "OldType".
TeacherLessons BuiltInTeacherLessons();
