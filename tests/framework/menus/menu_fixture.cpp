/*
 * Swaps the recording sound system in and out around each menu test and puts generated pictures
 * and screens in place.
 */
#include "tests/framework/menus/menu_fixture.h"

void MenuScene::SetUp() {
    WidgetScene::SetUp();
    SetTheSoundSystem(&menuSound_);
}

void MenuScene::TearDown() {
    // The global pointer must leave menuSound_ before the fixture, which owns it, is destroyed.
    SetTheSoundSystem(&sound_);
    WidgetScene::TearDown();
}

void MenuScene::PutPicture(const std::string& name, int width, int height) {
    files_.Put(name.find('\\') == std::string::npos ? folder_ + name : name, WriteBmp(BmpSpec{width, height, 24},
                              [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x804020u; }));
}

void MenuScene::PutButton(const std::string& name, int frames) {
    for (int i = 0; i < frames; ++i) PutPicture(name + "0" + std::to_string(i) + ".BMP");
}

void MenuScene::Show(const RefPtr<Screen>& screen) {
    host_.screen_ = screen;
    if (screen) screen->Start();
}
