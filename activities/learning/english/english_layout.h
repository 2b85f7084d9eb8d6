#pragma once
// The layout lists and question texts the lesson pages read from their
// configuration section.

#include <array>
#include <vector>

#include "engine/config/registry.h"

// Every element of the list as a point ((0, 0) for an element that is none).
std::vector<POINT> ReadPointList(Registry& config, const char* key);

// The configured colours: per entry a button point and a caption point.
struct ColourPlace {
    POINT button;
    POINT caption;
};
std::vector<ColourPlace> ReadColourPlaces(Registry& config, const char* key);

// The texts of the three question fields for question b; a text is left
// alone (changed false) when the lists do not say it.
struct QuestionTexts {
    std::array<String, 3> text;
    std::array<bool, 3> changed{false, false, false};
};
QuestionTexts ReadQuestionTexts(Registry& config, int question);
// Entry `question` of "\TROVIK\FUNNY\TEST", empty when missing.
String ExpectedAnswer(Registry& config, int question);
