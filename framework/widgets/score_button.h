#pragma once
// The button that opens the score screen of a module over the current screen.

#include "engine/config/strings.h"
#include "framework/widgets/state_sprite.h"

class Screen;

// What the score screen is made of: the module's name, its table and four
// numbers, all passed on unchanged. The score screens make it concrete.
class ScoreScreenRequest : public RefCounted {
public:
    ScoreScreenRequest(String moduleName, RefPtr<RefCounted> table, int a, int b, int c, int d)
        : moduleName_(std::move(moduleName)), table_(std::move(table)), values_{a, b, c, d} {}

    // The score screen, or null when none can be made.
    virtual RefPtr<Screen> Build() = 0;

    String moduleName_;
    RefPtr<RefCounted> table_;
    int values_[4];
};

class ScoreButton : public Button {
public:
    ScoreButton(POINT pos, RefPtr<ScoreScreenRequest> request);
    ~ScoreButton() override;

    // Pressed, then the score screen is added to the screen holding the button.
    void OnLButtonDown(Cursor& cursor) override;

    const RefPtr<ScoreScreenRequest>& Request() const { return request_; }

protected:
    RefPtr<ScoreScreenRequest> request_;
};
