#pragma once
// The music and colour activities on the software display: the widget scene
// with pictures kept in memory, a configuration store, and a sound system
// that also remembers each playback's name, volume and loop.

#include <map>
#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/module_factory.h"
#include "tests/framework/widgets/widget_fixture.h"

class MusicSoundSystem : public RecordingSoundSystem {
  public:
    struct Playback {
        std::string name;
        int volume = 0;
        bool looped = false;
    };

    int PlaySample(const char* name, int volume, int pan, int fade) override {
        const int handle = RecordingSoundSystem::PlaySample(name, volume, pan, fade);
        if (handle) playbacks_[handle] = Playback{name, volume, false};
        return handle;
    }
    int PlaySampleLooped(const char* name, int volume, int pan, int fade) override {
        const int handle = PlaySample(name, volume, pan, fade);
        if (handle) playbacks_[handle].looped = true;
        return handle;
    }
    void SetVolume(int handle, int volume, int) override {
        auto it = playbacks_.find(handle);
        if (it != playbacks_.end()) it->second.volume = volume;
    }
    void SetLoop(int handle, int start, int end) override {
        auto it = playbacks_.find(handle);
        if (it != playbacks_.end()) it->second.looped = start == 0 && end == -1;
    }
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(name);
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        playbacks_[handle] = Playback{name, volume, false};
        return handle;
    }
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                             int readAhead) override {
        const int handle = PlayFileStream(name, volume, pan, fade, readAhead);
        playbacks_[handle].looped = true;
        return handle;
    }

    // Names of the playbacks that are still playing, in handle order.
    std::vector<std::string> Playing() const {
        std::vector<std::string> out;
        for (int h : playing_) out.push_back(playbacks_.at(h).name);
        return out;
    }
    // How often a name was played.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& p : played_) n += p == name;
        return n;
    }
    const Playback* Find(int handle) const {
        auto it = playbacks_.find(handle);
        return it == playbacks_.end() ? nullptr : &it->second;
    }

    std::map<int, Playback> playbacks_;
    std::vector<std::string> streams_;
};

// A picture with a timeline the test moves by hand.
class TimelinePicture : public BoxPicture {
  public:
    TimelinePicture(int count) : BoxPicture(40, 20, 0x300), count_(count) {}
    void Start() override { index_ = 0; }
    bool IsFinished() override { return index_ >= count_ - 1; }
    int GetFrameCount() override { return count_; }
    int GetFrameIndex() override { return index_; }
    int count_;
    int index_ = 0;
};

class MusicScene : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        SetTheSoundSystem(&music_);
    }
    void TearDown() override {
        TheModuleMakers().Clear();
        host_.screen_ = nullptr;
        SetTheSoundSystem(&sound_);
        WidgetScene::TearDown();
    }

    void Config(const std::string& text) {
        ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str());
    }
    // A 40 x 20 24-bit picture whose top-left pixel, the key of keyed
    // pictures, has its own colour. Files are found by their last step.
    void PutPicture(const std::string& name, int width = 40, int height = 20) {
        files_.Put(name, WriteBmp(BmpSpec{width, height, 24}, [](int x, int y) {
                       return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
                   }));
    }
    // name + "00", "01", "02" with ".BMP".
    void PutButton(const std::string& name) {
        for (int i = 0; i < 3; ++i) PutPicture(name + "0" + std::to_string(i) + ".BMP");
    }
    // Makes the screen current and starts it.
    void Show(const RefPtr<Screen>& screen) {
        host_.screen_ = screen;
        if (screen) screen->Start();
    }
    // The module a configuration list builds, through the program's table.
    RefPtr<Module> Build(const std::string& list) {
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
    template <class T>
    RefPtr<T> Child(const char* name) {
        RefPtr<Sprite> s = host_.screen_ ? host_.screen_->FindByName(name) : nullptr;
        return RefPtr<T>(dynamic_cast<T*>(s.get()));
    }
    // The centre of a 40 x 20 element at p.
    static POINT Inside(POINT p) { return POINT{p.x + 20, p.y + 10}; }

    PictureFiles files_;
    Registry config_;
    MusicSoundSystem music_;
};
