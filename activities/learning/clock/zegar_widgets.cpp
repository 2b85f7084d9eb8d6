/*
 * Handles the clicks, films and typed answers of the clock activity. A mode button clears away an
 * open lesson and raises its mode screen; a lesson button replaces the open lesson with a new one.
 * The lesson film holds the screen's music paused from its construction until it ends, stops or is
 * destroyed. In the test, keys pass through the linked fields, and Enter has the collected text
 * judged.
 */
#include "activities/learning/clock/zegar_widgets.h"

#include <cstdio>

#include "activities/learning/clock/zegar_items.h"
#include "activities/learning/common/mask_drop_sprite.h"
#include "engine/sound/sound_system.h"
#include "engine/video/movie_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"

namespace {

String Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

// Null for a null sprite or one that is not a screen. The pointer is borrowed, so the scene must
// keep the screen alive.
Screen* AsScreen(const RefPtr<Sprite>& sprite) { return dynamic_cast<Screen*>(sprite.get()); }

Screen* BackScreen() {
    RefPtr<Screen> screen = SceneCurrentScreen();
    return screen ? AsScreen(screen->FindByName("BACK_SCREEN")) : nullptr;
}

void StopBackMusic() {
    if (Screen* back = BackScreen())
        if (back->Music()) back->Music()->Stop(0);
}

}  // namespace

void ZegarModeButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RemoveElementByName("SHOW_SCREEN");
    StopBackMusic();
    // The label and digits of an earlier answer go as the mode is chosen, even when it is already
    // in front.
    if (modeScreen_) {
        modeScreen_->RemoveByName("TIME_LABEL");
        if (Screen* back = BackScreen()) back->BringToFront(modeScreen_.get());
        modeScreen_->Broadcast(kClearTimeFields, nullptr);
    }
    StopHelpButtonSounds();
    ForgetDrawnFrames();
}

void ZegarLessonButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    StopBackMusic();
    // The old lesson goes before the new one is built, so its resuming of the music does not undo
    // the pause made by the new film's constructor.
    RemoveElementByName("SHOW_SCREEN");
    if (Screen* container = AsScreen(ParentInCurrentScreen(this)))
        container->AddChild(BuildLessonScreen(lesson_));
}

// Keeps the very sound it paused, so the resume reaches it even if another screen is current by
// then.
LessonMovieSprite::LessonMovieSprite(POINT pos) : PictureSprite(pos) {
    if (RefPtr<Screen> screen = SceneCurrentScreen()) music_ = screen->Music();
    if (music_) music_->Pause(0);
}

// Covers a removal without Stop; resumed_ keeps the three ways out from resuming the music twice.
LessonMovieSprite::~LessonMovieSprite() {
    if (!resumed_) ResumeMusic();
}

void LessonMovieSprite::ResumeMusic() {
    resumed_ = true;
    if (music_ && music_->Handle()) TheSoundSystem().Resume(music_->Handle(), 0);
}

void LessonMovieSprite::Stop() {
    PictureSprite::Stop();
    if (!resumed_) ResumeMusic();
}

void LessonMovieSprite::Update() {
    PictureSprite::Update();
    if (resumed_ || !picture_ || !picture_->IsFinished()) return;
    ResumeMusic();
    RemoveElementByName("ZEGAR_PRAWY");
}

void LinkFields(LinkedDigitField& first, LinkedDigitField& second) {
    first.SetNextField(&second);
    second.SetPreviousField(&first);
}

ClockDigitField::ClockDigitField(POINT pos, int item, int hour)
    : LinkedDigitField(pos, MakeRef<BlankPicture>(SIZE{46, 22}, false), 0, 20, kTextBold, 0xFFFFFF,
                       kAlignLeft, true),
      item_(item),
      hour_(hour) {
    SetCaretColour(0xFFFFFF);
}

void ClockDigitField::OnChar(int code) {
    if (code == 8 || code == 13 || code == 27 || (code >= '0' && code <= '9'))
        OnCharLinked(code);
    else if (code == 9)
        FocusNextField();
}

void ClockDigitField::OnChainChar(int code) {
    if (code != 13) return;
    // Hours and minutes come joined: "3" and "00" give "300", which for hour 15 is answer 1.
    const String typed = CollectLinkedText();
    StopHelpButtonSounds();
    const int answer = JudgeClockAnswer(typed, hour_);
    if (answer != 0) {
        // Item 4 shows test\04 for the first form of the hour and test\04a for the second.
        String name = Numbered("test\\%02d", item_);
        if (answer == 2) name.Append("a");
        const POINT at = GetPos();
        auto label = MakeRef<PictureSprite>(POINT{at.x - 13, at.y - 11});
        label->SetName("TIME_LABEL");
        label->SetPicture(LoadPicture(name.c_str(), 0));
        if (Screen* container = AsScreen(ParentInCurrentScreen(this))) container->AddChild(label);
        // Held in a member so that the sound outlives this call.
        feedback_ = MakeRef<SampleSound>("dobrze.wav", 100);
        feedback_->Play();
        return;
    }
    feedback_ = MakeRef<SampleSound>("zle.wav", 100);
    feedback_->Play();
    ClearLinked();
}

void ClockDigitField::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    if (code == kClearTimeFields) Document().Clear();
    LinkedDigitField::Broadcast(code, payload);
}

// Calling this already pauses the music, through the film sprite's constructor, before the screen
// is added anywhere. A still or frame picture that does not load is left out.
RefPtr<Screen> BuildLessonScreen(int n) {
    auto show = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    show->SetName("SHOW_SCREEN");
    if (RefPtr<PictureSprite> still =
            MakePictureSprite(POINT{455, 51}, Numbered("nauka\\%02d", n).c_str())) {
        still->SetName("ZEGAR_PRAWY");
        show->AddChild(still);
    }
    auto film = MakeRef<LessonMovieSprite>(POINT{130, 73});
    auto movie =
        MakeRef<MoviePicture>(Numbered("avi\\zegar\\nauka\\%02d", n).c_str(), false, 2000, -1);
    auto group = MakeRef<PictureGroup>(movie, 0);
    if (RefPtr<BitmapPicture> frame = LoadPicture(Numbered("nauka\\frame%02d", n).c_str(), 0))
        group->Add(frame, 9999);
    movie->Prepare();
    film->SetPicture(group);
    show->AddChild(film);
    return show;
}
