/*
 * Gives the lesson pages their sounds, captions and clickable figures. The buttons react to the
 * pointer by playing a NumberedSound and switching the state of the pictures they share with the
 * page, while a FunnyLink tells them whether the translation is on. A caption is hidden by showing
 * its last state, not by removing it. References to the screens are weak and are locked for each
 * use, so the steps that need a screen are skipped once it is gone.
 */
#include "activities/learning/english/english_sprites.h"

#include <cstdio>

#include "activities/learning/english/funny_screen.h"
#include "activities/learning/english/poem_screens.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"

// Loads the sound without playing it; base_ has to be set first because Load builds the name from
// it.
NumberedSound::NumberedSound(const char* base, int number) : base_(base) { Load(number); }

String NumberedSound::SoundName(const char* base, int number) {
    // Sixteen characters hold even the longest int with ".wav" and the end mark. Number 7 gives
    // "07.wav"; 123 keeps its three digits.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d.wav", number);
    String name(base);
    name.Append(digits);
    return name;
}

void NumberedSound::Load(int number) {
    number_ = number;
    sound_ = MakeFunnySound(SoundName(base_.c_str(), number).c_str());
}

void NumberedSound::Play(int number) {
    // Stopping comes first: Load lets go of the old sound, and with the same number the stop is
    // what makes it start over. After 3, a second 3 reuses the loaded sound, while 5 loads a new
    // one.
    if (sound_) sound_->Stop(0);
    if (number != number_ || !sound_) Load(number);
    sound_->Play();
}

void NumberedSound::Stop() {
    if (sound_) sound_->Stop(0);
}

RefPtr<Sound> MakeFunnySound(const char* name) {
    RefPtr<Sound> sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

RefPtr<StateSprite> MakeCaption(POINT pos, const char* name, int state) {
    auto caption = MakeRef<StateSprite>(pos, false);
    caption->SetFrameList(LoadSwitchFrames(name, true));
    caption->SetState(state);
    return caption;
}

// The last state stands for hidden; for a caption of two frames that is state 1.
void ShowCaption(StateSprite* caption, bool on) {
    if (!caption) return;
    if (on) {
        caption->SetStateIfEnabled(0);
    } else {
        caption->SetState(caption->StateCount() - 1);
    }
}

RefPtr<FrameList> LoadStillAndClip(const char* still, const char* clip) {
    RefPtr<Picture> first = LoadKeyedPicture(still, 0, POINT{0, 0});
    RefPtr<Picture> film = OpenNamedClip(clip, false, 0, POINT{0, 0}, kClipReadAheadMs);
    if (!first && !film) return nullptr;
    // A blank takes the place of whichever part did not open, so the still picture stays at index
    // 0 and the clip at index 1, as TestCharacterSprite expects.
    auto blank = [] { return RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true)); };
    auto frames = MakeRef<FrameList>(first ? first : blank());
    frames->Add(film ? film : blank());
    frames->SetIndex(0);
    return frames;
}

RefPtr<TestCharacterSprite> TestCharacterSprite::Load(POINT pos, const char* still,
                                                      const char* film) {
    auto sprite = MakeRef<TestCharacterSprite>(pos);
    sprite->SetFrameList(LoadStillAndClip(still, film));
    return sprite;
}

void TestCharacterSprite::Play() {
    SetState(1);
    playing_ = true;
}

void TestCharacterSprite::OnLButtonDown(Cursor& /*cursor*/) { Play(); }

void TestCharacterSprite::Update() {
    StateSprite::Update();
    // The base update runs first, then the end of the film is checked. The test for state 1 keeps
    // the end from being taken from another frame, and frames_ may be null when neither file
    // opened.
    if (playing_ && frames_ && GetState() == 1 && frames_->IsFinished()) {
        playing_ = false;
        SetState(0);
    }
}

// Weak, since the elements live inside pages that the FunnyScreen itself holds; a counted
// reference would close a circle.
FunnyLink::FunnyLink(FunnyScreen* screen) : ref_(WeakRef::FromObject(screen)) {}

RefPtr<FunnyScreen> FunnyLink::Lock() const { return ref_.LockRef<FunnyScreen>(); }

bool FunnyLink::Translation() const {
    RefPtr<FunnyScreen> funny = Lock();
    return funny && funny->Translation();
}

LessonCharacterSprite::LessonCharacterSprite(POINT pos, RefPtr<StateSprite> english,
                                             RefPtr<StateSprite> polish,
                                             RefPtr<NumberedSound> hoverSound,
                                             RefPtr<NumberedSound> clickSound, FunnyScreen* funny)
    : Button(pos),
      english_(std::move(english)),
      polish_(std::move(polish)),
      hoverSound_(std::move(hoverSound)),
      clickSound_(std::move(clickSound)),
      funny_(funny) {}

// Nothing here sets number_, so it stays 0 and both sounds play their "00" file.
void LessonCharacterSprite::OnMouseEnter(Cursor& cursor) {
    if (english_) english_->SetStateIfEnabled(0);
    if (polish_ && funny_.Translation()) polish_->SetState(0);
    if (hoverSound_) hoverSound_->Play(number_);
    Button::OnMouseEnter(cursor);
}

void LessonCharacterSprite::OnMouseLeave(Cursor& cursor) {
    if (english_) english_->SetState(1);
    // Hidden without asking for the translation, which may have been switched off while the
    // pointer rested here.
    if (polish_) polish_->SetState(1);
    Button::OnMouseLeave(cursor);
}

void LessonCharacterSprite::OnLButtonDown(Cursor& cursor) {
    if (clickSound_) clickSound_->Play(number_);
    Button::OnLButtonDown(cursor);
}

// The number is kept in a signed char, so it has to lie between -128 and 127.
SoundPictureSprite::SoundPictureSprite(POINT pos, int number, FunnyScreen* funny)
    : Button(pos), number_(static_cast<signed char>(number)), funny_(funny) {}

void SoundPictureSprite::SetOwner(AlphabetScreen* owner) { owner_ = WeakRef::FromObject(owner); }

void SoundPictureSprite::OnMouseEnter(Cursor& cursor) {
    if (hoverSound_) hoverSound_->Play(number_);
    // Hovering uses another range of states than a click: number 3 with offset 4 shows state 8,
    // while a click shows state 3.
    if (hoverShows_ && bigPicture_) bigPicture_->SetStateIfEnabled(number_ + hoverOffset_ + 1);
    Button::OnMouseEnter(cursor);
}

// The big picture is left as it is, so the last one shown stays up after the pointer has gone.
void SoundPictureSprite::OnMouseLeave(Cursor& /*cursor*/) { SetStateIfEnabled(0); }

void SoundPictureSprite::OnLButtonDown(Cursor& cursor) {
    // The locked reference keeps the owner alive until the click is done.
    RefPtr<AlphabetScreen> owner = owner_.LockRef<AlphabetScreen>();
    if (owner) owner->RemoveByName("Movie");
    if (clickSound_) clickSound_->Play(number_);
    if (bigPicture_) bigPicture_->SetState(number_);
    if (caption_ && captionFollows_) {
        if (RefPtr<FunnyScreen> funny = funny_.Lock()) {
            // The current letter is set only when there is a caption that follows, a live
            // FunnyScreen, a click sound and an owner.
            if (clickSound_ && owner) owner->SetCurrentLetter(number_);
            if (funny->Translation()) {
                caption_->SetState(number_);
            } else {
                caption_->SetState(caption_->StateCount() - 1);
            }
        }
    }
    Button::OnLButtonDown(cursor);
}

void SoundPictureSprite::Stop() {
    Button::Stop();
    // After a stop, clicks no longer reach the owner until SetOwner is called again.
    owner_ = WeakRef();
}
