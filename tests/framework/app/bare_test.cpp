// Start-up of a program that carries no configuration text.

#include "framework/app/start_up.h"
#include "tests/framework/app/app_fixture.h"

namespace {

using BareProgramTest = AppTest;

TEST_F(BareProgramTest, WithoutConfigurationTextsNothingIsLoadedAndTheLanguageIsPolish) {
    EXPECT_TRUE(CollectRegistryResource(nullptr).empty());
    for (const char* line : {"", "0", "FIRST"}) {
        Registry store;
        SelectConfigResource(store, nullptr, line);
        EXPECT_TRUE(store.Children().empty()) << line;
    }
    auto app = Make();
    // No "\TROVIK" section, so the command line stores nothing; no title:
    // the window is untitled.
    EXPECT_TRUE(Init(*app, ""));
    EXPECT_EQ(app->Language(), "polish");
    ASSERT_NE(app->GetMainWindow(), nullptr);
    EXPECT_EQ(log_.title, "");
    EXPECT_NE(app->GetFileSystem(), nullptr);
    app->Exit();
    EXPECT_EQ(app->GetFileSystem(), nullptr);
}

}  // namespace
