/*
 * Checks films with subtitles, from the text file up to the sequence of films and menus. A
 * subtitle file is parsed into entries of frame and text; once attached to a line of text and a
 * film, each Tick compares the film's frame with the next entry and moves on by one entry at most.
 * The screen tests first put pictures, film and subtitles into the test's folder, because
 * CreateScreen opens them, and then find the parts by their place among the screen's children. The
 * sequence tests look only at the modules built from the configuration, in which films and menus
 * take turns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "activities/creative/films/film_screen.h"
#include "activities/creative/films/register.h"
#include "activities/creative/films/subtitles.h"
#include "engine/config/char_source.h"
#include "engine/pictures/app_fonts.h"
#include "framework/menus/sub_menu.h"
#include "framework/modules/clip_wait_sprite.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/navigable_module.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// Parses from memory and returns plain pairs, so that a whole table row is compared at once and
// printed by the test library when it differs.
Entries Parse(const std::string& text) {
    MemoryCharSource source(text.data(), text.size());
    Subtitles subtitles(source);
    Entries out;
    for (const SubtitleEntry& e : subtitles.Entries()) out.emplace_back(e.position, e.text.Str());
    return out;
}

// A line that is a number and nothing else opens a new entry; other lines are added to the current
// text, joined by "\n". An entry is stored when the next number or the end of the file comes, and
// only if it has text: in "3\n9\nlate\n" the 3 is followed at once by 9 and is lost, which leaves
// {9, "late"}. "\n", "\r\n" and a lone "\r" all end a line, empty lines are skipped, and the last
// line needs no ending.
TEST(SubtitleFile, LinesBecomeEntries) {
    struct Case {
        const char* text;
        Entries entries;
    } cases[] = {
        {"0\nt1\n10\nt2\nt3\n", {{0, "t1"}, {10, "t2\nt3"}}},
        {"0\r\nt1\r\n\r\n\r\n10\r\nt2\r\nt3", {{0, "t1"}, {10, "t2\nt3"}}},
        {"\r\r5\rold mac\n\n", {{5, "old mac"}}},
        // Text before any position starts at frame 0.
        {"first\n20\nsecond\n", {{0, "first"}, {20, "second"}}},
        // A position line without text adds nothing.
        {"7\n", {}},
        {"0\n1\n2\n", {}},
        {"", {}},
        {"3\n9\nlate\n", {{9, "late"}}},
        // Prefix notation and leading blanks; anything after the number is text.
        {"0x10\nhex\n010\noctal\n  4\nblank-led\n", {{16, "hex"}, {8, "octal"}, {4, "blank-led"}}},
        {"12 apples\n", {{0, "12 apples"}}},
        // A line of blanks is text.
        {"2\n   \n", {{2, "   "}}},
        // The file's order, unsorted.
        {"50\nb\n10\na\n", {{50, "b"}, {10, "a"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.entries) << c.text;
}

TEST(SubtitleFile, AddEntrySkipsEmptyTextAndClearsIt) {
    MemoryCharSource none("", 0);
    // An empty source yields no entries, so what is counted below comes from AddEntry alone.
    Subtitles subtitles(none);
    String pending;
    subtitles.AddEntry(4, pending);
    pending = "x";
    subtitles.AddEntry(6, pending);
    // The caller's string is emptied once it is stored, so the text of the next entry starts from
    // nothing.
    EXPECT_TRUE(pending.IsEmpty());
    // The call for position 4 had no text and left no entry behind.
    ASSERT_EQ(subtitles.Entries().size(), 1u);
    EXPECT_EQ(subtitles.Entries()[0].position, 6);
}

// A film whose frames shown the test sets.
class CountedFilm : public Picture {
  public:
    void Draw(POINT) override {}
    COLORREF GetPixel(POINT) override { return 0; }
    bool IsTransparentAt(POINT) override { return false; }
    void GetSize(int* width, int* height) override { *width = *height = 10; }
    int GetFrameIndex() override { return frame_; }
    // Set directly by the tests, so no playing thread and no clock decide which line is due.
    int frame_ = 0;
};

// Puts the files of a film screen into the test's folder and reaches into the screens built from
// them.
class FilmsTest : public ActivityScene {
  protected:
    // A text file at a path below the test's folder ("\\" or "/").
    void PutText(std::string path, const std::string& text) {
        // The program's paths use "\\", which separates folders only on Windows. With "/" the
        // parent folder is found on other systems too.
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::filesystem::path file = own_ / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the line ends just as the test wrote them. The temporary stream closes
        // at the end of this statement, so the file is complete before anything reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Only the pictures and buttons: film and subtitles are left to each test, which may leave
    // them out on purpose.
    void PutFilmScreenFiles() {
        PutPicture("gfx\\film\\back.bmp", 640, 480);
        PutPicture("gfx\\film\\tekst01.bmp");
        PutPicture("gfx\\film\\tekst00.bmp");
        PutButton("gfx\\common\\men");
        PutButton("gfx\\common\\back");
    }
    // The line starts as one blank, which tells a line that was never touched from one that shows
    // an entry.
    RefPtr<TextPicture> MakeText() {
        return MakeRef<TextPicture>(CreateAppFont(1, 19, 700, 0), " ", COLORREF{0xFFFFFF}, UINT{0x10},
                                    SIZE{560, 40});
    }
    // The parameter needs "::Sprite" because inside this class the plain name means this helper.
    // Gives null for a child that is not a PictureSprite.
    static PictureSprite* Sprite(const RefPtr<::Sprite>& s) { return dynamic_cast<PictureSprite*>(s.get()); }
    // The children of a film screen: background, leave button, line, [switch], clip.
    static TextPicture* LineText(Screen& screen) {
        // The line is child 2 with or without the switch, which comes after it. The result of the
        // cast is used unchecked, so the screen must have been built in the order above.
        return dynamic_cast<TextPicture*>(Sprite(screen.Children()[2])->GetPicture().get());
    }
};

TEST_F(FilmsTest, TheLineFollowsTheFilmOneEntryPerUpdate) {
    PutText("subs.txt", "0\nzero\n50\nfifty\n120\nlast\n");
    auto subtitles = MakeRef<Subtitles>("subs.txt");
    auto film = MakeRef<CountedFilm>();
    RefPtr<TextPicture> text = MakeText();
    subtitles->Attach(text, film);
    // Attach alone puts up the first entry, before any Tick.
    EXPECT_EQ(text->Text().Str(), "zero");

    // Probes the last frame before and the first frame of each entry (49 and 50, 119 and 120). No
    // step crosses more than one start, so one Tick for each is enough.
    struct Step {
        int frame;
        const char* shown;
    } steps[] = {{0, "zero"}, {49, "zero"}, {50, "fifty"}, {119, "fifty"}, {120, "last"}, {500, "last"}};
    for (const Step& s : steps) {
        film->frame_ = s.frame;
        subtitles->Tick();
        EXPECT_EQ(text->Text().Str(), s.shown) << s.frame;
    }
}

TEST_F(FilmsTest, AfterAStallTheLineCatchesUpOneEntryPerUpdate) {
    PutText("subs.txt", "0\nzero\n50\nfifty\n120\nlast\n");
    auto subtitles = MakeRef<Subtitles>("subs.txt");
    auto film = MakeRef<CountedFilm>();
    RefPtr<TextPicture> text = MakeText();
    subtitles->Attach(text, film);
    film->frame_ = 40;
    subtitles->Tick();
    // From 40 to 130 the film passes two starts, 50 and 120. The first Tick moves from entry 0 to
    // 1, the second from 1 to 2, so no entry is left out.
    film->frame_ = 130;
    subtitles->Tick();
    EXPECT_EQ(text->Text().Str(), "fifty");
    subtitles->Tick();
    EXPECT_EQ(text->Text().Str(), "last");
    EXPECT_EQ(subtitles->CurrentIndex(), 2);
}

TEST_F(FilmsTest, TheFirstEntryShowsAtOnceAndNoEntriesLeaveTheLineAlone) {
    PutText("late.txt", "30\nlate\n");
    auto late = MakeRef<Subtitles>("late.txt");
    RefPtr<TextPicture> text = MakeText();
    late->Attach(text, MakeRef<CountedFilm>());
    // The film is still at frame 0, yet the entry for frame 30 is up: the first one does not wait
    // for its position.
    EXPECT_EQ(text->Text().Str(), "late");
    // A Tick with no further entry to look at must do no harm.
    late->Tick();

    // A file that does not exist gives an empty list of entries, not a failure.
    auto missing = MakeRef<Subtitles>("missing.txt");
    EXPECT_TRUE(missing->Entries().empty());
    RefPtr<TextPicture> blank = MakeText();
    missing->Attach(blank, MakeRef<CountedFilm>());
    missing->Tick();
    EXPECT_EQ(blank->Text().Str(), " ");
}

TEST_F(FilmsTest, TheFactoryScreenShowsFilmLineSwitchAndMenuButton) {
    PutFilmScreenFiles();
    PutFilm("avi\\film\\tale", 64, 32, 3);
    PutText("avi/film/tale.txt", "0\nt1\n2\nt2\nt3\n");
    // Film and subtitles are named with the program's "\\" paths; the film's name has no
    // extension, while the subtitle file's has one.
    auto factory = MakeRef<FilmScreenFactory>(config_, "avi\\film\\tale", "avi\\film\\tale.txt");
    RefPtr<Screen> screen = factory->CreateScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Children().size(), 5u);
    EXPECT_EQ(screen->Children()[0]->GetPos().x, 0);
    EXPECT_TRUE(screen->Children()[1]->HasName("MenuButton"));
    EXPECT_EQ(screen->Children()[1]->GetPos().x, 400);
    EXPECT_EQ(screen->Children()[1]->GetPos().y, 440);
    EXPECT_EQ(screen->Children()[2]->GetPos().x, 30);
    auto* toggle = dynamic_cast<SwitchButton*>(screen->Children()[3].get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetPos().x, 180);
    EXPECT_EQ(toggle->GetPos().y, 440);
    auto* clip = dynamic_cast<ClipWaitSprite*>(screen->Children()[4].get());
    ASSERT_NE(clip, nullptr);
    // The clip is centred by its own size: a film of 64 x 32 lands at (288, 224).
    EXPECT_EQ(clip->GetPos().x, (640 - 64) / 2);
    EXPECT_EQ(clip->GetPos().y, (480 - 32) / 2);
    EXPECT_EQ(LineText(*screen)->Text().Str(), "t1");

    // The switch is silent until clicked; a click hides the line and speaks,
    // another shows it again.
    Show(screen);
    Frame();
    Frame();
    EXPECT_TRUE(Sprite(screen->Children()[2])->ShowsPicture());
    // Neither announcement may be heard when the screen opens, only after a click.
    EXPECT_EQ(activitySound_.Count("wav\\film\\text.wav"), 0);
    EXPECT_EQ(activitySound_.Count("wav\\film\\notext.wav"), 0);
    toggle->OnLButtonDown(cursor_);
    Frame();
    // State 1 is the one in which the line is hidden.
    EXPECT_EQ(toggle->GetState(), 1);
    EXPECT_FALSE(Sprite(screen->Children()[2])->ShowsPicture());
    EXPECT_EQ(activitySound_.Count("wav\\film\\notext.wav"), 1);
    toggle->OnLButtonDown(cursor_);
    Frame();
    Frame();
    EXPECT_TRUE(Sprite(screen->Children()[2])->ShowsPicture());
    EXPECT_EQ(activitySound_.Count("wav\\film\\text.wav"), 1);
    // Still one: showing the line again speaks its own sound and does not repeat the other.
    EXPECT_EQ(activitySound_.Count("wav\\film\\notext.wav"), 1);
}

TEST_F(FilmsTest, TheFactoryScreenHonoursItsKeys) {
    PutFilmScreenFiles();
    PutFilm("avi\\film\\tale", 16, 16, 2);
    PutText("avi/film/tale.txt", "0\nt1\n");
    // A position without text gives no entries, so this file exists but has nothing to show. It
    // must have the same effect as the missing file of the last case.
    PutText("avi/film/position.txt", "5\n");
    struct Case {
        const char* config;
        const char* subtitles;
        const char* leave;
        POINT leavePos;
        // Also decides the text expected on the line: the first entry with a switch, the untouched
        // blank without one.
        bool hasSwitch;
    } cases[] = {
        {"[\\TROVIK\\SONG]\nTextSwitch = 0\n", "avi\\film\\tale.txt", "MenuButton", {400, 440}, false},
        {"[\\TROVIK\\FILM]\nBackButton = 1\n", "avi\\film\\tale.txt", "BackButton", {400, 440}, true},
        {"[\\TROVIK\\MOVIE]\nBasePos = {300, 420}\n", "avi\\film\\position.txt", "MenuButton", {300, 420}, false},
        {"", "avi\\film\\none.txt", "MenuButton", {400, 440}, false},
    };
    for (const Case& c : cases) {
        // Without this the TextSwitch = 0 of the first case would still hold in the second, which
        // expects a switch.
        config_.Clear();
        Config(c.config);
        RefPtr<Screen> screen = MakeRef<FilmScreenFactory>(config_, "avi\\film\\tale", c.subtitles)->CreateScreen();
        ASSERT_TRUE(screen) << c.config;
        // Background, leave button, line and clip make four; the switch is the fifth.
        ASSERT_EQ(screen->Children().size(), c.hasSwitch ? 5u : 4u) << c.config;
        EXPECT_TRUE(screen->Children()[1]->HasName(c.leave)) << c.config;
        EXPECT_EQ(screen->Children()[1]->GetPos().x, c.leavePos.x) << c.config;
        EXPECT_EQ(screen->Children()[1]->GetPos().y, c.leavePos.y) << c.config;
        EXPECT_EQ(LineText(*screen)->Text().Str(), c.hasSwitch ? "t1" : " ") << c.config;
    }
}

TEST_F(FilmsTest, AFilmThatDoesNotOpenMakesNoScreen) {
    PutFilmScreenFiles();
    PutText("avi/film/tale.txt", "0\nt1\n");
    // Pictures and subtitles are in place, so the missing film alone stops both ways of making the
    // screen.
    EXPECT_FALSE(MakeRef<FilmScreenFactory>(config_, "avi\\film\\none", "avi\\film\\tale.txt")->CreateScreen());
    EXPECT_FALSE(MakeRef<IntroFilmModule>(config_, "avi\\film\\none", "avi\\film\\tale.txt")->CreateScreen());
}

TEST_F(FilmsTest, SequenceFilmsShowSubtitlesWhateverTheTextSwitch) {
    PutFilmScreenFiles();
    PutFilm("avi\\film\\film01", 16, 16, 2);
    PutText("avi/film/01.txt", "0\nhello\n");
    // Both keys change the factory's screen in the tests above. For a film of the sequence neither
    // may count: the switch stays and the leave button is still "MenuButton".
    Config("[\\TROVIK\\SONG]\nTextSwitch = 0\n[\\TROVIK\\FILM]\nBackButton = 1\n");
    RefPtr<Screen> screen = MakeRef<IntroFilmModule>(config_, "avi\\film\\film01", "avi\\film\\01.txt")->CreateScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Children().size(), 5u);
    EXPECT_TRUE(screen->Children()[1]->HasName("MenuButton"));
    EXPECT_NE(dynamic_cast<SwitchButton*>(screen->Children()[3].get()), nullptr);
    EXPECT_EQ(LineText(*screen)->Text().Str(), "hello");
}

TEST_F(FilmsTest, TheFilmPlaysToItsEndAndEndsTheScreen) {
    PutFilmScreenFiles();
    PutFilm("avi\\film\\tale", 16, 16, 2);
    RefPtr<Screen> screen = MakeRef<FilmScreenFactory>(config_, "avi\\film\\tale", "none.txt")->CreateScreen();
    ASSERT_TRUE(screen);
    Show(screen);
    // Starts at -1 so that the 0 expected at the end must have been written by GetExitCode.
    int value = -1;
    // Zero means that the screen is still running.
    int code = 0;
    // The film plays on its own thread at 15 frames per second.
    for (int i = 0; i < 400 && code == 0; ++i) {
        Frame();
        code = screen->GetExitCode(&value);
        // Gives the film's thread time to play. Two frames at 15 per second take about 133 ms,
        // while 400 rounds of 10 ms allow four seconds; a film that never ends fails the checks
        // below instead of hanging the test.
        if (code == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(value, 0);
}

// Menus stand in the sequence unwrapped, so one cast is enough. Null means some other module.
Menu2Controller* AsMenu(const RefPtr<Module>& m) { return dynamic_cast<Menu2Controller*>(m.get()); }

// A film of the sequence sits inside a PleaseWaitModule. Null comes back both when that wrapper is
// missing and when it holds something else. The pointer does not own the film, so the sequence
// must outlive it.
IntroFilmModule* AsFilmStep(const RefPtr<Module>& m) {
    auto* wait = dynamic_cast<PleaseWaitModule*>(m.get());
    return wait ? dynamic_cast<IntroFilmModule*>(wait->Wrapped().get()) : nullptr;
}

TEST_F(FilmsTest, TheSequenceAlternatesFilmsAndMenus) {
    // Each row of InterScreenDesc is one menu between two films, so n rows give 2n + 1 children:
    // one row gives film, menu, film. The last case counts two rows as well.
    struct Case {
        const char* desc;
        size_t children;
    } cases[] = {{"", 1}, {"InterScreenDesc = {{1, 2, 3, 4}}\n", 3},
                 {"InterScreenDesc = {{1, 2, 3, 4}, {5, 1, 9, 2}}\n", 5},
                 // Odd elements read as zeros.
                 {"InterScreenDesc = {7, {1}}\n", 5}};
    for (const Case& c : cases) {
        config_.Clear();
        Config(std::string("[\\TROVIK\\FILM]\n") + c.desc + "[\\TROVIK]\nL = {1}\n");
        // Left empty on purpose: the menus are built even when no maker is registered for the
        // modules they offer.
        ModuleMakers makers;
        RefPtr<Module> module = BuildFilmSequence(config_, makers);
        auto* sequence = dynamic_cast<LinearSequence*>(module.get());
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->Children().size(), c.children) << c.desc;
        for (size_t i = 0; i < c.children; ++i) {
            // Odd places hold menus, even ones films.
            if (i % 2) {
                EXPECT_NE(AsMenu(sequence->Children()[i]), nullptr) << c.desc << i;
                continue;
            }
            IntroFilmModule* film = AsFilmStep(sequence->Children()[i]);
            ASSERT_NE(film, nullptr) << c.desc << i;
            char name[64];
            // Films are numbered from one, and every second child is a film: children 0, 2 and 4
            // are film01, film02 and film03.
            std::snprintf(name, sizeof name, "avi\\film\\film%02zu", i / 2 + 1);
            EXPECT_EQ(film->Film().Str(), name);
            std::snprintf(name, sizeof name, "avi\\film\\%02zu.txt", i / 2 + 1);
            EXPECT_EQ(film->SubtitleFile().Str(), name);
        }
    }
}

// Of the row {1, 2, 5, 4} the second and fourth numbers are the levels: they reach the two makers
// as args.first, 2 and 4.
TEST_F(FilmsTest, MenusBetweenFilmsOfferTheirTwoLevels) {
    Config("[\\TROVIK\\FILM]\nInterScreenDesc = {{1, 2, 5, 4}}\n");
    ModuleMakers makers;
    std::vector<std::pair<ModuleKind, int>> asked;
    for (ModuleKind kind : {ModuleKind::kAnimkiModule, ModuleKind::kCrossModule}) {
        // kind is captured by value, since the loop variable is gone when the maker runs. asked is
        // captured by reference and must live as long as the makers are used.
        makers.Register(kind, [&asked, kind](Registry&, const ModuleMakerArgs& args) -> RefPtr<Module> {
            asked.emplace_back(kind, args.first);
            return MakeRef<EmptyScreenModule>();
        });
    }
    RefPtr<Module> module = BuildFilmSequence(config_, makers);
    auto* sequence = dynamic_cast<LinearSequence*>(module.get());
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->Children().size(), 3u);
    ASSERT_NE(AsMenu(sequence->Children()[1]), nullptr);
    // The order in which the makers are asked is not part of the check. After sorting, the pairs
    // stand in the order of the ModuleKind values.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::pair<ModuleKind, int>>{{ModuleKind::kAnimkiModule, 2},
                                                              {ModuleKind::kCrossModule, 4}}));
}

TEST_F(FilmsTest, RegisteredKindsBuildFromConfiguration) {
    PutFilmScreenFiles();
    PutFilm("avi\\film\\tale", 16, 16, 2);
    // The first number of a list picks the kind of module; for 84 the film and the subtitle file
    // follow. The four backslashes reach the configuration as two, which it reads as one.
    Config("[\\TROVIK\\FILM]\nInterScreenDesc = {{1, 2, 3, 4}}\n[\\TROVIK]\nSeq = {1}\n"
           "One = {84, \"avi\\\\film\\\\tale\", \"avi\\\\film\\\\tale.txt\"}\n");
    // The makers are shared by the whole program, so they are emptied here and again at the end to
    // keep this test and others apart.
    TheModuleMakers().Clear();
    RegisterFilmsModules(config_);
    RefPtr<Module> sequence = BuildModule(config_, config_.GetList("\\TROVIK\\Seq"));
    auto* films = dynamic_cast<LinearSequence*>(sequence.get());
    ASSERT_NE(films, nullptr);
    // The one row above gives film, menu, film.
    EXPECT_EQ(films->Children().size(), 3u);

    RefPtr<Module> one = BuildModule(config_, config_.GetList("\\TROVIK\\One"));
    auto* wait = dynamic_cast<PleaseWaitModule*>(one.get());
    ASSERT_NE(wait, nullptr);
    // Here the wait module holds a ScreenFactoryModule, which holds the factory, whereas a film of
    // the sequence is the wrapped module itself.
    auto* step = dynamic_cast<ScreenFactoryModule*>(wait->Wrapped().get());
    ASSERT_NE(step, nullptr);
    auto* factory = dynamic_cast<FilmScreenFactory*>(step->Factory().get());
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Film().Str(), "avi\\film\\tale");
    EXPECT_EQ(factory->SubtitleFile().Str(), "avi\\film\\tale.txt");
    // Needs the pictures and the film put at the start; the subtitle file is absent, which only
    // leaves the line empty.
    EXPECT_TRUE(factory->CreateScreen());
    TheModuleMakers().Clear();
}

}  // namespace
