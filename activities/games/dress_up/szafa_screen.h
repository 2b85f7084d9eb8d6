#pragma once
// Dress-up: fifteen pieces of clothing (three variants of five kinds) are
// dragged onto a figure beside a wardrobe. A piece released close to its
// place on the figure snaps on, otherwise it glides home; one variant of a
// kind is worn at a time.

#include <vector>

#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"

class Registry;

constexpr int kSzafaKinds = 5;
constexpr int kSzafaVariants = 3;
constexpr int kSzafaHat = 1;
constexpr int kSzafaAccessory = 3;
// A piece snaps on when released closer than this on both axes.
constexpr int kSzafaSnapDistance = 20;

// The picture name of a kind's variant for figure n, under the module folder.
String SzafaItemPictureName(int kind, int n, int variant);

// Where a piece starts and where it sits on the figure.
struct SzafaPlace {
    POINT home;
    POINT target;
};

// The places of figure n's pieces, variant by variant and within each
// variant kind by kind (entry 5v + k), from the keys of the current
// section; a missing key or an entry that is no point gives (0, 0).
std::vector<SzafaPlace> ReadSzafaPlaces(Registry& config, int n);

class SzafaItem : public PictureSprite {
  public:
    // At its home position; the picture comes with SzafaScreen::DressFigure.
    SzafaItem(int variant, int kind, POINT home, POINT target, bool setupMode);

    void OnLButtonDown(Cursor& cursor) override;
    bool OnMouseMove(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    bool ReleasesMouse(Cursor& /*cursor*/) override { return !dragging_; }
    // Glides one pixel a frame toward home on each axis.
    void Update() override;

    void StartReturning() { returning_ = true; }
    bool IsReturning() const { return returning_; }
    bool IsDragging() const { return dragging_; }
    int Variant() const { return variant_; }
    int Kind() const { return kind_; }
    POINT Home() const { return home_; }
    POINT Target() const { return target_; }

  private:
    RefPtr<Sound> okSound_;
    RefPtr<Sound> wrongSound_;
    POINT home_;
    POINT lastPointer_{0, 0};
    POINT pressPoint_{0, 0};
    POINT target_;
    bool returning_ = false;
    bool dragging_ = false;
    int variant_;
    int kind_;
    bool setupMode_;
};

class SzafaScreen : public Screen {
  public:
    // The exit flags of the section: OldControlMode and NormalExit.
    SzafaScreen(bool oldControlMode, bool normalExit);
    ~SzafaScreen() override;

    // With OldControlMode the plain answer; else the code with value 0,
    // reported as 2 with NormalExit.
    int GetExitCode(int* value) override;
    // The screen's start, then the intro sound.
    void Start() override;

    void AddItem(const RefPtr<SzafaItem>& item);
    void SetFigureSprite(const RefPtr<PictureSprite>& sprite);
    void DressFigure(int n);
    // Every item of the kind with another variant starts home.
    void SendKindHome(int variant, int kind);
    // Hats and accessories over everything else.
    void RaiseTopLayers();

    const std::vector<RefPtr<SzafaItem>>& Items() const { return items_; }
    const RefPtr<PictureSprite>& FigureSprite() const { return figure_; }
    int Figure() const { return n_; }
    const RefPtr<Sound>& IntroSound() const { return intro_; }

  private:
    std::vector<RefPtr<SzafaItem>> items_;
    RefPtr<PictureSprite> figure_;
    int n_ = 0;
    RefPtr<Sound> intro_;
    bool oldControlMode_;
    bool normalExit_;
};

class SzafaModule : public ScreenModule {
  public:
    // n: the figure number.
    SzafaModule(Registry& config, const String& name, int n);

    int FigureNumber() const { return n_; }

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
    int n_;
};
