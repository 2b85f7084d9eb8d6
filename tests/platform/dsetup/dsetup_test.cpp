/*
 * Checks the setup calls first with no library installed, then with a scoped fake that supplies
 * the version and result and records each request.
 */
#include "platform/dsetup/dsetup.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectXSetup, ThisMachineHasNoSetupLibrary) {
    DWORD version = 7, revision = 9;
    EXPECT_FALSE(DirectXSetupGetVersion(&version, &revision));
    // A failed query leaves both outputs alone, so the starting values 7 and 9 must survive.
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(revision, 9u);
    char root[] = "";
    EXPECT_EQ(DirectXSetupA(nullptr, root, DSETUP_DIRECTX), DSETUPERR_BADWINDOWSVERSION);
}

TEST(DirectXSetup, TheFakeAnswersWithItsVersionAndResult) {
    FakeDirectXSetup fake(0x00040006, 0x00020000, DSETUPERR_OUTOFDISKSPACE);
    {
        const ScopedDirectXSetupLibrary scoped(&fake);
        DWORD version = 0, revision = 0;
        EXPECT_TRUE(DirectXSetupGetVersion(&version, &revision));
        EXPECT_EQ(version, 0x00040006u);
        EXPECT_EQ(revision, 0x00020000u);
        char root[] = "D:\\";
        EXPECT_EQ(DirectXSetupA(nullptr, root, DSETUP_DIRECTX), DSETUPERR_OUTOFDISKSPACE);
    }
    EXPECT_EQ(DSETUP_DIRECTX, 0x10018u);
    // The fake is declared outside the inner block, so its records can still be read after the
    // scope has uninstalled it.
    EXPECT_EQ(fake.version_queries, 1);
    ASSERT_EQ(fake.installs.size(), 1u);
    EXPECT_EQ(fake.installs[0].root_path, "D:\\");
    EXPECT_EQ(fake.installs[0].flags, DSETUP_DIRECTX);
    char root[] = "";
    EXPECT_EQ(DirectXSetupA(nullptr, root, 0), DSETUPERR_BADWINDOWSVERSION) << "restored";
}

}  // namespace
