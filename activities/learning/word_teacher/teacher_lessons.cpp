/*
 * Fills the lesson slots from the registry list or from a fixed table. A filled slot gets a
 * two-digit name, which the screens use as a folder name, and its items keep the order of their
 * source. Registry items get their file names from their position, while table rows carry their
 * own names and a mask offset. Slots that get no lesson keep an empty name and empty lists.
 */
#include "activities/learning/word_teacher/teacher_lessons.h"

#include <cstdio>

#include "engine/config/registry.h"
#include "engine/config/registry_values.h"

namespace {

String Numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

// One row feeds both lists: learnPos and maskOffset go to the learn item, testPos, answerPos and
// word to the test item, and the two file names to both.
struct BuiltIn {
    int lesson;
    const char* picture;
    const char* sound;
    POINT learnPos;
    POINT maskOffset;
    POINT testPos;
    POINT answerPos;
    const char* word;
};

constexpr BuiltIn kBuiltIn[] = {
    {0, "hat.bmp", "00.wav", {256, 18}, {90, 0}, {345, 17}, {250, 30}, "hat"},
    {0, "earring.bmp", "02.wav", {448, 86}, {6, 56}, {449, 133}, {501, 103}, "earring"},
    {0, "t_shirt.bmp", "01.wav", {238, 131}, {145, 46}, {351, 155}, {258, 146}, "t-shirt"},
    {0, "shorts.bmp", "04.wav", {372, 234}, {0, 40}, {372, 273}, {502, 251}, "shorts"},
    {0, "shoe.bmp", "03.wav", {250, 302}, {65, 33}, {314, 333}, {252, 320}, "shoe"},
    {1, "glowa.bmp", "00.wav", {259, 14}, {118, 0}, {371, 14}, {271, 46}, "head"},
    {1, "reka.bmp", "02.wav", {469, 174}, {17, 4}, {466, 159}, {522, 290}, "hand"},
    {1, "wlosy.bmp", "01.wav", {371, 12}, {5, 4}, {371, 14}, {516, 35}, "hair"},
    {1, "stopa.bmp", "04.wav", {232, 309}, {79, 12}, {328, 334}, {245, 331}, "foot"},
    {1, "dlon.bmp", "03.wav", {229, 117}, {93, 76}, {322, 193}, {260, 139}, "palm"},
    {2, "eye.bmp", "04.wav", {278, 71}, {137, 92}, {404, 149}, {274, 94}, "eye"},
    {2, "nos.bmp", "00.wav", {239, 155}, {159, 5}, {391, 161}, {255, 210}, "nose"},
    {2, "szyja.bmp", "05.wav", {416, 261}, {-7, -10}, {407, 260}, {423, 321}, "neck"},
    {2, "ucho.bmp", "02.wav", {474, 175}, {17, -4}, {482, 171}, {502, 232}, "ear"},
    {2, "usta.bmp", "01.wav", {239, 176}, {128, -5}, {380, 184}, {270, 311}, "mouth"},
    {3, "bialy.bmp", "03.wav", {244, 301}, {87, 3}, {325, 315}, {247, 329}, "white"},
    {3, "czer.bmp", "02.wav", {244, 27}, {115, 122}, {354, 138}, {255, 38}, "red"},
    {3, "nieb.bmp", "01.wav", {242, 122}, {83, 97}, {329, 228}, {243, 143}, "blue"},
    {3, "ziel.bmp", "04.wav", {312, 193}, {-12, 0}, {310, 192}, {510, 197}, "green"},
    {3, "zol.bmp", "00.wav", {333, 22}, {-15, 21}, {317, 30}, {519, 39}, "yellow"},
};

}  // namespace

TeacherLessons ReadTeacherDesc(Registry& config, bool withTests) {
    TeacherLessons lessons;
    const RegistryValueList desc = config.GetList("\\TROVIK\\TEACHER\\Desc");
    // Lessons beyond the slots are left out.
    for (size_t i = 0; i < desc.size() && i < lessons.size(); ++i) {
        TeacherLesson& lesson = lessons[i];
        // Names count from 1 while slots count from 0, so slot 0 is "01" and slot 15 is "16".
        lesson.name = Numbered("%02d", static_cast<int>(i) + 1);
        const RegistryValueList items = ListList(desc, i);
        for (size_t j = 0; j < items.size(); ++j) {
            const RegistryValueList item = ListList(items, j);
            // The third item (j = 2) gets "03.bmp" and "03.wav", so reordering the items in the
            // registry also changes which files they use.
            const int n = static_cast<int>(j) + 1;
            const String picture = Numbered("%02d.bmp", n);
            const String sound = Numbered("%02d.wav", n);
            // The learn and the test item share this one position; the table has separate ones.
            const POINT area = ListPoint(item, 0);
            lesson.learn.push_back(TeacherLearnItem{area, POINT{0, 0}, picture, sound});
            if (withTests)
                lesson.test.push_back(
                    TeacherTestItem{area, ListPoint(item, 1), picture, sound, ListText(item, 2)});
        }
    }
    return lessons;
}

TeacherLessons BuiltInTeacherLessons() {
    TeacherLessons lessons;
    // This count must cover the highest lesson number in the table, or that lesson's items would
    // land in a slot without a name.
    for (int i = 0; i < 4; ++i) lessons[static_cast<size_t>(i)].name = Numbered("%02d", i + 1);
    for (const BuiltIn& b : kBuiltIn) {
        TeacherLesson& lesson = lessons[static_cast<size_t>(b.lesson)];
        lesson.learn.push_back(TeacherLearnItem{b.learnPos, b.maskOffset, b.picture, b.sound});
        lesson.test.push_back(TeacherTestItem{b.testPos, b.answerPos, b.picture, b.sound, b.word});
    }
    return lessons;
}
