#pragma once
// The broken picture's parts: the pieces the child drags home, the count of
// pieces placed, the outline they go on and the time bar.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/widgets/picture_sprite.h"

class Screen;

// Pieces placed since the whole picture was last shown.
class PlacedCount : public RefCounted {
  public:
    int placed_ = 0;
};

// A bar whose width shows current / maximum of its full width.
class ProgressBar : public PictureSprite {
  public:
    // Named "ProgressBar"; the rectangle gives the position and full size.
    ProgressBar(const RECT& rect, int maximum);

    void SetCurrent(int current);
    int Current() const { return current_; }
    int Maximum() const { return maximum_; }
    bool Full() const { return current_ >= maximum_; }
    // The width shown now.
    int ShownWidth() const { return shownWidth_; }

  protected:
    int width_;
    int height_;
    int maximum_;
    int current_ = 0;
    int shownWidth_ = -1;
};

// The bar filling with the time spent since it started; once full it sounds
// the time-out, unless every piece was placed in time, and then it stops.
class TimerBar : public ProgressBar {
  public:
    TimerBar(const RECT& rect, int limitMs, int pieces, RefPtr<PlacedCount> placed,
             const char* timeOutSound = "wav\\pieces\\wrong01.wav");

    void Start() override;
    void Update() override;

  protected:
    // The time since the start.
    virtual int Elapsed();

  private:
    int pieces_;
    RefPtr<PlacedCount> placed_;
    RefPtr<Sound> timeOut_;
    DWORD start_ = 0;
};

// The outline of the picture, named "BrokenSprite".
class BrokenSprite : public PictureSprite {
  public:
    BrokenSprite(POINT pos, RefPtr<Picture> picture, int pictureIndex);
    int PictureIndex() const { return pictureIndex_; }

  private:
    int pictureIndex_;
};

class PieceSprite : public PictureSprite {
  public:
    PieceSprite(Registry& config, POINT rest, RefPtr<Picture> picture, int index, int pieces,
                int pictureIndex, RefPtr<PlacedCount> placed);

    bool ReleasesMouse(Cursor& /*cursor*/) override { return !dragging_; }
    void OnLButtonDown(Cursor& cursor) override;
    bool OnMouseMove(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;

    // The piece's place: its "\TROVIK\PIECES\PiecesPos" point, plus the
    // broken picture's position unless "\TROVIK\Pieces\AbsMode" is set.
    POINT PieceHome(const Sprite* broken);

    POINT Rest() const { return rest_; }
    bool Dragging() const { return dragging_; }
    int Index() const { return index_; }

  protected:
    // The names the piece finds the bar and the outline by.
    virtual const char* BarName() const { return "ProgressBar"; }
    virtual const char* BrokenName() const { return "BrokenSprite"; }
    // The stored point of the piece.
    virtual POINT StoredHome();
    // The last piece went home: the film and the praise.
    virtual void AllPlaced();
    // In SetupMode, after the piece was dropped at the point.
    virtual void SetupDropped(POINT /*at*/) {}
    // The sound plays 2200 ms later, held by the container.
    static void AddDelayedPraise(Screen& container, const char* wavName);

    Registry& config_;
    int index_;
    int pictureIndex_;

  private:
    bool SetupMode();
    POINT Dragged(const Cursor& cursor) const;

    POINT rest_;
    POINT grab_{0, 0};
    bool dragging_ = false;
    int pieces_;
    RefPtr<PlacedCount> placed_;
};

// Point `piece` of picture `pictureIndex` of "\TROVIK\PIECES\PiecesPos";
// (0, 0) when the list has no such element.
POINT StoredPiecePoint(Registry& config, int pictureIndex, int piece);
