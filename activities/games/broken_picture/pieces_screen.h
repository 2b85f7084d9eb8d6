#pragma once
// The broken picture: shown whole, it cracks after two seconds and its
// pieces lie scattered in a window; the child drags them home before the
// time bar is full.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/scene/timer_client.h"
#include "framework/widgets/state_sprite.h"

class PlacedCount;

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

    const String& Folder() const { return folder_; }
    int Placed() const;

  private:
    void MakePiece(const char* name, int index, int pieces, const RECT& window, COLORREF key,
                   bool setup);

    Registry& config_;
    int level_;
    int firstLevel_;
    String folder_;
    RefPtr<Sound> crack_;
    RefPtr<Sound> greeting_;
    RefPtr<PlacedCount> placed_;
};

// Its press, when the picture is broken, starts the picture again.
class PiecesRepeatButton : public Button {
  public:
    explicit PiecesRepeatButton(POINT pos) : Button(pos) {}
    void OnLButtonDown(Cursor& cursor) override;
};

struct PiecesLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    bool levelMenu = false;
};

RefPtr<Screen> BuildPiecesScreen(Registry& config, const PiecesLevel& level);
