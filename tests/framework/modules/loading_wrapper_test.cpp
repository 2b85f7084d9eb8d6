/*
 * Checks the modules that show a waiting screen before a module they wrap, and the alias under
 * which wrapped screens read another section and folder. A wrapper gives its waiting screen,
 * starts the inner module when that screen ends, and from then on passes screens and codes
 * through. LoadingWrapperTest uses probes that record their starts and advances. AliasTest adds a
 * real directory on disk and notes what the configuration and the file system show at the moment a
 * screen is built.
 */
#include "framework/modules/loading_wrapper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "engine/files/config_files.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "framework/modules/navigable_module.h"
#include "platform/files/paths.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::Named;
using module_test::NextScreen;
using module_test::ProbeModule;
using module_test::WaitingScreensScope;

class LoadingWrapperTest : public ::testing::Test {
  protected:
    Registry config_;
    WaitingScreensScope waiting_;
};

TEST_F(LoadingWrapperTest, PleaseWaitThenTheWrappedModule) {
    auto inner = MakeRef<ProbeModule>("inner", 1);
    auto wrapper = MakeRef<PleaseWaitModule>(config_, inner);
    // Start only makes the wrapper wait. The 7 goes nowhere: the inner module is started later,
    // with the -1 that the waiting screen ends with.
    wrapper->Start(7);
    EXPECT_TRUE(inner->starts.empty());
    EXPECT_EQ(NextScreen(*wrapper), "please-wait");
    // The please-wait screen's value starts the wrapped module.
    EXPECT_EQ(wrapper->Advance(1, -1), 0);
    EXPECT_EQ(inner->starts, std::vector<int>{-1});
    EXPECT_TRUE(inner->advances.empty());
    EXPECT_EQ(NextScreen(*wrapper), "inner");
    EXPECT_EQ(wrapper->Advance(2, 13), 1);
    // The code that ended the waiting screen is missing here, because the wrapper used it itself.
    EXPECT_EQ(inner->advances, (std::vector<std::pair<int, int>>{{2, 13}}));
    // Started again, it waits again.
    wrapper->Start(0);
    EXPECT_EQ(NextScreen(*wrapper), "please-wait");
}

TEST_F(LoadingWrapperTest, AWrappedListStartsAtItsFirstChild) {
    auto set = MakeRef<ModuleSet>(true);
    auto first = MakeRef<ProbeModule>("first");
    set->AddChild(first);
    set->AddChild(MakeRef<ProbeModule>("second"));
    auto wrapper = MakeRef<PleaseWaitModule>(config_, set);
    wrapper->Start(1);
    // The set receives -1 and starts its first child with 0; the 1 given to the wrapper's Start
    // does not choose the second child.
    wrapper->Advance(1, -1);
    EXPECT_EQ(NextScreen(*wrapper), "first");
    EXPECT_EQ(first->starts, std::vector<int>{0});
}

TEST_F(LoadingWrapperTest, ActiveWaitingShowsItsPictureThenThePointerAgain) {
    auto inner = MakeRef<ProbeModule>("inner");
    auto wrapper = MakeRef<ActiveWaitingModule>(config_, inner, "gfx\\ActiveWaiting\\a", 2);
    wrapper->Start(9);
    EXPECT_EQ(NextScreen(*wrapper), "active:gfx\\ActiveWaiting\\a:2");
    // The pointer count is still 0 while the waiting picture is up, and it is 1 once the inner
    // module has given its screen.
    EXPECT_EQ(waiting_.cursorShown, 0);
    EXPECT_EQ(wrapper->Advance(1, 0), 0);
    EXPECT_EQ(inner->starts, std::vector<int>{0});
    EXPECT_EQ(NextScreen(*wrapper), "inner");
    EXPECT_EQ(waiting_.cursorShown, 1);
    EXPECT_EQ(wrapper->Advance(4, 1), 4);
    wrapper->Start(0);
    EXPECT_TRUE(wrapper->FirstTime());
}

TEST_F(LoadingWrapperTest, WithoutAWaitingScreenTheRetryStartsTheWrappedModule) {
    SetWaitingScreenMakers({});
    auto inner = MakeRef<ProbeModule>("inner");
    // Both wrappers share one inner module, so its record is emptied on each turn. The explicit
    // RefPtr<Module> gives the two classes a common type for the list.
    for (RefPtr<Module> wrapper :
         {RefPtr<Module>(MakeRef<PleaseWaitModule>(config_, inner)),
          RefPtr<Module>(MakeRef<ActiveWaitingModule>(config_, inner, "p", 0))}) {
        inner->starts.clear();
        wrapper->Start(0);
        // With no maker there is no waiting screen. The code 1 of the retry then counts as its end
        // and starts the inner module with value 0.
        EXPECT_EQ(NextScreen(*wrapper), "none");
        EXPECT_EQ(wrapper->Advance(1, 0), 0);
        EXPECT_EQ(inner->starts, std::vector<int>{0});
        EXPECT_EQ(NextScreen(*wrapper), "inner");
    }
}

TEST_F(LoadingWrapperTest, AnyFactoryCanGiveTheWaitingScreen) {
    int built = 0;
    auto factory = MakeRef<FunctionScreenFactory>([&built] {
        ++built;
        return Named("custom");
    });
    auto wrapper = MakeRef<LoadingWrapper>(config_, factory, MakeRef<ProbeModule>("inner"));
    // No Start is called: a new wrapper is already waiting. The factory runs once, and the inner
    // module gives the screens after that.
    EXPECT_EQ(NextScreen(*wrapper), "custom");
    EXPECT_EQ(built, 1);
    wrapper->Advance(1, -1);
    EXPECT_EQ(NextScreen(*wrapper), "inner");
    EXPECT_EQ(built, 1);
}

// What the store and the file system show while a screen is built.
struct Seen {
    // Without the alias the title reads "one" and the file is missing; with it the title is "two"
    // and the file is there.
    std::string title;
    bool fileFound;
};

class AliasTest : public LoadingWrapperTest {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovik-modules-XXXXXX").string();
        // mkdtemp writes the final name over the X letters in place, so it needs a string it can
        // change.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "gfx" / "animki2");
        // The picture exists in animki2 alone, so gfx\animki\a.bmp can be found only through the
        // alias. The temporary stream closes at the end of this statement, which puts the byte on
        // disk.
        std::ofstream(root_ / "gfx" / "animki2" / "a.bmp") << "x";
        fs_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
        ASSERT_TRUE(fs_->SetCurrentDirectory(WindowsPathOfLinux(root_.string()).c_str()));
        SetTheFileSystem(fs_.get());
        // Ties the path substitutions to ClearAliases. Without it the section alias would go but
        // the file would still be found under the other folder.
        InstallPathSubstitutionClearer();
        ParseConfigString(config_,
                          "[\\TROVIK]\n[\\TROVIK\\ANIMKI]\nTitle = \"one\"\n"
                          "[\\TROVIK\\ANIMKI2]\nTitle = \"two\"\n");
    }
    void TearDown() override {
        // The global hooks are unset before fs_ is destroyed, or they would be left pointing at a
        // dead object. The error code keeps remove_all from throwing during the clean-up.
        SetPathSubstitutionClearer(nullptr);
        SetTheFileSystem(nullptr);
        fs_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        ForgetAllDirectoryListings();
    }
    Seen Look() {
        // Asks under the original names on purpose, so any difference in the answers comes from
        // the alias.
        return Seen{config_.GetString("\\TROVIK\\ANIMKI\\Title", "").Str(),
                    fs_->Exists("gfx\\animki\\a.bmp")};
    }

    std::filesystem::path root_;
    std::unique_ptr<VirtualFileSystem> fs_;
};

// Records what it sees when its screen is built.
class LookingModule : public ProbeModule {
  public:
    LookingModule(std::function<Seen()> look) : ProbeModule("looking"), look_(std::move(look)) {}
    RefPtr<Screen> CreateScreen() override {
        seen.push_back(look_());
        return ProbeModule::CreateScreen();
    }
    std::vector<Seen> seen;

  private:
    std::function<Seen()> look_;
};

TEST_F(AliasTest, TheAliasHoldsForTheWrappedScreensOnly) {
    std::vector<Seen> seenByWaiting;
    WaitingScreenMakers makers;
    // The waiting screens look as well, to show that the alias is not yet in force while they are
    // built.
    makers.pleaseWait = [&] {
        seenByWaiting.push_back(Look());
        return Named("please-wait");
    };
    makers.activeWaiting = [&](const String&, int) {
        seenByWaiting.push_back(Look());
        return Named("active");
    };
    SetWaitingScreenMakers(makers);

    auto inner = MakeRef<LookingModule>([this] { return Look(); });
    for (RefPtr<Module> wrapper :
         {RefPtr<Module>(MakeRef<PleaseWaitModule>(config_, inner)),
          RefPtr<Module>(MakeRef<ActiveWaitingModule>(config_, inner, "p", 0))}) {
        wrapper->SetAlias("ANIMKI", "ANIMKI2");
        inner->seen.clear();
        seenByWaiting.clear();
        wrapper->Start(0);
        ASSERT_NE(NextScreen(*wrapper), "none");
        // Every screen switch clears the aliases.
        config_.ClearAliases();
        wrapper->Advance(1, -1);
        // Two screens in a row show that the alias is applied anew for each one, since it is
        // cleared between them and gone when Look is called here.
        for (int screen = 0; screen < 2; ++screen) {
            EXPECT_EQ(NextScreen(*wrapper), "looking");
            config_.ClearAliases();
            EXPECT_EQ(Look().title, "one");
            EXPECT_FALSE(Look().fileFound);
            wrapper->Advance(0, 0);
        }
        ASSERT_EQ(seenByWaiting.size(), 1u);
        EXPECT_EQ(seenByWaiting[0].title, "one");
        EXPECT_FALSE(seenByWaiting[0].fileFound);
        ASSERT_EQ(inner->seen.size(), 2u);
        for (const Seen& s : inner->seen) {
            EXPECT_EQ(s.title, "two");
            EXPECT_TRUE(s.fileFound);
        }
    }
}

TEST_F(AliasTest, AModuleWithoutAnAliasRegistersNothing) {
    auto wrapper = MakeRef<PleaseWaitModule>(config_, MakeRef<ProbeModule>("inner"));
    // Ends the wait without a Start, so the next screen is the inner module's, the one for which
    // an alias would have been applied.
    wrapper->Advance(1, -1);
    NextScreen(*wrapper);
    EXPECT_TRUE(config_.Aliases().empty());
    EXPECT_FALSE(Look().fileFound);
    // Applied directly, an alias needs no file system.
    SetTheFileSystem(nullptr);
    wrapper->SetAlias("ANIMKI", "ANIMKI2");
    // With no file system there are no paths to redirect, yet the section alias still works and
    // the title reads "two".
    wrapper->ApplyAlias(config_);
    EXPECT_EQ(config_.GetString("\\TROVIK\\ANIMKI\\Title", ""), "two");
}

}  // namespace
