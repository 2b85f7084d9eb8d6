/*
 * Puts a recording sound system and in-memory bitmaps under a widget scene and turns simple calls
 * into the mouse and character events of the current screen. Show has to come before Drag or Type,
 * which act on that screen.
 */
#include "tests/activities/learning/common/learning_fixture.h"

#include <cctype>

void LearningScene::SetUp() {
    WidgetScene::SetUp();
    SetTheSoundSystem(&learningSound_);
}

void LearningScene::TearDown() {
    // The screen stops while learningSound_ is still installed, so its last sound calls reach the
    // system that started them; sound_ is put back before the base class tears down.
    if (host_.screen_) host_.screen_->Stop();
    SetTheSoundSystem(&sound_);
    WidgetScene::TearDown();
}

void LearningScene::PutPicture(const std::string& name, int width, int height,
                               const std::function<uint32_t(int, int)>& rgb) {
    std::string file = name;
    // Names are stored in upper case: "gfx\\mask" becomes "GFX\\MASK.BMP". A dot anywhere in the
    // name suppresses the extension.
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (file.find('.') == std::string::npos) file += ".BMP";
    files_.Put(file, WriteBmp(BmpSpec{width, height, 24}, [&](int x, int y) {
                   if (rgb) return rgb(x, y);
                   return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
               }));
}

void LearningScene::PutButton(const std::string& name, int width, int height,
                              const std::function<uint32_t(int, int)>& rgb) {
    for (int i = 0; i < 3; ++i) PutPicture(name + "0" + std::to_string(i), width, height, rgb);
}

void LearningScene::Show(const RefPtr<Screen>& screen) {
    host_.screen_ = screen;
    if (screen) screen->Start();
}

void LearningScene::Drag(POINT from, POINT to) {
    MoveMouse(from);
    CurrentScreen().OnLButtonDown(cursor_);
    MoveMouse(to);
    CurrentScreen().OnLButtonUp(cursor_);
}

void LearningScene::Type(const char* text) {
    for (const char* c = text; *c; ++c) CurrentScreen().OnChar(static_cast<unsigned char>(*c));
}

int LearningScene::CountNamed(Screen& screen, const char* name) {
    int n = 0;
    for (const RefPtr<Sprite>& child : screen.Children())
        if (child->HasName(name)) ++n;
    return n;
}
