/*
 * Gives activity tests a data folder, a recording sound system and a current screen to drive.
 * SetUp installs the recorder and a file system over the test's folder as the program's globals,
 * so it has to run before a test writes files or shows a screen. Input helpers act on
 * host_.screen_, which Show sets. In the recorder the playback handle ties everything together:
 * playbacks_ remembers name, volume and loop per handle, while playing_ says which handles still
 * sound.
 */
#include "tests/activities/support/activity_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/config/config_text.h"
#include "engine/files/directory_file_system.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/support/film_frames.h"
#include "tools/movie/av_writer.h"

int ActivitySound::PlaySample(const char* name, int volume, int pan, int fade) {
    const int handle = RecordingSoundSystem::PlaySample(name, volume, pan, fade);
    // Handle 0 means nothing was started, so it gets no entry. Pan and fade go to the base
    // recorder but are not kept here.
    if (handle) playbacks_[handle] = Playback{name, volume, false};
    return handle;
}

int ActivitySound::PlaySampleLooped(const char* name, int volume, int pan, int fade) {
    // Goes through PlaySample above, so the entry exists with looped false before the flag is set.
    const int handle = PlaySample(name, volume, pan, fade);
    if (handle) playbacks_[handle].looped = true;
    return handle;
}

void ActivitySound::SetVolume(int handle, int volume, int) {
    // The fade is ignored and the new volume recorded at once. find is used because operator[]
    // would create an entry for an unknown handle.
    if (auto it = playbacks_.find(handle); it != playbacks_.end()) it->second.volume = volume;
}

// Only the range 0 to -1 counts as looping; any other range, such as 0 to 500, clears the flag.
void ActivitySound::SetLoop(int handle, int start, int end) {
    if (auto it = playbacks_.find(handle); it != playbacks_.end())
        it->second.looped = start == 0 && end == -1;
}

int ActivitySound::PlayFileStream(const char* name, int volume, int, int, int) {
    streams_.push_back(std::string(name) + "@" + std::to_string(volume));
    // The high base keeps stream handles apart from low-numbered ones. With lastHandle_ at 4 the
    // stream gets 0x40000005.
    const int handle = 0x40000000 + ++lastHandle_;
    playing_.insert(handle);
    playbacks_[handle] = Playback{name, volume, false};
    return handle;
}

int ActivitySound::PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                                        int readAhead) {
    // PlayFileStream records the name too, so a looped stream appears in both looped_ and
    // streams_.
    looped_.push_back(name);
    const int handle = PlayFileStream(name, volume, pan, fade, readAhead);
    playbacks_[handle].looped = true;
    return handle;
}

int ActivitySound::Count(const std::string& name) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), name));
}

std::vector<std::string> ActivitySound::Playing() const {
    std::vector<std::string> out;
    // No method here erases from playbacks_, so playing_ decides what is listed; a handle without
    // an entry is skipped.
    for (int h : playing_)
        if (const Playback* p = Find(h)) out.push_back(p->name);
    return out;
}

const ActivitySound::Playback* ActivitySound::Find(int handle) const {
    auto it = playbacks_.find(handle);
    return it == playbacks_.end() ? nullptr : &it->second;
}

void ActivityScene::SetUp() {
    WidgetScene::SetUp();
    SetTheSoundSystem(&activitySound_);
    // The test's own empty folder (the test main gives every test one) is the data folder.
    own_ = std::filesystem::current_path();
    files_ = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
    SetTheFileSystem(files_.get());
}

void ActivityScene::TearDown() {
    // The screen stops while its files and sound system are still installed, and is released
    // before they go.
    if (host_.screen_) host_.screen_->Stop();
    host_.screen_ = nullptr;
    host_.timers_.clear();
    config_.Clear();
    // The global holds a plain pointer to what files_ owns, so it is cleared before the object is
    // destroyed.
    SetTheFileSystem(nullptr);
    files_.reset();
    SetTheSoundSystem(&sound_);
    WidgetScene::TearDown();
}

void ActivityScene::PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string p = path;
    // Forward slashes let std::filesystem split the path into folders on hosts where a backslash
    // is an ordinary character.
    std::replace(p.begin(), p.end(), '\\', '/');
    const std::filesystem::path file = own_ / p;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream bad as well, so this check also catches a file that could
    // not be created.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ActivityScene::PutBmp(const std::string& path, int width, int height, const Rgb& rgb) {
    const size_t step = path.find_last_of('\\');
    // The dot is sought only from the last backslash on: "a.b\c" still gets ".bmp", while
    // "a\c.bmp" stays as it is.
    const bool hasExtension = path.find('.', step == std::string::npos ? 0 : step) != std::string::npos;
    PutFile(hasExtension ? path : path + ".bmp", WriteBmp(BmpSpec{width, height, 24}, rgb));
}

void ActivityScene::PutPicture(const std::string& path, int width, int height, const Rgb& rgb) {
    PutBmp(path, width, height, rgb ? rgb : [](int x, int y) {
        return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
    });
}

void ActivityScene::PutButton(const std::string& path, int width, int height, const Rgb& rgb) {
    for (int i = 0; i < 3; ++i) PutPicture(path + "0" + std::to_string(i), width, height, rgb);
}

void ActivityScene::PutFilm(const std::string& path, int width, int height, int frames) {
    const std::vector<std::vector<uint8_t>> rgb = StepColourFrames(width, height, frames);
    AvMovie movie;
    std::string error;
    if (!EncodeAvVideo(AvCodec::Uncompressed, width, height, rgb, 1, 15, movie, &error))
        throw std::runtime_error("encoder: " + error);
    PutFile(path + ".av", WriteAvMovie(movie));
}

void ActivityScene::Config(const std::string& text) {
    // The section line goes first, so "Windowed=1" is stored as \TROVIK\Windowed. Repeated calls
    // add to the same store until TearDown clears it.
    ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str());
}

void ActivityScene::Show(const RefPtr<Screen>& screen) {
    // The screen is made current before Start, so code run by Start already finds it in host_. A
    // null screen leaves none current, and the input helpers do not check for that. The previous
    // screen is not stopped here.
    host_.screen_ = screen;
    if (screen) screen->Start();
}

void ActivityScene::Press(POINT p) {
    // The button event takes cursor_ rather than p, so the mouse has to be moved first.
    MoveMouse(p);
    host_.screen_->OnLButtonDown(cursor_);
}

void ActivityScene::Release(POINT p) {
    MoveMouse(p);
    host_.screen_->OnLButtonUp(cursor_);
}

void ActivityScene::Drag(POINT from, POINT to) {
    Press(from);
    // Release moves the mouse before the button goes up, so the screen gets that move with the
    // button still held.
    Release(to);
}

void ActivityScene::Type(const char* text) {
    // The cast keeps characters above 0x7F positive where char is signed; 0xB9 arrives as 185, not
    // -71.
    for (const char* c = text; *c; ++c) host_.screen_->OnChar(static_cast<unsigned char>(*c));
}

int ActivityScene::CountNamed(Screen& screen, const char* name) {
    int n = 0;
    // Looks at direct children only; elements nested deeper are not counted.
    for (const RefPtr<Sprite>& child : screen.Children()) n += child->HasName(name) ? 1 : 0;
    return n;
}
