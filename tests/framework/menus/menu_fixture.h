#pragma once
// Menus on the software display: the widget scene with pictures kept in
// memory, a configuration store, an in-memory registry and a sound system
// that also records streams.

#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "tests/framework/menus/registry_scope.h"
#include "tests/framework/widgets/widget_fixture.h"

class MenuSoundSystem : public RecordingSoundSystem {
public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade, int readAhead) override {
        return PlayFileStream(name, volume, pan, fade, readAhead);
    }
    void SuspendStreams() override { ++suspended_; }
    void ResumeStreams() override { ++resumed_; }
    std::vector<std::string> streams_;
    int suspended_ = 0;
    int resumed_ = 0;
};

class MenuScene : public WidgetScene {
protected:
    void SetUp() override;
    void TearDown() override;

    // A 40 x 20 (or the given size) 24-bit picture whose top-left pixel, the
    // key of keyed pictures, has its own colour; a bare file name goes into
    // folder_.
    void PutPicture(const std::string& name, int width = 40, int height = 20);
    // name + "00", "01", "02".
    void PutButton(const std::string& name, int frames = 3);
    void Config(const std::string& text) { ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str()); }
    // Makes the screen current and starts it.
    void Show(const RefPtr<Screen>& screen);
    // The centre of a 40 x 20 element at p.
    static POINT Inside(POINT p) { return POINT{p.x + 20, p.y + 10}; }

    PictureFiles files_;
    // The folder of the screen under test, such as "gfx\\menu\\".
    std::string folder_;
    Registry config_;
    RegistryScope registry_;
    MenuSoundSystem menuSound_;
};
