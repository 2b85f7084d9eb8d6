/*
 * Checks how a page put together from a background, a title, a text and a picture is saved as
 * HTML, and how its folder is chosen. MakeDocument registers the four elements under their keys,
 * SetLayout picks which keys are written and where the elements stand, and WritePage walks that
 * layout and writes the markup and the image files beside it. Most page tests compare the saved
 * bytes exactly, line ends included. Smaller tests cover the layout walk, font sizes, the HTML
 * writer and the tiled background, and the last ones number new page folders inside a temporary
 * documents folder.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "activities/creative/web_page/html_file.h"
#include "activities/creative/web_page/page_document.h"
#include "activities/creative/web_page/page_elements.h"
#include "activities/creative/web_page/page_folders.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/filled_rect_picture.h"
#include "engine/config/config_text.h"
#include "platform/files/paths.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Each layout is a list of groups of element keys: group 0 goes above the table, 1 and 2 into its
// left and right cells, and 3 below it. Each placement holds one rectangle per key, as left, top,
// right and bottom. There are four layouts but only two placements.
constexpr char kLayouts[] =
    "[\\TROVIK\\WWWEDIT]\n"
    "Layout = { {{1},{2},{3},{}}, {{},{},{},{}}, {{1,1},{},{},{3,2}}, {{2},{1}} }\n"
    "Placement = { {{0,0,0,0},{300,50,500,100},{300,150,620,350},{10,10,0,0}},"
    " {{0,0,0,0},{10,20,210,60},{30,40,350,240},{400,300,0,0}} }\n";

class PageTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // The pattern is needed twice: the .bmp is drawn on the screen and the .gif is copied to
        // the page. Its content is a plain marker that the tests look for in tlo.gif.
        PutPicture("gfx\\wwwedit\\patterns\\08.bmp", 16, 16);
        PutFile("gfx\\wwwedit\\patterns\\08.gif", "pattern08");
        // 4 by 4 pixels with 3 components need 48 samples. The size returns as WIDTH=4 HEIGHT=4 in
        // the page.
        const Bytes jpeg = WriteJpeg(4, 4, 3, false, std::vector<uint8_t>(48, 200));
        PutFile("gfx\\wwwedit\\pics\\01.jpg", std::string(jpeg.begin(), jpeg.end()));
        std::filesystem::create_directories(own_ / "out");
        docs_ = own_ / "docs";
        std::filesystem::create_directories(docs_);
        // Makes the page folders land in the test's own directory instead of the user's documents.
        setenv("TROVIK_DOCUMENTS_DIR", docs_.c_str(), 1);
    }
    void TearDown() override {
        // Lets go of the document before the base class takes down the scene it was built in.
        document_ = nullptr;
        ActivityScene::TearDown();
    }

    // Takes a path with backslashes, as the config uses them, and creates the folders above the
    // file.
    void PutFile(const std::string& path, const std::string& bytes) {
        std::string p = path;
        for (char& c : p)
            if (c == '\\') c = '/';
        std::filesystem::create_directories((own_ / p).parent_path());
        std::ofstream(own_ / p, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The four elements as the page maker registers them.
    void MakeDocument() {
        document_ = MakeRef<PageDocument>(config_);
        document_->SetLayoutObject(MakeRef<PageLayout>());
        background_ = MakeRef<PageBackgroundElement>();
        title_ = MakePageTextElement(POINT{300, 50}, 28, 200, 50, true, "Tytul");
        text_ = MakePageTextElement(POINT{300, 150}, 20, 320, 200, false, "");
        picture_ = MakeRef<PagePictureElement>(POINT{10, 10}, "gfx\\wwwedit\\pics\\01.jpg");
        document_->AddElement(background_, kPageBackgroundKey);
        document_->AddElement(title_, kPageTitleKey);
        document_->AddElement(text_, kPageTextKey);
        document_->AddElement(picture_, kPagePictureKey);
    }
    // Clears the old text first, because the style test types into the same element several times.
    void Type(PageTextElement& element, const char* text) {
        element.Document().Clear();
        element.Document().InsertString(text);
    }
    std::string Save() {
        WritePage(*document_, "out\\index.html");
        return ReadFile(own_ / "out" / "index.html");
    }
    // Cuts out what lies between the end of the BODY tag's line and the closing tag. The 3 skips
    // the bracket, the carriage return and the line feed. The page must contain both tags.
    static std::string Body(const std::string& page) {
        const auto start = page.find("<BODY");
        const auto open = page.find(">\r\n", start) + 3;
        return page.substr(open, page.find("</BODY>") - open);
    }

    std::filesystem::path docs_;
    RefPtr<PageDocument> document_;
    RefPtr<PageBackgroundElement> background_;
    RefPtr<PageTextElement> title_;
    RefPtr<PageTextElement> text_;
    RefPtr<PagePictureElement> picture_;
};

// What the title from MakeDocument becomes: its size 28 is written as FONT SIZE=6.
const char kTitleHtml[] =
    "<P ALIGN=CENTER>\r\n<FONT SIZE=6 COLOR=\"#000000\">\r\nTytul<BR>\r\n</FONT>\r\n</P>\r\n";

TEST_F(PageTest, WholePageHasTheFixedHeadBodyAndFooter) {
    // The extra keys join the WWWEDIT section because kLayouts ends inside it.
    Config(std::string(kLayouts) +
           "Title = \"Moja strona\"\nCharset = \"windows-1250\"\nLang = \"pl\"\n"
           "Footer = \"Zrobione w programie\"\nCompany = \"Firma\"\n");
    PutFile("gfx\\wwwedit\\logo.gif", "logo");
    MakeDocument();
    document_->SetLayout(0);
    Type(*text_, "Ala");
    const std::string expected =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n"
        "<HTML>\r\n<HEAD>\r\n<TITLE>Moja strona</TITLE>\r\n"
        "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=windows-1250\">\r\n"
        "<META NAME=\"Language\" CONTENT=\"pl\">\r\n"
        "<META NAME=\"Generator\" CONTENT=\"TROVIK\">\r\n</HEAD>\r\n"
        "<BODY BACKGROUND=\"tlo.gif\">\r\n" +
        std::string(kTitleHtml) +
        "<TABLE>\r\n<TR>\r\n<TD VALIGN=top>\r\n"
        "<P ALIGN=CENTER>\r\n<FONT SIZE=4 COLOR=\"#000000\">\r\nAla<BR>\r\n</FONT>\r\n</P>\r\n"
        "</TD>\r\n<TD VALIGN=top>\r\n"
        "<CENTER>\r\n<IMG SRC=\"obrazek.jpg\" WIDTH=4 HEIGHT=4>\r\n</CENTER>\r\n"
        "</TD>\r\n</TR>\r\n</TABLE>\r\n"
        "<BR><BR>\n<CENTER>\r\nZrobione w programie\n<BR><IMG SRC=\"logo.gif\"><BR>\n\xA9 Firma</CENTER>\r\n"
        "</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(Save(), expected);
    EXPECT_EQ(ReadFile(own_ / "out" / "tlo.gif"), "pattern08");
    EXPECT_EQ(ReadFile(own_ / "out" / "logo.gif"), "logo");
    EXPECT_TRUE(std::filesystem::exists(own_ / "out" / "obrazek.jpg"));
    // Saved again, the page comes out the same.
    EXPECT_EQ(Save(), expected);
}

TEST_F(PageTest, BackgroundIsAPatternOrAColour) {
    Config(kLayouts);
    MakeDocument();
    // The four groups of layout 1 are all empty, so the body holds nothing and only its tag
    // matters here.
    document_->SetLayout(1);
    EXPECT_EQ(background_->PatternName(), "gfx\\wwwedit\\patterns\\08");
    std::string page = Save();
    EXPECT_NE(page.find("<BODY BACKGROUND=\"tlo.gif\">\r\n"), std::string::npos);
    // Removed so that the check below can tell whether the next save writes the pattern again.
    std::filesystem::remove(own_ / "out" / "tlo.gif");

    // A COLORREF keeps red in its lowest byte, while HTML writes red first: 0x0000FF becomes
    // #FF0000, and 0x204610 below becomes #104620.
    background_->SetBackground(MakeRef<FilledRectPicture>(SIZE{8, 8}, 0), nullptr, COLORREF{0x0000FF});
    page = Save();
    EXPECT_NE(page.find("<BODY BGCOLOR=\"#FF0000\">\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(own_ / "out" / "tlo.gif"));
    background_->SetBackground(MakeRef<FilledRectPicture>(SIZE{8, 8}, 0), nullptr, COLORREF{0x204610});
    EXPECT_NE(Save().find("BGCOLOR=\"#104620\""), std::string::npos);
    // Without a footer the body holds nothing more.
    EXPECT_EQ(Body(page), "");
}

TEST_F(PageTest, TextStyleAndParagraphs) {
    // The only layout holds just the text element, so the body is exactly its markup.
    Config("[\\TROVIK\\WWWEDIT]\nLayout = { {{2}} }\n");
    MakeDocument();
    document_->SetLayout(0);
    struct Case {
        int flags, alignment, size;
        COLORREF colour;
        const char* typed;
        const char* html;
    };
    // Alignment 0 to 3 gives left, centre, right and justify, and the sizes 8, 36, 16 and 20 map
    // to 1, 7, 3 and 4. A carriage return ends a line, so "a\r\rc" makes three lines with an empty
    // one in the middle. Bold opens before italic and closes after it.
    const Case cases[] = {
        {0, 0, 8, 0x0000FF, "a\r\rc",
         "<P ALIGN=LEFT>\r\n<FONT SIZE=1 COLOR=\"#FF0000\">\r\na<BR>\r\n<BR>\r\nc<BR>\r\n</FONT>\r\n</P>\r\n"},
        {kTextBold | kTextItalic, 2, 36, 0xFF0000, "x",
         "<P ALIGN=RIGHT>\r\n<FONT SIZE=7 COLOR=\"#0000FF\">\r\n<B>\r\n<I>\r\nx<BR>\r\n</I>\r\n</B>\r\n"
         "</FONT>\r\n</P>\r\n"},
        {kTextItalic, 3, 16, 0x00FF46, "y",
         "<P ALIGN=JUSTIFY>\r\n<FONT SIZE=3 COLOR=\"#46FF00\">\r\n<I>\r\ny<BR>\r\n</I>\r\n</FONT>\r\n</P>\r\n"},
        // What the child types cannot add markup to the page.
        {0, 1, 20, 0, "<b>&\"x\"",
         "<P ALIGN=CENTER>\r\n<FONT SIZE=4 COLOR=\"#000000\">\r\n&lt;b&gt;&amp;&quot;x&quot;<BR>\r\n"
         "</FONT>\r\n</P>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Style() hands out a reference, so these assignments change the element itself and show
        // in the next save.
        TextStyle& style = text_->Style();
        style.styleFlags_ = c.flags;
        style.alignment_ = c.alignment;
        style.size_ = c.size;
        style.colour_ = c.colour;
        Type(*text_, c.typed);
        EXPECT_EQ(Body(Save()), c.html);
    }
}

TEST_F(PageTest, LayoutDecidesWhatIsWrittenAndWhere) {
    Config(kLayouts);
    MakeDocument();
    Type(*text_, "T");
    // Keys listed twice are written once; a key not listed is left out.
    document_->SetLayout(2);
    const std::string body = Body(Save());
    // The title must stand at the very start, and the search from position 1 then proves there is
    // no second copy.
    EXPECT_EQ(body.find(kTitleHtml), 0u);
    EXPECT_EQ(body.find(kTitleHtml, 1), std::string::npos);
    const auto picture = body.find("<IMG SRC=\"obrazek.jpg\"");
    const auto text = body.find("T<BR>");
    ASSERT_NE(picture, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(picture, text);
    EXPECT_EQ(body.find("<TABLE>"), std::string::npos);

    // Only groups 0 and 1: the table is opened but never closed by group 2.
    document_->SetLayout(3);
    EXPECT_EQ(Body(Save()),
              "<P ALIGN=CENTER>\r\n<FONT SIZE=4 COLOR=\"#000000\">\r\nT<BR>\r\n</FONT>\r\n</P>\r\n"
              "<TABLE>\r\n<TR>\r\n<TD VALIGN=top>\r\n" +
                  std::string(kTitleHtml) + "</TD>\r\n");
    // Three ways to write nothing: layout 1 has only empty groups, 4 is past the end of the list,
    // and -1 is before it. The index is kept as given even when no layout matches.
    for (int empty : {1, 4, -1}) {
        SCOPED_TRACE(empty);
        document_->SetLayout(empty);
        EXPECT_EQ(Body(Save()), "");
        EXPECT_EQ(document_->LayoutIndex(), empty);
    }
}

TEST_F(PageTest, PlacementMovesTheElements) {
    Config(kLayouts);
    MakeDocument();
    document_->SetLayout(1);
    // Key 1 of placement 1 is {10, 20, 210, 60}: the corner is (10, 20) and the size 210 - 10 =
    // 200 by 60 - 20 = 40. Both the text renderer and the drawn picture must take that size.
    EXPECT_EQ(title_->GetPos().x, 10);
    EXPECT_EQ(title_->GetPos().y, 20);
    int w = 0, h = 0;
    title_->Renderer().GetSize(&w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 40);
    title_->GetPicture()->GetSize(&w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 40);
    EXPECT_FALSE(title_->GetPicture()->IsTransparentAt(POINT{5, 5}));
    EXPECT_EQ(text_->GetPos().x, 30);
    EXPECT_EQ(picture_->GetPos().x, 400);
    EXPECT_EQ(picture_->GetPos().y, 300);
    // The right and bottom of {400, 300, 0, 0} are not used for a picture: it moves but keeps its
    // own width of 4.
    picture_->GetPicture()->GetSize(&w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(background_->GetPos().x, 0);
    // No placement for the index: nothing moves.
    document_->SetLayout(5);
    EXPECT_EQ(picture_->GetPos().x, 400);
}

TEST_F(PageTest, PictureWithoutAFileWritesNothing) {
    Config("[\\TROVIK\\WWWEDIT]\nLayout = { {{3}} }\n");
    MakeDocument();
    // No such file exists, so the element ends up with a null picture and must add neither markup
    // nor a copied file.
    picture_->SetPicture("gfx\\wwwedit\\pics\\77.jpg");
    EXPECT_FALSE(picture_->GetPicture());
    document_->SetLayout(0);
    EXPECT_EQ(Body(Save()), "");
    EXPECT_FALSE(std::filesystem::exists(own_ / "out" / "obrazek.jpg"));
}

TEST(PageLayoutTest, WalksTheGroupsInOrder) {
    struct Case {
        const char* layout;
        std::vector<int> keys;
    };
    // Empty groups are passed over and the keys come out as one sequence. A fifth group is
    // ignored, as the {4} shows, and an entry that is not a number reads as 0.
    const Case cases[] = {
        {"{{1},{2},{3},{}}", {1, 2, 3}},
        {"{{},{2,1},{},{3}}", {2, 1, 3}},
        {"{{},{},{},{}}", {}},
        {"{}", {}},
        {"{{0},{},{},{},{4}}", {0}},
        {"{{1, \"x\"}}", {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Registry config;
        ParseConfigString(config, (std::string("L = ") + c.layout + "\n").c_str());
        PageLayout layout;
        layout.Load(config.GetList("\\L"));
        // The second pass checks that Reset brings the walk back to the first key.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> seen;
            // The limit of 10 keeps a walk that never reaches the end from hanging the test.
            for (int key = layout.Current(); key != kPageEnd && seen.size() < 10; key = layout.Current()) {
                seen.push_back(key);
                layout.Next();
            }
            EXPECT_EQ(seen, c.keys);
            // Moving on from the end must stay at the end.
            layout.Next();
            EXPECT_EQ(layout.Current(), kPageEnd);
            layout.Reset();
        }
    }
}

TEST(HtmlFontSizesTest, EachSizeMapsBack) {
    // Index 0 is left out because it does not map back to itself: size 8 is written as FONT
    // SIZE=1.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(FontSizeToHtmlSize(HtmlFontSizes[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(HtmlFontSizes[0], 8);
}

TEST(HtmlFileTest, FirstWordAndScopes) {
    EXPECT_EQ(FirstWord("P ALIGN=LEFT"), "P");
    EXPECT_EQ(FirstWord("FONT\tSIZE=1"), "FONT");
    EXPECT_EQ(FirstWord("HTML"), "HTML");
    EXPECT_EQ(FirstWord(""), "");
    // A file that cannot be opened takes writes silently.
    HtmlFile nowhere("no\\such\\folder\\index.html");
    EXPECT_FALSE(nowhere.IsOpen());
    // The folder comes from the path text alone, so it is known even when the file did not open. A
    // bare file name gives ".".
    EXPECT_EQ(nowhere.PageFolder(), "no\\such\\folder");
    nowhere.Element("TITLE", "x");
    EXPECT_EQ(HtmlFile("index.html").PageFolder(), ".");
}

TEST_F(PageTest, TiledPictureCoversTheDisplay) {
    auto tile = MakeRef<BlankPicture>(SIZE{100, 70}, false);
    TiledPicture tiled(tile, 640, 480);
    // The count is the whole quotient plus one: 640 / 100 gives 6 + 1 and 480 / 70 gives 6 + 1, so
    // the picture measures 700 by 490.
    EXPECT_EQ(tiled.Columns(), 7);
    EXPECT_EQ(tiled.Rows(), 7);
    int w = 0, h = 0;
    tiled.GetSize(&w, &h);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 490);
    EXPECT_FALSE(tiled.IsTransparentAt(POINT{650, 475}));
    // 64 by 48 divides the display exactly ten times each way, yet one more row and column is
    // still added, which gives 11. The new tile is transparent, and the tiled picture follows it.
    tiled.SetTile(MakeRef<BlankPicture>(SIZE{64, 48}, true));
    EXPECT_EQ(tiled.Columns(), 11);
    EXPECT_EQ(tiled.Rows(), 11);
    EXPECT_TRUE(tiled.IsTransparentAt(POINT{650, 475}));
    // An empty tile must not lead to a division by zero, either when counting the tiles or when
    // drawing.
    tiled.SetTile(MakeRef<BlankPicture>(SIZE{0, 0}, false));
    tiled.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    tiled.Draw(POINT{0, 0});
}

TEST_F(PageTest, PageFoldersAreNumbered) {
    struct Case {
        const char* pageDir;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        const char* next;
    };
    // The next number is one above the highest found after the prefix, padded to two digits: 07
    // leads to 08 and 99 to 100. The prefix ignores case and text after the number does not
    // matter, so "strona12x" counts as 12. 2147483647 is the largest int, so nothing can follow
    // it.
    const Case cases[] = {
        {"", {"01", "07", "Music", "3D models"}, {"50"}, "08"},
        {"strona", {"Strona01", "strona12x", "strona", "inne99"}, {}, "strona13"},
        {"", {"99"}, {}, "100"},
        {"", {}, {}, "01"},
        {"p", {"P-3", "p 5"}, {}, "p06"},
        // A file holding the next name does not make the page land in it.
        {"", {"07"}, {"08", "09"}, "10"},
        {"", {"2147483646"}, {}, "2147483647"},
        // No number is left after these: no folder at all, rather than one reused.
        {"", {"2147483647"}, {}, ""},
        {"", {"99999999999"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        std::filesystem::remove_all(docs_);
        std::filesystem::create_directories(docs_);
        // Directory listings are remembered between calls, so without this a case could see the
        // folders of the one before.
        ForgetAllDirectoryListings();
        for (const std::string& f : c.folders) std::filesystem::create_directories(docs_ / f);
        for (const std::string& f : c.files) std::ofstream(docs_ / f) << "x";
        // Drops the "PageDir" of the previous case before the new one is read.
        config_.Clear();
        Config(std::string("[\\TROVIK\\WWWEDIT]\nPageDir = \"") + c.pageDir + "\"\n");
        const auto before = std::distance(std::filesystem::directory_iterator(docs_), {});
        const String folder = MakePageFolder(config_);
        // An empty name marks the cases with no number left. The folder must stay as it was, and a
        // second call must fail in the same way.
        if (*c.next == '\0') {
            EXPECT_EQ(folder.Str(), "");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs_), {}), before);
            EXPECT_EQ(MakePageFolder(config_).Str(), "");
            continue;
        }
        EXPECT_EQ(folder.Str(), WindowsPathOfLinux(docs_.string()) + "\\" + c.next);
        EXPECT_TRUE(std::filesystem::is_directory(docs_ / c.next));
        // Exactly one entry more shows that the call made the page folder and nothing else.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs_), {}), before + 1);
    }
}

TEST_F(PageTest, DocumentsFolderIsMadeWhenMissing) {
    std::filesystem::remove_all(docs_);
    // The folder was removed behind the back of the remembered listings, so they have to be
    // dropped before it is looked for.
    ForgetAllDirectoryListings();
    EXPECT_EQ(FindDocumentsFolder(config_).Str(), WindowsPathOfLinux(docs_.string()));
    EXPECT_TRUE(std::filesystem::is_directory(docs_));
}

TEST_F(PageTest, PageThatCannotBeWrittenIsReported) {
    Config(kLayouts);
    MakeDocument();
    document_->SetLayout(0);
    EXPECT_TRUE(WritePage(*document_, "out\\index.html"));
    // A folder in the file's place, and a folder that is not there.
    std::filesystem::create_directories(own_ / "out" / "blocked.html");
    EXPECT_FALSE(WritePage(*document_, "out\\blocked.html"));
    EXPECT_FALSE(WritePage(*document_, "missing\\index.html"));
    // Documents "folder" that is a file: no page folder can be made in it.
    std::filesystem::remove_all(docs_);
    std::ofstream(docs_) << "x";
    ForgetAllDirectoryListings();
    EXPECT_EQ(MakePageFolder(config_).Str(), "");
}

TEST_F(PageTest, SavingTwiceGivesTwoFolders) {
    Config(kLayouts);
    MakeDocument();
    document_->SetLayout(0);
    const String first = MakePageFolder(config_);
    WritePage(*document_, (first.Str() + "\\index.html").c_str());
    // The listings are not dropped by hand here, so MakePageFolder has to notice the folder 01 it
    // has just made and go on to 02.
    const String second = MakePageFolder(config_);
    WritePage(*document_, (second.Str() + "\\index.html").c_str());
    EXPECT_NE(first.Str(), second.Str());
    const std::string a = ReadFile(docs_ / "01" / "index.html");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(docs_ / "02" / "index.html"));
    // Each page folder gets its own copy of the pattern file, so a page does not depend on an
    // earlier one.
    EXPECT_EQ(ReadFile(docs_ / "02" / "tlo.gif"), "pattern08");
}

}  // namespace
