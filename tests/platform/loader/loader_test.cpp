/*
 * Checks how resource containers are opened, from a file, from the running executable or from
 * memory, and how an entry is chosen by type, name and language. The tests build small containers,
 * write them to disk where a file is needed, and look entries up through the module handle.
 * Language choice depends on the locale variables, so tests that rely on it set these for one case
 * at a time.
 */
#include "platform/loader/loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"
#include "platform/resources/program_resources.h"
#include "platform/resources/program_version.h"
#include "tests/support/scoped_env.h"

#include "tests/support/resource_container_writer.h"

namespace {

namespace fs = std::filesystem;

using Entry = TestResourceEntry;

std::string Container(const std::vector<Entry>& entries) { return ResourceContainerBytes(entries); }

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::current_path() / "loader" / name;
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is used.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // The file was made behind the back of the path look-up, which must not answer from an older
    // listing.
    ForgetAllDirectoryListings();
    return WindowsPathOfLinux(path.string());
}

// Pins the user's language for the look-ups.
struct Locale {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset to let the given
    // language count.
    explicit Locale(const char* lang)
        : all("LC_ALL", std::nullopt),
          messages("LC_MESSAGES", std::nullopt),
          main("LANG", std::string(lang)) {}
    ScopedEnv all, messages, main;
};

class Module {
  public:
    explicit Module(HMODULE m) : m_(m) {}
    ~Module() {
        // A failed load gives a null module, for which there is nothing to free.
        if (m_) FreeLibrary(m_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    HMODULE get() const { return m_; }

  private:
    HMODULE m_;
};

std::string DataOf(const ResourceEntry* e) {
    // A placeholder makes a failed look-up show up as a readable mismatch instead of a null
    // access.
    if (!e) return "(none)";
    return std::string(reinterpret_cast<const char*>(e->data.data()), e->data.size());
}

TEST(Loader, FileAsDataFindsItsResources) {
    const std::string file = WriteFile(
        "prog", Container({{"REGISTRY", "NAVO", 0, "[\\TROVIK]"}, {"#6", "#2", 0x0409, "two"}}));
    // The file on disk is called "prog", and asking for "prog.exe" must find it as well.
    for (const std::string& name : {file, file + ".exe"}) {
        SCOPED_TRACE(name);
        const Module m(LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_NE(m.get(), nullptr);
        // Types and names match without regard to case.
        EXPECT_EQ(DataOf(FindResourceInModule(m.get(), "registry", "navo", 0)), "[\\TROVIK]");
        EXPECT_EQ(FindResourceInModule(m.get(), "REGISTRY", "OTHER", 0), nullptr);
        std::string text;
        // A string is an entry of type "#6" whose name is its own number, so id 2 finds "#2"
        // directly.
        EXPECT_TRUE(LoadModuleString(m.get(), 2, 0, &text));
        EXPECT_EQ(text, "two");
        EXPECT_FALSE(LoadModuleString(m.get(), 3, 0, &text));
    }
}

TEST(Loader, AnExecutableIsReadThroughItsResourceSection) {
    ASSERT_FALSE(ProgramResourceContainer().empty());  // links the test's own container
    // The link in /proc names the running test binary, which is then opened like any other file.
    const std::string self = WindowsPathOfLinux(fs::read_symlink("/proc/self/exe").string());
    const Module m(LoadLibraryExA(self.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_NE(m.get(), nullptr);
    EXPECT_NE(FindResourceInModule(m.get(), "REGISTRY", kProgramInternalName, 0), nullptr);
    // Numbers packed by MAKEINTRESOURCEA work in place of names. Type 16 is RT_VERSION.
    EXPECT_NE(FindResourceInModule(m.get(), MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0), nullptr);
}

TEST(Loader, FilesThatCannotBeLoaded) {
    struct Case {
        const char* what;
        std::string file;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"missing", WriteFile("present", "x") + "-missing", LOAD_LIBRARY_AS_DATAFILE,
         ERROR_FILE_NOT_FOUND},
        {"no container", WriteFile("text", "just text"), LOAD_LIBRARY_AS_DATAFILE,
         ERROR_BAD_EXE_FORMAT},
        {"empty", WriteFile("empty", ""), LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
        {"cut short", WriteFile("short", Container({{"A", "B", 0, "data"}}).substr(0, 30)),
         LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
        {"not as data", WriteFile("good", Container({{"A", "B", 0, "data"}})), 0,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the error keeps the code left by one case from satisfying the next.
        SetLastError(0);
        // The missing file lies in a folder that does exist, so the error concerns the file alone.
        // The last case holds a valid container and fails only because of its flags.
        EXPECT_EQ(LoadLibraryExA(c.file.c_str(), nullptr, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(FindResourceInModule(nullptr, "A", "B", 0), nullptr);
}

TEST(Loader, LanguageChoice) {
    const std::string bytes = Container({
        {"#6", "#1", 0x0409, "english"},
        {"#6", "#1", 0x0415, "polish"},
        {"#6", "#2", 0x0809, "british"},
        {"#6", "#2", 0x0000, "neutral"},
        {"#6", "#3", 0x0407, "german"},
        {"#6", "#4", 0x0415, "only polish"},
    });
    const std::vector<std::uint8_t> container(bytes.begin(), bytes.end());
    const Module m(OpenResourceModule(container));
    ASSERT_NE(m.get(), nullptr);
    struct Case {
        const char* lang;
        UINT id;
        // Zero leaves the choice to the user's language, other values name one language.
        WORD asked;
        const char* expected;
    } cases[] = {
        // Asking for neutral lets the user's language decide.
        {"pl_PL.UTF-8", 1, 0, "polish"},
        {"C", 1, 0, "english"},
        {"", 1, 0, "english"},
        {"en_GB.UTF-8", 1, 0, "english"},
        {"pl", 2, 0, "neutral"},
        {"C", 2, 0, "british"},  // the same primary language goes first
        {"C", 3, 0, "german"},
        {"C", 4, 0, "only polish"},
        // A language asked for: exact, else neutral, else none.
        {"C", 1, 0x0415, "polish"},
        {"pl_PL", 1, 0x0409, "english"},
        {"C", 2, 0x0409, "neutral"},
        {"C", 1, 0x0407, nullptr},
        {"C", 5, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.id) + " " +
                     std::to_string(c.asked));
        const Locale locale(c.lang);
        std::string text;
        // String 2 exists in British 0x0809 and neutral. With the user's language at 0x0409 and
        // none asked for, the British entry wins, because both ids share the primary language 9 in
        // their low ten bits. Asking for 0x0409 outright skips that step and gives the neutral
        // entry.
        const bool found = LoadModuleString(m.get(), c.id, c.asked, &text);
        EXPECT_EQ(found, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(text, c.expected);
        }
    }
    EXPECT_EQ(OpenResourceModule({}), nullptr);
}

TEST(Loader, UserLanguageComesFromTheLocale) {
    struct Case {
        // The first of the three that is set decides. An LC_ALL of "C" therefore gives 0x0409 even
        // though LANG asks for Polish.
        std::optional<std::string> all, messages, lang;
        WORD expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "pl_PL.UTF-8", 0x0415},
        {std::nullopt, std::nullopt, std::nullopt, 0x0409},
        {"C", std::nullopt, "pl_PL.UTF-8", 0x0409},
        {std::nullopt, "pl_PL", "en_US.UTF-8", 0x0415},
        {std::nullopt, std::nullopt, "plx_XX", 0x0409},
    };
    for (const Case& c : cases) {
        const ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages),
            lang("LANG", c.lang);
        // The language code is compared as a whole: "plx" merely begins with "pl" and falls back
        // to 0x0409.
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected) << c.lang.value_or("-");
    }
}

}  // namespace
