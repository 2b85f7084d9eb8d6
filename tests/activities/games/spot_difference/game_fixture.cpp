/*
 * Gives each game test surroundings of its own: an empty folder as current directory, a file
 * system object, a recording sound system and a configuration store. SetUp installs them on top of
 * the widget scene and TearDown takes them out again. In between, a test writes pictures, films
 * and settings, shows a screen and drives it with mouse and frames. Files are named by Windows
 * paths and end up below the test's folder.
 */
#include "tests/activities/games/spot_difference/game_fixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/config/config_text.h"
#include "engine/files/directory_file_system.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tools/movie/av_writer.h"

namespace {

// Turns "gfx\pict\01.bmp" into root/gfx/pict/01.bmp, since a backslash separates folders only on
// Windows.
std::filesystem::path OnDisk(const std::filesystem::path& root, const std::string& windowsPath) {
    std::string p = windowsPath;
    std::replace(p.begin(), p.end(), '\\', '/');
    return root / p;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int GameSound::Count(const std::string& name) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), name));
}

void GameScene::SetUp() {
    WidgetScene::SetUp();
    // Comes after the base SetUp so that the recorder of streams is the one in force.
    SetTheSoundSystem(&gameSound_);
    // Tests of one binary may run side by side: each works in a folder of its own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Must be read before the current directory changes, because TearDown returns to it.
    home_ = std::filesystem::current_path();
    own_ = home_ / (std::string(test->test_suite_name()) + "." + test->name());
    // Files of an earlier run that broke off must not leak into this one.
    std::filesystem::remove_all(own_);
    std::filesystem::create_directories(own_);
    std::filesystem::current_path(own_);
    files_ = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
    SetTheFileSystem(files_.get());
}

void GameScene::TearDown() {
    // The screen and timers go first, while the configuration, files and sound they may use still
    // exist.
    host_.screen_ = nullptr;
    host_.timers_.clear();
    config_.Clear();
    // The global pointer is withdrawn before its object is destroyed.
    SetTheFileSystem(nullptr);
    files_.reset();
    // Windows does not remove a folder that is some process's current directory, so leave it
    // first.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(own_);
    SetTheSoundSystem(&sound_);
    WidgetScene::TearDown();
}

void GameScene::PutBmp(const std::string& path, int width, int height, const Rgb& rgb) {
    WriteBytes(OnDisk(own_, path), WriteBmp(BmpSpec{width, height, 24}, rgb));
}

void GameScene::PutPicture(const std::string& path, int width, int height) {
    PutBmp(path, width, height,
           [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x804020u; });
}

void GameScene::PutButton(const std::string& path) {
    for (int i = 0; i < 3; ++i) PutPicture(path + "0" + std::to_string(i) + ".bmp");
}

void GameScene::PutFilm(const std::string& path, int width, int height, int frames) {
    std::vector<std::vector<uint8_t>> rgb;
    for (int i = 0; i < frames; ++i) {
        std::vector<uint8_t> frame;
        for (int k = 0; k < width * height; ++k) {
            // Each frame has its own colour: frame 2 is (80, 175, 128). From frame 7 on the values
            // wrap around in the byte.
            frame.push_back(static_cast<uint8_t>(40 * i));
            frame.push_back(static_cast<uint8_t>(255 - 40 * i));
            frame.push_back(128);
        }
        rgb.push_back(std::move(frame));
    }
    AvMovie movie;
    std::string error;
    if (!EncodeAvVideo(AvCodec::Uncompressed, width, height, rgb, 1, 15, movie, &error))
        throw std::runtime_error("encoder: " + error);
    WriteBytes(OnDisk(own_, path + ".av"), WriteAvMovie(movie));
}

void GameScene::Config(const std::string& text) {
    // Text without a section header of its own lands in \TROVIK. The store is not cleared here;
    // tests that configure anew call config_.Clear() first.
    ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str());
}

void GameScene::Show(const RefPtr<Screen>& screen) {
    host_.screen_ = screen;
    if (screen) screen->Start();
}

void GameScene::Press(POINT p) {
    // The pointer has to stand at p before the button event, which carries only the cursor.
    MoveMouse(p);
    host_.screen_->OnLButtonDown(cursor_);
}

void GameScene::Release(POINT p) {
    MoveMouse(p);
    host_.screen_->OnLButtonUp(cursor_);
}

int GameScene::CountNamed(const char* name) {
    int n = 0;
    for (const RefPtr<Sprite>& child : host_.screen_->Children()) n += child->HasName(name) ? 1 : 0;
    return n;
}
