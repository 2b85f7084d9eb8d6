/*
 * A screen that holds the ocean game's figure, steers it from mouse and keyboard, and can end the
 * level once the treasure's film has played.
 */
#pragma once

#include "activities/games/ocean_map/ocean_sprites.h"
#include "framework/scene/screen.h"

class OceanScreen : public Screen {
  public:
    explicit OceanScreen(bool normalExit);

    void SetFigure(RefPtr<OceanFigure> figure) { figure_ = std::move(figure); }
    // The treasure's film has played.
    void SetFinished() { finished_ = true; }

    int GetExitCode(int* value) override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnKeyDown(int virtualKey) override;

    bool Finished() const { return finished_; }
    const RefPtr<OceanFigure>& Figure() const { return figure_; }

  private:
    bool finished_ = false;
    RefPtr<OceanFigure> figure_;
    // When set, GetExitCode leaves the result to Screen and ignores finished_.
    bool normalExit_;
};
