#pragma once
// The screens of spot the difference: the first edition's plain screen and
// the second edition's, which groups its pictures in sets of ten and may end
// by itself.

#include "engine/config/registry.h"
#include "framework/scene/screen.h"

class TollwenPictScreen : public Screen {
  public:
    explicit TollwenPictScreen(Registry& config);

    // Finished: code 2 with value 13. Otherwise the children's code with
    // value 0, reported as 2 with "\TROVIK\PICT\NormalExit" set.
    int GetExitCode(int* value) override;

    bool Finished() const { return finished_; }
    void SetFinished(bool finished) { finished_ = finished; }

  private:
    Registry& config_;
    bool finished_ = false;
};

struct PictLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    // Chosen in a level menu: the module bar, else the common bar.
    bool levelMenu = false;
};

RefPtr<Screen> BuildPictScreen(Registry& config, const PictLevel& level);
RefPtr<Screen> BuildTollwenPictScreen(Registry& config, const PictLevel& level);
