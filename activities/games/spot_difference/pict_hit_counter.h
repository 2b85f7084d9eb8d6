#pragma once
// Spot the difference: the counter of differences still to find, the two
// pictures that pass their clicks to it, and the apples that stand for the
// wrong clicks allowed. The mask picture is never shown: the colour of its
// pixel under a click names the difference hit, 0 meaning none.

#include <vector>

#include "engine/config/registry.h"
#include "engine/pictures/surface_picture.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound.h"
#include "framework/scene/cursor.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class TollwenPictScreen;

class PictHitCounter : public PictureSprite {
  public:
    // The mask is loaded into system memory; differences < 0 counts as 0.
    PictHitCounter(Registry& config, POINT pos, const char* maskName, int differences,
                   int maxWrongHits);

    // The text and the mask are ready.
    bool IsReady() override;
    // Restarts the picture once the time after the last allowed wrong click
    // has passed.
    void Update() override;

    // p is relative to the clicked picture.
    void OnClick(POINT p, Cursor& cursor);
    void Restart();
    // Shows the count still to find.
    void Refresh();

    // The second edition's screen, whose finished flag ends it when the
    // last difference is found with "\TROVIK\PICT\NoHura" set.
    void SetFinishScreen(TollwenPictScreen* screen) { finishScreen_ = screen; }

    int Differences() const { return differences_; }
    int ToFind() const { return toFind_; }
    int WrongHits() const { return wrongHits_; }
    int MaxWrongHits() const { return maxWrongHits_; }
    const std::vector<COLORREF>& Found() const { return found_; }
    DWORD RestartTime() const { return restartTime_; }
    TextPicture& Text() { return *text_; }

  private:
    // The screen that holds the counter in the current screen, or null.
    Screen* Container();
    void WrongClick(Screen* container);
    void NewDifference(COLORREF colour, POINT p, Cursor& cursor, Screen* container);
    void Play(RefPtr<Sound>& slot, const char* name);

    Registry& config_;
    RefPtr<TextPicture> text_;
    RefPtr<BitmapPicture> mask_;
    RefPtr<Picture> bingo_;
    std::vector<COLORREF> found_;
    int differences_;
    int toFind_;
    int wrongHits_ = 0;
    int maxWrongHits_;
    RefPtr<Sound> hitSound_;
    RefPtr<Sound> endSound_;
    DWORD restartTime_ = 0;
    TollwenPictScreen* finishScreen_ = nullptr;
};

// One of the two pictures; a left press passes the point relative to it to
// the counter.
class PictClickArea : public PictureSprite {
  public:
    PictClickArea(POINT pos, RefPtr<Picture> picture, RefPtr<PictHitCounter> counter);
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<PictHitCounter> counter_;
};

// Apple i ("JAPKO_%d"), at (2, 400 - 40 * count + 40 * i): frame 0 the
// film's first frame, frame 1 the film played once (eaten).
RefPtr<StateSprite> MakeApple(const char* filmName, int index, int count);

// Shows or hides a sprite: hidden sprites are neither drawn, updated nor
// hit.
void ShowSprite(Sprite* sprite, bool shown);
