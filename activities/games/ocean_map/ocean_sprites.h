#pragma once
// The pieces of the ocean map: fog cells, buoys with their clues, the
// treasure, the voice that says the way and the sailor who walks the grid.

#include <array>
#include <vector>

#include "activities/games/ocean_map/ocean_map_file.h"
#include "engine/sound/sound.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

constexpr int kOceanCellSize = 40;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

class OceanScreen;

// Fog over one cell: frame 0 fully covered, the last frame fully open.
class OceanCell : public StateSprite {
  public:
    OceanCell(int column, int row, bool passable, bool foggy);

    // Starts opening when the cell lies in the 3 x 3 block around (column, row).
    void Reveal(int column, int row);
    void Close();
    void OpenFully();
    void Update() override;

    int Column() const { return column_; }
    int Row() const { return row_; }
    bool Passable() const { return passable_; }
    bool Foggy() const { return foggy_; }
    bool Revealed() const { return revealed_; }
    bool Opening() const { return opening_; }
    bool Opened() const { return opened_; }

  private:
    int column_;
    int row_;
    bool passable_;
    bool foggy_;
    bool revealed_ = false;
    bool opening_ = false;
    bool opened_ = false;
    int steps_ = 0;
};

class OceanBuoy : public StateSprite {
  public:
    OceanBuoy(int index, int column, int row, int count, int direction);

    // Reached when it stands on the cell; the answer is the reached flag.
    bool Reach(int column, int row);
    // Unreached, frame 0.
    void Reset();
    // Reached and shown as the latest one.
    void MarkReached();

    int Index() const { return index_; }
    int Column() const { return column_; }
    int Row() const { return row_; }
    int Count() const { return count_; }
    int Direction() const { return direction_; }
    bool Reached() const { return reached_; }

  private:
    int column_;
    int row_;
    int count_;
    int direction_;
    bool reached_ = false;
    int index_;
};

class OceanTreasure : public StateSprite {
  public:
    OceanTreasure(int column, int row, int praiseNumber);

    void SetOwner(OceanScreen* screen);
    // Praise, the film, and the screen ends when the film has played.
    void Find();
    void Update() override;

    int Column() const { return column_; }
    int Row() const { return row_; }
    bool Found() const { return found_; }
    const RefPtr<Sound>& Praise() const { return praise_; }

  private:
    bool found_ = false;
    RefPtr<Sound> praise_;
    int column_;
    int row_;
    WeakRef owner_;
};

// Says "<count> na <direction>", one sound after the other.
class OceanVoice : public PictureSprite {
  public:
    static constexpr int kNumbers = 9;
    static constexpr int kDirections = 4;

    OceanVoice();

    // Ignored while a clue is being said.
    void Say(int count, int direction);
    void Update() override;

    bool Busy() const { return busy_; }

  private:
    // Plays the sound unless there is none; the next step waits for it.
    void PlayStep(const RefPtr<Sound>& sound);

    std::array<RefPtr<Sound>, kNumbers> numbers_;
    std::array<RefPtr<Sound>, kDirections> directions_;
    RefPtr<Sound> na_;
    bool busy_ = false;
    int step_ = 0;
    RefPtr<Sound> waiting_;
    int count_ = 0;
    int direction_ = 0;
};

class OceanFigure : public StateSprite {
  public:
    OceanFigure(RefPtr<StateSprite> star, RefPtr<StateSprite> number,
                RefPtr<OceanTreasure> treasure, RefPtr<OceanVoice> voice);

    void AddBuoy(RefPtr<OceanBuoy> buoy) { buoys_.push_back(std::move(buoy)); }
    void AddCell(RefPtr<OceanCell> cell) { cells_.push_back(std::move(cell)); }
    // The start (and current) cell; the figure stands on it.
    void SetStart(int column, int row);
    // The clue of every reached buoy's follower; a later one wins.
    void ShowInitialClue();
    void RevealAround(int column, int row);

    // One step by the arrow key (37-40); ignored while moving.
    void Move(int key);
    void Restart();
    void Update() override;

    int Column() const { return column_; }
    int Row() const { return row_; }
    bool Moving() const { return moving_; }
    int Direction() const { return direction_; }
    int NextBuoy() const { return nextBuoy_; }
    const std::vector<RefPtr<OceanCell>>& Cells() const { return cells_; }
    const std::vector<RefPtr<OceanBuoy>>& Buoys() const { return buoys_; }

  private:
    OceanCell* CellAt(int column, int row) const;
    OceanBuoy* BuoyAt(int index) const;
    // The star and the number show the buoy's clue; the voice says it when asked.
    void ShowClue(const OceanBuoy& buoy, bool say);
    void Arrive();

    int column_ = 0;
    int row_ = 0;
    int startColumn_ = 0;
    int startRow_ = 0;
    bool moving_ = false;
    POINT target_{0, 0};
    int direction_ = 0;
    std::vector<RefPtr<OceanCell>> cells_;
    std::vector<RefPtr<OceanBuoy>> buoys_;
    RefPtr<OceanVoice> voice_;
    RefPtr<OceanTreasure> treasure_;
    RefPtr<StateSprite> star_;
    RefPtr<StateSprite> number_;
    int nextBuoy_ = 1;
};

// Its press takes the sailor back to the start.
class OceanClearButton : public Button {
  public:
    explicit OceanClearButton(POINT pos) : Button(pos) {}
    void SetFigure(RefPtr<OceanFigure> figure) { figure_ = std::move(figure); }
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<OceanFigure> figure_;
};
