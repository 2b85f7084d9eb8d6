/*
 * Turns clicks and arrow keys into single steps of the figure and reports a finished level through
 * the exit code.
 */
#include "activities/games/ocean_map/ocean_screen.h"

#include <cstdlib>

#include "framework/scene/cursor.h"
#include "framework/scene/scene_host.h"

OceanScreen::OceanScreen(bool normalExit)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), normalExit_(normalExit) {}

int OceanScreen::GetExitCode(int* value) {
    // In this mode finished_ has no effect on the exit code.
    if (normalExit_) return Screen::GetExitCode(value);
    if (finished_) {
        *value = 13;
        return 2;
    }
    int childValue = 0;
    const int code = Screen::GetExitCode(&childValue);
    *value = 0;
    return code;
}

void OceanScreen::OnLButtonDown(Cursor& cursor) {
    Screen::OnLButtonDown(cursor);
    if (!figure_) return;
    const POINT at = figure_->GetPos();
    const POINT press = cursor.GetPos();
    const int dx = at.x - press.x;
    const int dy = at.y - press.y;
    // The longer distance picks the axis: a figure at (100, 100) and a click at (300, 150) give dx
    // = -200 and dy = -50, so it goes right. Equal distances move it vertically.
    if (std::abs(dx) > std::abs(dy))
        figure_->Move(dx > 0 ? kKeyLeft : kKeyRight);
    else
        figure_->Move(dy > 0 ? kKeyUp : kKeyDown);
}

void OceanScreen::OnKeyDown(int virtualKey) {
    Screen::OnKeyDown(virtualKey);
    if (figure_ && virtualKey >= kKeyLeft && virtualKey <= kKeyDown) figure_->Move(virtualKey);
}
