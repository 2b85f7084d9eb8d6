#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/display/surface.h"

namespace {

// Video threads and the main thread take stamps at the same time: none is
// handed out twice.
TEST(SurfaceStamps, AreUniqueAcrossThreads) {
    ResetSurfaceStamps(0xFFFFF000u);  // wraps during the test
    constexpr int kThreads = 8, kEach = 20000;
    std::vector<std::vector<SurfaceStamp>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kEach; ++i)
                taken[static_cast<std::size_t>(t)].push_back(NewSurfaceStamp());
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<SurfaceStamp> all;
    for (const auto& v : taken) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    ResetSurfaceStamps();
}

}  // namespace
