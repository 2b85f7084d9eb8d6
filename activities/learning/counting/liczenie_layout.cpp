/*
 * Turns four parallel registry lists into counting exercises, entry i of each list describing
 * exercise i. ButtonPos decides how many there are; the other lists may be shorter, and a missing
 * or badly shaped entry leaves that mode's flag false. The right section must be current before
 * the call.
 */
#include "activities/learning/counting/liczenie_layout.h"

namespace {

// Gives null past the end, which the type checks below treat as a malformed entry.
const RegistryValue* At(const RegistryValueList& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

bool IsNumber(const RegistryValue* node) { return node && node->Type() == RegistryValue::kNumber; }

bool IsPoint(const RegistryValue* node) {
    // The type test must come first: the cast below is unchecked.
    if (!node || node->Type() != RegistryValue::kList) return false;
    const RegistryValueList& xy = static_cast<const RegistryList*>(node)->Elements();
    return xy.size() == 2 && IsNumber(xy[0].get()) && IsNumber(xy[1].get());
}

}  // namespace

std::vector<LiczenieExercise> ReadLiczenieLayout(Registry& config) {
    const RegistryValueList buttons = config.GetList("ButtonPos");
    const RegistryValueList wpisz = config.GetList("WpiszNum");
    const RegistryValueList uzupPos = config.GetList("UzupPos");
    const RegistryValueList uzupNum = config.GetList("UzupNum");

    std::vector<LiczenieExercise> exercises;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        LiczenieExercise e;
        e.button = NodeAsPoint(buttons[i].get(), POINT{0, 0});

        const RegistryValueList pair = NodeAsList(At(wpisz, i), {});
        if (pair.size() >= 2 && IsNumber(pair[0].get()) && IsNumber(pair[1].get())) {
            e.typing = true;
            e.expected[0] = NodeAsInt(pair[0].get(), 0);
            e.expected[1] = NodeAsInt(pair[1].get(), 0);
        }

        const RegistryValueList place = NodeAsList(At(uzupPos, i), {});
        // A place of point (120, 300) and step 55, with 4 in UzupNum, gives firstElement (120,
        // 300), step 55 and count 4.
        if (place.size() >= 2 && IsPoint(place[0].get()) && IsNumber(place[1].get()) &&
            IsNumber(At(uzupNum, i))) {
            e.filling = true;
            e.firstElement = NodeAsPoint(place[0].get(), POINT{0, 0});
            e.step = NodeAsInt(place[1].get(), 0);
            e.count = NodeAsInt(At(uzupNum, i), 0);
        }
        // Kept even when it fits neither mode, so an exercise's index still equals its entry
        // number.
        exercises.push_back(e);
    }
    return exercises;
}
