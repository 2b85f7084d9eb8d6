// A version block as the launcher reads it from another program's file: any
// bytes must parse or be refused without harm, and every answer of
// VerQueryValueA must lie inside the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/version/version_block_view.h"
#include "platform/version/winver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VersionBlockView view;
    if (!ParseVersionBlock({data, size}, &view)) return 0;
    const std::vector<std::uint8_t> block(data, data + view.size);
    const char* queries[] = {"\\", "\\VarFileInfo\\Translation",
                             "\\StringFileInfo\\041504e2\\InternalName"};
    for (const VersionStringEntry& s : view.strings) {
        if (s.value.data() + s.value.size() >= reinterpret_cast<const char*>(data) + view.size)
            __builtin_trap();
    }
    for (const char* q : queries) {
        LPVOID at = nullptr;
        UINT length = 0;
        if (VerQueryValueA(block.data(), q, &at, &length) &&
            (static_cast<const std::uint8_t*>(at) < block.data() ||
             static_cast<const std::uint8_t*>(at) + length > block.data() + block.size()))
            __builtin_trap();
    }
    return 0;
}
