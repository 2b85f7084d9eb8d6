#pragma once
// BuildModule turns one configuration list into a module tree: element 0 is
// a numeric module id, the elements after it that id's parameters. The
// factory combines the module kinds itself (sequences, sets, loading
// wrappers, the flows); the modules of activities, menus, logos and splash
// screens come from makers that their own parts of the program register in
// the table below. A kind without a maker builds no module.

#include <array>
#include <functional>

#include "engine/config/registry_values.h"
#include "framework/modules/module.h"

class Registry;

// The kinds the factory needs from elsewhere, with the maker arguments each
// one is given (fields of ModuleMakerArgs not named are left at their
// defaults).
enum class ModuleKind {
    // Level activities: first, last.
    kAnimkiModule,
    kScenkiModule,
    kPuzzleModule,
    kTeachTestModule,
    kColorModule,
    kLabModule,
    kPictModule,
    kPiecesModule,
    kTollwenAnimkiModule,
    kTollwenLabModule,
    kTollwenPictModule,
    kTollwenPiecesModule,
    kPlanModule,
    kTeacherMenuModule,
    // Not in the table of ids: the crossword level that the films' two-choice
    // menu offers (type 5); first, last.
    kCrossModule,
    // first, last, and the name the factory gives ("wzorykolory", "hej", "tangram").
    kWzoryKoloryModule,
    kBPuzzleModule,
    kTangramModule,
    // first 1, last 12, number: the module's own number.
    kZabaModule,
    // name, first, last.
    kOceanModule,
    // No arguments.
    kDictModule,
    kWwwEditModule,
    kFunnyModule,
    kFunnyColorModule,
    kFunnyAlphabetModule,
    kKwadratModule,
    kZegarModule,
    kLiczenieModule,
    kZbioryModule,
    kScrollCreditsModule,
    // name ("mix", "nutki").
    kMixModule,
    kNutyModule,
    // name.
    kMuzykaGrajkiModule,
    kMuzykaAlfabetModule,
    kMuzykaSamograjModule,
    kMuzykaAngielskiModule,
    kHasloModule,
    kYetiModule,
    kMapaModule,
    kInfoScreenModule,
    kInfoPagesModule,
    kLanguageChoiceModule,
    // name, number.
    kSzafaModule,
    // inner (the level module), word, flag, number (the level menu's n).
    kLevelMenuModule,
    // inner, word, flag.
    kLevelChoiceModule,
    // inner: the ModuleSet of the menu's entries (LaunchMainMenu).
    kMainMenu,
    // name: the section text or section; inner: the ModuleSet (LaunchStoryMenu,
    // LaunchSectionMenu, LaunchDinoMenu).
    kStoryMenu,
    kSectionMenu,
    kDinoMenu,
    // No arguments (LaunchSubMenu, BuildFilmSequence).
    kSubMenu,
    kFilmSequence,
    // name, endFlags, duration (MakePictureLogo, MakeFilmLogo).
    kPictureLogo,
    kFilmLogo,
    kCount
};

enum class ScreenFactoryKind {
    // name: the film; text: the subtitle file.
    kFilmScreenFactory,
    // A SplashScreenFactory over a PictureItem of name: text the sound (may
    // be empty), endFlags, duration, exitCode, fillColour.
    kPictureSplash,
    // A FunctionScreenFactory of CreateChinolScreen; no arguments.
    kChinolScreen,
    kCount
};

struct ModuleMakerArgs {
    String name;
    String text;
    int first = 0;
    int last = 0;
    int number = 0;
    String word;
    int flag = 0;
    int endFlags = 0;
    int duration = 0;
    int exitCode = 0;
    int fillColour = 0;
    RefPtr<Module> inner;
};

using ModuleMaker = std::function<RefPtr<Module>(Registry& config, const ModuleMakerArgs& args)>;
using ScreenFactoryMaker =
    std::function<RefPtr<ScreenFactory>(Registry& config, const ModuleMakerArgs& args)>;

class ModuleMakers {
  public:
    void Register(ModuleKind kind, ModuleMaker maker);
    void Register(ScreenFactoryKind kind, ScreenFactoryMaker maker);
    bool Has(ModuleKind kind) const;
    bool Has(ScreenFactoryKind kind) const;
    // Null without a maker.
    RefPtr<Module> Make(ModuleKind kind, Registry& config, const ModuleMakerArgs& args) const;
    RefPtr<ScreenFactory> Make(ScreenFactoryKind kind, Registry& config,
                               const ModuleMakerArgs& args) const;
    void Clear();

  private:
    std::array<ModuleMaker, static_cast<size_t>(ModuleKind::kCount)> modules_;
    std::array<ScreenFactoryMaker, static_cast<size_t>(ScreenFactoryKind::kCount)> factories_;
};

// The program's table, filled at start-up.
ModuleMakers& TheModuleMakers();

// The module of a list, or null (an unknown id, an empty list, a kind
// without a maker). A flow whose entry list is already being built, further
// up the same build, builds no module, and neither does a list nested deeper
// than real trees go, so configuration that names itself cannot recurse
// without end (also through makers that call BuildModule).
RefPtr<Module> BuildModule(Registry& config, const RegistryValueList& list);
RefPtr<Module> BuildModule(Registry& config, const RegistryValueList& list,
                           const ModuleMakers& makers);
