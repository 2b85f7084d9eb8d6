/*
 * Checks what a module does when it overrides next to nothing, how factory-backed modules get
 * their screens, and how a screen reports that it is over. The exit code links these: a screen
 * gives one through GetExitCode, and a module's Advance turns it into an answer. The picture's end
 * is a flag the test sets by hand, so no clip has to play.
 */
#include "framework/modules/module.h"

#include <gtest/gtest.h>

#include "framework/modules/clip_wait_sprite.h"
#include "framework/scene/scene_host.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::Named;
using module_test::NextScreen;

class PlainModule : public Module {
  public:
    RefPtr<Screen> CreateScreen() override { return nullptr; }
};

TEST(ModuleTest, TheBaseAnswersTheCode) {
    auto m = MakeRef<PlainModule>();
    m->Start(3);
    for (int code : {-1, 0, 1, 2, 7}) EXPECT_EQ(m->Advance(code, 5), code);
    EXPECT_TRUE(m->Alias().IsEmpty());
    m->SetAlias("FROM", "TO");
    EXPECT_EQ(m->Alias(), "FROM");
    EXPECT_EQ(m->AliasTarget(), "TO");
}

TEST(ModuleTest, ScreenFactoryModulesAskTheirFactory) {
    int built = 0;
    auto factory = MakeRef<FunctionScreenFactory>([&built] {
        ++built;
        return Named("splash");
    });
    auto logo = MakeRef<LogoModule>(factory);
    logo->Start(0);
    EXPECT_EQ(NextScreen(*logo), "splash");
    // The second call runs the factory again, so built reaches 2: the module does not keep the
    // screen it gave out.
    EXPECT_EQ(NextScreen(*logo), "splash");
    EXPECT_EQ(built, 2);
    // The screen's code is the answer.
    EXPECT_EQ(logo->Advance(1, -1), 1);

    // A missing factory and an empty function both end in a null screen instead of a call.
    EXPECT_EQ(NextScreen(*MakeRef<ScreenFactoryModule>(nullptr)), "none");
    EXPECT_EQ(MakeRef<FunctionScreenFactory>(nullptr)->CreateScreen(), nullptr);
}

TEST(ModuleTest, TheEmptyScreenEndsAtItsFirstQuery) {
    RefPtr<Screen> screen = MakeRef<EmptyScreenModule>()->CreateScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Width(), SceneAppWidth());
    EXPECT_EQ(screen->Height(), SceneAppHeight());
    screen->Start();
    // -7 is a value the query must overwrite, so the 0 below is known to come from GetExitCode.
    int value = -7;
    EXPECT_EQ(screen->GetExitCode(&value), 1);
    EXPECT_EQ(value, 0);
}

class ClipPicture : public Picture {
  public:
    void Draw(POINT) override {}
    void GetSize(int* width, int* height) override {
        *width = 32;
        *height = 16;
    }
    bool IsFinished() override { return finished; }
    bool finished = false;
};

TEST(ClipWaitSpriteTest, EndsItsScreenWhenTheClipHasPlayed) {
    auto clip = MakeRef<ClipPicture>();
    auto sprite = MakeRef<ClipWaitSprite>(POINT{10, 20});
    int value = -7;
    // Without a picture there is nothing to wait for yet.
    EXPECT_EQ(sprite->GetExitCode(&value), 0);
    sprite->SetPicture(clip);
    EXPECT_EQ(sprite->GetExitCode(&value), 0);
    EXPECT_EQ(value, 0);
    clip->finished = true;
    value = -7;
    EXPECT_EQ(sprite->GetExitCode(&value), 1);
    EXPECT_EQ(value, 0);

    // On a screen its code wins over the screen's own.
    auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
    screen->AddChild(sprite);
    value = -7;
    EXPECT_EQ(screen->GetExitCode(&value), 1);
    EXPECT_EQ(value, 0);
}

}  // namespace
