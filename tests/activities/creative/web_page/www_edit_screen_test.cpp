/*
 * Drives the web page editing screen with simulated mouse input and reads back the state of its
 * document elements, the sounds played and the files saved. SetUp writes small generated pictures
 * into the test's own folder and sends saved pages to a documents folder beside them. Build loads
 * the configuration and then creates and shows the screen from it. The tests walk the chain of
 * five panels (layout, background, title, text, picture) by counting PressNext calls, with points
 * given relative to the panel now open.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "activities/creative/web_page/register.h"
#include "activities/creative/web_page/www_edit_screen.h"
#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"
#include "platform/files/paths.h"
#include "tests/engine/pictures/picture_fixtures.h"

namespace {

// The second rectangle of each placement is the title's: (300, 50) in the first layout, (10, 20)
// in the second, which LayoutButtonsMoveTheElements reads back. The text ends inside the WWWEDIT
// section, so plain entries appended by Build still fall into that section.
constexpr char kPlaces[] =
    "[\\TROVIK\\WWWEDIT]\n"
    "Layout = { {{1},{2},{3},{}}, {{3},{1},{2},{}} }\n"
    "Placement = { {{0,0,0,0},{300,50,500,100},{300,150,620,350},{10,10,0,0}},"
    " {{0,0,0,0},{10,20,210,60},{30,40,350,240},{400,300,0,0}} }\n";

// screen_ stays empty until Build runs, so the helpers that reach for a panel or an element need
// Build first.
class WwwEditTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // PressNext and PressPrev measure their buttons from the right and bottom edges of this
        // 400 by 260 frame; a change of size has to be made there too.
        PutPicture("gfx\\wwwedit\\frame.bmp", 400, 260);
        for (const char* b : {"gfx\\wwwedit\\prev", "gfx\\wwwedit\\next", "gfx\\wwwedit\\save",
                              "gfx\\common\\pom", "gfx\\common\\men", "gfx\\wwwedit\\left",
                              "gfx\\wwwedit\\center", "gfx\\wwwedit\\right", "gfx\\wwwedit\\bold",
                              "gfx\\wwwedit\\italic", "gfx\\wwwedit\\up", "gfx\\wwwedit\\down"})
            PutButton(b);
        for (const char* f : {"gfx\\wwwedit\\layouts\\frame.bmp", "gfx\\wwwedit\\patterns\\frame.bmp",
                              "gfx\\wwwedit\\cframe.bmp", "gfx\\wwwedit\\pics\\frame.bmp"})
            PutPicture(f, 30, 30);
        char name[64];
        for (int n = 1; n <= 10; ++n) {
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\layouts\\%02d.bmp", n);
            PutPicture(name, 30, 30);
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\patterns\\%02d.bmp", n);
            PutPicture(name, 16, 16);
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\pics\\%02dm.bmp", n);
            PutPicture(name, 20, 20);
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\pics\\%02d.jpg", n);
            // The buffer holds three bytes for each of the 4 * (2 + n) pixels, 36 bytes for n = 1
            // and 144 for n = 10, so each picture has a size of its own.
            const Bytes jpeg = WriteJpeg(2 + n, 4, 3, false, std::vector<uint8_t>(static_cast<std::size_t>(3 * 4 * (2 + n)), 90));
            PutRaw(name, std::string(jpeg.begin(), jpeg.end()));
        }
        docs_ = own_ / "docs";
        std::filesystem::create_directories(docs_);
        // The last argument replaces a value that is already set, so each test saves into its own
        // folder.
        setenv("TROVIK_DOCUMENTS_DIR", docs_.c_str(), 1);
        SetFramesShownResetter([this] { ++resets_; });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        SetFramesShownResetter(nullptr);
        screen_ = nullptr;
        ActivityScene::TearDown();
    }
    // Takes a program path with backslashes and creates the folders on the way. The temporary
    // stream closes at the end of its statement, so the file is complete when the call returns.
    void PutRaw(const std::string& path, const std::string& bytes) {
        std::string p = path;
        std::replace(p.begin(), p.end(), '\\', '/');
        std::filesystem::create_directories((own_ / p).parent_path());
        std::ofstream(own_ / p, std::ios::binary) << bytes;
    }
    void Build(const std::string& more = "") {
        Config(std::string(kPlaces) + more);
        screen_ = BuildWwwEditScreen(config_);
        Show(RefPtr<Screen>(screen_.get()));
    }
    // The open panel is the screen's last child. Stepping replaces it, so look it up again after
    // PressNext or PressPrev instead of keeping the reference.
    DraggablePanel& Panel() {
        auto* panel = dynamic_cast<DraggablePanel*>(screen_->Children().back().get());
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    PageTextElement& Element(int key) {
        return *dynamic_cast<PageTextElement*>(screen_->document_->FindUnwritten(key)->element);
    }
    // Panel-relative point on the screen.
    POINT At(POINT inPanel) {
        // The extra pixel moves the point inside a control's top left corner. With the panel at
        // (30, 100), the point (332, 192) becomes (363, 293).
        const POINT p = Panel().GetPos();
        return POINT{p.x + inPanel.x + 1, p.y + inPanel.y + 1};
    }
    void PressNext() {
        Press(At({400 - 68, 260 - 68}));
        Release(At({400 - 68, 260 - 68}));
    }
    void PressPrev() {
        Press(At({10, 260 - 68}));
        Release(At({10, 260 - 68}));
    }
    int Played(const char* name) { return activitySound_.Count(name); }

    std::filesystem::path docs_;
    RefPtr<WwwEditScreen> screen_;
    int resets_ = 0;
};

TEST_F(WwwEditTest, StepsChainAndSpeakTheirHelpOnce) {
    Build();
    // Four other children and the panel. The count is the same after a step, which shows that the
    // new panel takes the old one's place instead of covering it.
    ASSERT_EQ(screen_->Children().size(), 5u);
    EXPECT_EQ(Panel().GetPos().x, 30);
    EXPECT_EQ(Played("wav\\wwwedit\\layout.wav"), 1);
    EXPECT_EQ(Panel().PreviousStep(), nullptr);
    ASSERT_NE(Panel().NextStep(), nullptr);
    PressNext();
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(Played("wav\\wwwedit\\back.wav"), 1);
    EXPECT_EQ(screen_->Children().size(), 5u);
    PressPrev();
    // Still one: coming back to a panel does not repeat its help.
    EXPECT_EQ(Played("wav\\wwwedit\\layout.wav"), 1);
    EXPECT_EQ(Panel().PreviousStep(), nullptr);
    // The help button speaks it.
    framesShown_ = 1;
    Frame();
    Press(At({90, 260 - 56}));
    EXPECT_EQ(Played("wav\\wwwedit\\layout.wav"), 2);
    Release(At({90, 260 - 56}));

    // The picture panel: no next step, the save button at (288, 176).
    for (int i = 0; i < 4; ++i) PressNext();
    EXPECT_EQ(Played("wav\\wwwedit\\pict.wav"), 1);
    EXPECT_EQ(Panel().NextStep(), nullptr);
    RefPtr<Sprite> save;
    // Children hold screen positions, so the panel's own (30, 100) is added to the button's place
    // in it.
    for (const RefPtr<Sprite>& child : Panel().Children())
        if (child->GetPos().x == 30 + 288 && child->GetPos().y == 100 + 176) save = child;
    EXPECT_TRUE(save);
}

TEST_F(WwwEditTest, DraggedPanelOpensTheNextOneInItsPlace) {
    Build();
    Press(POINT{230, 120});
    // The panel follows the distance from the press: 20 pixels here take x from 30 to 50. The
    // release counts as a move as well, and 60 and 50 pixels from the press give (90, 150).
    MoveMouse(POINT{250, 140});
    EXPECT_EQ(Panel().GetPos().x, 50);
    Release(POINT{290, 170});
    EXPECT_EQ(Panel().GetPos().x, 90);
    EXPECT_EQ(Panel().GetPos().y, 150);
    PressNext();
    EXPECT_EQ(Panel().GetPos().x, 90);
    EXPECT_EQ(Panel().GetPos().y, 150);
}

TEST_F(WwwEditTest, LayoutButtonsMoveTheElements) {
    Build();
    EXPECT_EQ(Element(kPageTitleKey).GetPos().x, 300);
    // The second layout button (column 1, row 0) of the group at (50, 30).
    Press(At({50 + 90 + 5, 30 + 5}));
    EXPECT_EQ(screen_->document_->LayoutIndex(), 1);
    EXPECT_EQ(Element(kPageTitleKey).GetPos().x, 10);
    EXPECT_EQ(Element(kPageTitleKey).GetPos().y, 20);
}

TEST_F(WwwEditTest, FontSizeButtonsStopAtTheEnds) {
    Build();
    PressNext();
    PressNext();  // the title's panel
    PageTextElement& title = Element(kPageTitleKey);
    EXPECT_TRUE(title.IsActive());
    const POINT up = At({280 + 30, 90});
    const POINT down = At({280 + 30, 90 + 15});
    // Holding the button past 400 ms leaves the size at 36, and one press down then gives 28, the
    // next smaller size.
    Press(up);
    EXPECT_EQ(title.Style().size_, 36);
    clock_.AdvanceMs(400);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(title.Style().size_, 36);
    Release(up);
    Press(down);
    Release(down);
    EXPECT_EQ(title.Style().size_, 28);
    PressNext();
    EXPECT_FALSE(title.IsActive());
}

TEST_F(WwwEditTest, InitialTexts) {
    struct Case {
        const char* config;
        const char* title;
        const char* text;
    };
    // Polish letters are single bytes here. The literal is split after \xBF because the escape
    // would otherwise take the following e as another hex digit. The last case shows that
    // EnglishMode wins over both configured texts.
    const Case cases[] = {
        {"", "Tytu\xB3", "Tutaj mo\xBF" "esz wpisa\xE6 dowolny tekst"},
        {"TitleEx = \"Moja\"\nAnyText = \"Pisz\"\n", "Moja", "Pisz"},
        {"EnglishMode = 1\nTitleEx = \"Moja\"\nAnyText = \"Pisz\"\n", "Title", "Here you can enter any text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Without this the entries of the case before would still be there for the next one.
        config_.Clear();
        Build(c.config);
        EXPECT_EQ(Element(kPageTitleKey).Document().ParagraphAt(0).text_, c.title);
        EXPECT_EQ(Element(kPageTextKey).Document().ParagraphAt(0).text_, c.text);
    }
}

TEST_F(WwwEditTest, SavingAnnouncesTheFolder) {
    Build("[\\TROVIK]\nDirSeparator = \"/\"\n[\\TROVIK\\WWWEDIT]\nEnglishMode = 1\n");
    for (int i = 0; i < 4; ++i) PressNext();
    const std::size_t before = Panel().Children().size();
    // Computed once, as the panel stays where it is. The first press saves page 01, the second
    // only removes the message and the third saves page 02.
    const POINT save = At({288 + 5, 176 + 5});
    Press(save);
    Release(save);
    EXPECT_EQ(Panel().Children().size(), before + 1);
    // The message covers the button; a click takes it away.
    Press(save);
    Release(save);
    EXPECT_EQ(Panel().Children().size(), before);
    Press(save);
    EXPECT_EQ(Panel().Children().size(), before + 1);
    EXPECT_TRUE(std::filesystem::exists(docs_ / "01" / "index.html"));
    EXPECT_TRUE(std::filesystem::exists(docs_ / "02" / "index.html"));
    EXPECT_TRUE(std::filesystem::exists(docs_ / "02" / "obrazek.jpg"));

    // The message names the folder where it stands on the disk.
    const std::string written = WindowsPathOfLinux(docs_.string()) + "\\02";
    EXPECT_EQ(SavedPageMessage(config_, written).Str(),
              "Your page has been saved in the \n" + (docs_ / "02").string() + " directory.\n"
              "If you want to look at it, go to this directory and double click INDEX.");
    // A folder that is not on the disk keeps its program path.
    std::string folder = "C:\\Moje Dokumenty\\05";
    // Only the separator changes: DirSeparator turns the backslashes into slashes.
    EXPECT_EQ(SavedPageMessage(config_, folder).Str(),
              "Your page has been saved in the \nC:/Moje Dokumenty/05 directory.\n"
              "If you want to look at it, go to this directory and double click INDEX.");
    config_.Clear();
    Config("[\\TROVIK\\WWWEDIT]\nSaveString1 = \"Zapisano\"\nSaveString2 = \"Koniec\"\n");
    // With the configuration cleared there is no DirSeparator and the backslashes stay. The folder
    // stands between the two configured strings, followed by a full stop.
    EXPECT_EQ(SavedPageMessage(config_, folder).Str(), "Zapisano\nC:\\Moje Dokumenty\\05.\nKoniec");
    config_.Clear();
    // The built-in Polish text, compared over its first 40 bytes, which end just before the line
    // with the folder.
    EXPECT_EQ(SavedPageMessage(config_, folder).Str().substr(0, 40), "Twoja strona zosta\xB3" "a zapisana w katalogu");
}

TEST_F(WwwEditTest, SaveThatWritesNoPageSaysNothing) {
    Build();
    for (int i = 0; i < 4; ++i) PressNext();
    // The documents folder's name is taken by a file.
    std::filesystem::remove_all(docs_);
    std::ofstream(docs_) << "x";
    // Listings remembered from before the swap would still show the folder.
    ForgetAllDirectoryListings();
    const std::size_t before = Panel().Children().size();
    const POINT save = At({288 + 5, 176 + 5});
    Press(save);
    Release(save);
    EXPECT_EQ(Panel().Children().size(), before);
}

TEST_F(WwwEditTest, BackgroundPanelChoosesColourOrPattern) {
    Build();
    PressNext();
    auto* background = dynamic_cast<PageBackgroundElement*>(screen_->Children().front().get());
    ASSERT_NE(background, nullptr);
    // Colour 1 (red) in the first row of the group at (20, 30), then pattern 3 in the second.
    Press(At({20 + 30 + 5, 30 + 5}));
    // Colours are 0x00BBGGRR, so red is 0x0000FF and the yellow chosen below is 0x00FFFF. Choosing
    // a colour clears the pattern.
    EXPECT_EQ(background->PatternName(), "");
    EXPECT_EQ(background->Colour(), 0x0000FFu);
    Press(At({20 + 60 + 5, 30 + 60 + 5}));
    EXPECT_EQ(background->PatternName(), "gfx\\wwwedit\\patterns\\03");
    Press(At({20 + 60 + 5, 30 + 5}));
    EXPECT_EQ(background->PatternName(), "");
    EXPECT_EQ(background->Colour(), 0x00FFFFu);
    // Shown again, the panel has no selection.
    PressPrev();
    PressNext();
    // Building the panel anew must not write a default colour over the chosen one.
    EXPECT_EQ(background->Colour(), 0x00FFFFu);
}

TEST_F(WwwEditTest, TextPanelChangesTheStyle) {
    Build();
    for (int i = 0; i < 3; ++i) PressNext();  // the text's panel
    PageTextElement& text = Element(kPageTextKey);
    Press(At({20 + 70 + 5, 90 + 5}));  // right
    Press(At({150 + 5, 90 + 5}));      // bold
    Press(At({20 + 30 * 4 + 5, 30 + 5}));  // blue
    EXPECT_EQ(text.Style().alignment_, 2);
    EXPECT_EQ(text.Style().styleFlags_, kTextBold);
    EXPECT_EQ(text.Style().colour_, 0xFF0000u);
    // A second press on bold takes the flag away again.
    Press(At({150 + 5, 90 + 5}));
    EXPECT_EQ(text.Style().styleFlags_, 0);
    // Presses on the panel's buttons leave the focus with the text being edited.
    EXPECT_EQ(SceneCurrentScreen()->Focused().get(), &text);
}

TEST_F(WwwEditTest, ColourIndexAndTables) {
    EXPECT_EQ(ColourIndex(0), 0);
    EXPECT_EQ(ColourIndex(0x0064FF), 7);
    // A colour outside the table gives -1.
    EXPECT_EQ(ColourIndex(0x123456), -1);
}

TEST_F(WwwEditTest, ModuleIsRegistered) {
    Config(std::string(kPlaces) + "[\\TROVIK]\nOne = {18}\n");
    // The makers are shared by the whole program, so they are emptied before and after to keep
    // this test's registrations apart from others.
    TheModuleMakers().Clear();
    RegisterWebPageModules(config_);
    RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\One"));
    Module* inner = module.get();
    // The factory may wrap the module in a loading module; the test looks through it to the real
    // one.
    if (auto* wait = dynamic_cast<PleaseWaitModule*>(inner)) inner = wait->Wrapped().get();
    auto* www = dynamic_cast<WwwEditModule*>(inner);
    ASSERT_NE(www, nullptr);
    RefPtr<Screen> screen = www->CreateScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Children().size(), 5u);
    TheModuleMakers().Clear();
}

}  // namespace
