#include "engine/pictures/colour_key_test.h"

#include "tests/engine/pictures/scene/scene_fixture.h"

namespace {

using ColourKeyTest = PictureScene;

TEST_F(ColourKeyTest, TestPictureFindsADeviceThatIgnoresKeys) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        SoftwareDeviceSettings s;
        s.ignoreColorKey = ignored;
        Open(s);
        ASSERT_TRUE(screen_->hardwareColourKey_);
        screen_->back_.Fill(0x1234, nullptr);
        int blits = 0;
        SetBltObserver([&](const BltCall& call) {
            if (call.dest == screen_->back_.Get()) ++blits;
        });
        RefPtr<TextPicture> picture = ColourKeyTestPicture(*screen_);
        SetBltObserver(nullptr);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Text(), "Jo");
        EXPECT_EQ(blits, 1);
        EXPECT_EQ(screen_->hardwareColourKey_, !ignored);
        EXPECT_EQ(TheDisplayFlags().hardwareColourKey_, !ignored);
        EXPECT_EQ(ReadRawSurfacePixel(screen_->back_, POINT{0, 0}), ignored ? 48u : 0x1234u);
        // The picture is the text in white on its key, 19-pixel Arial in character set 238.
        EXPECT_EQ(Values(ReadSurface(*picture->GetSurface())), (std::set<uint32_t>{48, 0xFFFF}));
        EXPECT_EQ(picture->Font()->LogFont().lfHeight, 19);
        EXPECT_EQ(picture->Font()->LogFont().lfCharSet, 238);
        EXPECT_STREQ(picture->Font()->LogFont().lfFaceName, "Arial");
    }
}

TEST_F(ColourKeyTest, NoTestWithoutHardwareKeysButThePictureIsMade) {
    SoftwareDeviceSettings s;
    s.colorKeyCaps = 0;
    Open(s);
    int blits = 0;
    SetBltObserver([&](const BltCall& call) {
        if (call.dest == screen_->back_.Get()) ++blits;
    });
    RefPtr<TextPicture> picture = ColourKeyTestPicture(*screen_);
    SetBltObserver(nullptr);
    EXPECT_EQ(blits, 0);
    EXPECT_FALSE(screen_->hardwareColourKey_);
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->GetSurface(), nullptr);
}

}  // namespace
