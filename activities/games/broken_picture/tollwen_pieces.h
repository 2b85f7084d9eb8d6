#pragma once
// The second broken picture: pictures in sets of eight, one configuration
// section per set ("\TROVIK\PIECES%02d"), an optional greeting that keeps
// the pointer hidden and the music silent, an ending by itself when the
// picture is solved, and an authoring mode that writes the pieces' places
// to "c:\temp\dane.out".

#include <array>

#include "activities/games/broken_picture/piece_sprite.h"
#include "activities/games/broken_picture/pieces_screen.h"
#include "framework/modules/level_module.h"

// The positions recorded in SetupMode, one per piece index.
class SetupPoints : public RefCounted {
  public:
    static constexpr int kCount = 30;
    std::array<POINT, kCount> points_{};
};

// Set and picture of level n as the screen counts them: set (n - 1) / 8,
// picture (n - 1) % 8 (0-based).
int PiecesSetOf(int level);
int PiecesPictureOf(int level);

class TollwenTimerBar : public TimerBar {
  public:
    // Named "TollwenProgressBar"; with `frozen` ("Time" 1) the bar stays
    // empty and never times out.
    TollwenTimerBar(const RECT& rect, int limitMs, int pieces, RefPtr<PlacedCount> placed,
                    int pictureIndex, bool frozen);
    int PictureIndex() const { return pictureIndex_; }

  protected:
    int Elapsed() override;

  private:
    int pictureIndex_;
    bool frozen_;
};

class TollwenPieceSprite : public PieceSprite {
  public:
    TollwenPieceSprite(Registry& config, POINT rest, RefPtr<Picture> picture, int index, int pieces,
                       int pictureIndex, RefPtr<PlacedCount> placed, RefPtr<SetupPoints> points);

  protected:
    const char* BarName() const override { return "TollwenProgressBar"; }
    const char* BrokenName() const override { return "TollwenBrokenSprite"; }
    POINT StoredHome() override;
    void AllPlaced() override;
    void SetupDropped(POINT at) override;

  private:
    RefPtr<SetupPoints> points_;
};

class TollwenPiecesScreen : public PiecesScreen {
  public:
    // Named "TollwenPiecesScreen"; the folder is "gfx\pieces\%02d\%02d" of
    // the set and the picture (1-based).
    TollwenPiecesScreen(Registry& config, int level, int firstLevel);

    // With "OldControlMode" the plain answer; else finished gives code 2
    // with value 13, otherwise the children's code (2 with "NormalExit")
    // with value 0.
    int GetExitCode(int* value) override;
    // As the first edition's, then "\TROVIK\PIECES\NoLoadMode" := 1.
    void Start() override;
    // The pointer shown, the children stopped, NoLoadMode := 0, and in
    // SetupMode the dump written.
    void Stop() override;
    // Once the greeting has played: the pointer shown, the music at 96.
    void Update() override;

    bool Finished() const { return finished_; }
    void SetFinished(bool finished) { finished_ = finished; }
    const RefPtr<SetupPoints>& Points() const { return points_; }
    // Appends the recorded positions to the file (a Linux path).
    void WriteDump(const char* path);

  protected:
    void AddWholePicture() override;
    int PieceCount() override;
    COLORREF PieceKey() override;
    POINT StoredPoint(int index) override;
    RefPtr<PieceSprite> NewPiece(POINT rest, RefPtr<BitmapPicture> picture, int index,
                                 int pieces) override;
    RefPtr<TimerBar> NewBar(const RECT& rect, int limitMs, int pieces) override;
    RefPtr<BrokenSprite> NewBroken() override;

  private:
    bool KeysOn();
    RegistryValueList SetList(const char* key);

    bool finished_ = false;
    RefPtr<SetupPoints> points_;
};

class TollwenPiecesModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The level menu's flag; the level of the word with "ActivePieces" set,
    // else the first level.
    void Start(int value) override;

  protected:
    RefPtr<Screen> CreateItemScreen() override;
};

RefPtr<Screen> BuildTollwenPiecesScreen(Registry& config, const PiecesLevel& level);
