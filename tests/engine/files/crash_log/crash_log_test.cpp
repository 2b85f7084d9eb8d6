// Built with -fnon-call-exceptions, so that a fault in this file's code can
// leave as an exception.
#include "engine/files/crash_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/files/thread.h"
#include "platform/kernel/state_folder.h"

namespace {

namespace fs = std::filesystem;

#if defined(__clang__) || defined(__GNUC__)
#define TROVIK_FAULTING __attribute__((noinline, no_sanitize("undefined")))
#else
#define TROVIK_FAULTING
#endif

// Read through volatile pointers so that the compiler can neither see the
// fault coming nor drop it.
int* volatile g_null = nullptr;
volatile int g_zero = 0;

TROVIK_FAULTING int ReadNullPointer() { return *g_null; }
TROVIK_FAULTING int DivideByZero() { return 100 / g_zero; }

// A fault leaves as an exception only through a call that the compiler
// believes may throw; clang proves that a function which only reads memory
// cannot, so the faulting functions are called through a pointer it cannot
// see through.
int Fault(int (*function)()) {
    int (*volatile call)() = function;
    return call();
}
int ReadNull() { return Fault(ReadNullPointer); }

std::string LogPath() { return StateFilePath(kCrashLogPath); }

std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream log(LogPath());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

uintptr_t Hex(const std::string& text) {
    return static_cast<uintptr_t>(std::stoull(text, nullptr, 16));
}

// One report: its header lines and stack lines, checked against the format.
struct Report {
    uintptr_t eip = 0;
    uintptr_t esp = 0;
    int stack_lines = 0;
};

// Parses the reports of a log, failing the test on any line out of format.
std::vector<Report> ParseReports(const std::vector<std::string>& lines) {
    constexpr int w = static_cast<int>(sizeof(uintptr_t) * 2);
    const std::string r = "[0-9a-f]{" + std::to_string(w) + "}";
    const std::regex header("Windows Exception! EIP: (" + r + ")");
    const std::regex first("EAX:" + r + " EBX:" + r + " ECX:" + r + " EDX:" + r);
    const std::regex second("ESI:" + r + " EDI:" + r + " EBP:" + r + " ESP:(" + r + ")");
    const std::regex stack("(" + r + "): [0-9a-f]{8}");
    std::vector<Report> reports;
    size_t i = 0;
    while (i < lines.size()) {
        std::smatch m;
        Report report;
        EXPECT_TRUE(std::regex_match(lines[i], m, header)) << lines[i];
        if (m.size() > 1) report.eip = Hex(m[1]);
        EXPECT_TRUE(i + 3 < lines.size());
        if (i + 3 >= lines.size()) break;
        EXPECT_TRUE(std::regex_match(lines[i + 1], first)) << lines[i + 1];
        EXPECT_TRUE(std::regex_match(lines[i + 2], m, second)) << lines[i + 2];
        if (m.size() > 1) report.esp = Hex(m[1]);
        EXPECT_EQ(lines[i + 3], "Stack:");
        i += 4;
        while (i < lines.size() && std::regex_match(lines[i], m, stack)) {
            EXPECT_EQ(Hex(m[1]), report.esp + 4u * static_cast<unsigned>(report.stack_lines))
                << lines[i];
            ++report.stack_lines;
            ++i;
        }
        reports.push_back(report);
    }
    return reports;
}

bool Near(uintptr_t eip, int (*function)()) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(function);
    return eip >= start && eip < start + 256;
}

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// Each test has a state folder of its own, so that tests may run side by side.
class CrashLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sanitizer takes a throw out of a signal handler for code that
        // still runs inside it.
        if (kThreadSanitizer) GTEST_SKIP() << "not under ThreadSanitizer";
        if (const char* old = getenv("TROVIK_STATE_DIR")) saved_ = old;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path base = saved_.empty() ? fs::current_path() : fs::path(saved_);
        setenv("TROVIK_STATE_DIR", (base / test->test_suite_name() / test->name()).c_str(), 1);
        InstallCrashHandler();
    }
    void TearDown() override {
        if (saved_.empty()) {
            unsetenv("TROVIK_STATE_DIR");
        } else {
            setenv("TROVIK_STATE_DIR", saved_.c_str(), 1);
        }
    }

  private:
    std::string saved_;
};

struct FaultCase {
    const char* name;
    int (*fault)();
    unsigned code;
};

TEST_F(CrashLogTest, AFaultOnTheMainThreadIsReportedAndThrown) {
    const FaultCase cases[] = {
        {"null pointer read", ReadNullPointer, EXCEPTION_ACCESS_VIOLATION},
#if defined(__x86_64__) || defined(__i386__)
        {"integer division by zero", DivideByZero, EXCEPTION_INT_DIVIDE_BY_ZERO},
#endif
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstallCrashHandler();
        unsigned code = 0;
        std::string what;
        try {
            Fault(c.fault);
            ADD_FAILURE() << "no fault";
        } catch (const se_exception& e) {
            code = e.Code();
            what = e.what();
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(what, "SE_Exception");
        std::vector<Report> reports = ParseReports(LogLines());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(Near(reports[0].eip, c.fault)) << std::hex << reports[0].eip;
        EXPECT_EQ(reports[0].stack_lines, 16);
    }
}

TEST_F(CrashLogTest, FaultsAppendReportsUntilTheNextStartDeletesTheLog) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(ReadNull(), se_exception);
    }
    EXPECT_EQ(ParseReports(LogLines()).size(), 2u);
    // The handler still works after two throws out of it.
    EXPECT_THROW(ReadNull(), se_exception);
    EXPECT_EQ(ParseReports(LogLines()).size(), 3u);
    InstallCrashHandler();
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(CrashLogTest, AReportEndsWhereTheStackStopsBeingReadable) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    char* block = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    mprotect(block + page, page, PROT_NONE);
    const uint32_t words[3] = {0x11223344, 0xdeadbeef, 0x00000007};
    std::memcpy(block + page - sizeof words, words, sizeof words);

    CONTEXT context{};
    context.Eip = 0x401000;
    context.Eax = 1;
    context.Esp = reinterpret_cast<uintptr_t>(block + page - sizeof words);
    WriteCrashLog(context);
    munmap(block, 2 * page);

    std::vector<std::string> lines = LogLines();
    std::vector<Report> reports = ParseReports(lines);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].eip, 0x401000u);
    ASSERT_EQ(reports[0].stack_lines, 3);
    EXPECT_EQ(lines[4].substr(lines[4].size() - 8), "11223344");
    EXPECT_EQ(lines[5].substr(lines[5].size() - 8), "deadbeef");
    EXPECT_EQ(lines[6].substr(lines[6].size() - 8), "00000007");
    char expected_eax[32];
    std::snprintf(expected_eax, sizeof expected_eax, "EAX:%0*x ",
                  static_cast<int>(sizeof(uintptr_t) * 2), 1);
    EXPECT_EQ(lines[1].rfind(expected_eax, 0), 0u) << lines[1];
}

TEST_F(CrashLogTest, WithoutALogTheFaultIsThrownAllTheSame) {
    const fs::path blocked = fs::path(getenv("TROVIK_STATE_DIR")) / "not_a_folder";
    std::ofstream(blocked) << "x";
    const std::string state = getenv("TROVIK_STATE_DIR");
    setenv("TROVIK_STATE_DIR", (blocked / "state").c_str(), 1);
    InstallCrashHandler();
    EXPECT_THROW(ReadNull(), se_exception);
    setenv("TROVIK_STATE_DIR", state.c_str(), 1);
    InstallCrashHandler();
}

using CrashLogDeathTest = CrashLogTest;

// A fault that nothing catches still ends the program, after the report.
TEST_F(CrashLogDeathTest, AnUncaughtFaultEndsTheProgramAfterTheReport) {
    EXPECT_DEATH(
        {
            InstallCrashHandler();
            []() noexcept { ReadNull(); }();
        },
        "");
    EXPECT_EQ(ParseReports(LogLines()).size(), 1u);
}

// Faults on other threads keep the default action and write no report.
TEST_F(CrashLogDeathTest, AFaultOnAWorkerThreadIsNotTranslated) {
    EXPECT_EXIT(
        {
            InstallCrashHandler();
            Thread worker;
            worker.Start([]() -> unsigned {
                try {
                    return static_cast<unsigned>(ReadNull());
                } catch (...) {
                    _exit(3);  // translated after all
                }
            });
            worker.WaitForEnd(INFINITE);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_FALSE(fs::exists(LogPath()));
}

}  // namespace
