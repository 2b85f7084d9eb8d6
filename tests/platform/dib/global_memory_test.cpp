/*
 * Takes one movable block from zeroed allocation through nested locks, a refused and a granted
 * resize, to calls on its freed handle, then tries the extremes of size.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dib/global_memory.h"

namespace {

TEST(GlobalMemory, MovableBlockLifecycle) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 40u);
    auto* p = static_cast<std::uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], 0);
    std::memset(p, 0xAB, 40);
    EXPECT_EQ(GlobalLock(h), p);     // locks nest
    // Two locks are held, so this unlock leaves a count of one and returns TRUE; the next reaches
    // zero and returns FALSE, which here is no failure.
    EXPECT_TRUE(GlobalUnlock(h));    // still locked once
    // A locked block does not move, so it cannot grow.
    EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), nullptr);
    EXPECT_EQ(GlobalSize(h), 40u);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));   // not locked any more

    // With the count at zero the resize succeeds and keeps the handle, but the block may have
    // moved, so p must be fetched again by a new lock.
    ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 100u);
    p = static_cast<std::uint8_t*>(GlobalLock(h));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], 0xAB);
    for (int i = 40; i < 100; ++i) EXPECT_EQ(p[i], 0);
    GlobalUnlock(h);

    EXPECT_EQ(GlobalFree(h), nullptr);
    // A freed handle is refused everywhere.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 10, 0), nullptr);
}

TEST(GlobalMemory, EmptyAndHugeRequests) {
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    EXPECT_EQ(GlobalFree(empty), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T(1) << 62), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

}  // namespace
