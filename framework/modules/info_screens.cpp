/*
 * Builds information screens from registry sections: a single picture with an optional sound
 * button, or a set of pages with buttons to turn them. ItemList acts as one picture whose contents
 * depend on the current index, so the sprite showing it needs no change when a page turns.
 * AutoRepeatButton moves such a list on a press and again while held, and PageList shows or puts
 * away the two buttons as the index reaches an end. The module builders enter their section first,
 * because the later keys and pictures are looked up relative to it.
 */
#include "framework/modules/info_screens.h"

#include <algorithm>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/files/clock.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

void InfoScreen::Start() {
    // The intro is optional; IntroVoice gives null when the section names none.
    if (intro_) intro_->Play();
    Screen::Start();
}

void ItemList::Add(const String& name) { names_.push_back(name); }

// Clamps at both ends: in a list of 3, moving by 1 from index 2 gives 3, which becomes 2 again,
// and SetIndex then finds nothing to do.
void ItemList::Move(int delta) {
    int i = index_ + delta;
    if (i < 0) i = 0;
    if (i >= Count()) i = Count() - 1;
    SetIndex(i);
}

void ItemList::SetIndex(int index) {
    if (index == index_) return;
    // The cached picture belongs to the old index; if it were kept, GetFrame would return it for
    // the new one.
    cached_ = nullptr;
    index_ = index;
}

// Only the picture of the current index is cached. Another index opens a new picture on each call,
// and a failed opening is not remembered, so the next call tries again.
RefPtr<Picture> ItemList::GetFrame(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    auto open = [&] {
        RefPtr<SurfacePicture> p =
            OpenPicture(1, names_[static_cast<size_t>(index)].c_str(), kClipReadAheadMs);
        return p ? RefPtr<Picture>(p) : RefPtr<Picture>();
    };
    if (index != index_) return open();
    if (!cached_) cached_ = open();
    return cached_;
}

void ItemList::Draw(POINT at) {
    if (RefPtr<Picture> frame = Shown()) DrawPicture(*frame, at);
}

COLORREF ItemList::GetPixel(POINT at) {
    RefPtr<Picture> frame = Shown();
    return frame ? PictureHitAt(at, *frame) : 0;
}

bool ItemList::IsTransparentAt(POINT at) {
    RefPtr<Picture> frame = Shown();
    // Without a frame each point counts as transparent, so an empty list takes no hits.
    return !frame || IsPictureTransparentAt(at, *frame);
}

void ItemList::Touch() {
    if (RefPtr<Picture> frame = Shown()) frame->Touch();
}

// The sizes are zeroed first, so a list without a frame reports 0 by 0 instead of leaving the
// caller's variables unset.
void ItemList::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (RefPtr<Picture> frame = Shown()) frame->GetSize(width, height);
}

bool ItemList::IsReady() {
    RefPtr<Picture> frame = Shown();
    // A missing frame counts as ready, so waiting for the list cannot hang on a picture that did
    // not open.
    return !frame || frame->IsReady();
}

void PageList::SetButtons(PictureSpriteBase* prev, PictureSpriteBase* next) {
    // Held weakly, so the list does not keep the buttons alive; Show skips a button that is gone.
    prev_ = WeakRef::FromObject(prev);
    next_ = WeakRef::FromObject(next);
}

void PageList::Show(WeakRef& button, bool shown) {
    if (RefPtr<PictureSpriteBase> b = button.LockRef<PictureSpriteBase>()) {
        b->SetShowPicture(shown);
        b->SetActive(shown);
    }
}

// The buttons are updated before the base stores the index, since the comparison needs the old
// one. With 3 pages, index 0 puts the previous button away, and index 2 puts the next one away
// because 2 + 1 equals the count.
void PageList::SetIndex(int index) {
    if (index != GetIndex()) {
        Show(prev_, index != 0);
        Show(next_, index + 1 != Count());
    }
    ItemList::SetIndex(index);
}

AutoRepeatButton::AutoRepeatButton(POINT pos, MoveInterface* target, int step, int firstDelay,
                                   int repeatInterval)
    : Button(pos), step_(step), firstDelay_(firstDelay), repeatInterval_(repeatInterval) {
    target_.Set(target);
}

void AutoRepeatButton::MoveTarget() {
    if (RefPtr<MoveInterface> target = target_.Lock()) target->Move(step_);
}

// The first move happens at the press itself. Setting lastRepeat_ to 0 forgets the repeats of an
// earlier press, and pressTime_ starts the first delay.
void AutoRepeatButton::OnLButtonDown(Cursor& cursor) {
    lastRepeat_ = 0;
    pressTime_ = NowMs();
    MoveTarget();
    Button::OnLButtonDown(cursor);
}

void AutoRepeatButton::SetActive(bool active) {
    // A button put away while held must not repeat when it comes back.
    if (!active && GetState() == StateCount() - 1) SetState(0);
    Button::SetActive(active);
}

// The last state is the held one. With a first delay of 300 and an interval of 0, a press at 1000
// moves at once and then on each update from 1300 on.
void AutoRepeatButton::Update() {
    Button::Update();
    const DWORD now = NowMs();
    if (static_cast<int>(now - pressTime_) >= firstDelay_ && GetState() == StateCount() - 1 &&
        static_cast<int>(now - lastRepeat_) >= repeatInterval_) {
        MoveTarget();
        lastRepeat_ = now;
    }
}

SoundStreamButton::SoundStreamButton(POINT pos, const String& soundName)
    : Button(pos), sound_(MakeRef<StreamSound>(soundName.c_str(), 100)), name_(soundName) {}

void SoundStreamButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    // A press is ignored for the sound while either stream plays, so the two voices do not overlap
    // and a running one is not restarted. The second sound is optional.
    if (sound_->IsPlaying()) return;
    if (second_ && second_->IsPlaying()) return;
    sound_->Play();
}

namespace {

// A position of 0,0 stands for a missing key, so a button cannot be placed exactly there; 0,5
// counts as set.
bool IsSet(POINT p) { return p.x != 0 || p.y != 0; }

// The section's keys are read relative to it, its pictures come from its folder.
void EnterSection(Registry& config, const String& name) {
    config.SetCurrentSection(ConcatStrings("\\TROVIK\\", name.c_str()));
    SetModuleFolder(name);
}

void AddExitButton(Registry& config, Screen& screen) {
    const POINT exit = config.GetPoint("ExitPos", POINT{0, 0});
    if (IsSet(exit)) screen.AddChild(MakeMenuButton(exit, 1, false, true));
}

void SetSectionMusic(Registry& config, Screen& screen, const String& name) {
    const String music = ModuleMusicName(config, name.c_str());
    if (config.GetInt("SampleMusic", 0) != 0) {
        screen.SetMusicSound(music.c_str(), 95, true);
    } else {
        screen.SetMusic(music.c_str(), 95, true);
    }
}

// The intro voice, or null.
RefPtr<Sound> IntroVoice(Registry& config) {
    // An empty text means no voice. "SampleVoice" chooses between a sample and a stream, and
    // InfoScreenModule reads the same key to learn which kind it got.
    const String voice = config.GetString("IntroVoice", "");
    if (voice.IsEmpty()) return nullptr;
    if (config.GetInt("SampleVoice", 0) != 0) return MakeRef<SampleSound>(voice.c_str(), 100);
    return MakeRef<StreamSound>(voice.c_str(), 100);
}

RefPtr<AutoRepeatButton> PageButton(Registry& config, PageList& pages, const char* posKey, int step,
                                    const char* frames, const char* sound) {
    // Waits 300 ms before the first repeat and then turns a page on each update, as the interval
    // is 0.
    auto button =
        MakeRef<AutoRepeatButton>(config.GetPoint(posKey, POINT{0, 0}), &pages, step, 300, 0);
    button->SetFrameList(LoadButtonFrames(frames, true, 2));
    AddState(*button, MakeRef<SampleSound>(sound, 100), 1, -1);
    return button;
}

}  // namespace

RefPtr<Screen> InfoScreenModule::BuildScreen() {
    const String name = Name();
    EnterSection(config_, name);
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back");
    if (!back) return nullptr;
    auto screen = MakeRef<InfoScreen>(SceneAppWidth(), SceneAppHeight());
    screen->AddChild(back);
    AddExitButton(config_, *screen);
    // "SampleMusic" outweighs "NoMusic": the screen is silent only when "NoMusic" is set and
    // "SampleMusic" is 0.
    if (config_.GetInt("SampleMusic", 0) != 0 || config_.GetInt("NoMusic", 0) == 0) {
        SetSectionMusic(config_, *screen, name);
    }
    RefPtr<Sound> intro = IntroVoice(config_);
    const bool streamedIntro = intro && config_.GetInt("SampleVoice", 0) == 0;
    screen->SetIntroSound(intro);

    const POINT streamPos = config_.GetPoint("SoundStreamPosition", POINT{0, 0});
    if (IsSet(streamPos)) {
        auto button =
            MakeRef<SoundStreamButton>(streamPos, config_.GetString("SoundStreamSource", ""));
        const String frames = config_.GetString("SoundStreamButton", "");
        button->SetFrameList(LoadButtonFrames(frames.c_str(), true, 2));
        // Only a streamed intro is handed to the button; a sampled one is left to the screen
        // alone.
        if (streamedIntro) button->SetSound(intro);
        screen->AddChild(button);
    }
    return screen;
}

RefPtr<Screen> InfoPagesModule::BuildScreen() {
    const String name = Name();
    EnterSection(config_, name);
    auto pages = MakeRef<PageList>();
    // An element that is not text is added as an empty name and still counts as a page.
    for (const auto& element : config_.GetList("Screens"))
        pages->Add(NodeAsString(element.get(), ""));
    // Without a page there is nothing to show.
    if (pages->Count() == 0) return nullptr;
    // Done before the buttons are attached, so this call cannot set their visibility.
    pages->SetIndex(0);
    auto sprite = MakeRef<PictureSprite>(POINT{0, 0});
    sprite->SetPicture(pages);

    auto screen = MakeRef<InfoScreen>(SceneAppWidth(), SceneAppHeight());
    screen->AddChild(sprite);
    AddExitButton(config_, *screen);

    RefPtr<AutoRepeatButton> prev =
        PageButton(config_, *pages, "PrevPos", -1, "gfx\\common\\prev", "prev.wav");
    screen->AddChild(prev);
    // The list starts on page 0 and SetButtons does not refresh anything, so the previous button
    // is put away by hand, both hidden and inactive as PageList::Show would do it.
    prev->SetShowPicture(false);
    prev->SetActive(false);
    RefPtr<AutoRepeatButton> next =
        PageButton(config_, *pages, "NextPos", 1, "gfx\\common\\next", "next.wav");
    screen->AddChild(next);
    pages->SetButtons(prev.get(), next.get());

    SetSectionMusic(config_, *screen, name);
    screen->SetIntroSound(IntroVoice(config_));
    return screen;
}
