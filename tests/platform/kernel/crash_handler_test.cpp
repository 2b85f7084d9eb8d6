/*
 * Checks a memory read that must report unreadable addresses instead of crashing, and a small set
 * of file calls that append through a plain descriptor. GuardedPage supplies an address where
 * readable memory ends exactly, so the number of bytes copied can be predicted. The file test
 * writes in two separate rounds and then reads everything back.
 */
#include "platform/kernel/crash_handler.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Two pages, the second unreadable.
class GuardedPage {
  public:
    // The page size is asked for at run time because it differs between machines. Both pages are
    // mapped together and the second is then locked, so the first byte at End() is unreadable.
    GuardedPage() : size_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        void* p =
            mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = static_cast<char*>(p);
        mprotect(base_ + size_, size_, PROT_NONE);
    }
    ~GuardedPage() { munmap(base_, 2 * size_); }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    char* End() const { return base_ + size_; }

  private:
    size_t size_;
    char* base_;
};

TEST(ReadProcessMemoryTest, ReadsWhatIsReadableAndStopsAtTheRest) {
    GuardedPage page;
    // The text fills the last eight bytes before the boundary. A read of 8 from End() - 4
    // therefore copies "efgh", reports 4 and fails.
    std::memcpy(page.End() - 8, "abcdefgh", 8);
    const struct {
        const char* name;
        const char* address;
        SIZE_T size;
        BOOL ok;
        SIZE_T read;
    } cases[] = {
        {"inside", page.End() - 8, 8, TRUE, 8},
        {"nothing", page.End() - 8, 0, TRUE, 0},
        {"across the end", page.End() - 4, 8, FALSE, 4},
        {"beyond", page.End(), 4, FALSE, 0},
        {"null", nullptr, 4, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[8] = {};
        // Starting at 99 proves that the count is written on failure too.
        SIZE_T read = 99;
        EXPECT_EQ(ReadProcessMemory(GetCurrentProcess(), c.address, buffer, c.size, &read), c.ok);
        EXPECT_EQ(read, c.read);
        if (c.read > 0) {
            EXPECT_EQ(std::memcmp(buffer, c.address, c.read), 0);
        }
    }
}

TEST(SignalSafeFileTest, AppendsToAnExistingFileOrMakesOne) {
    const std::filesystem::path path = std::filesystem::current_path() / "signal_safe_append.txt";
    // A file left by an earlier run would add its lines to the expected content.
    std::filesystem::remove(path);
    for (const char* text : {"one\n", "two\n"}) {
        // The first round has to create the file and the second has to keep what is in it.
        int file = SignalSafeOpenAppend(path.c_str());
        ASSERT_GE(file, 0);
        SignalSafeWrite(file, text, std::strlen(text));
        SignalSafeClose(file);
    }
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    EXPECT_EQ(content.str(), "one\ntwo\n");
    EXPECT_TRUE(RemoveFileAt(path.c_str()));
    EXPECT_FALSE(RemoveFileAt(path.c_str()));
    // The file was removed just above, so path no longer exists and cannot serve as a folder.
    EXPECT_EQ(SignalSafeOpenAppend((path / "under_a_missing_folder").c_str()), -1);
    SignalSafeWrite(-1, "x", 1);  // ignored
    SignalSafeClose(-1);
}

}  // namespace
