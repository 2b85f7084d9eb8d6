/*
 * Tests the colour-by-pattern activity, from its level file parser up to the module built by the
 * factory. The screen tests share a fixture that writes small generated bitmaps and a four-area
 * level file into the test's own folder, shows the picture and drives it with palette picks and
 * clicks. Results are read from the sprites, the names of the sounds played and the screen's exit
 * code. The mask, the palette and the level file are built from the same three colours, so a
 * change to one of them has to be carried over to the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activities/creative/colour_by_pattern/pattern_level.h"
#include "activities/creative/colour_by_pattern/pattern_module.h"
#include "activities/creative/colour_by_pattern/pattern_screen.h"
#include "activities/creative/colour_by_pattern/register.h"
#include "engine/config/config_text.h"
#include "framework/menus/level_menu.h"
#include "framework/menus/menu_registration.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "engine/files/archive_file_system.h"
#include "platform/files/paths.h"
#include "tests/activities/support/activity_fixture.h"
#include "tools/archive/archive_writer.h"

namespace {

TEST(PatternAreasTest, LevelFilesReadAsTheirAreas) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<std::vector<long long>> areas;  // x, y, colour
    };
    // An area is x, a comma, y, a semicolon and a colour, with an optional d after it. Areas need
    // not stand on lines of their own: the third case has two on one line. The colour limit is
    // tested from both sides, 4294967295 being accepted and 4294967296 refused.
    const Case cases[] = {
        {"plain", "2\n10,20;255\n30,40;65280\n", true, {{10, 20, 255}, {30, 40, 65280}}},
        {"dumped with d", "1\r\n10,20;255d\r\n", true, {{10, 20, 255}}},
        {"space before numbers", "  2 \n\n  -3,\t4;  16711680d 5,6;0", true,
         {{-3, 4, 16711680}, {5, 6, 0}}},
        {"largest colour", "1\n0,0;4294967295\n", true, {{0, 0, 4294967295LL}}},
        {"no areas", "0\n", true, {}},
        {"fewer lines than the count", "3\n1,2;3\n", false, {}},
        {"space before the comma", "1\n1 ,2;3\n", false, {}},
        {"no semicolon", "1\n1,2,3\n", false, {}},
        {"negative count", "-1\n", false, {}},
        {"colour too large", "1\n1,2;4294967296\n", false, {}},
        {"x too large", "1\n99999999999,2;3\n", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto areas = ParsePatternAreas(c.text);
        ASSERT_EQ(areas.has_value(), c.ok);
        if (!c.ok) continue;
        ASSERT_EQ(areas->size(), c.areas.size());
        for (size_t i = 0; i < c.areas.size(); ++i) {
            EXPECT_EQ((*areas)[i].x, c.areas[i][0]);
            EXPECT_EQ((*areas)[i].y, c.areas[i][1]);
            // The table holds colours as long long so that 4294967295 fits; the cast brings it to
            // the width of a COLORREF.
            EXPECT_EQ((*areas)[i].colour, static_cast<COLORREF>(c.areas[i][2]));
            EXPECT_FALSE((*areas)[i].done);
        }
    }
    // The recorded line ends in the d that the parser accepts, so recorded areas can be read back
    // as a level file.
    EXPECT_EQ(PatternDumpLine(-3, 4, 255), "-3,4;255d\n");
    EXPECT_FALSE(ReadPatternFile("no\\such\\file.txt").has_value());
}

// Written as 0xRRGGBB for the bitmaps. The level file uses COLORREF order with red in the low
// byte, so there 255 is red, 65280 green and 16711680 blue.
constexpr uint32_t kRed = 0xF80000;
constexpr uint32_t kBlue = 0x0000F8;
constexpr uint32_t kGreen = 0x00F800;
// Top left corners of the white picture and the palette on the screen. Clicks add a point inside
// the picture to these, while Pick and WhitePixel take the inner point alone.
constexpr POINT kWhitePos{287, 42};
constexpr POINT kPalettePos{563, 37};

// Four areas split by black lines at x = 50 and y = 30.
uint32_t MaskColour(int x, int y) {
    // The left column is red both above and below the line, which gives two separate areas of one
    // colour; the right column is blue above and green below.
    if (x == 50 || y == 30) return 0;
    if (x < 50) return kRed;
    return y < 30 ? kBlue : kGreen;
}

// Puts the files of picture 01 in place before each test. A test changes its settings through
// ShowPicture and may replace or remove files before calling it.
class ColourByPatternTest : public ActivityScene {
  protected:
    // The base class goes first because the steps after it write into own_.
    void SetUp() override {
        ActivityScene::SetUp();
        SetPatternDumpFolder(own_.string() + "/");
        PutPicture("gfx\\wzorykolory\\back.bmp", 64, 48);
        PutPicture("gfx\\wzorykolory\\podklad01.bmp", 100, 60);
        PutPicture("gfx\\wzorykolory\\kolor01.bmp", 100, 60);
        PutBmp("gfx\\wzorykolory\\maska01.bmp", 100, 60, MaskColour);
        // The black lines lie where the mask has them, so a point inside an area of the mask is
        // white here.
        PutBmp("gfx\\wzorykolory\\biale01.bmp", 100, 60,
               [](int x, int y) { return x == 50 || y == 30 ? 0u : 0xFFFFFFu; });
        // Grey background row, then red, blue, green columns; black at the bottom.
        PutBmp("gfx\\wzorykolory\\paleta01.bmp", 60, 40, [](int x, int y) -> uint32_t {
            // Picks at x 5, 25 and 45 with y 10 land in the red, blue and green columns; y 2 hits
            // the grey background and y 38 the black strip.
            if (y < 5) return 0x808080;
            if (y >= 35) return 0;
            return x < 20 ? kRed : x < 40 ? kBlue : kGreen;
        });
        PutBmp("gfx\\wzorykolory\\kolor.bmp", 30, 30, [](int, int) { return 0xFFFFFFu; });
        PutPicture("gfx\\wzorykolory\\cyfry\\cyfra_base.bmp", 60, 30);
        for (int d = 0; d < 10; ++d)
            PutPicture("gfx\\wzorykolory\\cyfry\\cyfra0" + std::to_string(d) + ".bmp", 15, 20);
        PutButton("gfx\\common\\clear");
        // Top left and bottom left are red in the model, as is the mask there.
        PutText("gfx/wzorykolory/01.txt",
                "4\n10,10;255\n80,10;16711680d\n10,50;255\n80,50;65280\n");
    }
    void TearDown() override {
        // The dump folder and the module makers are reached through free functions, outside the
        // fixture, so they are reset here to keep one test from affecting the next.
        SetPatternDumpFolder("");
        TheModuleMakers().Clear();
        ActivityScene::TearDown();
    }
    void PutText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((own_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a screen reads it.
        std::ofstream(own_ / path) << text;
    }
    // The settings go directly below the section header, so each line in them needs its own line
    // break. Tests that show several pictures with different settings clear config_ in between, or
    // keys of an earlier case could linger.
    RefPtr<Screen> ShowPicture(const std::string& settings = "") {
        Config("[\\TROVIK\\WZORYKOLORY]\n" + settings);
        RefPtr<Screen> screen = BuildWzoryKoloryScreen(config_, PatternPage{1, 1, 2});
        Show(screen);
        return screen;
    }
    // Looks the sprite up anew on each call, so a test never holds on to the white picture of an
    // earlier screen. It throws when there is none, because callers use the reference at once.
    WzoryKoloryColorSprite& White() {
        auto* white = dynamic_cast<WzoryKoloryColorSprite*>(Find("MarquelColorSprite").get());
        if (!white) throw std::runtime_error("no white picture");
        return *white;
    }
    template <class T>
    T* First() {
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            if (auto* sprite = dynamic_cast<T*>(child.get())) return sprite;
        return nullptr;
    }
    COLORREF WhitePixel(POINT at) {
        return White().GetPicture()->GetPixel(at);
    }
    // Speaks to the palette directly in its own coordinates; the mouse path is covered by the
    // palette test.
    void Pick(POINT at) { First<WzoryKoloryPalette>()->PickColour(at); }
    // Compares endings, so a test can name a sound without its folder.
    int Played(const std::string& ending) {
        return static_cast<int>(std::count_if(
            activitySound_.played_.begin(), activitySound_.played_.end(), [&](const std::string& name) {
                return name.size() >= ending.size() &&
                       name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
            }));
    }
    // Lists the children in order, the last one being on top. Nameless sprites appear as a dash,
    // so IndexOf with a dash finds the lowest of them.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            out.push_back(child->GetName() ? child->GetName() : "-");
        return out;
    }
    // A name that is not found gives the number of children, one more than the highest real index.
    size_t IndexOf(const char* name) {
        const std::vector<std::string> names = Names();
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }
};

TEST_F(ColourByPatternTest, ThePaletteChoosesColoursOtherThanItsBackground) {
    ShowPicture();
    auto* palette = First<WzoryKoloryPalette>();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Chosen(), RGB(1, 1, 1));
    Pick(POINT{30, 2});  // the background
    EXPECT_EQ(palette->Chosen(), RGB(1, 1, 1));
    // Goes through the mouse this time: the point is (5, 10) inside the palette, in the red
    // column.
    Click(POINT{kPalettePos.x + 5, kPalettePos.y + 10});
    const COLORREF red = palette->Chosen();
    EXPECT_GE(GetRValue(red), 0xF0);
    EXPECT_EQ(GetBValue(red), 0);
    // Black is no colour: the choice stays.
    Pick(POINT{5, 38});
    EXPECT_EQ(palette->Chosen(), red);
    Pick(POINT{25, 10});
    EXPECT_GE(GetBValue(palette->Chosen()), 0xF0);
}

// The level file gives colour 255 to the areas at (10, 10) and (10, 50). They are parted by the
// line at y 30, so an ordinary flood fill from the click could not reach the second one.
TEST_F(ColourByPatternTest, ARightClickFillsEveryAreaOfThatColour) {
    ShowPicture();
    const COLORREF white = WhitePixel(POINT{10, 10});
    Pick(POINT{5, 10});  // red
    Click(POINT{kWhitePos.x + 20, kWhitePos.y + 20});
    EXPECT_EQ(White().Done(), 2);
    // The sound is played once for each area filled, not once for the click.
    EXPECT_EQ(Played("fill.wav"), 2);
    EXPECT_EQ(WhitePixel(POINT{10, 10}), WhitePixel(POINT{10, 50}));
    EXPECT_NE(WhitePixel(POINT{10, 10}), white);
    EXPECT_NE(WhitePixel(POINT{10, 50}), white);  // far from the click
    EXPECT_EQ(WhitePixel(POINT{80, 10}), white);
    EXPECT_TRUE(White().Areas()[0].done);
    EXPECT_FALSE(White().Areas()[1].done);

    // Again on a done area: nothing filled, nothing played.
    Click(POINT{kWhitePos.x + 10, kWhitePos.y + 50});
    EXPECT_EQ(White().Done(), 2);
    EXPECT_EQ(Played("fill.wav"), 2);
    // Neither the right click nor the one on a finished area costs a try.
    EXPECT_EQ(First<WzoryKoloryCounter>()->Value(), 30);
}

TEST_F(ColourByPatternTest, WrongClicksCountDownAndTheThirtiethRestarts) {
    ShowPicture();
    Pick(POINT{5, 10});  // red
    Click(POINT{kWhitePos.x + 20, kWhitePos.y + 20});
    ASSERT_EQ(White().Done(), 2);
    auto* counter = First<WzoryKoloryCounter>();
    // The point (80, 10) is in the blue area while red is chosen, so each click is wrong. 29 of
    // them take the counter from 30 to 1, one short of the restart.
    for (int i = 1; i < 30; ++i) Click(POINT{kWhitePos.x + 80, kWhitePos.y + 10});
    EXPECT_EQ(counter->Value(), 1);
    EXPECT_EQ(Played("zle.wav"), 29);
    EXPECT_EQ(Played("uuu.wav"), 0);
    // The thirtieth wrong click plays another sound, refills the counter and takes back the two
    // areas already filled.
    Click(POINT{kWhitePos.x + 80, kWhitePos.y + 10});
    EXPECT_EQ(Played("uuu.wav"), 1);
    EXPECT_EQ(counter->Value(), 30);
    EXPECT_EQ(White().Done(), 0);
    // The blue area was never filled, so being equal to it shows that the red area is white again.
    EXPECT_EQ(WhitePixel(POINT{10, 10}), WhitePixel(POINT{80, 10}));
    for (const PatternArea& area : White().Areas()) EXPECT_FALSE(area.done);
}

TEST_F(ColourByPatternTest, ThePictureFinishesWhenAllButTheFreeAreasAreDone) {
    struct Case {
        const char* name;
        std::string settings;
        int clicks;  // colours picked in turn: red, blue, green
        bool finished;
    };
    // Red fills two of the four areas, blue and green one each, so the clicks bring the total to
    // 2, 3 and 4. With two areas free the first click is enough; with one free, three areas are
    // needed and the second click reaches them.
    const Case cases[] = {
        {"all areas", "NoAnimMode = 1\n", 3, true},
        {"one short", "NoAnimMode = 1\n", 2, false},
        {"two may stay free", "NoAnimMode = 1\nFreePixels01 = 2\n", 1, true},
        {"one free, passed in one click", "NoAnimMode = 1\nFreePixels01 = 1\n", 2, true},
    };
    // The two tables go together: pick i is the colour of the area at point i.
    const POINT picks[] = {{5, 10}, {25, 10}, {45, 10}};
    const POINT areas[] = {{10, 10}, {80, 10}, {80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, FreePixels01 of one case could still hold in the next.
        config_.Clear();
        ShowPicture(c.settings);
        for (int i = 0; i < c.clicks; ++i) {
            Pick(picks[i]);
            Click(POINT{kWhitePos.x + areas[i].x, kWhitePos.y + areas[i].y});
        }
        int value = 0;
        // NoAnimMode ends the screen as soon as the picture is finished, with code 2 and value 13;
        // both stay 0 while it goes on.
        EXPECT_EQ(ExitCode(&value), c.finished ? 2 : 0);
        EXPECT_EQ(value, c.finished ? 13 : 0);
    }
}

TEST_F(ColourByPatternTest, TheFinalAnimationPlaysOverBothPictures) {
    // Bitmaps are looked up below "gfx\\".
    PutPicture("gfx\\avi\\wzorykolory\\anim01.bmp", 100, 60);
    // Two free areas let a single red click finish the picture. NoAnimMode is left out, so the
    // animation plays instead of the screen ending.
    ShowPicture("FreePixels01 = 2\nmoverel01 = {5, 7}\n");
    Pick(POINT{5, 10});
    Click(POINT{kWhitePos.x + 10, kWhitePos.y + 10});
    RefPtr<Sprite> left = Find("SimpleSprite2");
    RefPtr<Sprite> right = Find("SimpleSprite3");
    ASSERT_TRUE(left && right);
    // The offset {5, 7} is added to the position of each picture: the left one goes from (17, 42)
    // to (22, 49), and the right one from x 287 to 292.
    EXPECT_EQ(left->GetPos().x, 17 + 5);
    EXPECT_EQ(left->GetPos().y, 42 + 7);
    EXPECT_EQ(right->GetPos().x, kWhitePos.x + 5);
    // The pictures went below the background; the animation is on top.
    EXPECT_LT(IndexOf("MarquelColorSprite"), IndexOf("-"));
    EXPECT_EQ(IndexOf("SimpleSprite3"), Names().size() - 1);
    EXPECT_EQ(Played("ok.wav"), 1);
    EXPECT_EQ(Played("01wav.wav"), 1);
    int value = 0;
    EXPECT_EQ(ExitCode(&value), 0);  // the screen goes on

    // The clear button starts the picture again.
    Click(POINT{440 + 5, 426 + 5});
    EXPECT_EQ(Find("SimpleSprite2"), nullptr);
    EXPECT_EQ(Find("SimpleSprite3"), nullptr);
    EXPECT_EQ(White().Done(), 0);
    // Clearing also restores the order, with the mask below the white picture and both below
    // SimpleSprite1. During the animation the white picture was beneath the background.
    EXPECT_LT(IndexOf("MarquelMaskaSprite"), IndexOf("MarquelColorSprite"));
    EXPECT_LT(IndexOf("MarquelColorSprite"), IndexOf("SimpleSprite1"));
}

TEST_F(ColourByPatternTest, TheAuthoringModeRecordsClickedAreas) {
    ShowPicture("SetupMode = 1\n");
    Click(POINT{kWhitePos.x + 50, kWhitePos.y + 10});  // the outline: nothing
    Click(POINT{kWhitePos.x + 80, kWhitePos.y + 50});
    std::ifstream in(own_ / "data01.out");
    std::stringstream text;
    text << in.rdbuf();
    // The recording has area lines but no count, so a count of 1 is put in front to make it a
    // level file. Had the click on the outline been recorded, the first area would be (50, 10) and
    // the checks below would fail.
    const auto areas = ParsePatternAreas("1\n" + text.str());
    ASSERT_TRUE(areas.has_value()) << text.str();
    EXPECT_EQ((*areas)[0].x, 80);
    EXPECT_EQ((*areas)[0].y, 50);
    // The colour recorded is the one the mask has at that point, green, though nothing was picked
    // from the palette.
    EXPECT_GE(GetGValue((*areas)[0].colour), 0xF0);
    EXPECT_EQ(text.str().back(), '\n');
    EXPECT_EQ(WhitePixel(POINT{80, 50}), 0u);  // recorded areas turn black
    // Clicks in this mode are not judged, so the counter stays full.
    EXPECT_EQ(First<WzoryKoloryCounter>()->Value(), 30);
}

TEST_F(ColourByPatternTest, TheButtonsFollowTheSettings) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The settings choose between three sets of buttons; the absent names matter as much as the
    // present ones, since they tell the sets apart.
    const Case cases[] = {
        {"module bar", "", {"NextButton", "MenuButton", "HelpButton", "BackButton"}, {"PrevButton"}},
        {"plain bar", "NoBackButton = 1\n", {"NextButton", "MenuButton"}, {"BackButton"}},
        {"single buttons", "SingleButtonDescritpion = 1\n", {"HelpButton", "MenuButton"},
         {"NextButton", "BackButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.Clear();
        ShowPicture(c.settings);
        for (const std::string& name : c.present) EXPECT_NE(Find(name.c_str()), nullptr) << name;
        for (const std::string& name : c.absent) EXPECT_EQ(Find(name.c_str()), nullptr) << name;
    }
    // A missing level file leaves a picture without areas.
    std::filesystem::remove(own_ / "gfx/wzorykolory/01.txt");
    ShowPicture();
    EXPECT_TRUE(White().Areas().empty());
}

TEST_F(ColourByPatternTest, TheLevelFileIsReadThroughTheFileSystem) {
    // Two areas instead of the fixture's four, so a count of 2 proves that this file was the one
    // read.
    const std::string level = "2\n10,10;255\n80,50;65280\n";
    std::filesystem::remove(own_ / "gfx/wzorykolory/01.txt");
    // In other letter case on the disk.
    PutText("GFX/WzoryKolory/01.TXT", level);
    ShowPicture();
    EXPECT_EQ(White().Areas().size(), 2u);
    // Only inside an archive mounted over the current folder.
    std::filesystem::remove_all(own_ / "GFX");
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("GFX\\WZORYKOLORY\\01.TXT", level));
    ASSERT_TRUE(writer.WriteTo(own_ / "level.pak"));
    // The folder has just been deleted from the disk. Listings remembered from before must go, or
    // the lookup could still follow them instead of turning to the archive.
    ForgetAllDirectoryListings();
    auto archive = OpenArchive((WindowsPathOfLinux(own_.string()) + "\\level.pak").c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    // The file system takes over the archive here, so the local pointer is not to be used
    // afterwards.
    ASSERT_TRUE(files_->Mount(WindowsPathOfLinux(own_.string()).c_str(), nullptr, std::move(archive)));
    ShowPicture();
    EXPECT_EQ(White().Areas().size(), 2u);
}

// With no areas, zero done equals zero wanted, which a plain comparison would take for a finished
// picture. NoAnimMode makes such a mistake visible, as the screen would end at once.
TEST_F(ColourByPatternTest, APictureWithoutAreasIsNotFinishedByAClick) {
    std::filesystem::remove(own_ / "gfx/wzorykolory/01.txt");
    ShowPicture("NoAnimMode = 1\n");
    ASSERT_TRUE(White().Areas().empty());
    Pick(POINT{5, 10});
    Click(POINT{kWhitePos.x + 10, kWhitePos.y + 10});
    int value = 0;
    EXPECT_EQ(ExitCode(&value), 0);
}

TEST_F(ColourByPatternTest, NormalExitMakesAnyButtonCodeTwo) {
    // The fixture supplies a picture for the clear button alone, so the one for the next button is
    // added before the screen is built.
    PutButton("gfx\\common\\next");
    ShowPicture("NormalExit = 1\n");
    RefPtr<Sprite> next = Find("NextButton");
    ASSERT_NE(next, nullptr);
    next->OnLButtonDown(cursor_);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int value = -1;
    EXPECT_EQ(ExitCode(&value), 2);
    EXPECT_EQ(value, 0);
}

TEST_F(ColourByPatternTest, TheFactoryBuildsTheModuleThatAlwaysStartsAtItsFirstPicture) {
    RegisterColourByPatternModules(config_);
    RegisterMenuModules();
    Registry store;
    // The last two numbers of the list become the first and last level, 3 and 8.
    ParseConfigString(store, "L = {39, 3, 8}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    // The module comes wrapped twice: a loading wrapper holds a level menu, which holds the module
    // itself. Each cast is asserted before the next layer is taken from it.
    auto* wait = dynamic_cast<PleaseWaitModule*>(built.get());
    ASSERT_NE(wait, nullptr);
    auto* menu = dynamic_cast<LevelMenuBase*>(wait->Wrapped().get());
    ASSERT_NE(menu, nullptr);
    auto* module = dynamic_cast<WzoryKoloryModule*>(menu->Inner().get());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Name(), "wzorykolory");
    EXPECT_EQ(module->FirstLevel(), 3);
    EXPECT_EQ(module->LastLevel(), 8);
    // Level 4 lies within the range 3 to 8, so ending up at 3 shows that the requested level is
    // ignored, not merely clamped.
    module->Start(MakeLevelWord(4, true, true, 0));
    EXPECT_EQ(module->CurrentLevel(), 3);
}

}  // namespace
