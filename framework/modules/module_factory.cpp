/*
 * Turns a nested configuration list into a tree of modules. The first element of a list is a type
 * number that picks the case in Factory::Build; the elements after it are texts, numbers or
 * further lists. Activities, menus and logos come from registered makers, while sequences and
 * waiting wrappers are made here. Section flows read more lists from the store and lead back to
 * Build, so the depth and the keys being built are kept in shared state to end recursion.
 */
#include "framework/modules/module_factory.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"

void ModuleMakers::Register(ModuleKind kind, ModuleMaker maker) {
    modules_[static_cast<size_t>(kind)] = std::move(maker);
}

void ModuleMakers::Register(ScreenFactoryKind kind, ScreenFactoryMaker maker) {
    factories_[static_cast<size_t>(kind)] = std::move(maker);
}

bool ModuleMakers::Has(ModuleKind kind) const {
    return static_cast<bool>(modules_[static_cast<size_t>(kind)]);
}

bool ModuleMakers::Has(ScreenFactoryKind kind) const {
    return static_cast<bool>(factories_[static_cast<size_t>(kind)]);
}

// Null for a kind with no maker. The builders below count on that to drop the step instead of
// wrapping an empty one.
RefPtr<Module> ModuleMakers::Make(ModuleKind kind, Registry& config,
                                  const ModuleMakerArgs& args) const {
    const ModuleMaker& maker = modules_[static_cast<size_t>(kind)];
    return maker ? maker(config, args) : RefPtr<Module>();
}

RefPtr<ScreenFactory> ModuleMakers::Make(ScreenFactoryKind kind, Registry& config,
                                         const ModuleMakerArgs& args) const {
    const ScreenFactoryMaker& maker = factories_[static_cast<size_t>(kind)];
    return maker ? maker(config, args) : RefPtr<ScreenFactory>();
}

void ModuleMakers::Clear() {
    for (auto& m : modules_) m = nullptr;
    for (auto& f : factories_) f = nullptr;
}

// Created at the first call, so makers can also be registered during static initialisation,
// whatever the order of the source files.
ModuleMakers& TheModuleMakers() {
    static ModuleMakers makers;
    return makers;
}

namespace {


// With section MUSIC and name Logo the key is \TROVIK\MUSIC\Logo.
String SectionKey(const String& section, const char* name) {
    return String(std::string("\\TROVIK\\") + section.Str() + "\\" + name);
}

// Deeper nesting builds no module. Configuration text nests lists at most
// 256 deep, and every level of modules takes two of them, so real trees stay
// far below; makers that build lists of their own call BuildModule again and
// count on.
constexpr int kMaxModuleDepth = 200;

// Shared by nested BuildModule calls (the main thread builds every tree).
struct BuildState {
    // Build calls now running, nested factories included; back at 0 when the outermost one
    // returns.
    int depth = 0;
    std::vector<String> building;
};

BuildState& State() {
    static BuildState state;
    return state;
}

// Lives for one BuildModule call. The waiting wrappers it makes keep the reference to the store,
// so the store must outlive the finished tree and not just the factory.
class Factory {
  public:
    Factory(Registry& config, const ModuleMakers& makers) : config_(config), makers_(makers) {}

    RefPtr<Module> Build(const RegistryValueList& list);

  private:
    // Keys of entry lists being built further up; RAII so an early return
    // cannot leave one behind.
    class KeyGuard {
      public:
        KeyGuard(std::vector<String>& keys, const String& key) : keys_(keys) {
            for (const String& k : keys_) {
                // The key belongs to an outer guard, so entered_ stays false and the destructor
                // removes nothing. Case is ignored: Zoo inside ZOO counts as the same section.
                if (CompareNamesNoCase(k.c_str(), key.c_str()) == 0) return;
            }
            keys_.push_back(key);
            entered_ = true;
        }
        ~KeyGuard() {
            if (entered_) keys_.pop_back();
        }
        KeyGuard(const KeyGuard&) = delete;
        KeyGuard& operator=(const KeyGuard&) = delete;
        bool Entered() const { return entered_; }

      private:
        std::vector<String>& keys_;
        bool entered_ = false;
    };

    RefPtr<Module> Make(ModuleKind kind, ModuleMakerArgs args = {}) {
        return makers_.Make(kind, config_, args);
    }
    RefPtr<Module> Named(ModuleKind kind, const String& name) {
        ModuleMakerArgs args;
        args.name = name;
        return Make(kind, std::move(args));
    }
    // firstAt is the index of the first level and the last level follows it: {2, 1, 12} gives
    // first 1 and last 12. A null name leaves the field as ModuleMakerArgs sets it up.
    RefPtr<Module> Levels(ModuleKind kind, const RegistryValueList& list, size_t firstAt = 1,
                          const char* name = nullptr) {
        ModuleMakerArgs args;
        args.first = ListInt(list, firstAt);
        args.last = ListInt(list, firstAt + 1);
        if (name) args.name = name;
        return Make(kind, std::move(args));
    }
    RefPtr<Module> Sfm(ScreenFactoryKind kind, ModuleMakerArgs args = {}) {
        RefPtr<ScreenFactory> factory = makers_.Make(kind, config_, args);
        if (!factory) return nullptr;
        return MakeRef<ScreenFactoryModule>(std::move(factory));
    }

    // Null stays null here and in Aw, LevelMenu and LevelChoice, so a missing maker shows through
    // all the wrapping: without a kLabModule maker, type 16 builds nothing rather than a waiting
    // screen with nothing behind it.
    RefPtr<Module> Pw(RefPtr<Module> m) {
        if (!m) return nullptr;
        return MakeRef<PleaseWaitModule>(config_, std::move(m));
    }
    RefPtr<Module> Aw(RefPtr<Module> m, const String& picture, int parameter) {
        if (!m) return nullptr;
        return MakeRef<ActiveWaitingModule>(config_, std::move(m), picture, parameter);
    }
    bool ActiveLoading() { return config_.GetInt("\\TROVIK\\ActiveLoadingOn", 0) != 0; }
    // The choice is made while the tree is built; changing ActiveLoadingOn later does not affect a
    // finished tree. The picture and parameter are used by the active screen alone.
    RefPtr<Module> AwOrPw(RefPtr<Module> m, const String& picture, int parameter) {
        return ActiveLoading() ? Aw(std::move(m), picture, parameter) : Pw(std::move(m));
    }
    // The level module becomes the menu's inner one. Callers put Pw around the result, so that
    // waiting screen comes before the menu.
    RefPtr<Module> LevelMenu(RefPtr<Module> m, const char* word, int flag, int n) {
        if (!m) return nullptr;
        ModuleMakerArgs args;
        args.inner = std::move(m);
        args.word = word;
        args.flag = flag;
        args.number = n;
        return Make(ModuleKind::kLevelMenuModule, std::move(args));
    }
    RefPtr<Module> LevelChoice(RefPtr<Module> m, const char* word, int flag) {
        if (!m) return nullptr;
        ModuleMakerArgs args;
        args.inner = std::move(m);
        args.word = word;
        args.flag = flag;
        return Make(ModuleKind::kLevelChoiceModule, std::move(args));
    }
    RefPtr<Module> Logo(ModuleKind kind, const String& name, int endFlags) {
        ModuleMakerArgs args;
        args.name = name;
        args.endFlags = endFlags;
        args.duration = 2000;
        return Make(kind, std::move(args));
    }

    // Every element built in order, the empty entries kept in their places.
    void AddLists(ModuleList& to, const RegistryValueList& lists) {
        for (const auto& element : lists) to.AddChild(Build(NodeAsList(element.get(), {})));
    }
    // Takes the child lists themselves, not the entry with its type number: type 40 passes its
    // element 1, the section flows a list from the store. The result is never null, even for an
    // empty list.
    template <class List>
    RefPtr<Module> ListOf(const RegistryValueList& lists) {
        auto result = MakeRef<List>(true);
        AddLists(*result, lists);
        return result;
    }

    RefPtr<Module> Films(const RegistryValueList& list);
    RefPtr<Module> InteractiveMovie();
    RefPtr<Module> Credits(const String& picture);
    void AddLogos(LinearSequence& to, const String& key, ModuleKind kind, int endFlags);
    // The menu of kind over a ModuleSet of the lists of modulesKey, with its name.
    RefPtr<Module> Menu(ModuleKind kind, const String& name, const String& modulesKey);
    RefPtr<Module> RootFlow();
    RefPtr<Module> StoryFlow(const String& section);
    RefPtr<Module> SectionFlow(const String& section);
    RefPtr<Module> DinoFlow(const String& section);

    Registry& config_;
    const ModuleMakers& makers_;
    // A reference to the shared list, so a factory made by a nested BuildModule call sees the keys
    // guarded by the outer one.
    std::vector<String>& building_ = State().building;
};

RefPtr<Module> Factory::Build(const RegistryValueList& l) {
    if (l.empty() || State().depth >= kMaxModuleDepth) return nullptr;
    // Declared after the check, so a refused call is not counted; the destructor lowers the count
    // at every return of the switch.
    struct Depth {
        Depth() { ++State().depth; }
        ~Depth() { --State().depth; }
    } depth;
    using K = ModuleKind;
    switch (ListInt(l, 0)) {
        case -1: {
            RefPtr<Module> inner = Build(ListList(l, 3));
            // A module holds one alias. In {-1, A, B, {-1, C, D, {8}}} the inner call sets C to D
            // first, and the outer one then replaces it with A to B.
            if (inner) inner->SetAlias(ListText(l, 1), ListText(l, 2));
            return inner;
        }
        case 0:
            return RootFlow();
        case 1:
            return Make(K::kFilmSequence);
        case 2:
            return Levels(K::kAnimkiModule, l);
        case 3:
            return Levels(K::kScenkiModule, l);
        case 4:
            return Films(l);
        case 5:
            return Levels(K::kPuzzleModule, l);
        case 6:
            return Levels(K::kTeachTestModule, l);
        case 7:
            return Levels(K::kColorModule, l);
        case 8:
            return Pw(Make(K::kDictModule));
        case 10:
            return Levels(K::kLabModule, l);
        case 11: {
            // Inverted: a non-zero difficultyModeOff gives flag 0, a missing or zero one gives 1.
            const int flag = config_.GetInt("\\TROVIK\\ANIMKI\\difficultyModeOff", 0) != 0 ? 0 : 1;
            return Pw(LevelMenu(Levels(K::kAnimkiModule, l), "animki", flag, 0));
        }
        case 12:
            return Pw(LevelMenu(Levels(K::kPuzzleModule, l), "puzzle", 1, 0));
        case 13:
            return Levels(K::kPictModule, l);
        case 14:
            return Pw(LevelMenu(Levels(K::kColorModule, l), "color", 0, 0));
        case 15:
            return Pw(LevelMenu(Levels(K::kPictModule, l), "pict", 0, 0));
        case 16:
            return Pw(LevelMenu(Levels(K::kLabModule, l), "lab", 0, 0));
        case 17:
            return Pw(LevelMenu(Levels(K::kTeachTestModule, l), "teacher", 0, 0));
        case 18:
            return Make(K::kWwwEditModule);
        case 19:
            return Pw(LevelMenu(Levels(K::kPiecesModule, l), "pieces", 0, 0));
        case 20: {
            ModuleMakerArgs args;
            args.name = ListText(l, 1);
            args.text = ListText(l, 2);
            args.duration = ListInt(l, 3);
            args.endFlags = 7;
            args.exitCode = 1;
            args.fillColour = 0;
            return Sfm(ScreenFactoryKind::kPictureSplash, std::move(args));
        }
        case 22:
            // The pages are at element 2 and element 1 is not read, while the sequence of type 40
            // has its steps at element 1.
            return ListOf<PagedSequence>(ListList(l, 2));
        case 23:
            return Levels(K::kPiecesModule, l);
        case 24:
            return Pw(Sfm(ScreenFactoryKind::kChinolScreen));
        case 31: {
            ModuleMakerArgs args;
            // The level range is fixed at 1 to 12; element 1 of the entry goes into number
            // instead.
            args.first = 1;
            args.last = 12;
            args.number = ListInt(l, 1);
            return Pw(LevelMenu(Make(K::kZabaModule, std::move(args)), "zaba", 0, 0));
        }
        case 32:
            return Pw(Make(K::kFunnyModule));
        case 33:
            return StoryFlow(ListText(l, 1));
        case 34:
            return Pw(LevelChoice(Levels(K::kTollwenAnimkiModule, l), "animki", 1));
        case 35:
            return Pw(LevelChoice(Levels(K::kTollwenLabModule, l), "lab", 0));
        case 36:
            return Pw(LevelChoice(Levels(K::kTollwenPictModule, l), "pict", 0));
        case 37:
            return Pw(LevelChoice(Levels(K::kTollwenPiecesModule, l), "pieces", 0));
        case 38:
            return Pw(Levels(K::kPlanModule, l));
        case 39:
            return Pw(
                LevelMenu(Levels(K::kWzoryKoloryModule, l, 1, "wzorykolory"), "wzorykolory", 0, 0));
        case 40:
            return ListOf<LinearSequence>(ListList(l, 1));
        case 41:
            return Logo(K::kFilmLogo, ListText(l, 1), 22);
        case 42:
            return Make(K::kSubMenu);
        case 43:
            return Pw(LevelMenu(Levels(K::kBPuzzleModule, l, 1, "hej"), "puzzle", 1, 0));
        case 44:
            return Pw(Named(K::kInfoScreenModule, ListText(l, 1)));
        case 45:
            return Pw(Named(K::kInfoPagesModule, ListText(l, 1)));
        case 46:
            return Pw(Make(K::kKwadratModule));
        case 47:
            return Pw(Make(K::kZegarModule));
        case 48:
            return Pw(Make(K::kLiczenieModule));
        case 49:
            return Pw(Make(K::kZbioryModule));
        case 50:
            return SectionFlow(ListText(l, 1));
        case 51:
            return Pw(Make(K::kFunnyColorModule));
        case 52:
            return Pw(Named(K::kMixModule, "mix"));
        case 53:
            // Type 14 with a number for the menu: {53, 1, 10, 3} gives levels 1 to 10 and menu
            // number 3, where type 14 passes 0.
            return Pw(LevelMenu(Levels(K::kColorModule, l), "color", 0, ListInt(l, 3)));
        case 54:
            return Pw(Make(K::kFunnyAlphabetModule));
        case 60:
            return Pw(Levels(K::kTangramModule, l, 1, "tangram"));
        case 61:
            return Pw(Named(K::kNutyModule, "nutki"));
        case 62:
            return Pw(Named(K::kMuzykaGrajkiModule, ListText(l, 1)));
        case 63:
            return Pw(Named(K::kMuzykaAlfabetModule, ListText(l, 1)));
        case 64:
            return Pw(Named(K::kMuzykaSamograjModule, ListText(l, 1)));
        case 65:
            return Pw(Named(K::kMuzykaAngielskiModule, ListText(l, 1)));
        case 80:
            // The picture and its parameter come after the module's own elements, so their places
            // shift: 3 and 4 after a level range, 2 and 3 after a single name.
            return AwOrPw(Levels(K::kTollwenPiecesModule, l), ListText(l, 3), ListInt(l, 4));
        case 81:
        case 82:
            // These two types put the folder in front of the picture's name; the other types pass
            // the entry's text as it is.
            return AwOrPw(Named(K::kNutyModule, "nutki"),
                          ConcatStrings("gfx\\ActiveWaiting\\", ListText(l, 1).c_str()),
                          ListInt(l, 2));
        case 84: {
            ModuleMakerArgs args;
            args.name = ListText(l, 1);
            args.text = ListText(l, 2);
            return AwOrPw(Sfm(ScreenFactoryKind::kFilmScreenFactory, std::move(args)), ListText(l, 3),
                          ListInt(l, 4));
        }
        case 85:
            return AwOrPw(Levels(K::kTollwenLabModule, l), ListText(l, 3), ListInt(l, 4));
        case 86:
            return AwOrPw(Levels(K::kWzoryKoloryModule, l, 1, "wzorykolory"), ListText(l, 3),
                          ListInt(l, 4));
        case 87:
            return AwOrPw(Levels(K::kTollwenPictModule, l), ListText(l, 3), ListInt(l, 4));
        case 88:
            return AwOrPw(Named(K::kHasloModule, ListText(l, 1)), ListText(l, 2), ListInt(l, 3));
        case 89:
            return InteractiveMovie();
        case 90:
            return DinoFlow(ListText(l, 1));
        case 91:
            return Pw(Levels(K::kTollwenPiecesModule, l));
        case 92:
            return AwOrPw(Named(K::kYetiModule, ListText(l, 1)), ListText(l, 2), ListInt(l, 3));
        case 93:
            return AwOrPw(Named(K::kMapaModule, ListText(l, 1)), ListText(l, 2), ListInt(l, 3));
        case 94: {
            ModuleMakerArgs args;
            args.name = ListText(l, 1);
            args.number = ListInt(l, 2);
            RefPtr<Module> m = Make(K::kSzafaModule, std::move(args));
            // Two switches must both be on, the general one and the section's own; otherwise the
            // please-wait screen is used and elements 3 and 4 are ignored.
            if (ActiveLoading() && config_.GetInt("\\TROVIK\\SZAFA\\ActiveLoading", 0) != 0) {
                return Aw(std::move(m), ListText(l, 3), ListInt(l, 4));
            }
            return Pw(std::move(m));
        }
        case 95: {
            ModuleMakerArgs args;
            args.name = ListText(l, 1);
            args.first = ListInt(l, 2);
            args.last = ListInt(l, 3);
            RefPtr<Module> m = Make(K::kOceanModule, std::move(args));
            const String picture = ListText(l, 4);
            // The word none in place of a picture keeps the please-wait screen for this entry even
            // with active loading on.
            if (ActiveLoading() && !(picture == "none")) {
                return Aw(std::move(m), picture, ListInt(l, 5));
            }
            return Pw(std::move(m));
        }
        case 96:
            return Levels(K::kTeacherMenuModule, l);
        case 100:
            return MakeRef<EmptyScreenModule>();
        default:
            return nullptr;
    }
}

// Names and texts come in pairs after the type number: {4, a, s, b, t} gives two films, from i 1
// and 3. Each film has its own please-wait screen. The sequence is returned even when no film
// could be made.
RefPtr<Module> Factory::Films(const RegistryValueList& l) {
    auto films = MakeRef<LinearSequence>(true);
    for (size_t i = 1; i < l.size(); i += 2) {
        ModuleMakerArgs args;
        args.name = ListText(l, i);
        args.text = ListText(l, i + 1);
        if (RefPtr<Module> step = Pw(Sfm(ScreenFactoryKind::kFilmScreenFactory, std::move(args)))) {
            films->AddChild(std::move(step));
        }
    }
    return films;
}

// The list is at a fixed key, so an entry of type 89 inside it leads back here; the guard answers
// null for that inner entry and the outer build goes on.
RefPtr<Module> Factory::InteractiveMovie() {
    const String key = "\\TROVIK\\INTERACTIVEMOVIE\\MODULES";
    KeyGuard guard(building_, key);
    if (!guard.Entered()) return nullptr;
    return ListOf<MovieSequence>(config_.GetList(key));
}

// The EndSound setting decides how the picture ends: without a sound it gets flags 7 and duration
// 5000, with one flags 14 and duration 2000.
RefPtr<Module> Factory::Credits(const String& picture) {
    ModuleMakerArgs args;
    args.name = picture;
    args.exitCode = 1;
    args.fillColour = 0;
    args.text = config_.GetString("\\TROVIK\\EndSound", "");
    if (args.text.IsEmpty()) {
        args.endFlags = 7;
        args.duration = 5000;
    } else {
        args.endFlags = 14;
        args.duration = 2000;
    }
    return Sfm(ScreenFactoryKind::kPictureSplash, std::move(args));
}

// The key may hold a list of names or a single name. A list is final, even an empty one: the
// single name is not tried afterwards. Empty names and logos without a maker are left out.
void Factory::AddLogos(LinearSequence& to, const String& key, ModuleKind kind, int endFlags) {
    const RegistryValue* value = config_.Find(key);
    if (value && value->Type() == RegistryValue::kList) {
        // Copied: building may read the store.
        const RegistryValueList names = NodeAsList(value, {});
        for (const auto& element : names) {
            const String name = NodeAsString(element.get(), "");
            if (name.IsEmpty()) continue;
            if (RefPtr<Module> logo = Logo(kind, name, endFlags)) to.AddChild(std::move(logo));
        }
        return;
    }
    const String name = config_.GetString(key, "");
    if (name.IsEmpty()) return;
    if (RefPtr<Module> logo = Logo(kind, name, endFlags)) to.AddChild(std::move(logo));
}

// The inner ModuleSet exists even for an empty list, and its children are built before the menu
// itself. Callers hold the guard for modulesKey meanwhile, because these children may name the
// same section.
RefPtr<Module> Factory::Menu(ModuleKind kind, const String& name, const String& modulesKey) {
    ModuleMakerArgs args;
    args.name = name;
    args.inner = ListOf<ModuleSet>(config_.GetList(modulesKey));
    return Make(kind, std::move(args));
}

// Children are added in the order film logos, picture logos, language choice, menu, credits. An
// empty setting or a missing maker leaves out its own step alone.
RefPtr<Module> Factory::RootFlow() {
    const String modulesKey = "\\TROVIK\\MAIN_MENU\\Modules";
    // The guard stays until the function returns, so a type 0 entry met anywhere inside the main
    // menu's lists builds null instead of the whole tree again.
    KeyGuard guard(building_, modulesKey);
    if (!guard.Entered()) return nullptr;
    auto flow = MakeRef<LinearSequence>(true);
    AddLogos(*flow, "\\TROVIK\\AviLogo", ModuleKind::kFilmLogo, 22);
    AddLogos(*flow, "\\TROVIK\\Logo", ModuleKind::kPictureLogo, 1);
    const String language = config_.GetString("\\TROVIK\\LangChoose", "");
    if (!language.IsEmpty()) {
        if (RefPtr<Module> m = Named(ModuleKind::kLanguageChoiceModule, language)) {
            flow->AddChild(std::move(m));
        }
    }
    if (RefPtr<Module> menu = Menu(ModuleKind::kMainMenu, String(), modulesKey)) {
        flow->AddChild(std::move(menu));
    }
    // A credits picture goes before scrolling credits: with both set, ScrollCredits is not read,
    // even when the picture's splash cannot be made.
    const String credits = config_.GetString("\\TROVIK\\Credits", "");
    if (!credits.IsEmpty()) {
        if (RefPtr<Module> m = Credits(credits)) flow->AddChild(std::move(m));
    } else if (config_.GetInt("\\TROVIK\\ScrollCredits", 0) != 0) {
        if (RefPtr<Module> m = Make(ModuleKind::kScrollCreditsModule)) flow->AddChild(std::move(m));
    }
    return flow;
}

// The section only names the menu; the modules and the logo come from fixed keys. Two type 33
// entries with different sections therefore share one guard key, and one nested in the other
// builds null.
RefPtr<Module> Factory::StoryFlow(const String& section) {
    const String modulesKey = "\\TROVIK\\BAJKI_MENU\\Modules";
    KeyGuard guard(building_, modulesKey);
    if (!guard.Entered()) return nullptr;
    auto flow = MakeRef<LinearSequence>(true);
    const String logo = config_.GetString("\\TROVIK\\Logo", "");
    if (!logo.IsEmpty()) {
        if (RefPtr<Module> m = Logo(ModuleKind::kFilmLogo, logo, 22)) flow->AddChild(std::move(m));
    }
    if (RefPtr<Module> menu = Menu(ModuleKind::kStoryMenu, section, modulesKey)) {
        flow->AddChild(std::move(menu));
    }
    return flow;
}

RefPtr<Module> Factory::SectionFlow(const String& section) {
    // The guard is per section: section A inside B can build, A inside A cannot. It covers nesting
    // only, so the same section may stand twice side by side.
    const String modulesKey = SectionKey(section, "Modules");
    KeyGuard guard(building_, modulesKey);
    if (!guard.Entered()) return nullptr;
    auto flow = MakeRef<LinearSequence>(true);
    const String logo = config_.GetString(SectionKey(section, "Logo"), "");
    if (!logo.IsEmpty()) {
        if (RefPtr<Module> m = Logo(ModuleKind::kFilmLogo, logo, 22)) flow->AddChild(std::move(m));
    }
    if (RefPtr<Module> menu = Menu(ModuleKind::kSectionMenu, section, modulesKey)) {
        flow->AddChild(std::move(menu));
    }
    const String credits = config_.GetString(SectionKey(section, "Credits"), "");
    if (!credits.IsEmpty()) {
        if (RefPtr<Module> m = Credits(credits)) flow->AddChild(std::move(m));
    }
    return flow;
}

// Differs from SectionFlow in showing the logo as a picture, offering the language choice, and
// falling back to scrolling credits when no credits picture is named. Its guard key has the same
// form, so a dino flow and a section flow of one section also exclude each other when nested.
RefPtr<Module> Factory::DinoFlow(const String& section) {
    const String modulesKey = SectionKey(section, "Modules");
    KeyGuard guard(building_, modulesKey);
    if (!guard.Entered()) return nullptr;
    auto flow = MakeRef<LinearSequence>(true);
    const String logo = config_.GetString(SectionKey(section, "Logo"), "");
    if (!logo.IsEmpty()) {
        if (RefPtr<Module> m = Logo(ModuleKind::kPictureLogo, logo, 1)) {
            flow->AddChild(std::move(m));
        }
    }
    const String language = config_.GetString("\\TROVIK\\LangChoose", "");
    if (!language.IsEmpty()) {
        if (RefPtr<Module> m = Named(ModuleKind::kLanguageChoiceModule, language)) {
            flow->AddChild(std::move(m));
        }
    }
    if (RefPtr<Module> menu = Menu(ModuleKind::kDinoMenu, section, modulesKey)) {
        flow->AddChild(std::move(menu));
    }
    const String credits = config_.GetString(SectionKey(section, "Credits"), "");
    if (!credits.IsEmpty()) {
        if (RefPtr<Module> m = Credits(credits)) flow->AddChild(std::move(m));
    } else if (config_.GetInt(SectionKey(section, "ScrollCredits"), 0) != 0) {
        if (RefPtr<Module> m = Make(ModuleKind::kScrollCreditsModule)) flow->AddChild(std::move(m));
    }
    return flow;
}

}  // namespace

RefPtr<Module> BuildModule(Registry& config, const RegistryValueList& list) {
    return BuildModule(config, list, TheModuleMakers());
}

// Makers that build inner lists may call this while another build runs. The new Factory shares
// State with the outer one, so the depth and the guarded keys carry over.
RefPtr<Module> BuildModule(Registry& config, const RegistryValueList& list,
                           const ModuleMakers& makers) {
    Factory factory(config, makers);
    return factory.Build(list);
}
