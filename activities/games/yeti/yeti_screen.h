#pragma once
// The yeti hunt: the yeti shows up behind the rocks in one of five forms;
// each form caught fills one place of the body panel, and when all five are
// caught the whole yeti plays and the activity ends.

#include <functional>
#include <vector>

#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

constexpr int kYetiForms = 5;

struct YetiSettings {
    POINT readyPosBack{464, -16};
    bool welcome = false;
    bool oldControlMode = false;
    bool normalExit = false;
};

class YetiScreen : public Screen {
  public:
    // Opens and starts the whole-body film; null when it does not open.
    using FilmOpener = std::function<RefPtr<Picture>()>;

    YetiScreen(const YetiSettings& settings, FilmOpener wholeBody);

    // The panel back (may be null) and one state sprite per form.
    void BuildReadyArea(RefPtr<Sprite> panelBack, std::vector<RefPtr<StateSprite>> readyParts);
    // Shows the caught part; the fifth starts the ending.
    void PartCaught(int form);

    int GetExitCode(int* value) override;
    void Start() override;
    void Stop() override;
    void Update() override;

    int CaughtCount() const { return caughtCount_; }
    bool Finished() const { return finished_; }
    const RefPtr<PictureSprite>& WholeBody() const { return wholeBody_; }
    const std::vector<RefPtr<StateSprite>>& ReadyParts() const { return readyParts_; }
    const RefPtr<Sound>& WelcomeSound() const { return welcome_; }

  private:
    int caughtCount_ = 0;
    std::vector<RefPtr<StateSprite>> readyParts_;
    RefPtr<Sprite> panelBack_;
    RefPtr<PictureSprite> wholeBody_;
    RefPtr<Sound> welcome_;
    RefPtr<Sound> yetiSound_;
    bool finished_ = false;
    YetiSettings settings_;
    FilmOpener openWholeBody_;
};

class YetiSprite : public StateSprite {
  public:
    static constexpr int kWaitTarget = 150;

    // places and modes are paired by index; a place without a mode uses 0.
    YetiSprite(std::vector<POINT> places, std::vector<int> modes);

    // The screen told of every catch.
    void SetOwner(YetiScreen* screen);
    // A random place and a random form not yet caught.
    void Appear();

    void Update() override;
    void OnLButtonDown(Cursor& cursor) override;

    int Form() const { return form_; }
    int CaughtCount() const { return caughtCount_; }
    int WaitTicks() const { return waitTicks_; }
    bool IsFree(int form) const { return (freeForms_ & (1u << form)) != 0; }

  private:
    int waitTicks_ = 0;
    int waitTarget_ = kWaitTarget;
    int form_ = 0;
    int caughtCount_ = 0;
    std::vector<POINT> places_;
    std::vector<int> modes_;
    unsigned freeForms_ = (1u << kYetiForms) - 1;
    RefPtr<Sound> flash_;
    WeakRef owner_;
};
