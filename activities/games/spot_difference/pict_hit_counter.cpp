/*
 * Judges clicks on a picture by the colour of a hidden mask and keeps the count of differences
 * left. PictClickArea turns the pointer's position into picture coordinates and hands it to
 * OnClick, which picks WrongClick or NewDifference. Wrong clicks use up apples, found by name in
 * the containing screen, and the last one sets a time at which Update restarts the game. The
 * signs, the clock and the apples are also reached by name through that screen, so they must be
 * its children.
 */
#include "activities/games/spot_difference/pict_hit_counter.h"

#include <algorithm>
#include <cstdio>

#include "activities/games/spot_difference/clip_frames.h"
#include "activities/games/spot_difference/pict_screen.h"
#include "engine/files/clock.h"
#include "engine/pictures/app_fonts.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/delayed_sound.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"
#include "framework/widgets/state_sprite.h"

namespace {

constexpr COLORREF kCounterColour = 43740;
constexpr const char* kBingoName = "BINGO_OBJ";

String AppleName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "JAPKO_%d", index);
    return String(name);
}

// Keeps a delayed sound alive as long as the screen that holds it.
class HeldSound : public ScreenTicker {
  public:
    explicit HeldSound(RefPtr<DelayedSound> sound) : sound_(std::move(sound)) {}
    void Tick() override {}

  private:
    RefPtr<DelayedSound> sound_;
};

}  // namespace

// Accepts null, so a FindByName result can be passed unchecked. Sprites that have no picture only
// change their active flag.
void ShowSprite(Sprite* sprite, bool shown) {
    if (!sprite) return;
    sprite->SetActive(shown);
    if (auto* pictureSprite = dynamic_cast<PictureSpriteBase*>(sprite))
        pictureSprite->SetShowPicture(shown);
}

PictHitCounter::PictHitCounter(Registry& config, POINT pos, const char* maskName, int differences,
                               int maxWrongHits)
    : PictureSprite(pos),
      config_(config),
      text_(
          MakeRef<TextPicture>(CreateAppFont(0, 24, 700, 0), "5", kCounterColour, 0u, SIZE{0, 0})),
      mask_(LoadBitmapPicture(maskName, true, SurfacePicture::kOpaque, true)),
      differences_(std::max(differences, 0)),
      toFind_(differences_),
      maxWrongHits_(maxWrongHits) {
    // The base class's picture is the text itself, so Refresh changes what is shown without
    // setting the picture again.
    picture_ = text_;
}

bool PictHitCounter::IsReady() { return text_->IsReady() && (!mask_ || mask_->IsReady()); }

void PictHitCounter::Refresh() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", toFind_);
    text_->SetText(text, SIZE{0, 0});
}

Screen* PictHitCounter::Container() {
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    return dynamic_cast<Screen*>(parent.get());
}

void PictHitCounter::Play(RefPtr<Sound>& slot, const char* name) {
    slot = MakeRef<SampleSound>(name, 100);
    slot->Play();
}

void PictHitCounter::OnClick(POINT p, Cursor& cursor) {
    // Once every difference is found the picture takes no more clicks, also
    // when the mask holds more colours than the level counts.
    if (toFind_ <= 0) return;
    Screen* container = Container();
    // Each difference needs a mask colour of its own, with 0 everywhere else. A colour already
    // found counts as a wrong click, and without a mask every click is wrong.
    const COLORREF colour = mask_ ? ReadSurfacePixel(p, *mask_) : 0;
    if (colour == 0 || std::find(found_.begin(), found_.end(), colour) != found_.end()) {
        WrongClick(container);
    } else {
        NewDifference(colour, p, cursor, container);
    }
    Refresh();
}

// The number of wrong clicks so far names the apple to use up: JAPKO_0 first, then JAPKO_1. With a
// limit of 3 the third click sets the restart for a second later. A click that finds no apple is
// not counted and does not move that time. A limit below 1 turns the counting off.
void PictHitCounter::WrongClick(Screen* container) {
    if (maxWrongHits_ < 1 || !container) return;
    RefPtr<Sprite> found = container->FindByName(AppleName(wrongHits_).c_str());
    auto* apple = dynamic_cast<StateSprite*>(found.get());
    if (!apple) return;
    apple->SetState(1);
    Play(hitSound_, "wav\\pict\\jablko01.wav");
    if (++wrongHits_ >= maxWrongHits_) restartTime_ = NowMs() + 1000;
}

void PictHitCounter::NewDifference(COLORREF colour, POINT p, Cursor& cursor, Screen* container) {
    found_.push_back(colour);
    if (RefPtr<FrameVideoPicture> clip = OpenKeyedClip("gfx\\pict\\bingo")) bingo_ = PlayOnce(clip);
    if (container && bingo_) {
        // Two signs 259 pixels apart mark the spot: a click at (100, 50) puts them at (151, 89)
        // and (410, 89). They share one picture, so they play in step, and one name, by which
        // Restart removes them.
        for (const POINT at : {POINT{p.x + 51, p.y + 39}, POINT{p.x + 310, p.y + 39}}) {
            auto sign = MakeRef<PictureSprite>(at);
            sign->SetName(kBingoName);
            sign->SetPicture(bingo_);
            container->AddChild(sign);
        }
    }
    if (--toFind_ > 0) {
        Play(hitSound_, "wav\\pict\\bingo01.wav");
        return;
    }
    if (container) ShowSprite(container->FindByName("ClockSprite").get(), false);
    cursor.SetShape(3);
    Play(endSound_, "wav\\common\\ok.wav");
    if (finishScreen_ && config_.GetInt("\\TROVIK\\PICT\\NoHura", 0) != 0) {
        finishScreen_->SetFinished(true);
    } else if (container) {
        // The screen's ticker list keeps the delayed sound alive after this method returns; a
        // local pointer would drop it before its 1500 ms are over.
        container->AddTicker(MakeRef<HeldSound>(MakeRef<DelayedSound>("wav\\pict\\ok.wav", 1500)));
    }
}

void PictHitCounter::Update() {
    // A restartTime_ of 0 means no restart is due. Testing the sign of the difference, not
    // comparing the two times, keeps working when the millisecond count wraps: for a time of 6000,
    // 5999 gives -1 and waits, 6000 gives 0 and goes on.
    if (restartTime_ == 0 || static_cast<int>(NowMs() - restartTime_) < 0) return;
    Play(hitSound_, ReproachSoundName(config_).c_str());
    Restart();
    restartTime_ = 0;
}

// The found colours and the count are reset even without a container; the rest needs one. The
// differences become clickable again because found_ is empty.
void PictHitCounter::Restart() {
    found_.clear();
    toFind_ = differences_;
    Refresh();
    Screen* container = Container();
    if (!container) return;
    container->RemoveByName(kBingoName);
    if (RefPtr<Sprite> clock = container->FindByName("ClockSprite")) {
        clock->Start();
        ShowSprite(clock.get(), true);
    }
    wrongHits_ = 0;
    for (int i = 0; i < maxWrongHits_; ++i) {
        RefPtr<Sprite> found = container->FindByName(AppleName(i).c_str());
        if (auto* apple = dynamic_cast<StateSprite*>(found.get())) apple->SetState(0);
    }
}

PictClickArea::PictClickArea(POINT pos, RefPtr<Picture> picture, RefPtr<PictHitCounter> counter)
    : PictureSprite(pos), counter_(std::move(counter)) {
    picture_ = std::move(picture);
}

// The mask is read from its own corner, so the area's position is taken off: a pointer at (120,
// 80) over an area at (20, 30) gives (100, 50).
void PictClickArea::OnLButtonDown(Cursor& cursor) {
    const POINT at = GetPos();
    const POINT p = cursor.GetPos();
    counter_->OnClick(POINT{p.x - at.x, p.y - at.y}, cursor);
}

// State 0 is the whole apple and state 1 the film that WrongClick starts. The column ends at y 400
// whatever the count: three apples stand at 280, 320 and 360.
RefPtr<StateSprite> MakeApple(const char* filmName, int index, int count) {
    auto apple = MakeRef<StateSprite>(POINT{2, 400 - 40 * count + 40 * index}, false);
    apple->SetName(AppleName(index).c_str());
    RefPtr<FrameList> frames;
    if (RefPtr<FrameVideoPicture> clip = OpenKeyedClip(filmName)) {
        frames = MakeRef<FrameList>(FirstFrameOf(clip));
        frames->Add(PlayOnce(clip));
    } else {
        // Without the film the apple still counts the wrong clicks.
        frames = MakeRef<FrameList>(MakeRef<BlankPicture>(SIZE{0, 0}, true));
        // The second blank gives state 1 a frame, so WrongClick can switch to it here too.
        frames->Add(MakeRef<BlankPicture>(SIZE{0, 0}, true));
    }
    apple->SetFrameList(frames);
    return apple;
}
