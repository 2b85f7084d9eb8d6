#pragma once
// The answer-check button of typing and filling exercises. The activity's
// click handler gives the verdict; the button shows it, speaks it, and goes
// back to its normal frame 5 seconds after the last verdict.

#include "framework/scene/timer_client.h"
#include "framework/widgets/state_sprite.h"

class CheckButton : public StateSprite, public TimerClient {
public:
    explicit CheckButton(POINT pos) : StateSprite(pos, true) {}

    RefCounted* CountedObject() override { return this; }

    // Speaks "wav\common\sprawdz.wav".
    void OnMouseEnter(Cursor& cursor) override;
    // State 2 and "dobrze.wav".
    void AnswerRight();
    // State 1 and "zle.wav".
    void AnswerWrong();
    // State 0 when enabled.
    void OnTimer(int elapsedMs, int value) override;

    static constexpr int kResultMs = 5000;

protected:
    // Speaks the feedback and restarts the one timer of the button.
    void ShowResult();

    RefPtr<Sound> hoverSound_;
    RefPtr<Sound> feedbackSound_;
};
