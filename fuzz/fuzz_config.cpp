// Arbitrary bytes as configuration text, then every getter on every stored key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/config/config_text.h"

namespace {

// The path ends in a backslash, so a value's name can be appended directly; each child section
// adds its name and another backslash. Every value is read as every type whatever it holds, which
// exercises the conversions and the defaults.
void ReadBack(Registry& store, const RegistrySection& section, const std::string& path) {
    for (const auto& value : section.Values()) {
        const String key(path + value->Name().Str());
        store.GetString(key, "d");
        store.GetInt(key, 1);
        store.GetDouble(key, 2.0);
        for (const auto& element : store.GetList(key)) NodeAsInt(element.get(), 0);
        store.GetPoint(key, Point{3, 4});
        store.GetColour(key, 5);
    }
    for (const auto& child : section.Children())
        ReadBack(store, *child, path + child->Name().Str() + "\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    // The registry is also its own root section, so it is passed both as the store to query and as
    // the section to walk.
    ReadBack(store, store, "\\");
    return 0;
}
