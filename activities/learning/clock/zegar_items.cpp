/*
 * Turns registry lists into lesson points and test items, and judges a typed time by its number
 * and its last two characters.
 */
#include "activities/learning/clock/zegar_items.h"

std::vector<POINT> ReadZegarLessons(Registry& config) {
    std::vector<POINT> points;
    for (const auto& node : config.GetList("NaukaPos"))
        points.push_back(NodeAsPoint(node.get(), POINT{0, 0}));
    return points;
}

// TestPos sets the number of items; hours pair by index, with the default 0 past TestTime's end.
std::vector<ZegarTestItem> ReadZegarTestItems(Registry& config) {
    const RegistryValueList times = config.GetList("TestTime");
    std::vector<ZegarTestItem> items;
    const RegistryValueList points = config.GetList("TestPos");
    for (std::size_t i = 0; i < points.size(); ++i) {
        ZegarTestItem item;
        item.pos = NodeAsPoint(points[i].get(), POINT{0, 0});
        item.hour = NodeAsInt(i < times.size() ? times[i].get() : nullptr, 0);
        items.push_back(item);
    }
    return items;
}

// For hour 15, "300" gives 1 and "1500" gives 2; "315" fails on its minutes.
int JudgeClockAnswer(const String& typed, int hour) {
    const long long value = typed.ToInt();
    String minutes = typed;
    if (minutes.Length() > 2) minutes.Erase(0, minutes.Length() - 2);
    if (!(minutes == "00")) return 0;
    // Wide arithmetic: the hour comes from the configuration unchecked.
    const long long h = hour;
    if (value == (h >= 12 ? h - 12 : h) * 100) return 1;
    if (value == (h < 12 ? h + 12 : h) * 100) return 2;
    return 0;
}
