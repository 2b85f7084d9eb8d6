/*
 * Checks that the lock can be entered again by its holder, keeps other threads out until the last
 * leave, and holds up under contention. The first test uses the Windows-style functions, the
 * second the scoped lock class.
 */
#include "platform/kernel/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSectionTest, TheHolderMayEnterAgainOthersWaitForTheLastLeave) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    // The attempt needs its own thread, since the holder would simply get in again. TryEnter does
    // not block, so join returns even while the section is held.
    auto other_enters = [&] {
        bool entered = false;
        std::thread other([&] {
            entered = section.TryEnter();
            if (entered) section.Leave();
        });
        other.join();
        return entered;
    };
    EXPECT_FALSE(other_enters());
    LeaveCriticalSection(&section);
    EXPECT_FALSE(other_enters()) << "still held once";
    LeaveCriticalSection(&section);
    EXPECT_TRUE(other_enters());
    DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, KeepsUpdatesFromManyThreadsApart) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    CriticalSection section;
    long counter = 0;  // deliberately plain: only the lock protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CriticalSectionLock hold(section);
                // Entering twice in each round tests re-entry under contention. The sum must be 8
                // * 20000 = 160000.
                CriticalSectionLock again(section);
                ++counter;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, long{kThreads} * kRounds);
}

}  // namespace
