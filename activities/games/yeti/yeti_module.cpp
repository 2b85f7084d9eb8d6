#include "activities/games/yeti/yeti_module.h"

#include <cstdio>
#include <vector>

#include "activities/games/yeti/yeti_screen.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr int kYetiFilms = 10;

// Not looping, in system memory, started, keyed from its first pixel.
RefPtr<ClockedVideoPicture> OpenStartedClip(const char* name) {
    RefPtr<ClockedVideoPicture> clip = OpenNamedClip(name, false, 2, POINT{0, 0}, kClipReadAheadMs);
    if (!clip) return nullptr;
    clip->Start();
    SetColorKeyFromPixel(POINT{0, 0}, *clip);
    return clip;
}

// An entry i without a usable point falls back to (0, 10 * i) when stepDefault is set, so the
// third lands at (0, 20) and not on top of the others; otherwise the fallback is (0, 0).
std::vector<POINT> PointList(Registry& config, const char* key, bool stepDefault) {
    std::vector<POINT> points;
    const RegistryValueList list = config.GetList(key);
    for (size_t i = 0; i < list.size(); ++i) {
        const POINT fallback{0, stepDefault ? 10 * static_cast<LONG>(i) : 0};
        points.push_back(NodeAsPoint(list[i].get(), fallback));
    }
    return points;
}

String Formatted(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return String(name);
}

}  // namespace

RefPtr<Screen> YetiModule::BuildScreen() {
    // Must come before the reads below, whose relative keys are looked up in the current section.
    config_.SetCurrentSection("\\TROVIK\\YETI\\");
    SetModuleFolder("YETI");

    YetiSettings settings;
    settings.readyPosBack = config_.GetPoint("readyPosBack", POINT{464, -16});
    settings.welcome = config_.GetInt("\\TROVIK\\YETI\\PowitaWav", 0) != 0;
    settings.oldControlMode = config_.GetInt("OldControlMode", 0) != 0;
    settings.normalExit = config_.GetInt("NormalExit", 0) != 0;
    // Opening also starts the clip, so the film is opened through a callback at the fifth catch;
    // opened here, it would run while the hunt is still on.
    auto screen = MakeRef<YetiScreen>(settings, [] {
        return RefPtr<Picture>(OpenStartedClip("gfx\\yeti\\bodyready\\body_caly.av"));
    });

    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);
    screen->AddChild(
        MakeMenuButton(config_.GetPoint("ExitButtonPos", POINT{420, 420}), 2, false, true));
    screen->AddChild(
        MakeHelpButton(config_.GetPoint("HelpButtonPos", POINT{200, 423}), true, "yeti"));

    std::vector<RefPtr<StateSprite>> parts;
    const std::vector<POINT> readyPos = PointList(config_, "readyPos", true);
    // The index is both the picture number and the form PartCaught receives: form 2 switches the
    // sprite with the body02_ frames.
    for (size_t i = 0; i < readyPos.size(); ++i) {
        auto part = MakeRef<StateSprite>(readyPos[i], true);
        part->SetFrameList(LoadNumberedFrames(
            Formatted("bodyready\\body%02d_", static_cast<int>(i)).c_str(), 0, 2, 2));
        parts.push_back(std::move(part));
    }
    screen->BuildReadyArea(
        MakeKeyedPictureSprite(settings.readyPosBack, "gfx\\yeti\\bodyready\\body_back.bmp", 1),
        std::move(parts));

    // Ten films are five forms in two modes: 0 to 4 for mode 0, 5 to 9 for mode 1. Skipping an
    // entry would shift the later films to wrong forms.
    RefPtr<FrameList> films = FrameList::FrameListEmpty();
    for (int i = 0; i < kYetiFilms; ++i) {
        const String name = i == 0 ? String("gfx\\yeti\\bodyparts\\body1_00.av")
                                   : Formatted("gfx\\yeti\\bodyparts\\body1_%02d", i);
        RefPtr<ClockedVideoPicture> clip = OpenStartedClip(name.c_str());
        // A film that does not open keeps its number as an empty, finished frame.
        films->Add(clip ? RefPtr<Picture>(clip)
                        : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true)));
    }

    std::vector<int> modes;
    for (const auto& mode : config_.GetList("yetiMode")) modes.push_back(NodeAsInt(mode.get(), 0));
    auto yeti = MakeRef<YetiSprite>(PointList(config_, "yetiPos", false), std::move(modes));
    yeti->SetFrameList(films);
    yeti->SetOwner(screen.get());
    yeti->SetStateIfEnabled(0);
    screen->AddChild(yeti);

    // Added after the yeti so that the rocks are drawn over it.
    const std::vector<POINT> rocks = PointList(config_, "rocksPos", true);
    for (size_t i = 0; i < rocks.size(); ++i)
        screen->AddChild(MakeKeyedPictureSprite(
            rocks[i], Formatted("rocks\\rock%02d", static_cast<int>(i)).c_str(), 2));

    // Silent while the welcome speaks; its end raises the music.
    screen->SetMusic(RandomMusicName(config_).c_str(), settings.welcome ? 0 : 96, true);
    return screen;
}
