#pragma once
// Film screens: a film centred on a background with a line of subtitles at
// the top, a switch that hides or shows them and a button that leaves; and
// the numbered film sequence in which films alternate with two-choice menus.

#include "engine/config/registry.h"
#include "framework/modules/module.h"
#include "framework/modules/module_factory.h"

class FilmScreenFactory : public ScreenFactory {
  public:
    FilmScreenFactory(Registry& config, const String& film, const String& subtitles)
        : config_(config), film_(film), subtitles_(subtitles) {}
    // Null when the film does not open.
    RefPtr<Screen> CreateScreen() override;

    const String& Film() const { return film_; }
    const String& SubtitleFile() const { return subtitles_; }

  private:
    Registry& config_;
    String film_;
    String subtitles_;
};

class IntroFilmModule : public Module {
  public:
    IntroFilmModule(Registry& config, const String& film, const String& subtitles)
        : config_(config), film_(film), subtitles_(subtitles) {}
    // Null when the film does not open.
    RefPtr<Screen> CreateScreen() override;
    void Start(int) override {}

    const String& Film() const { return film_; }
    const String& SubtitleFile() const { return subtitles_; }

  private:
    Registry& config_;
    String film_;
    String subtitles_;
};

// The background and the menu button of the common bar.
RefPtr<Screen> MakeFilmScreen(Registry& config);
// A please-wait step over film n of the sequence.
RefPtr<Module> MakeIntroFilmStep(Registry& config, int n);
// Film 1, then for every element of "\TROVIK\FILM\InterScreenDesc" its
// two-choice menu and the next film. Leaves "\TROVIK\FILM" the current section.
RefPtr<Module> BuildFilmSequence(Registry& config, const ModuleMakers& makers);
