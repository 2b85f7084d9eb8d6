/*
 * Sets two threads against one surface to check that its lock holds off blits and waiting lockers,
 * and that a lock without the wait flag reports busy.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace {

using SurfaceLock = DeviceFixture;

// A video thread writes its surface under the lock while the main thread
// blits from it: every blit sees a whole frame, never a half-written one.
TEST_F(SurfaceLock, BlitsWaitForAnotherThreadsLock) {
    Open();
    IDirectDrawSurface* video = Make(64, 64, 16);
    IDirectDrawSurface* back = Make(64, 64, 16);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // The stop flag is tested again after a failed lock too, since continue goes on to the
        // increment and the condition.
        for (std::uint16_t frame = 1; !stop; ++frame) {
            DDSURFACEDESC d;
            if (video->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) continue;
            for (int y = 0; y < 64; ++y) {
                auto* row = reinterpret_cast<std::uint16_t*>(
                    static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch);
                for (int x = 0; x < 64; ++x) row[x] = frame;
            }
            video->Unlock(nullptr);
        }
    });
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(back->Blt(nullptr, video, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        // A frame is one value throughout, so a blit taken in the middle of a write would show
        // different values in the upper and lower rows.
        const DWORD first = Get(back, 0, 0);
        EXPECT_EQ(Get(back, 63, 63), first);
        EXPECT_EQ(Get(back, 31, 40), first);
    }
    stop = true;
    writer.join();
}

TEST_F(SurfaceLock, LockWithoutWaitIsBusyWhileAnotherThreadHoldsIt) {
    Open();
    IDirectDrawSurface* s = Make(4, 4, 16);
    DDSURFACEDESC d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // Both start with the opposite of the expected result, so a call that never ran cannot pass.
    // They are plain variables because they are read only after the join; gotIt is read while the
    // thread runs and has to be atomic.
    HRESULT noWait = DD_OK, waited = DDERR_GENERIC;
    std::atomic<bool> gotIt{false};
    std::thread other([&] {
        DDSURFACEDESC o;
        noWait = s->Lock(nullptr, &o, 0, nullptr);
        waited = s->Lock(nullptr, &o, DDLOCK_WAIT, nullptr);
        gotIt = true;
        s->Unlock(nullptr);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The lock is still held here, so a correct one cannot have let the thread past its waiting
    // call, however slowly it was scheduled.
    EXPECT_FALSE(gotIt);
    s->Unlock(nullptr);
    other.join();
    EXPECT_EQ(noWait, DDERR_SURFACEBUSY);
    EXPECT_EQ(waited, DD_OK);
    EXPECT_TRUE(gotIt);
}

}  // namespace
