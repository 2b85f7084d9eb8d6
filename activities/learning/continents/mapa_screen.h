#pragma once
// The continents map: the child picks a continent's name on a button, then
// clicks that continent on the map; seven continents found end the game.

#include <array>
#include <vector>

#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

constexpr int kContinents = 7;

struct MapaSettings {
    bool welcome = false;
    bool oldControlMode = false;
    bool normalExit = false;
};

class MapaButton;

class MapaScreen : public Screen {
  public:
    explicit MapaScreen(const MapaSettings& settings);

    // The name button of its number, with its found flag cleared.
    void AddNameButton(RefPtr<MapaButton> button);
    // The name button n lights up, every other goes dark.
    void Select(int n);
    // Whether continent n is the chosen name; a first find is counted and named.
    bool Accept(int n);

    int GetExitCode(int* value) override;
    void Start() override;
    void Stop() override;
    void Update() override;

    int Selected() const { return selected_; }
    int FoundCount() const { return foundCount_; }
    int LastFound() const { return lastFound_; }
    bool Finished() const { return finished_; }
    const RefPtr<Sound>& WelcomeSound() const { return welcome_; }

  private:
    int selected_ = -1;
    int foundCount_ = 0;
    int lastFound_ = -1;
    std::vector<RefPtr<MapaButton>> buttons_;
    std::vector<bool> found_;
    std::array<RefPtr<Sound>, kContinents> names_;
    bool finished_ = false;
    RefPtr<Sound> welcome_;
    MapaSettings settings_;
};

class MapaButton : public StateSprite {
  public:
    MapaButton(POINT pos, int number);

    void SetOwner(MapaScreen* screen);
    void SetLit(bool lit) { lit_ = lit; }

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    int Number() const { return number_; }
    bool Lit() const { return lit_; }

  private:
    int number_;
    bool lit_ = false;
    WeakRef owner_;
};

class ContinentSprite : public StateSprite {
  public:
    ContinentSprite(POINT pos, int number);

    void SetOwner(MapaScreen* screen);
    void OnLButtonDown(Cursor& cursor) override;

    int Number() const { return number_; }
    const RefPtr<Sound>& OwnSound() const { return sound_; }

  private:
    int number_;
    RefPtr<Sound> sound_;
    WeakRef owner_;
};
