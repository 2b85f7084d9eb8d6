/*
 * Shows and speaks a verdict, then lets a timer bring back the normal state. Both verdicts end in
 * ShowResult, which plays whatever feedbackSound_ was set just before.
 */
#include "framework/widgets/check_button.h"

#include "framework/scene/scene_host.h"

void CheckButton::OnMouseEnter(Cursor& /*cursor*/) {
    hoverSound_ = MakeRef<SampleSound>("wav\\common\\sprawdz.wav", 100);
    hoverSound_->Play();
}

void CheckButton::AnswerRight() {
    if (IsEnabled()) SetState(2);
    feedbackSound_ = MakeRef<SampleSound>("dobrze.wav", 100);
    ShowResult();
}

void CheckButton::AnswerWrong() {
    if (IsEnabled()) SetState(1);
    feedbackSound_ = MakeRef<SampleSound>("zle.wav", 100);
    ShowResult();
}

void CheckButton::ShowResult() {
    StopHelpButtonSounds();
    if (feedbackSound_) feedbackSound_->Play();
    if (SceneHost* host = TheSceneHost()) {
        // Without this, a verdict given 3 seconds after another would be cleared after 2 seconds.
        host->RemoveTimers(this, -1);
        host->AddTimerOnce(this, kResultMs, -1);
    }
}

void CheckButton::OnTimer(int /*elapsedMs*/, int /*value*/) { SetStateIfEnabled(0); }
