#pragma once
// The broken picture: shown whole, it cracks after two seconds and its
// pieces lie scattered in a window; the child drags them home before the
// time bar is full.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/scene/timer_client.h"
#include "framework/widgets/state_sprite.h"

class BitmapPicture;
class BrokenSprite;
class PieceSprite;
class PlacedCount;
class TimerBar;

class PiecesScreen : public Screen, public TimerClient {
  public:
    // Named "PiecesScreen"; the folder is "gfx\pieces\%02d" of the level.
    PiecesScreen(Registry& config, int level, int firstLevel);

    // The children and the music, the crack, the break 2000 ms later and
    // the greeting.
    void Start() override;
    // The timer breaks the picture.
    void OnTimer(int /*elapsedMs*/, int /*value*/) override { Break(); }
    RefCounted* CountedObject() override { return this; }

    void Break();
    // Drops the pieces and starts again from the whole picture.
    void Rebuild();
    // The whole picture "PictOk", a new crack sound and no piece placed.
    void Setup();
    // Created and preloaded when "\TROVIK\PIECES\PowitaWav" is set.
    void SetGreeting(RefPtr<Sound> greeting) { greeting_ = std::move(greeting); }
    const RefPtr<Sound>& Greeting() const { return greeting_; }

    const String& Folder() const { return folder_; }
    int Placed() const;

  protected:
    // What the editions do differently.
    virtual void AddWholePicture();
    virtual int PieceCount();
    virtual COLORREF PieceKey();
    // The piece's stored point, where it rests in SetupMode.
    virtual POINT StoredPoint(int index);
    virtual RefPtr<PieceSprite> NewPiece(POINT rest, RefPtr<BitmapPicture> picture, int index,
                                         int pieces);
    virtual RefPtr<TimerBar> NewBar(const RECT& rect, int limitMs, int pieces);
    virtual RefPtr<BrokenSprite> NewBroken();

    Registry& config_;
    int level_;
    int firstLevel_;
    String folder_;
    RefPtr<PlacedCount> placed_;

  private:
    void MakePiece(const char* name, int index, int pieces, const RECT& window, COLORREF key,
                   bool setup);

    RefPtr<Sound> crack_;
    RefPtr<Sound> greeting_;
};

// Its press, when the picture is broken, starts the picture again.
class PiecesRepeatButton : public Button {
  public:
    // The screen of that name is the one rebuilt.
    explicit PiecesRepeatButton(POINT pos, const char* screenName = "PiecesScreen")
        : Button(pos), screenName_(screenName) {}
    void OnLButtonDown(Cursor& cursor) override;

  private:
    String screenName_;
};

// Frames "gfx\common\clear", hover sound "wav\pieces\repeat.wav".
RefPtr<PiecesRepeatButton> MakePiecesRepeatButton(POINT pos, const char* screenName);

// The bitmap of the name in system memory with the colour as its key; null
// when it does not load.
RefPtr<BitmapPicture> LoadPieceBitmap(const char* name, COLORREF key);
// The sound system's streams are suspended while it lives.
class StreamsSuspended {
  public:
    StreamsSuspended();
    ~StreamsSuspended();
    StreamsSuspended(const StreamsSuspended&) = delete;
    StreamsSuspended& operator=(const StreamsSuspended&) = delete;
};

// The 2000 ms of the whole picture ends.
constexpr int kBreakDelayMs = 2000;

struct PiecesLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    bool levelMenu = false;
};

RefPtr<Screen> BuildPiecesScreen(Registry& config, const PiecesLevel& level);
