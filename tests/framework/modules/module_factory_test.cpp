/*
 * Checks how configuration lists become trees of modules, using makers that just remember their
 * label and arguments. Built parses a list such as {11, 1, 5} and passes it to BuildModule, and
 * Describe writes the resulting tree as one line to compare. Sequences, sets and waiting wrappers
 * in that line are the real classes, while most leaves are MadeModule or MadeFactory objects.
 * Lists that name themselves, very deep nesting and missing makers are tested the same way. A last
 * test registers working makers and walks from screen to screen through a built tree.
 */
#include "framework/modules/module_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/choice_module.h"
#include "framework/modules/level_module.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::Named;
using module_test::NextScreen;
using module_test::WaitingScreensScope;

using K = ModuleKind;
using F = ScreenFactoryKind;

const std::pair<ModuleKind, const char*> kModuleLabels[] = {
    {K::kAnimkiModule, "Animki"},
    {K::kScenkiModule, "Scenki"},
    {K::kPuzzleModule, "Puzzle"},
    {K::kTeachTestModule, "TeachTest"},
    {K::kColorModule, "Color"},
    {K::kLabModule, "Lab"},
    {K::kPictModule, "Pict"},
    {K::kPiecesModule, "Pieces"},
    {K::kTollwenAnimkiModule, "TollwenAnimki"},
    {K::kTollwenLabModule, "TollwenLab"},
    {K::kTollwenPictModule, "TollwenPict"},
    {K::kTollwenPiecesModule, "TollwenPieces"},
    {K::kPlanModule, "Plan"},
    {K::kTeacherMenuModule, "TeacherMenu"},
    {K::kCrossModule, "Cross"},
    {K::kWzoryKoloryModule, "WzoryKolory"},
    {K::kBPuzzleModule, "BPuzzle"},
    {K::kTangramModule, "Tangram"},
    {K::kZabaModule, "Zaba"},
    {K::kOceanModule, "Ocean"},
    {K::kDictModule, "Dict"},
    {K::kWwwEditModule, "WwwEdit"},
    {K::kFunnyModule, "Funny"},
    {K::kFunnyColorModule, "FunnyColor"},
    {K::kFunnyAlphabetModule, "FunnyAlphabet"},
    {K::kKwadratModule, "Kwadrat"},
    {K::kZegarModule, "Zegar"},
    {K::kLiczenieModule, "Liczenie"},
    {K::kZbioryModule, "Zbiory"},
    {K::kScrollCreditsModule, "ScrollCredits"},
    {K::kMixModule, "Mix"},
    {K::kNutyModule, "Nuty"},
    {K::kMuzykaGrajkiModule, "MuzykaGrajki"},
    {K::kMuzykaAlfabetModule, "MuzykaAlfabet"},
    {K::kMuzykaSamograjModule, "MuzykaSamograj"},
    {K::kMuzykaAngielskiModule, "MuzykaAngielski"},
    {K::kHasloModule, "Haslo"},
    {K::kYetiModule, "Yeti"},
    {K::kMapaModule, "Mapa"},
    {K::kInfoScreenModule, "InfoScreen"},
    {K::kInfoPagesModule, "InfoPages"},
    {K::kLanguageChoiceModule, "LanguageChoice"},
    {K::kSzafaModule, "Szafa"},
    {K::kLevelMenuModule, "LevelMenu"},
    {K::kLevelChoiceModule, "LevelChoice"},
    {K::kMainMenu, "MainMenu"},
    {K::kStoryMenu, "StoryMenu"},
    {K::kSectionMenu, "SectionMenu"},
    {K::kDinoMenu, "DinoMenu"},
    {K::kSubMenu, "SubMenu"},
    {K::kFilmSequence, "FilmSequence"},
    {K::kPictureLogo, "PictureLogo"},
    {K::kFilmLogo, "FilmLogo"},
};
// A kind added to the enum without a label here stops the compilation, so AllTestMakers cannot
// quietly lack a maker for it. The count alone would not notice one kind listed twice.
static_assert(std::size(kModuleLabels) == static_cast<size_t>(K::kCount));

const std::pair<ScreenFactoryKind, const char*> kFactoryLabels[] = {
    {F::kFilmScreenFactory, "Film"},
    {F::kPictureSplash, "Splash"},
    {F::kChinolScreen, "Chinol"},
};
static_assert(std::size(kFactoryLabels) == static_cast<size_t>(F::kCount));

// The arguments that differ from the defaults, in a fixed order.
std::string DescribeArgs(const ModuleMakerArgs& a) {
    // Empty texts and zeros are left out, so an argument given as 0 looks the same as one not
    // given at all.
    std::vector<std::string> parts;
    if (!a.name.IsEmpty()) parts.push_back("'" + a.name.Str() + "'");
    if (!a.text.IsEmpty()) parts.push_back("'" + a.text.Str() + "'");
    // One end that is not zero is enough to show the range, so first 0 and last 5 read "0..5",
    // while {2} without parameters shows no range.
    if (a.first || a.last) parts.push_back(std::to_string(a.first) + ".." + std::to_string(a.last));
    if (a.number) parts.push_back("#" + std::to_string(a.number));
    if (!a.word.IsEmpty()) parts.push_back("w=" + a.word.Str());
    if (a.flag) parts.push_back("f=" + std::to_string(a.flag));
    if (a.endFlags) parts.push_back("e=" + std::to_string(a.endFlags));
    if (a.duration) parts.push_back("d=" + std::to_string(a.duration));
    if (a.exitCode) parts.push_back("c=" + std::to_string(a.exitCode));
    if (a.fillColour) parts.push_back("fill=" + std::to_string(a.fillColour));
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out.empty() ? "" : "[" + out + "]";
}

// What a test maker made: its label and arguments.
class MadeModule : public Module {
  public:
    MadeModule(std::string label, ModuleMakerArgs args)
        : label_(std::move(label)), args_(std::move(args)) {}
    RefPtr<Screen> CreateScreen() override { return Named(label_); }
    std::string label_;
    ModuleMakerArgs args_;
};

class MadeFactory : public ScreenFactory {
  public:
    MadeFactory(std::string label, ModuleMakerArgs args)
        : label_(std::move(label)), args_(std::move(args)) {}
    // The screen carries the label as its name, which is how the last test recognises the credits
    // as "Splash".
    RefPtr<Screen> CreateScreen() override { return Named(label_); }
    std::string label_;
    ModuleMakerArgs args_;
};

// Declared early because Describe, DescribeKind and DescribeChildren call one another to walk down
// the tree.
std::string Describe(Module* m);

std::string DescribeChildren(const char* kind, ModuleList& list) {
    std::string out = std::string(kind) + "(";
    bool first = true;
    for (const RefPtr<Module>& child : list.Children()) {
        // A null child is written as "-" and so keeps its place, which lets a test see where an
        // entry built nothing.
        out += (first ? "" : ", ") + Describe(child.get());
        first = false;
    }
    return out + ")";
}

std::string DescribeKind(Module* m) {
    // Null becomes "-" and a class not listed here becomes "?". The first cast that fits gives the
    // name, so a class derived from another one in this chain would have to be tried before it.
    if (!m) return "-";
    if (auto* l = dynamic_cast<LinearSequence*>(m)) return DescribeChildren("Linear", *l);
    if (auto* l = dynamic_cast<ModuleSet*>(m)) return DescribeChildren("Set", *l);
    if (auto* l = dynamic_cast<PagedSequence*>(m)) return DescribeChildren("Paged", *l);
    if (auto* l = dynamic_cast<MovieSequence*>(m)) return DescribeChildren("Movie", *l);
    if (auto* l = dynamic_cast<MenuSequence*>(m)) return DescribeChildren("Menu", *l);
    if (auto* w = dynamic_cast<PleaseWaitModule*>(m)) {
        return "PW(" + Describe(w->Wrapped().get()) + ")";
    }
    if (auto* w = dynamic_cast<ActiveWaitingModule*>(m)) {
        return "AW[" + w->Picture().Str() + " " + std::to_string(w->Parameter()) + "](" +
               Describe(w->Wrapped().get()) + ")";
    }
    if (auto* s = dynamic_cast<ScreenFactoryModule*>(m)) {
        // Only factories made by the test makers carry a label and arguments; another one, such as
        // a FunctionScreenFactory, gives "SFM(?)".
        auto* f = dynamic_cast<MadeFactory*>(s->Factory().get());
        return "SFM(" + (f ? f->label_ + DescribeArgs(f->args_) : "?") + ")";
    }
    if (dynamic_cast<EmptyScreenModule*>(m)) return "Empty";
    if (auto* made = dynamic_cast<MadeModule*>(m)) {
        std::string out = made->label_ + DescribeArgs(made->args_);
        // Menus get the module they lead to as args.inner, so it is written in brackets behind the
        // menu: "LevelMenu[w=lab](Lab[1..5])".
        if (made->args_.inner) out += "(" + Describe(made->args_.inner.get()) + ")";
        return out;
    }
    return "?";
}

std::string Describe(Module* m) {
    std::string out = DescribeKind(m);
    // The alias is added to whichever module carries it, so its place in the text tells a
    // wrapper's alias from one on the module inside.
    if (m && !m->Alias().IsEmpty()) {
        out += "{" + m->Alias().Str() + ">" + m->AliasTarget().Str() + "}";
    }
    return out;
}

ModuleMakers AllTestMakers() {
    ModuleMakers makers;
    for (const auto& [kind, label] : kModuleLabels) {
        // C++17 does not let a lambda capture a structured binding, so the label is copied to a
        // plain variable first. The maker then owns its copy.
        std::string name = label;
        makers.Register(kind, [name](Registry&, const ModuleMakerArgs& args) {
            return RefPtr<Module>(MakeRef<MadeModule>(name, args));
        });
    }
    for (const auto& [kind, label] : kFactoryLabels) {
        std::string name = label;
        // The type of the kind selects the registration for screen factories, whose makers return
        // a ScreenFactory instead of a Module.
        makers.Register(kind, [name](Registry&, const ModuleMakerArgs& args) {
            return RefPtr<ScreenFactory>(MakeRef<MadeFactory>(name, args));
        });
    }
    return makers;
}

class ModuleFactoryTest : public ::testing::Test {
  protected:
    void SetUp() override { makers_ = AllTestMakers(); }
    void Config(const std::string& text) {
        // The text begins in the [\TROVIK] section and is added to what earlier calls left there,
        // so a test can change one key between two builds.
        ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str());
    }
    // The tree built from a list written in configuration text.
    std::string Built(const std::string& list) {
        // The list is parsed into a store of its own, so it cannot mix with the settings in
        // config_ that the build reads.
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        // Without this check a list that failed to parse could pass for one that builds no module,
        // since both would read "-".
        EXPECT_NE(store.Find("\\L"), nullptr) << list;
        RefPtr<Module> m = BuildModule(config_, store.GetList("\\L"), makers_);
        return Describe(m.get());
    }

    Registry config_;
    ModuleMakers makers_;
};

TEST_F(ModuleFactoryTest, EveryIdOfTheTable) {
    // The first element is the id and the rest are its parameters. A fraction is cut off, so 2.9
    // builds the same kind as 2. A number where a text belongs is dropped, as with the 0 in the
    // second row for 20. Some ids fix values themselves: 31 sets the range 1..12 and keeps its 4
    // as the number. Inside 22 and 40 the entries are built in turn, and {21} leaves a "-" in its
    // place.
    const std::pair<const char*, const char*> cases[] = {
        {"{1}", "FilmSequence"},
        {"{2.9, 1, 5}", "Animki[1..5]"},
        {"{3, 1, 4}", "Scenki[1..4]"},
        {"{5, 2, 3}", "Puzzle[2..3]"},
        {"{6, 1, 9}", "TeachTest[1..9]"},
        {"{7, 1, 2}", "Color[1..2]"},
        {"{8}", "PW(Dict)"},
        {"{10, 1, 8}", "Lab[1..8]"},
        {"{11, 1, 5}", "PW(LevelMenu[w=animki f=1](Animki[1..5]))"},
        {"{12, 1, 5}", "PW(LevelMenu[w=puzzle f=1](Puzzle[1..5]))"},
        {"{13, 1, 5}", "Pict[1..5]"},
        {"{14, 1, 5}", "PW(LevelMenu[w=color](Color[1..5]))"},
        {"{15, 1, 5}", "PW(LevelMenu[w=pict](Pict[1..5]))"},
        {"{16, 1, 5}", "PW(LevelMenu[w=lab](Lab[1..5]))"},
        {"{17, 1, 5}", "PW(LevelMenu[w=teacher](TeachTest[1..5]))"},
        {"{18}", "WwwEdit"},
        {"{19, 1, 5}", "PW(LevelMenu[w=pieces](Pieces[1..5]))"},
        {"{20, \"pic\", \"snd\", 3000}", "SFM(Splash['pic' 'snd' e=7 d=3000 c=1])"},
        {"{20, \"pic\", 0, 3000}", "SFM(Splash['pic' e=7 d=3000 c=1])"},
        {"{22, 0, {{100}, {2, 1, 1}}}", "Paged(Empty, Animki[1..1])"},
        {"{23, 1, 5}", "Pieces[1..5]"},
        {"{24}", "PW(SFM(Chinol))"},
        {"{31, 4}", "PW(LevelMenu[w=zaba](Zaba[1..12 #4]))"},
        {"{32}", "PW(Funny)"},
        {"{34, 1, 5}", "PW(LevelChoice[w=animki f=1](TollwenAnimki[1..5]))"},
        {"{35, 1, 5}", "PW(LevelChoice[w=lab](TollwenLab[1..5]))"},
        {"{36, 1, 5}", "PW(LevelChoice[w=pict](TollwenPict[1..5]))"},
        {"{37, 1, 5}", "PW(LevelChoice[w=pieces](TollwenPieces[1..5]))"},
        {"{38, 1, 5}", "PW(Plan[1..5])"},
        {"{39, 1, 5}", "PW(LevelMenu[w=wzorykolory](WzoryKolory['wzorykolory' 1..5]))"},
        {"{40, {{100}, {21}, {3, 1, 1}}}", "Linear(Empty, -, Scenki[1..1])"},
        {"{41, \"intro.av\"}", "FilmLogo['intro.av' e=22 d=2000]"},
        {"{42}", "SubMenu"},
        {"{43, 1, 5}", "PW(LevelMenu[w=puzzle f=1](BPuzzle['hej' 1..5]))"},
        {"{44, \"INFO\"}", "PW(InfoScreen['INFO'])"},
        {"{45, \"PAGES\"}", "PW(InfoPages['PAGES'])"},
        {"{46}", "PW(Kwadrat)"},
        {"{47}", "PW(Zegar)"},
        {"{48}", "PW(Liczenie)"},
        {"{49}", "PW(Zbiory)"},
        {"{51}", "PW(FunnyColor)"},
        {"{52}", "PW(Mix['mix'])"},
        {"{53, 1, 5, 3}", "PW(LevelMenu[#3 w=color](Color[1..5]))"},
        {"{54}", "PW(FunnyAlphabet)"},
        {"{60, 1, 5}", "PW(Tangram['tangram' 1..5])"},
        {"{61}", "PW(Nuty['nutki'])"},
        {"{62, \"g\"}", "PW(MuzykaGrajki['g'])"},
        {"{63, \"a\"}", "PW(MuzykaAlfabet['a'])"},
        {"{64, \"s\"}", "PW(MuzykaSamograj['s'])"},
        {"{65, \"e\"}", "PW(MuzykaAngielski['e'])"},
        {"{96, 1, 5}", "TeacherMenu[1..5]"},
        {"{100}", "Empty"},
        // Ids outside the table.
        {"{9}", "-"},
        {"{21}", "-"},
        {"{25}", "-"},
        {"{59}", "-"},
        {"{70}", "-"},
        {"{83}", "-"},
        {"{97}", "-"},
        {"{-2}", "-"},
        {"{101}", "-"},
        {"{}", "-"},
    };
    for (const auto& [list, tree] : cases) EXPECT_EQ(Built(list), tree) << list;
}

TEST_F(ModuleFactoryTest, ActiveLoadingChoosesTheWrapper) {
    // The second column is the tree with ActiveLoadingOn missing, the third the one with it set to
    // 1. Ids 81 and 82 put their picture name behind gfx\ActiveWaiting\, while 80 and others use
    // the path as written. The comparison with "none" is exact, so "None" is taken as a picture.
    // Id 91 names no picture and keeps the please-wait wrapper in both columns.
    const struct {
        const char* list;
        const char* pleaseWait;
        const char* active;
    } cases[] = {
        {"{80, 1, 5, \"pic\", 2}", "PW(TollwenPieces[1..5])", "AW[pic 2](TollwenPieces[1..5])"},
        {"{81, \"nuty\", 1}", "PW(Nuty['nutki'])", "AW[gfx\\ActiveWaiting\\nuty 1](Nuty['nutki'])"},
        {"{82, \"nuty\", 0}", "PW(Nuty['nutki'])", "AW[gfx\\ActiveWaiting\\nuty 0](Nuty['nutki'])"},
        {"{84, \"f.av\", \"f.txt\", \"pic\", 1}", "PW(SFM(Film['f.av' 'f.txt']))",
         "AW[pic 1](SFM(Film['f.av' 'f.txt']))"},
        {"{85, 1, 5, \"pic\", 2}", "PW(TollwenLab[1..5])", "AW[pic 2](TollwenLab[1..5])"},
        {"{86, 1, 5, \"pic\", 2}", "PW(WzoryKolory['wzorykolory' 1..5])",
         "AW[pic 2](WzoryKolory['wzorykolory' 1..5])"},
        {"{87, 1, 5, \"pic\", 2}", "PW(TollwenPict[1..5])", "AW[pic 2](TollwenPict[1..5])"},
        {"{88, \"h\", \"pic\", 2}", "PW(Haslo['h'])", "AW[pic 2](Haslo['h'])"},
        {"{92, \"y\", \"pic\", 2}", "PW(Yeti['y'])", "AW[pic 2](Yeti['y'])"},
        {"{93, \"m\", \"pic\", 2}", "PW(Mapa['m'])", "AW[pic 2](Mapa['m'])"},
        // The ocean waits actively unless its picture is exactly "none".
        {"{95, \"o\", 1, 3, \"pic\", 2}", "PW(Ocean['o' 1..3])", "AW[pic 2](Ocean['o' 1..3])"},
        {"{95, \"o\", 1, 3, \"none\", 2}", "PW(Ocean['o' 1..3])", "PW(Ocean['o' 1..3])"},
        {"{95, \"o\", 1, 3, \"None\", 2}", "PW(Ocean['o' 1..3])", "AW[None 2](Ocean['o' 1..3])"},
        // The wardrobe also needs its own switch.
        {"{94, \"s\", 3, \"pic\", 2}", "PW(Szafa['s' #3])", "PW(Szafa['s' #3])"},
        {"{91, 1, 5}", "PW(TollwenPieces[1..5])", "PW(TollwenPieces[1..5])"},
    };
    for (const auto& c : cases) EXPECT_EQ(Built(c.list), c.pleaseWait) << c.list;
    Config("ActiveLoadingOn = 1\n");
    for (const auto& c : cases) EXPECT_EQ(Built(c.list), c.active) << c.list;
    // ActiveLoadingOn is still 1 from the call above, so now both switches are on and the wardrobe
    // waits actively.
    Config("[SZAFA]\nActiveLoading = 1\n");
    EXPECT_EQ(Built("{94, \"s\", 3, \"pic\", 2}"), "AW[pic 2](Szafa['s' #3])");
    // The section's own switch stays 1, but without the general one the wrapper is please-wait
    // again.
    Config("ActiveLoadingOn = 0\n");
    EXPECT_EQ(Built("{94, \"s\", 3, \"pic\", 2}"), "PW(Szafa['s' #3])");
}

TEST_F(ModuleFactoryTest, ParametersOfAnotherKindReadAsTheirDefaults) {
    // The text "1" is not turned into a number, so first falls back to 0 while last keeps its 5.
    EXPECT_EQ(Built("{2, \"1\", 5}"), "Animki[0..5]");
    EXPECT_EQ(Built("{44, 3}"), "PW(InfoScreen)");
    // A 5 where the list of modules belongs gives an empty sequence. In the next line the 7 is an
    // entry that is not a list, so it leaves a null child and the build goes on with {100}.
    EXPECT_EQ(Built("{40, 5}"), "Linear()");
    EXPECT_EQ(Built("{40, {7, {100}}}"), "Linear(-, Empty)");
    // Missing parameters read as defaults too.
    EXPECT_EQ(Built("{2}"), "Animki");
    EXPECT_EQ(Built("{-1, \"a\"}"), "-");
    // The missing duration reads as 0 and is not shown, whereas the end flags and the exit code
    // are set by the id itself and remain.
    EXPECT_EQ(Built("{20}"), "SFM(Splash[e=7 c=1])");
    // Switching the difficulty mode off in the ANIMKI section removes f=1 from the menu of id 11
    // and changes nothing else in the tree.
    Config("[ANIMKI]\ndifficultyModeOff = 1\n");
    EXPECT_EQ(Built("{11, 1, 5}"), "PW(LevelMenu[w=animki](Animki[1..5]))");
}

TEST_F(ModuleFactoryTest, FilmsInPairs) {
    // Two parameters at a time make one film with its subtitle file, each behind its own
    // please-wait screen.
    EXPECT_EQ(Built("{4, \"a\", \"a.txt\", \"b\", \"b.txt\"}"),
              "Linear(PW(SFM(Film['a' 'a.txt'])), PW(SFM(Film['b' 'b.txt'])))");
    // A last film without its subtitle file has none.
    EXPECT_EQ(Built("{4, \"a\", \"a.txt\", \"b\"}"),
              "Linear(PW(SFM(Film['a' 'a.txt'])), PW(SFM(Film['b'])))");
    EXPECT_EQ(Built("{4}"), "Linear()");
}

TEST_F(ModuleFactoryTest, AnAliasEntrySetsTheAliasOfItsModule) {
    // The alias goes to the outermost module built from the fourth element, here the please-wait
    // wrapper, and not to the Animki module inside it.
    EXPECT_EQ(Built("{-1, \"ANIMKI\", \"ANIMKI2\", {11, 1, 5}}"),
              "PW(LevelMenu[w=animki f=1](Animki[1..5])){ANIMKI>ANIMKI2}");
    // The inner list builds nothing, so there is no module to carry the alias and the whole entry
    // is null.
    EXPECT_EQ(Built("{-1, \"A\", \"B\", {21}}"), "-");
    EXPECT_EQ(Built("{40, {{-1, \"A\", \"B\", {100}}, {100}}}"), "Linear(Empty{A>B}, Empty)");
}

TEST_F(ModuleFactoryTest, TheInteractiveMovieReadsItsOwnList) {
    EXPECT_EQ(Built("{89}"), "Movie()");
    // Id 89 takes its modules from this section and not from its parameters. An entry that builds
    // nothing keeps its place in the movie as "-".
    Config("[INTERACTIVEMOVIE]\nMODULES = {{100}, {21}, {41, \"m.av\"}}\n");
    EXPECT_EQ(Built("{89}"), "Movie(Empty, -, FilmLogo['m.av' e=22 d=2000])");
}

TEST_F(ModuleFactoryTest, TheRootFlow) {
    // A first element that is a text builds the root flow too; without keys it
    // holds the main menu only.
    EXPECT_EQ(Built("{0}"), "Linear(MainMenu(Set()))");
    EXPECT_EQ(Built("{\"linear\"}"), "Linear(MainMenu(Set()))");

    // Configuration text cannot hold an empty string; the store can.
    RegistryValueList avi;
    for (const char* name : {"a.av", "", "b.av"}) {
        avi.push_back(std::make_shared<RegistryString>(name));
    }
    // The list is now "a.av", "", 5, "b.av". The empty text and the number are passed over, so two
    // film logos come out of four entries.
    avi.insert(avi.begin() + 2, std::make_shared<RegistryNumber>(5));
    Config("AviLogo = 0\n");
    // Replaces the number set just above with the list made in code.
    config_.SetValue("\\TROVIK\\AviLogo", std::make_unique<RegistryList>(avi));
    // The flow has a fixed order whatever the order of the keys: film logos, picture logo,
    // language choice, main menu. The menu gets a set made from the Modules list of its section,
    // with null entries kept.
    Config(
        "Logo = \"logo.bmp\"\n"
        "LangChoose = \"LANG\"\n"
        "[MAIN_MENU]\nModules = {{2, 1, 3}, {21}, {100}}\n");
    EXPECT_EQ(Built("{0}"),
              "Linear(FilmLogo['a.av' e=22 d=2000], FilmLogo['b.av' e=22 d=2000], "
              "PictureLogo['logo.bmp' e=1 d=2000], LanguageChoice['LANG'], "
              "MainMenu(Set(Animki[1..3], -, Empty)))");

    // AviLogo and Logo each accept a single text as well as a list. LangChoose = 0 takes the
    // language choice out again, and ScrollCredits = 1 adds a module after the menu.
    Config("AviLogo = \"one.av\"\nLogo = {\"x.bmp\"}\nLangChoose = 0\nScrollCredits = 1\n");
    EXPECT_EQ(Built("{0}"),
              "Linear(FilmLogo['one.av' e=22 d=2000], PictureLogo['x.bmp' e=1 d=2000], "
              "MainMenu(Set(Animki[1..3], -, Empty)), ScrollCredits)");

    // A credits picture wins over the scrolling credits.
    Config("AviLogo = 0\nLogo = 0\nCredits = \"credits.bmp\"\n");
    EXPECT_EQ(Built("{0}"),
              "Linear(MainMenu(Set(Animki[1..3], -, Empty)), "
              "SFM(Splash['credits.bmp' e=7 d=5000 c=1]))");
    // An end sound changes the credits too: it becomes their second text, the duration drops from
    // 5000 to 2000 and the end flags go from 7 to 14.
    Config("EndSound = \"end.wav\"\n");
    EXPECT_EQ(Built("{0}"),
              "Linear(MainMenu(Set(Animki[1..3], -, Empty)), "
              "SFM(Splash['credits.bmp' 'end.wav' e=14 d=2000 c=1]))");
}

TEST_F(ModuleFactoryTest, StoryAndSectionFlows) {
    // The three flows take their keys from different places. The story uses the general Logo and
    // the modules of BAJKI_MENU. FARM and DINO use the logo, modules and credits keys of their own
    // sections. The general EndSound reaches FARM's credits, and of the three only id 90 adds the
    // language choice. A logo ending in .av becomes a FilmLogo and one ending in .bmp a
    // PictureLogo.
    Config(
        "Logo = \"story.av\"\n"
        "LangChoose = \"LANG\"\n"
        "EndSound = \"end.wav\"\n"
        "[BAJKI_MENU]\nModules = {{100}}\n"
        "[\\TROVIK\\DINO]\nModules = {{3, 1, 2}}\nLogo = \"dino.bmp\"\nScrollCredits = 1\n"
        "[\\TROVIK\\FARM]\nModules = {{21}, {100}}\nLogo = \"farm.av\"\n"
        "Credits = \"farm.bmp\"\n");
    EXPECT_EQ(Built("{33, \"BAJKI\"}"),
              "Linear(FilmLogo['story.av' e=22 d=2000], StoryMenu['BAJKI'](Set(Empty)))");
    EXPECT_EQ(Built("{50, \"FARM\"}"),
              "Linear(FilmLogo['farm.av' e=22 d=2000], SectionMenu['FARM'](Set(-, Empty)), "
              "SFM(Splash['farm.bmp' 'end.wav' e=14 d=2000 c=1]))");
    EXPECT_EQ(Built("{90, \"DINO\"}"),
              "Linear(PictureLogo['dino.bmp' e=1 d=2000], LanguageChoice['LANG'], "
              "DinoMenu['DINO'](Set(Scenki[1..2])), ScrollCredits)");
    // Keys made from a long section name are read whole.
    const std::string longName(200, 'Q');
    Config("[\\TROVIK\\" + longName + "]\nModules = {{100}}\n");
    EXPECT_EQ(Built("{50, \"" + longName + "\"}"),
              "Linear(SectionMenu['" + longName + "'](Set(Empty)))");
    // A section without keys still has its menu.
    EXPECT_EQ(Built("{50, \"NONE\"}"), "Linear(SectionMenu['NONE'](Set()))");
    EXPECT_EQ(Built("{90, \"NONE\"}"), "Linear(LanguageChoice['LANG'], DinoMenu['NONE'](Set()))");
}

TEST_F(ModuleFactoryTest, ConfigurationThatNamesItselfBuildsNoModuleThere) {
    // The main menu lists the root flow twice, by number and by text, and section S, which in turn
    // lists itself and the root. A flow that is still being built is refused when it comes up
    // again inside itself, otherwise this would recurse without end. "s" is refused inside "S", so
    // section names are compared without regard to case.
    Config(
        "[MAIN_MENU]\nModules = {{0}, {\"again\"}, {50, \"S\"}}\n"
        "[\\TROVIK\\S]\nModules = {{50, \"s\"}, {0}, {100}}\n"
        "[\\TROVIK\\INTERACTIVEMOVIE]\nMODULES = {{89}, {40, {{89}}}}\n");
    EXPECT_EQ(Built("{0}"),
              "Linear(MainMenu(Set(-, -, Linear(SectionMenu['S'](Set(-, -, Empty))))))");
    // The second entry shows that the refusal also works through a sequence in between: the inner
    // {89} is null although its parent is {40}.
    EXPECT_EQ(Built("{89}"), "Movie(-, Linear(-))");
    // Siblings may name the same section: only nesting is refused.
    EXPECT_EQ(Built("{40, {{50, \"S\"}, {50, \"S\"}}}"),
              "Linear(Linear(SectionMenu['S'](Set(-, Linear(MainMenu(Set(-, -, -))), Empty))), "
              "Linear(SectionMenu['S'](Set(-, Linear(MainMenu(Set(-, -, -))), Empty))))");
}

// {40, {{40, {... {100} ...}}}} with the given number of sequences.
RegistryValueList NestedSequences(int levels) {
    // Starts from {100} and wraps it once per level, so one level gives {40, {{100}}}. The old
    // list is copied into lists before list is overwritten.
    RegistryValueList list{std::make_shared<RegistryNumber>(100)};
    for (int i = 0; i < levels; ++i) {
        RegistryValueList lists{std::make_shared<RegistryList>(list)};
        list = {std::make_shared<RegistryNumber>(40), std::make_shared<RegistryList>(lists)};
    }
    return list;
}

// The innermost module of a chain of one-child sequences.
std::string Innermost(RefPtr<Module> m, int* levels) {
    *levels = 0;
    // Follows the chain down and counts the sequences. A null child ends the loop as well, because
    // the cast then gives null, and it is reported as "-".
    while (auto* seq = dynamic_cast<LinearSequence*>(m.get())) {
        ++*levels;
        if (seq->Children().size() != 1) return "?";
        m = seq->Children()[0];
    }
    return Describe(m.get());
}

TEST_F(ModuleFactoryTest, NestingDeeperThanRealTreesBuildsNoModule) {
    int levels = 0;
    // 150 levels must be built whole. At 1000 the build stops somewhere on the way and leaves a
    // null child there; the exact limit is left open, and the test asks only that it lies below
    // 1000.
    EXPECT_EQ(Innermost(BuildModule(config_, NestedSequences(150), makers_), &levels), "Empty");
    EXPECT_EQ(levels, 150);
    EXPECT_EQ(Innermost(BuildModule(config_, NestedSequences(1000), makers_), &levels), "-");
    EXPECT_LT(levels, 1000);

    // A maker that builds its own list again ends too, and the next build is whole.
    int calls = 0;
    // This maker calls BuildModule with its own id, so the nesting grows through separate calls
    // and not within one list. It ends only if the depth is counted across those calls.
    makers_.Register(K::kSubMenu, [this, &calls](Registry& config, const ModuleMakerArgs&) {
        ++calls;
        RegistryValueList again{std::make_shared<RegistryNumber>(42)};
        RefPtr<Module> inner = BuildModule(config, again, makers_);
        ModuleMakerArgs args;
        args.inner = inner;
        return RefPtr<Module>(MakeRef<MadeModule>("SubMenu", args));
    });
    // The outermost module exists although the innermost call was refused, and more than 10 calls
    // show that the nesting was not stopped at once.
    EXPECT_NE(Built("{42}"), "-");
    EXPECT_GT(calls, 10);
    // Building 150 levels again proves that the depth count returned to its start after the
    // refused build; a leftover would cut this tree short.
    EXPECT_EQ(Innermost(BuildModule(config_, NestedSequences(150), makers_), &levels), "Empty");
}

TEST_F(ModuleFactoryTest, KindsWithoutAMakerBuildNoModule) {
    makers_.Clear();
    // With no maker for what lies inside, the whole module is null, and no waiting screen is put
    // around nothing.
    EXPECT_EQ(Built("{11, 1, 5}"), "-");
    EXPECT_EQ(Built("{2, 1, 5}"), "-");
    EXPECT_EQ(Built("{24}"), "-");
    // An entry that cannot be built stays in a sequence as a null child. The film list of id 4 and
    // the root flow below leave theirs out, so they end up empty.
    EXPECT_EQ(Built("{40, {{2, 1, 2}, {100}}}"), "Linear(-, Empty)");
    EXPECT_EQ(Built("{4, \"a\", \"a.txt\"}"), "Linear()");
    EXPECT_EQ(Built("{0}"), "Linear()");
    EXPECT_FALSE(makers_.Has(K::kAnimkiModule));
    // The program's own table serves the short form.
    Registry store;
    ParseConfigString(store, "L = {100}");
    // {100} needs no registered maker, as the sequence above shows, so this holds whatever the
    // program's own table contains.
    EXPECT_NE(dynamic_cast<EmptyScreenModule*>(BuildModule(config_, store.GetList("\\L")).get()),
              nullptr);
}

// Makers that build real modules: the road of a main-menu choice through a
// tree made from configuration text.
class TestLevels : public LevelModule {
  public:
    using LevelModule::LevelModule;

  protected:
    RefPtr<Screen> CreateItemScreen() override {
        // The name begins with "animki" because the loop below uses that prefix to tell which
        // screens should have the alias.
        return Named("animki " + std::to_string(CurrentLevel()));
    }
};

TEST_F(ModuleFactoryTest, AMenuChoiceTravelsThroughTheBuiltTree) {
    WaitingScreensScope waiting;
    // Stands in for the real menu: a please-wait screen and the menu screen as one child, the set
    // of choices as the other.
    makers_.Register(K::kMainMenu, [](Registry& config, const ModuleMakerArgs& a) {
        auto seq = MakeRef<MenuSequence>(true);
        auto menu = MakeRef<ScreenFactoryModule>(
            MakeRef<FunctionScreenFactory>([] { return Named("main menu"); }));
        seq->AddChild(MakeRef<PleaseWaitModule>(config, menu));
        seq->AddChild(a.inner);
        return RefPtr<Module>(seq);
    });
    // The choices count from 0, so value 1 picks the second entry, levels 2 to 4 under an alias.
    Config(
        "Credits = \"credits.bmp\"\n"
        "[MAIN_MENU]\nModules = {{100}, {-1, \"ANIMKI\", \"ANIMKI2\", {38, 2, 4}}}\n");
    // Replaces the maker from SetUp, so id 38 now gives a working level module. It has to be
    // registered before BuildModule runs, because the tree is made then.
    makers_.Register(K::kPlanModule, [](Registry& config, const ModuleMakerArgs& a) {
        return RefPtr<Module>(MakeRef<TestLevels>(config, a.first, a.last));
    });
    Registry store;
    ParseConfigString(store, "L = {0}");
    RefPtr<Module> root = BuildModule(config_, store.GetList("\\L"), makers_);
    // The two "?" are the menu's own factory and TestLevels, which DescribeKind does not know.
    ASSERT_EQ(Describe(root.get()),
              "Linear(Menu(PW(SFM(?)), Set(Empty, PW(?){ANIMKI>ANIMKI2})), "
              "SFM(Splash['credits.bmp' e=7 d=5000 c=1]))");

    // The screens shown and the codes their screens end with.
    const std::pair<const char*, std::pair<int, int>> road[] = {
        {"please-wait", {1, -1}}, {"main menu", {1, 1}},    {"please-wait", {1, -1}},
        {"level-wait", {1, -1}},  {"animki 2", {4, 0}},     {"level-wait", {1, -1}},
        {"animki 3", {2, 13}},    {"please-wait", {1, -1}}, {"main menu", {2, 0}},
        {"Splash", {1, -1}},
    };
    root->Start(0);
    int answer = 0;
    for (const auto& [screen, result] : road) {
        // The root must answer 0 until the last screen; another answer would mean that the flow
        // ended too early.
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(NextScreen(*root), screen);
        // The alias is in force for every screen of the wrapped level module.
        const std::string name = screen;
        // The level-wait screen belongs to the wrapped level module and sees the alias. The
        // please-wait screen is the wrapper's own and does not.
        const bool aliased = name.rfind("animki", 0) == 0 || name == "level-wait";
        EXPECT_EQ(config_.Aliases().size(), aliased ? 1u : 0u) << screen;
        // Done here as on a screen switch, so the count checked for the next screen holds only
        // what that screen registered.
        config_.ClearAliases();
        answer = root->Advance(result.first, result.second);
    }
    // The answer 1 comes when the credits end, because nothing follows them in the root sequence.
    EXPECT_EQ(answer, 1);
}

}  // namespace
