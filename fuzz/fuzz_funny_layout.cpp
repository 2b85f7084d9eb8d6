// Arbitrary bytes as the English lessons' section, then every layout list
// and question text the lesson pages read from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "activities/learning/english/english_layout.h"
#include "engine/config/config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The headers and the input are parsed as one text, so the bytes belong to the FUNNY section
    // until they open another. The keys below are full paths and do not depend on a current
    // section.
    std::string text = "[\\TROVIK]\n[\\TROVIK\\FUNNY]\n";
    text.append(reinterpret_cast<const char*>(data), size);
    Registry store;
    MemoryCharSource source(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ParseConfigText(store, source);
    for (const char* key :
         {"\\TROVIK\\FUNNY\\PoemLines", "\\TROVIK\\FUNNY\\PTekstSprites",
          "\\TROVIK\\FUNNY\\PBodySprites", "\\TROVIK\\FUNNY\\PObrazkiSprites",
          "\\TROVIK\\FUNNY\\DinoLessonGadyPos", "\\TROVIK\\FUNNY\\DinoLessonTekstyPos"})
        ReadPointList(store, key);
    ReadColourPlaces(store, "\\TROVIK\\FUNNY\\SpritesPositions");
    // Runs from -1 to 22, 24 questions in all, so a number below zero is tried too.
    for (int question = -1; question <= 22; ++question) {
        ReadQuestionTexts(store, question);
        ExpectedAnswer(store, question);
    }
    return 0;
}
