#pragma once
// The flip puzzle's pieces: tiles cut from the level's film, the pass over
// them that swaps and selects tiles and notices the solved picture, and the
// board that keeps the two mirror arrows beside the selected tile.

#include "engine/config/registry.h"
#include "framework/menus/score_table.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

// 0 idle, 1 selected (framed), 2 picked up (blinking).
class PuzzleTile : public StateSprite {
  public:
    // The piece is the film's rectangle; with fx null (no film) an invisible
    // opaque area of the rectangle's size stands in.
    PuzzleTile(POINT pos, RefPtr<Picture> piece, RefPtr<BlitFxPicture> fx, RefPtr<Picture> frame1,
               RefPtr<Picture> frame2);

    // The piece, then frame1 while selected, or frame1 and frame2 blinking
    // every 300 ms (frame2 first) while picked up.
    void Draw() override;
    // The piece and both frames.
    bool IsReady() override;
    // Records home.
    void OnAdded() override;
    // 0 -> 1, 1 -> 2, 2 -> 1.
    void OnLButtonDown(Cursor& cursor) override;

    POINT Home() const { return home_; }
    // DDBLTFX_MIRRORLEFTRIGHT and DDBLTFX_MIRRORUPDOWN.
    DWORD Mirror() const { return mirror_; }
    void ToggleMirror(DWORD flag);
    bool AtHome();

  private:
    RefPtr<Picture> piece_;
    RefPtr<BlitFxPicture> fx_;
    RefPtr<Picture> frame1_;
    RefPtr<Picture> frame2_;
    POINT home_{0, 0};
    DWORD mirror_ = 0;
};

// The visitor of the tile group.
class PuzzleGame : public ChildVisitor {
  public:
    // Without a table no time is recorded. The holder is the element the
    // score screen is added to; the section name (second edition) selects
    // the puzzle's own score screen and its module name.
    PuzzleGame(Registry& config, RefPtr<ScoreTable> table, int variant, String holderName,
               String sectionName);

    void Start() override { finished_ = false; }
    void BeginPass() override;
    void Visit(Sprite& child) override;
    void EndPass() override;

    PuzzleTile* Held() const { return held_.get(); }
    bool Finished() const { return finished_; }
    int NewRow() const { return newRow_; }
    int Variant() const { return variant_; }

  private:
    void Finish();
    void AddScoreScreen();

    Registry& config_;
    RefPtr<PuzzleTile> held_;
    bool allHome_ = true;
    bool finished_ = false;
    RefPtr<Sound> okSound_;
    RefPtr<Sound> scoreSound_;
    RefPtr<ScoreTable> table_;
    int variant_;
    int newRow_ = -1;
    DWORD finishTime_ = 0;
    String holderName_;
    String sectionName_;
};

class PuzzleBoard : public Screen {
  public:
    PuzzleBoard(POINT pos, POINT hArrowShift, POINT vArrowShift);

    // The tile group, added as the first child.
    void AddTiles(RefPtr<Screen> tiles);
    void SetGame(RefPtr<PuzzleGame> game) { game_ = std::move(game); }
    // Added after the tiles, so that they are drawn above them.
    void AddArrows(RefPtr<Button> hArrow, RefPtr<Button> vArrow);
    // After the screen's update: the arrows beside the selected tile, each
    // press of one flipping that tile once.
    void Update() override;

    const RefPtr<Screen>& Tiles() const { return tiles_; }
    const RefPtr<Button>& HArrow() const { return hArrow_; }
    const RefPtr<Button>& VArrow() const { return vArrow_; }

  private:
    POINT hArrowShift_;
    POINT vArrowShift_;
    RefPtr<Screen> tiles_;
    RefPtr<PuzzleGame> game_;
    RefPtr<Button> hArrow_;
    RefPtr<Button> vArrow_;
};

// (160, 255, 160) as COLORREF: the score rows' colour by default.
constexpr COLORREF kPuzzleScoreColour = 160 + 255 * 256 + 160 * 65536;
