/*
 * Checks that resources built into the program are found through the Win32 resource calls, and
 * that the container holding them can be built, parsed and located. The sample container is
 * assembled at compile time from a small table and parsed back field by field, then damaged one
 * byte at a time. The last test reads the running executable from disk and looks for the program's
 * own container in it, as an outside tool would.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources/program_resources.h"
#include "platform/resources/resource_container.h"

namespace {

// The exact bytes expected of the built-in resource. There is no terminating zero in the
// comparison, since a resource is measured by its size.
const std::string kNavo = "[\\TROVIK]\r\nAdditionalReg=\"trovik.vkz\"\r\n";

// Takes the length from the caller, because resource data need not end with a zero.
std::string Text(const void* data, DWORD size) {
    return std::string(static_cast<const char*>(data), size);
}

TEST(Resources, TheBuiltInConfigurationIsFoundThroughTheWin32Calls) {
    // Follows the usual chain: the find result feeds the load, the load result feeds the lock, and
    // the size is asked from the find result.
    HRSRC found =
        FindResourceExA(nullptr, "REGISTRY", "NAVO", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Text(LockResource(loaded), SizeofResource(nullptr, found)), kNavo);

    DWORD size = 0;
    // One call does the work of the chain above and returns the size through its last argument.
    const void* data = LoadResourceData("registry", "navo", 0x0415, &size);
    ASSERT_NE(data, nullptr) << "names compare without case; other languages fall back to neutral";
    EXPECT_EQ(Text(data, size), kNavo);

    // A value other than zero beforehand, so the check below proves that a failed lookup clears
    // the size.
    size = 99;
    EXPECT_EQ(LoadResourceData("REGISTRY", "OTHER", 0, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(LoadResourceData("ICON", "NAVO", 0, &size), nullptr);
    EXPECT_EQ(FindResourceExA(nullptr, "REGISTRY", MAKEINTRESOURCEA(1), 0), nullptr);
    // Null is passed through as null or 0, so a failed find may be handed on without a check in
    // between.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

// Enumeration callback that appends to the vector whose address travels in param. A name may be a
// small number in place of a pointer, so that is tested before it is read as text; number 1 would
// be recorded as "#1". Returning TRUE keeps the enumeration going.
BOOL Collect(HMODULE, LPCSTR, LPSTR name, LPARAM param) {
    auto* names = reinterpret_cast<std::vector<std::string>*>(param);
    names->push_back(
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : name);
    return TRUE;
}

TEST(Resources, EnumerationListsTheNamesOfAType) {
    std::vector<std::string> names;
    EXPECT_TRUE(EnumResourceNamesA(nullptr, "REGISTRY", Collect, reinterpret_cast<LPARAM>(&names)));
    EXPECT_EQ(names, std::vector<std::string>{"NAVO"});
    names.clear();
    // An unknown type returns false, and the callback is not run, as the emptied list shows.
    EXPECT_FALSE(EnumResourceNamesA(nullptr, "NOTHING", Collect, reinterpret_cast<LPARAM>(&names)));
    EXPECT_TRUE(names.empty());
}

// Covers text and numeric names, a language other than 0, data with a zero inside, and an entry
// whose name and data are empty. The explicit length 3 keeps the leading zero from ending the
// data.
constexpr ResourceSource kSample[] = {
    {"REGISTRY", "ONE", 0, "first"},
    {"#14", "#350", 0x0409, std::string_view("\0\1\2", 3)},
    {"T", "", 0, ""},
};
// The size has to be a template argument, so it is computed from the table first; both steps run
// at compile time.
constexpr auto kSampleContainer = BuildResourceContainer<ResourceContainerSize(kSample)>(kSample);

TEST(ResourceContainer, RoundTripsEveryField) {
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(ParseResourceContainer(kSampleContainer, &entries));
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].type, kSample[i].type);
        EXPECT_EQ(entries[i].name, kSample[i].name);
        EXPECT_EQ(entries[i].language, kSample[i].language);
        // Compared with its length, so the zero in the second entry and the empty data of the
        // third are checked too.
        EXPECT_EQ(std::string(entries[i].data.begin(), entries[i].data.end()), kSample[i].data);
    }
}

TEST(ResourceContainer, DamagedContainersAreRejectedWhole) {
    std::vector<ResourceEntry> entries;
    // Works on a fresh copy each time, so every check sees exactly one changed byte and no damage
    // adds up.
    auto damaged = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes(kSampleContainer.begin(), kSampleContainer.end());
        bytes[at] = value;
        return ParseResourceContainer(bytes, &entries);
    };
    EXPECT_FALSE(damaged(0, 'X'));         // magic
    EXPECT_FALSE(damaged(8, 0xFF));        // total size past the bytes
    EXPECT_FALSE(damaged(12, 0xFF));       // more entries than fit
    EXPECT_FALSE(damaged(16, 0xFF));       // type offset outside
    EXPECT_FALSE(damaged(16 + 16, 0xFF));  // data size outside
    // The last byte ends the last name: without it the text runs out of the container.
    EXPECT_FALSE(damaged(kSampleContainer.size() - 1, 'x'));
    // The vector was shared by all the attempts above, so a rejected container must not leave
    // partly read entries in it.
    EXPECT_TRUE(entries.empty());
    // Entries start at offset 16, so 20 bytes cut the container off inside the first one.
    EXPECT_FALSE(ParseResourceContainer(std::span(kSampleContainer).first(20), &entries));
    EXPECT_FALSE(ParseResourceContainer({}, &entries));
}

TEST(ResourceContainer, AnotherReaderFindsTheContainerInTheExecutableFile) {
    // On Linux this path leads to the file of the running program, so the search works on the
    // bytes on disk and not on those in memory.
    std::ifstream file("/proc/self/exe", std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const std::span<const std::uint8_t> found = FindResourceContainer(image);
    const std::span<const std::uint8_t> own = ProgramResourceContainer();
    // The found range may run on past the container, so only its beginning has to match the
    // program's own bytes.
    ASSERT_GE(found.size(), own.size());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), found.begin()));
    std::vector<ResourceEntry> entries;
    ASSERT_TRUE(ParseResourceContainer(found, &entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "NAVO");
    EXPECT_EQ(entries[1].type, "#16") << "the version block";
    EXPECT_EQ(entries[1].name, "#1");

    // A bare container is taken as it is; other bytes hold none.
    EXPECT_EQ(FindResourceContainer(kSampleContainer).size(), kSampleContainer.size());
    const std::vector<std::uint8_t> junk(200, 0x7f);
    EXPECT_TRUE(FindResourceContainer(junk).empty());
    // The first 64 bytes of the file do not reach the container, and a cut-off executable must
    // give an empty result.
    std::vector<std::uint8_t> truncated(image.begin(), image.begin() + 64);
    EXPECT_TRUE(FindResourceContainer(truncated).empty());
}

}  // namespace
