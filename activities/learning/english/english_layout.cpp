/*
 * Turns configuration lists into points, colour places and question texts for the lesson pages.
 * The readers go through the lists node by node and put a default where a node is missing or of
 * another kind, so a short or damaged list gives plain values instead of stopping the page.
 */
#include "activities/learning/english/english_layout.h"

#include <string>

std::vector<POINT> ReadPointList(Registry& config, const char* key) {
    std::vector<POINT> points;
    for (const auto& node : config.GetList(key))
        points.push_back(NodeAsPoint(node.get(), POINT{0, 0}));
    return points;
}

std::vector<ColourPlace> ReadColourPlaces(Registry& config, const char* key) {
    std::vector<ColourPlace> places;
    for (const auto& node : config.GetList(key)) {
        const RegistryValueList pair = NodeAsList(node.get(), {});
        // Both points start at (0, 0) and the place is added even when the pair is incomplete, so
        // index i still means entry i of the list.
        ColourPlace place{POINT{0, 0}, POINT{0, 0}};
        if (!pair.empty()) place.button = NodeAsPoint(pair[0].get(), POINT{0, 0});
        if (pair.size() > 1) place.caption = NodeAsPoint(pair[1].get(), POINT{0, 0});
        places.push_back(place);
    }
    return places;
}

namespace {
// The pointer belongs to the list, which must outlive its use.
const RegistryValue* Entry(const RegistryValueList& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}
}  // namespace

QuestionTexts ReadQuestionTexts(Registry& config, int question) {
    QuestionTexts out;
    // A filled TestKind list wins: only field 0 changes and TestWords is not read.
    const RegistryValueList kinds = config.GetList("\\TROVIK\\FUNNY\\TestKind");
    if (!kinds.empty()) {
        // Both texts are ten characters long; the double space stands in for the missing "n".
        out.text[0] = NodeAsInt(Entry(kinds, question), 0) != 0 ? "This is an" : "This is  a";
        out.changed[0] = true;
        return out;
    }
    const RegistryValueList words = config.GetList("\\TROVIK\\FUNNY\\TestWords");
    if (words.empty()) return out;
    // The pair ("ball", "red") gives "The ball is ", "red" and "Where is the ball ?". A missing
    // pair leaves the words empty, yet all three fields still count as changed.
    const RegistryValueList pair = NodeAsList(Entry(words, question), {});
    const String first = NodeAsString(Entry(pair, 0), "");
    const String second = NodeAsString(Entry(pair, 1), "");
    out.text[0] = "The " + first.Str() + " is ";
    out.text[1] = second;
    out.text[2] = "Where is the " + first.Str() + " ?";
    out.changed = {true, true, true};
    return out;
}

String ExpectedAnswer(Registry& config, int question) {
    const RegistryValueList answers = config.GetList("\\TROVIK\\FUNNY\\TEST");
    return NodeAsString(Entry(answers, question), "");
}
