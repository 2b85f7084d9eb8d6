#pragma once
// Paint pots and mixing fields: pressing a colour button turns the pointer
// into that colour, and letting go over a field that accepts the colour
// shows its mixed picture. A demonstration film plays when the screen opens;
// two mode buttons start it again or stop it.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class MixModeButton;

class MixScreen : public Screen {
  public:
    // The film plays at filmAt; colour numbers run 1 .. coloursCount.
    MixScreen(int width, int height, int coloursCount, POINT filmAt);

    // The film over "Back2Pos" in place of the help button; nothing while
    // one is shown.
    void ShowFilm();
    // The help button in place of the film; nothing while none is shown.
    void EndFilm();
    // A field accepted its colour; the third one is cheered.
    void CountAccepted();

    // The pointer drops its colour before the button-up goes on.
    void OnLButtonUp(Cursor& cursor) override;
    // A film that finished ends.
    void Update() override;

    void SetCurrentModeButton(RefPtr<MixModeButton> button) { currentMode_ = std::move(button); }
    const RefPtr<MixModeButton>& CurrentModeButton() const { return currentMode_; }
    bool FilmShown() const { return filmShown_; }
    int Accepted() const { return accepted_; }
    int ColoursCount() const { return coloursCount_; }
    const RefPtr<PictureSprite>& Film() const { return film_; }
    const RefPtr<Sound>& Bravo() const { return bravo_; }

  private:
    RefPtr<MixModeButton> currentMode_;
    RefPtr<PictureSprite> film_;
    RefPtr<Sound> bravo_;
    bool filmShown_ = false;
    int accepted_ = 0;
    int coloursCount_;
    POINT filmAt_;
};

// One mixing field; it accepts one colour number.
class MixSprite : public PictureSprite {
  public:
    MixSprite(POINT pos, MixScreen& screen, int index, int accepted);

    void OnMouseEnter(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    // Judges the shape the pointer had when it came over the field.
    void MixDrop(Cursor& cursor);

    bool IsDone() const { return done_; }
    int AcceptedColour() const { return accepted_; }

  private:
    WeakRef screen_;
    int index_;
    int accepted_;
    bool done_ = false;
    int enteredShape_ = 0;
    RefPtr<Sound> ok_;
    RefPtr<Sound> no_;
    RefPtr<Sound> disc_;
};

class MixColourButton : public Button {
  public:
    MixColourButton(POINT pos, MixScreen& screen, int index);

    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;

  private:
    WeakRef screen_;
    int index_;
};

class MixModeButton : public Button {
  public:
    // Mode 1 plays the film, mode 0 stops it.
    MixModeButton(POINT pos, MixScreen& screen, int mode);

    void SetOther(MixModeButton& other) { other_ = WeakRef::FromObject(&other); }

    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;

    int Mode() const { return mode_; }
    const RefPtr<Sound>& HoverSound() const { return hoverSound_; }

  private:
    WeakRef screen_;
    WeakRef other_;
    int mode_;
    RefPtr<Sound> hoverSound_;
};

// The cursor's number of shapes (1 for a cursor of one picture).
int CursorShapeCount(Cursor& cursor);

// Makes "\TROVIK\MIX" current and "MIX" the module folder.
RefPtr<Screen> BuildMixScreen(Registry& config);

class MixModule : public ScreenModule {
  public:
    MixModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildMixScreen(config_); }

  private:
    Registry& config_;
};
