#pragma once
// The labyrinth screens: the first edition's, and the second edition's in
// sets of five mazes with a section per set.

#include "activities/games/labyrinth/lab_sprites.h"
#include "engine/config/registry.h"
#include "framework/scene/screen.h"

struct LabLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    // Chosen in a level menu: the module bar, else the common bar.
    bool levelMenu = false;
};

RefPtr<Screen> BuildLabScreen(Registry& config, const LabLevel& level);

// Ends with code 2 and value 13 once Kai is reached with "FrameAtEnd".
class TollwenLabScreen : public Screen {
  public:
    explicit TollwenLabScreen(Registry& config);

    // Finished: code 2 with value 13. Otherwise the children's code with
    // value 0, reported as 2 with "\TROVIK\LAB\NormalExit" set.
    int GetExitCode(int* value) override;

    bool Finished() const { return finished_; }
    void SetFinished(bool finished) { finished_ = finished; }

  private:
    Registry& config_;
    bool finished_ = false;
};

// The second edition's ball: four films with "4Directions", and the end of
// the screen at Kai with "FrameAtEnd".
class TollwenKulaSprite : public KulaSprite {
  public:
    TollwenKulaSprite(Registry& config, RefPtr<LabGrid> grid, RefPtr<LabTrapezoid> floor,
                      RefPtr<FrameList> frames, RefPtr<RollFrameIndex> index,
                      RefPtr<Sound> rollSound, TollwenLabScreen* screen);

    bool CheckGoal() override;

  protected:
    int FilmEntry(POINT vector) override;

  private:
    Registry& config_;
    TollwenLabScreen* screen_;
};

RefPtr<Screen> BuildTollwenLabScreen(Registry& config, const LabLevel& level);
