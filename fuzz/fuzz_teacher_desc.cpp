// Arbitrary bytes as the word teacher's section: its lessons read from
// "Desc" for both modules.
#include <cstddef>
#include <cstdint>

#include "activities/learning/word_teacher/teacher_lessons.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"

// Puts the input into a registry section and reads its lessons twice, once for each value of the
// module flag. Both readings must agree on the number of learn entries in each lesson, and the
// reading with false must leave every test list empty; anything else traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\TEACHER]\n");
    store.SetCurrentSection("\\TROVIK\\TEACHER\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    const TeacherLessons tests = ReadTeacherDesc(store, true);
    const TeacherLessons learn = ReadTeacherDesc(store, false);
    for (std::size_t i = 0; i < tests.size(); ++i)
        if (tests[i].learn.size() != learn[i].learn.size() || !learn[i].test.empty()) __builtin_trap();
    return 0;
}
