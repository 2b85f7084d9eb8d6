/*
 * Reads the bar of an exercise and judges how its elements were sorted. AddToGroups gathers
 * element numbers by area colour, and AnswerMatches compares the groups with the alternatives of
 * the key. Both rely on ColoursClose, so its tolerance affects grouping and judging alike.
 */
#include "activities/learning/sets/zbiory_key.h"

#include <algorithm>
#include <cstdlib>
#include <string>

std::vector<ZbioryBarEntry> ReadZbioryBar(Registry& config) {
    std::vector<ZbioryBarEntry> entries;
    for (const auto& node : config.GetList("Bar")) {
        const RegistryValueList entry = NodeAsList(node.get(), {});
        ZbioryBarEntry e;
        // Missing parts fall back to (0, 0) and picture 0, which is no valid picture number. The
        // entry is still added, so later ones keep their place in the list.
        e.pos = NodeAsPoint(entry.empty() ? nullptr : entry[0].get(), POINT{0, 0});
        e.picture = NodeAsInt(entry.size() > 1 ? entry[1].get() : nullptr, 0);
        entries.push_back(e);
    }
    return entries;
}

String ZbioryPictureName(const String& pattern, int number) {
    std::string name = pattern.Str();
    const std::size_t at = name.find("%d");
    // Replaced by hand rather than through printf, so a pattern "a%d" with 7 gives "a7".
    if (at != std::string::npos) name.replace(at, 2, std::to_string(number));
    return String(std::move(name));
}

bool ColoursClose(COLORREF a, COLORREF b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        // 100 and 107 are close, 100 and 108 are not. Closeness does not carry over: 107 is close
        // to both 100 and 114, which are not close to each other.
        if (std::abs(x - y) > 7) return false;
    }
    return true;
}

void AddToGroups(std::vector<ZbioryGroup>& groups, COLORREF colour, int number) {
    for (ZbioryGroup& g : groups) {
        // The comparison is with the colour that started the group, which never shifts as elements
        // join.
        if (ColoursClose(g.colour, colour)) {
            g.numbers.push_back(number);
            return;
        }
    }
    groups.push_back(ZbioryGroup{colour, {number}});
}

namespace {

bool SetPasses(const RegistryValueList& set, const std::vector<ZbioryGroup>& groups) {
    const COLORREF colour = NodeAsColour(set.empty() ? nullptr : set[0].get(), 0);
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const ZbioryGroup& g) {
        return ColoursClose(g.colour, colour);
    });
    if (group == groups.end()) return false;
    for (std::size_t i = 1; i < set.size(); ++i) {
        const int number = NodeAsInt(set[i].get(), 0);
        if (std::find(group->numbers.begin(), group->numbers.end(), number) == group->numbers.end())
            return false;
    }
    // The extra one is the colour in item 0. A group {1, 3} therefore needs a set of three items,
    // and a set listing only 1 fails.
    return set.size() == group->numbers.size() + 1;
}

}  // namespace

// Groups that no set of the alternative names are not looked at, so elements lying there do not
// affect the result.
bool AnswerMatches(const RegistryValueList& key, const std::vector<ZbioryGroup>& groups) {
    for (const auto& alternative : key) {
        bool all = true;
        for (const auto& set : NodeAsList(alternative.get(), {})) {
            if (!SetPasses(NodeAsList(set.get(), {}), groups)) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}
