/*
 * Runs the ocean game's pieces: fog cells, buoys, treasure, spoken clues and the figure that ties
 * them together. OceanFigure::Move starts a step, Update walks it one pixel per call, and Arrive
 * then decides about clues, buoys and the treasure. nextBuoy_ holds the progress along the buoys,
 * and the figure's cells must be stored row by row. Sounds are preloaded when the sprites are
 * built, so playing one later does not begin with loading it.
 */
#include "activities/games/ocean_map/ocean_sprites.h"

#include <cstdio>
#include <cstdlib>

#include "activities/games/ocean_map/ocean_screen.h"

namespace {

RefPtr<Sound> Preloaded(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

POINT CellPos(int column, int row) { return POINT{column * kOceanCellSize, row * kOceanCellSize}; }

}  // namespace

OceanCell::OceanCell(int column, int row, bool passable, bool foggy)
    : StateSprite(CellPos(column, row), false),
      column_(column),
      row_(row),
      passable_(passable),
      foggy_(foggy) {}

// Opens the cells of the 3 by 3 block around the given one, corners included. The revealed_ flag
// keeps a later call from restarting a cell.
void OceanCell::Reveal(int column, int row) {
    if (std::abs(column_ - column) > 1 || std::abs(row_ - row) > 1 || revealed_) return;
    steps_ = 0;
    opening_ = true;
    revealed_ = true;
}

void OceanCell::Close() {
    // Cells without fog stay open through a restart.
    if (!foggy_) return;
    opening_ = false;
    revealed_ = false;
    // An opened cell closed again must be able to open fully later.
    opened_ = false;
    steps_ = 0;
    SetState(0);
}

// Takes no account of distance, so it reaches cells that Reveal never touched. A cell already
// opening goes on from its current frame.
void OceanCell::OpenFully() {
    if (!foggy_ || opened_) return;
    steps_ = 0;
    opening_ = true;
}

void OceanCell::Update() {
    StateSprite::Update();
    if (!opening_) return;
    // Five updates count up and the sixth changes the frame, so the 11 changes from frame 0 to
    // frame 11 take 66 updates.
    if (steps_ == 5) {
        SetState(GetState() + 1);
        steps_ = 0;
    } else {
        ++steps_;
    }
    // Tested on every update while opening, so a cell that already shows its last frame stops at
    // once and is never stepped past the end.
    if (GetState() >= StateCount() - 1) {
        opening_ = false;
        opened_ = true;
    }
}

OceanBuoy::OceanBuoy(int index, int column, int row, int count, int direction)
    : StateSprite(CellPos(column, row), false),
      column_(column),
      row_(row),
      count_(count),
      direction_(direction),
      index_(index) {}

// Also returns true for a buoy reached earlier, wherever the figure is now.
bool OceanBuoy::Reach(int column, int row) {
    if (column == column_ && row == row_ && !reached_) MarkReached();
    return reached_;
}

void OceanBuoy::Reset() {
    reached_ = false;
    SetState(0);
}

// Among the buoy's states, 0 is not reached, 2 is the one just reached, and 1, set by
// OceanFigure::Arrive, is one left behind.
void OceanBuoy::MarkReached() {
    reached_ = true;
    SetState(2);
}

OceanTreasure::OceanTreasure(int column, int row, int praiseNumber)
    : StateSprite(CellPos(column, row), false), column_(column), row_(row) {
    char name[32];
    std::snprintf(name, sizeof name, "brawo%d.wav", praiseNumber);
    praise_ = Preloaded(name);
}

// The screen holds the treasure as a child, so a counted reference back would make a cycle that
// keeps both alive.
void OceanTreasure::SetOwner(OceanScreen* screen) { owner_ = WeakRef::FromObject(screen); }

void OceanTreasure::Find() {
    found_ = true;
    praise_->Play();
    SetState(1);
}

void OceanTreasure::Update() {
    StateSprite::Update();
    if (!found_) return;
    const RefPtr<Picture> shown = GetPicture();
    // Waits for the film to end; with no picture at all the level finishes right away. The calls
    // repeat on later updates, which merely sets the same flag again.
    if (shown && !shown->IsFinished()) return;
    if (RefCounted* owner = owner_.Lock()) static_cast<OceanScreen*>(owner)->SetFinished();
}

OceanVoice::OceanVoice() : PictureSprite(POINT{0, 0}) {
    char name[32];
    // The file number equals the index, so a count of 3 plays "03.wav".
    for (int i = 0; i < kNumbers; ++i) {
        std::snprintf(name, sizeof name, "wav\\ocean\\%02d.wav", i);
        numbers_[static_cast<size_t>(i)] = Preloaded(name);
    }
    for (int i = 0; i < kDirections; ++i) {
        std::snprintf(name, sizeof name, "wav\\ocean\\kier%02d.wav", i);
        directions_[static_cast<size_t>(i)] = Preloaded(name);
    }
    na_ = Preloaded("wav\\ocean\\na.wav");
}

void OceanVoice::Say(int count, int direction) {
    // A clue that comes while another is being spoken is dropped, not queued.
    if (busy_) return;
    busy_ = true;
    step_ = 0;
    count_ = count;
    direction_ = direction;
}

void OceanVoice::PlayStep(const RefPtr<Sound>& sound) {
    // Kept even when null: the next update then finds nothing to wait for and moves on.
    waiting_ = sound;
    if (sound) sound->Play();
    ++step_;
}

void OceanVoice::Update() {
    PictureSprite::Update();
    if (!busy_) return;
    // Even steps speak, odd steps wait for what was spoken.
    if (step_ % 2 == 1) {
        if (waiting_ && waiting_->IsPlaying()) return;
        waiting_ = nullptr;
        // The clue runs through steps 0 to 5: number, wait, "na", wait, direction, wait. Leaving
        // step 5 makes 6, which frees the voice for the next clue.
        if (++step_ == 6) busy_ = false;
        return;
    }
    // A clue outside the recorded numbers and directions is left unsaid.
    if (step_ == 0)
        PlayStep(count_ >= 0 && count_ < kNumbers ? numbers_[static_cast<size_t>(count_)]
                                                  : nullptr);
    else if (step_ == 2)
        PlayStep(na_);
    else
        PlayStep(direction_ >= 0 && direction_ < kDirections
                     ? directions_[static_cast<size_t>(direction_)]
                     : nullptr);
}

OceanFigure::OceanFigure(RefPtr<StateSprite> star, RefPtr<StateSprite> number,
                         RefPtr<OceanTreasure> treasure, RefPtr<OceanVoice> voice)
    : StateSprite(POINT{0, 0}, false),
      voice_(std::move(voice)),
      treasure_(std::move(treasure)),
      star_(std::move(star)),
      number_(std::move(number)) {}

// Sets the current cell along with the start, so the figure stands there without a call to
// Restart.
void OceanFigure::SetStart(int column, int row) {
    startColumn_ = column_ = column;
    startRow_ = row_ = row;
    SetPos(CellPos(column, row));
}

OceanCell* OceanFigure::CellAt(int column, int row) const {
    // Gives null outside the sea and for cells not yet added. Column 5 of row 2 is index 2 * 16 +
    // 5 = 37.
    if (column < 0 || column >= kOceanColumns || row < 0 || row >= kOceanRows) return nullptr;
    const size_t index = static_cast<size_t>(row * kOceanColumns + column);
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

OceanBuoy* OceanFigure::BuoyAt(int index) const {
    return index >= 0 && index < static_cast<int>(buoys_.size())
               ? buoys_[static_cast<size_t>(index)].get()
               : nullptr;
}

// Takes the buoy to go to next, not the one the figure stands on.
void OceanFigure::ShowClue(const OceanBuoy& buoy, bool say) {
    if (star_) star_->SetState(buoy.Direction());
    if (number_) number_->SetState(buoy.Count());
    if (say && voice_) voice_->Say(buoy.Count(), buoy.Direction());
}

void OceanFigure::ShowInitialClue() {
    for (size_t i = 0; i < buoys_.size(); ++i) {
        // Reach marks a buoy on the start cell as a side effect. The clue is shown without the
        // voice.
        if (!buoys_[i]->Reach(startColumn_, startRow_)) continue;
        if (const OceanBuoy* next = BuoyAt(static_cast<int>(i) + 1)) ShowClue(*next, false);
    }
}

void OceanFigure::RevealAround(int column, int row) {
    for (const RefPtr<OceanCell>& cell : cells_) cell->Reveal(column, row);
}

void OceanFigure::Move(int key) {
    // A step in progress must end first; otherwise target_ and the cell position would no longer
    // agree.
    if (moving_) return;
    int column = column_;
    int row = row_;
    int frame = 0;
    switch (key) {
        case kKeyLeft:
            --column;
            frame = 2;
            break;
        case kKeyUp:
            --row;
            frame = 1;
            break;
        case kKeyRight:
            ++column;
            frame = 3;
            break;
        case kKeyDown:
            ++row;
            frame = 0;
            break;
        default:
            return;
    }
    if (column < 0 || column >= kOceanColumns || row < 0 || row >= kOceanRows) return;
    const OceanCell* next = CellAt(column, row);
    if (next && next->Passable()) {
        int width = 0;
        int height = 0;
        // The step is as long as the figure's current picture, so the clips must be the size of a
        // cell for the sprite to land on cells.
        GetSize(&width, &height);
        const POINT at = GetPos();
        target_ = at;
        if (key == kKeyLeft) target_.x -= width;
        if (key == kKeyRight) target_.x += width;
        if (key == kKeyUp) target_.y -= height;
        if (key == kKeyDown) target_.y += height;
        // The cell position changes at once, while the sprite catches up in Update.
        column_ = column;
        row_ = row;
        SetState(frame);
        direction_ = key;
        moving_ = true;
    }
    // Runs for a blocked step too, opening the fog around the cell where the figure stays. A step
    // off the edge has already returned.
    RevealAround(column_, row_);
}

void OceanFigure::Update() {
    StateSprite::Update();
    if (!moving_) return;
    const POINT at = GetPos();
    // Exact equality works because the target lies a whole number of pixels away along one axis. A
    // 40-pixel step takes 40 updates to walk and Arrive runs on the 41st.
    if (at.x == target_.x && at.y == target_.y) {
        Arrive();
        return;
    }
    switch (direction_) {
        case kKeyLeft:
            MoveBy(-1.0, 0.0);
            break;
        case kKeyUp:
            MoveBy(0.0, -1.0);
            break;
        case kKeyRight:
            MoveBy(1.0, 0.0);
            break;
        default:
            MoveBy(0.0, 1.0);
            break;
    }
}

void OceanFigure::Arrive() {
    moving_ = false;
    direction_ = 0;

    // The last buoy reached: 2 when the next is 3.
    const int latest = nextBuoy_ <= 0 ? nextBuoy_ : nextBuoy_ - 1;
    const OceanBuoy* standing = BuoyAt(latest);
    const OceanBuoy* following = BuoyAt(latest + 1);
    // Coming back to that buoy repeats its clue aloud; any other cell clears the display. This
    // runs before the test below, so the clue of a newly reached buoy replaces the cleared one.
    if (standing && following && standing->Column() == column_ && standing->Row() == row_) {
        ShowClue(*following, true);
    } else {
        if (star_) star_->SetState(4);
        if (number_) number_->SetState(0);
    }

    if (OceanBuoy* next = BuoyAt(nextBuoy_); next && next->Reach(column_, row_)) {
        if (OceanBuoy* previous = BuoyAt(nextBuoy_ - 1)) previous->SetState(1);
        // nextBuoy_ advances just when a further buoy exists, so it stops at the last index. With
        // four buoys it becomes 3 when buoy 2 is reached, which is the value the treasure test
        // below waits for.
        if (const OceanBuoy* after = BuoyAt(nextBuoy_ + 1)) {
            ShowClue(*after, true);
            ++nextBuoy_;
        }
    }

    // Found once: arriving again on the cell does not restart the film.
    if (treasure_ && !treasure_->Found() && treasure_->Column() == column_ &&
        treasure_->Row() == row_ && nextBuoy_ == static_cast<int>(buoys_.size()) - 1) {
        treasure_->Find();
        for (const RefPtr<OceanCell>& cell : cells_) cell->OpenFully();
    }
}

void OceanFigure::Restart() {
    column_ = startColumn_;
    row_ = startRow_;
    SetPos(CellPos(startColumn_, startRow_));
    for (const RefPtr<OceanCell>& cell : cells_) {
        // Close comes first because Reveal ignores cells whose revealed_ flag is still set.
        cell->Close();
        cell->Reveal(startColumn_, startRow_);
    }
    for (const RefPtr<OceanBuoy>& buoy : buoys_) {
        buoy->Reset();
        // Marks a buoy on the start cell as reached again after the reset.
        buoy->Reach(startColumn_, startRow_);
    }
    direction_ = 0;
    // Buoy 0 belongs to the start, so the search begins with buoy 1.
    nextBuoy_ = 1;
    // Drops a step in progress, so Update does not walk the figure away from the start.
    moving_ = false;
}

void OceanClearButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (figure_) figure_->Restart();
}
