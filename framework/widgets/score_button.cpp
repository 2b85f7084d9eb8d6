/*
 * A press shows the pressed state, then builds the score screen and adds it to the screen holding
 * the button; without a request, a built screen or a holder nothing is added.
 */
#include "framework/widgets/score_button.h"

#include "framework/scene/screen.h"

ScoreButton::ScoreButton(POINT pos, RefPtr<ScoreScreenRequest> request)
    : Button(pos), request_(std::move(request)) {}

ScoreButton::~ScoreButton() = default;

void ScoreButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (!request_) return;
    RefPtr<Screen> score = request_->Build();
    if (!score) return;
    RefPtr<Sprite> parent = ParentInCurrentScreen(this);
    if (auto* holder = dynamic_cast<Screen*>(parent.get())) holder->AddChild(score);
}
