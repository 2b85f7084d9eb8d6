/*
 * Checks the configuration code that reads through the process-wide file system: loading a
 * registry from a file or a resource, finding pictures, and clearing path substitutions. The
 * fixture builds a temporary folder, makes it the current folder of a VirtualFileSystem and puts
 * that and its own AssetPaths into the globals. Tests write files with Write and then ask for them
 * by names in another case or with backslashes.
 */
#include "engine/files/config_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/config/asset_paths.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "platform/files/paths.h"
#include "platform/resources/resources.h"

namespace {

// A data folder on disk as TheFileSystem, current folder at its root.
class ConfigFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs this writable string, which then
        // holds the folder's real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovik-cfg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
        ASSERT_TRUE(fs_->SetCurrentDirectory(WindowsPathOfLinux(root_.string()).c_str()));
        SetTheFileSystem(fs_.get());
        savedPaths_ = TheAssetPaths;
        TheAssetPaths = &paths_;
    }
    void TearDown() override {
        TheAssetPaths = savedPaths_;
        // The global is a plain pointer, so it is cleared before the file system it points to is
        // destroyed.
        SetTheFileSystem(nullptr);
        fs_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        // Listings of the removed folder must not carry over into the next test.
        ForgetAllDirectoryListings();
    }
    void Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk when
        // Write returns.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path root_;
    std::unique_ptr<VirtualFileSystem> fs_;
    AssetPaths paths_;
    AssetPaths* savedPaths_ = nullptr;
};

TEST_F(ConfigFilesTest, TheAdditionalFileIsReadThroughTheFileSystem) {
    // Any case on disk; bytes above 0x7F (here 0xFF) are text in a file.
    Write("Trovik.VKZ",
          "[\\TROVIK]\r\nTitle=\"Trovik \xff\"\r\nRes={800,600}\r\nbad line\r\nLost=1\r\n");
    Registry store;
    ASSERT_TRUE(LoadConfigResource(store, "trovik.vkz", true, LANG_NEUTRAL));
    EXPECT_EQ(store.GetString("\\TROVIK\\Title", nullptr), "Trovik \xff");
    EXPECT_EQ(store.GetPoint("\\TROVIK\\Res", Point{}).y, 600);
    // Reading stops at the line without a key and value: Lost keeps the default 7, yet the load
    // succeeds and the entries before it remain.
    EXPECT_EQ(store.GetInt("\\TROVIK\\Lost", 7), 7);
    EXPECT_EQ(store.CurrentSection(), "\\");

    EXPECT_FALSE(LoadConfigResource(store, "missing.vkz", true, LANG_NEUTRAL));
    EXPECT_FALSE(LoadConfigResource(store, nullptr, true, LANG_NEUTRAL));
    SetTheFileSystem(nullptr);
    EXPECT_FALSE(LoadConfigResource(store, "trovik.vkz", true, LANG_NEUTRAL));
    // The resource branch needs no file system.
    EXPECT_TRUE(LoadConfigResource(store, "NAVO", false, LANG_NEUTRAL));
    EXPECT_EQ(store.GetString("\\TROVIK\\AdditionalReg", nullptr), "trovik.vkz");
}

TEST_F(ConfigFilesTest, PicturesAreFoundAtTheModulePathThenTheLanguagePath) {
    Write("gfx/zaba/tlo.bmp", "x");
    Write("polish/gfx/zaba/napis.bmp", "x");
    paths_.SetModuleFolder("zaba");
    EXPECT_TRUE(GfxFileExists("tlo.bmp"));
    EXPECT_FALSE(GfxFileExists("napis.bmp"));
    // The language adds a second place to look, polish/gfx/zaba, after gfx/zaba.
    paths_.SetLanguage("polish");
    EXPECT_TRUE(GfxFileExists("NAPIS.BMP"));
    EXPECT_FALSE(GfxFileExists("other.bmp"));
    SetTheFileSystem(nullptr);
    EXPECT_FALSE(GfxFileExists("tlo.bmp"));
}

TEST_F(ConfigFilesTest, ClearingAliasesClearsThePathSubstitutions) {
    Write("gfx/pict2/a.bmp", "x");
    // Connects Registry::ClearAliases with the file system; the registry itself has no aliases
    // here, and the substitution must still go.
    InstallPathSubstitutionClearer();
    fs_->AddPathSubstitution("\\GFX\\PICT\\", "\\GFX\\PICT2\\");
    EXPECT_TRUE(fs_->Exists("gfx\\pict\\a.bmp"));
    Registry store;
    store.ClearAliases();
    EXPECT_FALSE(fs_->Exists("gfx\\pict\\a.bmp"));
    // The hook is global and would otherwise stay installed for later tests.
    SetPathSubstitutionClearer(nullptr);
}

}  // namespace
