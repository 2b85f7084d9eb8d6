/*
 * Runs the poem page, the two colour pages and the alphabet page. On the poem page a click on the
 * first line starts the reading, and a repeating timer then moves from line to line as the sounds
 * end, until the last line or a change of page stops it. On the other pages numbered buttons share
 * one big picture and common sound objects, and the state just past the last button number is the
 * picture's starting state. Captions follow the translation; when a page is shown alone they keep
 * the state they were created with.
 */
#include "activities/learning/english/poem_screens.h"

#include <algorithm>
#include <cstdio>

#include "activities/learning/english/english_layout.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

// Names are cut at 159 characters; "poem\\a%02d.wav" with 1 gives poem\a01.wav.
String Numbered(const char* pattern, int n) {
    char name[160];
    std::snprintf(name, sizeof name, pattern, n);
    return String(name);
}

void AddBackground(Screen& screen, POINT pos, const char* name) {
    screen.AddChild(MakePictureSprite(pos, name));
}

// The frames go in before the state is set, so that the state applies to the list it selects from.
RefPtr<StateSprite> MakeFrames(POINT pos, RefPtr<FrameList> frames, int state) {
    auto sprite = MakeRef<StateSprite>(pos, false);
    sprite->SetFrameList(std::move(frames));
    sprite->SetState(state);
    return sprite;
}

// Without a FunnyScreen the caption's state is left as it is.
void ApplyTranslation(FunnySubScreen& /*page*/, bool hasFunny, bool on, StateSprite* caption) {
    if (hasFunny) ShowCaption(caption, on);
}

}  // namespace

// The poem owns this line as a child, so the way back to it is a weak reference.
PoemLineSprite::PoemLineSprite(POINT pos, PoemScreen* poem, FunnyScreen* funny)
    : SoundPictureSprite(pos, 0, funny), poem_(WeakRef::FromObject(poem)) {}

// The reading starts before the base class handles the click. If the poem is gone, only the base
// class acts.
void PoemLineSprite::OnLButtonDown(Cursor& cursor) {
    if (RefPtr<PoemScreen> poem = poem_.LockRef<PoemScreen>()) poem->StartReading();
    SoundPictureSprite::OnLButtonDown(cursor);
}

PoemScreen::PoemScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    std::vector<POINT> points = ReadPointList(config, "\\TROVIK\\FUNNY\\PoemLines");
    // The screen has room for nine lines.
    if (points.size() > kMaxLines) points.resize(kMaxLines);
    // At most kMaxLines after the cut above, which also keeps the indexes into lines_ and sounds_
    // within range.
    lineCount_ = static_cast<int>(points.size());
    caption_ = MakeCaption(config.GetPoint("\\TROVIK\\FUNNY\\ColorPSprite", POINT{286, 41}),
                           "poem\\op_", 0);
    ApplyTranslation(*this, funny != nullptr, Translation(), caption_.get());
    AddBackground(*this, POINT{0, 0}, "elementy\\poem_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek");
    AddChild(caption_);
    // An empty list leaves a page with background and caption only; points[0] below needs at least
    // one entry.
    if (lineCount_ == 0) return;
    // The first line is a clickable sprite and not part of lines_, so lines_[0] and sounds_[0]
    // stay unused and the loops start at 1.
    auto first = MakeRef<PoemLineSprite>(points[0], this, funny);
    first->SetFrameList(LoadButtonFrames("poem\\wierss_01_", true));
    first->SetHoverSound(MakeRef<NumberedSound>("poem\\a", 0));
    AddChild(first);
    // Pictures are numbered from 1 and sounds from 0: for i = 1 the picture is wierss_02_ and the
    // sound a01.wav. The lines start in state 1, not shown, and the reading brings them up one by
    // one.
    for (int i = 1; i < lineCount_; ++i) {
        lines_[i] =
            MakeFrames(points[static_cast<std::size_t>(i)],
                       LoadSwitchFrames(Numbered("poem\\wierss_%02d_", i + 1).c_str(), true), 1);
        sounds_[i] = MakeFunnySound(Numbered("poem\\a%02d.wav", i).c_str());
        AddChild(lines_[i]);
    }
}

// Index 0 gives null as well as indexes out of range, because the first line is not kept here.
// Callers can therefore pass a line number without checking it first.
RefPtr<StateSprite> PoemScreen::Line(int i) const {
    return i > 0 && i < kMaxLines ? lines_[i] : nullptr;
}

RefPtr<Sound> PoemScreen::LineSound(int i) const {
    return i > 0 && i < kMaxLines ? sounds_[i] : nullptr;
}

void PoemScreen::SetTranslation(bool on) { ShowCaption(caption_.get(), on); }

// Leaving the page ends the reading: lines go back to state 1, sounds stop and the timer is
// removed, without which OnTimer would go on to the next line. The poem's own type changes
// nothing, so a running reading continues.
void PoemScreen::OnActiveTypeChanged(int type) {
    if (type == kFunnyPoem) return;
    // Every line, so that no line of a longer poem stays shown.
    for (int i = 1; i < kMaxLines; ++i) {
        if (lines_[i]) lines_[i]->SetStateIfEnabled(1);
        if (sounds_[i]) sounds_[i]->Stop(0);
    }
    if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
}

void PoemScreen::StartReading() {
    for (int i = 1; i <= lineCount_ - 3; ++i)
        if (lines_[i]) lines_[i]->SetStateIfEnabled(1);
    if (SceneHost* host = TheSceneHost()) {
        // A second click restarts the reading with one timer.
        host->RemoveTimers(this, -1);
        host->AddTimerRepeating(this, 10, 0);
    }
    currentLine_ = 1;
    if (RefPtr<Sound> sound = LineSound(1)) sound->Play();
    if (RefPtr<StateSprite> line = Line(1)) line->SetState(0);
}

// Polls the current sound and moves on once it has ended. A line without a sound counts as ended,
// so it gives way at the next tick instead of holding up the reading.
void PoemScreen::OnTimer(int /*elapsedMs*/, int /*value*/) {
    const int i = currentLine_;
    RefPtr<Sound> sound = LineSound(i);
    if (sound && sound->IsPlaying()) return;
    if (i < lineCount_ - 1) {
        if (RefPtr<StateSprite> line = Line(i)) line->SetState(1);
        currentLine_ = i + 1;
        if (RefPtr<StateSprite> next = Line(i + 1)) next->SetState(0);
        if (RefPtr<Sound> next = LineSound(i + 1)) next->Play();
    } else {
        if (RefPtr<StateSprite> line = Line(i)) line->SetState(1);
        if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
    }
}

namespace {

// Places and file names of one colour. The two points are the fallbacks used when their keys are
// not configured.
struct FixedColour {
    const char* buttonKey;
    POINT button;
    const char* frames;
    const char* captionKey;
    POINT caption;
    const char* captionFrames;
};

constexpr FixedColour kColours[] = {
    {"\\TROVIK\\FUNNY\\RedSprite",
     {446, 16},
     "color\\red",
     "RedPSprite",
     {451, 78},
     "color\\red2_"},
    {"\\TROVIK\\FUNNY\\GreenSprite",
     {446, 156},
     "color\\green",
     "\\TROVIK\\FUNNY\\GreenPSprite",
     {452, 207},
     "color\\green2_"},
    {"\\TROVIK\\FUNNY\\BlueSprite",
     {446, 290},
     "color\\blue",
     "\\TROVIK\\FUNNY\\BluePSprite",
     {453, 341},
     "color\\blue2_"},
};

}  // namespace

ColorScreen::ColorScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    auto hover = MakeRef<NumberedSound>("color\\color_", 0);
    auto click = MakeRef<NumberedSound>("color\\color2_", 0);
    // The buttons are numbered 0 to 2, so state 3 belongs to none of them and is the starting
    // picture. The same 3 is passed to SetHoverShows below.
    big_ = MakeFrames(config.GetPoint("\\TROVIK\\FUNNY\\ColorSprite", POINT{33, 35}),
                      LoadNumberedFrames("color\\o_", 0, 7, 2), 3);
    AddBackground(*this, POINT{0, 0}, "elementy\\color_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek");
    for (int n = 0; n < 3; ++n) {
        const FixedColour& c = kColours[n];
        // The number n ties the button to the shared picture and to the numbered sounds, which are
        // single objects used by all three buttons.
        auto button = MakeRef<SoundPictureSprite>(config.GetPoint(c.buttonKey, c.button), n, funny);
        button->SetFrameList(LoadButtonFrames(c.frames, true));
        button->SetHoverShows(true, 3);
        button->SetBigPicture(big_);
        button->SetHoverSound(hover);
        button->SetClickSound(click);
        RefPtr<StateSprite> caption =
            MakeCaption(config.GetPoint(c.captionKey, c.caption), c.captionFrames, 0);
        ApplyTranslation(*this, funny != nullptr, Translation(), caption.get());
        buttons_.push_back(button);
        captions_.push_back(caption);
        AddChild(button);
        AddChild(caption);
    }
    // Added last, so that the big picture lies above the buttons and captions.
    AddChild(big_);
}

void ColorScreen::SetTranslation(bool on) {
    for (const auto& c : captions_) ShowCaption(c.get(), on);
}

ColorStatesScreen::ColorStatesScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    auto hover = MakeRef<NumberedSound>("color\\color_", 0);
    auto click = MakeRef<NumberedSound>("color\\color2_", 0);
    const std::vector<ColourPlace> places =
        ReadColourPlaces(config, "\\TROVIK\\FUNNY\\SpritesPositions");
    const int n = static_cast<int>(places.size());
    // The same arrangement as in ColorScreen, sized by the list: three places give the range end 7
    // and the starting state 3 used there. An empty list gives state 0 and no buttons.
    big_ = MakeFrames(POINT{33, 35}, LoadNumberedFrames("color\\o_", 0, 2 * n + 1, 2), n);
    AddBackground(*this, POINT{0, 0}, "elementy\\color_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek");
    for (int i = 0; i < n; ++i) {
        const ColourPlace& place = places[static_cast<std::size_t>(i)];
        auto button = MakeRef<SoundPictureSprite>(place.button, i, funny);
        button->SetFrameList(LoadButtonFrames(Numbered("color\\state_1_%02d_", i).c_str(), true));
        button->SetHoverShows(true, n);
        button->SetBigPicture(big_);
        button->SetHoverSound(hover);
        button->SetClickSound(click);
        button->SetCaptionFollows(false);
        // The caption is not handed to the button, so the page switches it itself through
        // captions_.
        RefPtr<StateSprite> caption =
            MakeCaption(place.caption, Numbered("color\\state_2_%02d_", i).c_str(), 0);
        ApplyTranslation(*this, funny != nullptr, Translation(), caption.get());
        buttons_.push_back(button);
        captions_.push_back(caption);
        AddChild(button);
        AddChild(caption);
    }
    AddChild(big_);
}

void ColorStatesScreen::SetTranslation(bool on) {
    for (const auto& c : captions_) ShowCaption(c.get(), on);
}

// The starting letter equals the number of letters, one past the last of them, which is the state
// the big picture and caption are created in.
AlphabetScreen::AlphabetScreen(Registry& config, FunnyScreen* funny, int letters)
    : FunnySubScreen(funny), currentLetter_(std::clamp(letters, 0, 26)) {
    // Letters are named by one character from 'a'.
    const int count = std::clamp(letters, 0, 26);
    clickSound_ = MakeRef<NumberedSound>("alfabet\\dzwiek2_", 0);
    auto hover = MakeRef<NumberedSound>("alfabet\\dzwiek_", 0);
    // States 0 to count - 1 belong to the letters and state count to the alphabet as a whole. With
    // 26 letters the picture starts in state 26.
    big_ = MakeFrames(config.GetPoint("pictureSpritePos", POINT{57, 46}),
                      LoadNumberedFrames("alfabet\\obrazki\\o_", 0, count + 1, 2), count);
    caption_ = MakeFrames(config.GetPoint("\\TROVIK\\Funny\\AlphabetPSprite", POINT{361, 271}),
                          LoadNumberedFrames("alfabet\\obrazki\\op_", 0, count + 1, 2), count);
    AddBackground(*this, POINT{0, 0}, "elementy\\alphabet_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek");
    AddChild(big_);
    AddChild(caption_);
    const int gap = config.GetInt("moveX", 0);
    POINT at{0, 323};
    for (int i = 0; i < count; ++i) {
        // Spells the file name with the letter as its last character; for i = 2 it is
        // alfabet\litery\c.
        const char name[] = {'a', 'l', 'f', 'a', 'b', 'e', 't',  '\\',
                             'l', 'i', 't', 'e', 'r', 'y', '\\', static_cast<char>('a' + i),
                             '\0'};
        auto letter = MakeRef<SoundPictureSprite>(at, i, funny);
        letter->SetFrameList(LoadButtonFrames(name, true));
        letter->SetBigPicture(big_);
        letter->SetCaption(caption_);
        letter->SetClickSound(clickSound_);
        letter->SetOwner(this);
        letters_.push_back(letter);
        AddChild(letter);
        int width = 0;
        int height = 0;
        // The letters are set side by side by their own widths, so the frames have to be loaded
        // before the size is asked for. Widths of 20 and 24 with a gap of 2 put the first three
        // letters at x = 0, 22 and 48.
        letter->GetSize(&width, &height);
        at.x += width + gap;
    }
    // Takes the number after the last letter, the same one the big picture starts with, and shares
    // the click sound with the letters.
    whole_ = MakeRef<SoundPictureSprite>(POINT{140, 10}, count, funny);
    whole_->SetFrameList(LoadButtonFrames("alfabet\\litery\\alfabet", true));
    whole_->SetHoverSound(hover);
    whole_->SetClickSound(clickSound_);
    AddChild(whole_);
    if (config.GetInt("\\TROVIK\\FUNNY\\movieSprite", 0) != 0) {
        RefPtr<PictureSprite> movie =
            MakeMovieSprite(POINT{0, 0}, "gfx\\funny\\alfabet\\obrazki\\movie.av", true, 5000);
        // The movie may come back null, and the page is then complete without it. Being added
        // last, it lies above the letters.
        if (movie) {
            movie->SetName("Movie");
            AddChild(movie);
        }
    }
}

// Here the state picks the letter, so it cannot also mean on or off as in the other captions. The
// state is set to the current letter first and the translation then only switches the picture, so
// a caption that appears belongs to the right letter.
void AlphabetScreen::SetTranslation(bool on) {
    if (!caption_) return;
    caption_->SetStateIfEnabled(currentLetter_);
    caption_->SetShowPicture(on);
}

// The letters and the whole alphabet share clickSound_, so one Stop silences whichever was clicked
// last.
void AlphabetScreen::OnActiveTypeChanged(int type) {
    if (type != kFunnyAlphabet && clickSound_) clickSound_->Stop();
}
