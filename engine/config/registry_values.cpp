/*
 * Converts stored nodes to the types callers ask for, choosing by the kind tag. AsNumber and
 * AsList turn a null node or another kind into null, which leaves each conversion a single test
 * before its default. The List helpers turn an index past the end into a null node and then use
 * the same conversions.
 */
#include "engine/config/registry_values.h"

#include <climits>
#include <cmath>

int TruncateToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

const RegistryNumber* AsNumber(const RegistryValue* node) {
    return node && node->Type() == RegistryValue::kNumber ? static_cast<const RegistryNumber*>(node)
                                                          : nullptr;
}

const RegistryList* AsList(const RegistryValue* node) {
    return node && node->Type() == RegistryValue::kList ? static_cast<const RegistryList*>(node)
                                                        : nullptr;
}

}  // namespace

String NodeAsString(const RegistryValue* node, const char* defaultText) {
    if (node && node->Type() == RegistryValue::kString) {
        return static_cast<const RegistryString*>(node)->Text();
    }
    return String(defaultText);
}

int NodeAsInt(const RegistryValue* node, int defaultValue) {
    const RegistryNumber* n = AsNumber(node);
    return n ? TruncateToInt(n->Value()) : defaultValue;
}

double NodeAsDouble(const RegistryValue* node, double defaultValue) {
    const RegistryNumber* n = AsNumber(node);
    return n ? n->Value() : defaultValue;
}

RegistryValueList NodeAsList(const RegistryValue* node, const RegistryValueList& defaultList) {
    const RegistryList* l = AsList(node);
    return l ? l->Elements() : defaultList;
}

Point NodeAsPoint(const RegistryValue* node, Point defaultPoint) {
    const RegistryList* l = AsList(node);
    if (!l || l->Elements().size() != 2) return defaultPoint;
    const RegistryValueList& e = l->Elements();
    // The coordinates fall back separately: a list of 10 and a text with default (3, 4) gives (10,
    // 4).
    return Point{NodeAsInt(e[0].get(), defaultPoint.x), NodeAsInt(e[1].get(), defaultPoint.y)};
}

COLORREF NodeAsColour(const RegistryValue* node, COLORREF defaultColour) {
    const RegistryList* l = AsList(node);
    if (!l || l->Elements().size() != 3) return defaultColour;
    COLORREF colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 8 * channel;
        // The default's own channel, moved down to 0..255, stands in for an element that is no
        // number.
        const int fallback = static_cast<int>((defaultColour >> shift) & 0xFF);
        const int v = NodeAsInt(l->Elements()[static_cast<std::size_t>(channel)].get(), fallback);
        // Masking wraps instead of clamping: 300 becomes 44 and -1 becomes 255. The elements 255,
        // 128, 0 give 255 + 128 * 256 = 33023.
        colour |= (static_cast<COLORREF>(v) & 0xFF) << shift;
    }
    return colour;
}

// The pointer is borrowed: it lasts only while the list or another holder keeps the element.
const RegistryValue* ListElement(const RegistryValueList& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

String ListText(const RegistryValueList& list, std::size_t i, const char* defaultText) {
    return NodeAsString(ListElement(list, i), defaultText);
}

int ListInt(const RegistryValueList& list, std::size_t i, int defaultValue) {
    return NodeAsInt(ListElement(list, i), defaultValue);
}

double ListDouble(const RegistryValueList& list, std::size_t i, double defaultValue) {
    return NodeAsDouble(ListElement(list, i), defaultValue);
}

RegistryValueList ListList(const RegistryValueList& list, std::size_t i) {
    return NodeAsList(ListElement(list, i), {});
}

Point ListPoint(const RegistryValueList& list, std::size_t i, Point defaultPoint) {
    return NodeAsPoint(ListElement(list, i), defaultPoint);
}
