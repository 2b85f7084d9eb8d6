#pragma once
// The labyrinth's sprites: the rolling ball, the mask that covers it and
// takes the clicks, and the finish frame with its film.

#include "activities/games/labyrinth/lab_grid.h"
#include "engine/sound/sound.h"
#include "engine/video/video_picture.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/time_base.h"
#include "framework/widgets/picture_sprite.h"

// The ball film's frame follows the ball's position, not the time.
class RollFrameIndex : public TimeBase {
  public:
    explicit RollFrameIndex(int frameCount) : TimeBase(0), frameCount_(frameCount) {}

    int CurrentFrame() override { return index_; }
    int CurrentStep() override { return index_; }
    int SequencePosition() override { return index_; }
    int TotalSteps() override { return -1; }
    bool IsFinished() override { return false; }

    // truncate((x + y + 640) * 0.25) modulo the frame count.
    void Follow(POINT board);
    int FrameCount() const { return frameCount_; }
    int Index() const { return index_; }

    static constexpr double kFactor = 0.25;

  private:
    int frameCount_;
    int index_ = 0;
};

// The frames of a frame-addressable film.
class LabClipFrames : public RefCounted, public FrameSource {
  public:
    explicit LabClipFrames(RefPtr<FrameVideoPicture> clip) : clip_(std::move(clip)) {}

    int Count() override;
    void SetIndex(int index) override;
    int GetIndex() override { return index_; }
    RefPtr<Picture> GetFrame(int index) override;
    RefCounted* CountedObject() override { return this; }

  private:
    RefPtr<FrameVideoPicture> clip_;
    int index_ = 0;
};

// The film opened frame by frame, prepared and keyed from its pixel at
// (0, 0); null when it does not open.
RefPtr<FrameVideoPicture> OpenLabClip(const char* name);
// The film's frames chosen by the index, with the ball's hotspot (13, 13).
RefPtr<Picture> MakeBallPicture(const RefPtr<FrameVideoPicture>& clip,
                                const RefPtr<RollFrameIndex>& index);

// The names by which the labyrinth's elements find each other.
struct LabNames {
    const char* ball = "KulaSprite";
    const char* mask = "MaskSprite";
    const char* frame = "FrameSprite";
};

class MaskSprite : public PictureSprite {
  public:
    MaskSprite(RefPtr<SurfacePicture> mask, RefPtr<LabTrapezoid> floor, RefPtr<LabTrapezoid> walls,
               RefPtr<LabGrid> grid, const LabNames& names);

    // The cell under the pointer, through the wall mapping; a free cell
    // becomes the ball's target.
    void OnLButtonDown(Cursor& cursor) override;
    // The mask's part over the cell (3 pixels more on each side), keyed.
    void DrawCell(LabCell cell);

  private:
    RefPtr<SurfacePicture> mask_;
    RefPtr<LabTrapezoid> floor_;
    RefPtr<LabTrapezoid> walls_;
    RefPtr<LabGrid> grid_;
    LabNames names_;
};

class KulaSprite : public PictureSprite {
  public:
    KulaSprite(RefPtr<LabGrid> grid, RefPtr<LabTrapezoid> floor, RefPtr<FrameList> frames,
               RefPtr<RollFrameIndex> index, RefPtr<Sound> rollSound, const LabNames& names);

    // Ignored while the goal is reached.
    void SetTarget(LabCell cell);
    void Reset();
    // Whether the ball is in Kai's cell; the first time it shows the frame.
    virtual bool CheckGoal();
    void Place();
    // The next cell from (c, r) along the vector: the dominant axis first
    // (vertical on a tie), then the other, else the cell itself.
    LabCell NextCell(LabCell from, POINT vector) const;
    void StartStep(POINT vector);

    void Update() override;
    // The ball between the mask's cells around it.
    void Draw() override;

    POINT Position() const { return pos_; }
    POINT Target() const { return target_; }
    POINT StepEnd() const { return stepEnd_; }
    int StepDuration() const { return duration_; }
    bool GoalReached() const { return goal_; }
    LabCell Cell() const { return grid_->CellOf(pos_); }
    const RefPtr<FrameList>& Frames() const { return frames_; }

    static constexpr int kMsPerPixel = 8;

  protected:
    // The ball film's entry for a step along the vector.
    virtual int FilmEntry(POINT vector);
    void ShowFinishFrame();

    RefPtr<LabGrid> grid_;
    RefPtr<LabTrapezoid> floor_;
    RefPtr<FrameList> frames_;
    RefPtr<RollFrameIndex> index_;
    RefPtr<Sound> rollSound_;
    LabNames names_;
    POINT pos_{};
    POINT target_{};
    POINT stepEnd_{};
    POINT stepStart_{};
    DWORD stepTime_ = 0;
    int duration_ = 0;
    bool goal_ = false;
};

class FrameSprite : public PictureSprite {
  public:
    FrameSprite(POINT pos, RefPtr<Picture> picture, const LabNames& names);

    // Showing it starts its film from the first frame.
    void SetActive(bool active) override;
    // After the film the frame closes and the ball starts again.
    void Update() override;
    void OnLButtonDown(Cursor& cursor) override;

  private:
    void Close();
    LabNames names_;
};

// Shows or hides a sprite and whether it is drawn.
void ShowLabSprite(Sprite* sprite, bool shown);

// The figure's bitmap keyed from (0, 0), mirrored left-right when
// (x - 320) * direction >= 1, with the offset as hotspot; null when missing.
RefPtr<Picture> MakeLabCharacter(const char* name, int direction, int x, POINT offset);
