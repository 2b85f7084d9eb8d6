/*
 * Checks how the coloured diploma is printed: a printer is chosen through the installed spooler,
 * the print button asks or prints at once, and the page comes from a 640 x 480 bitmap holding the
 * picture inside its frame. A fake spooler, installed before each test, logs its calls and hands
 * out device contexts that write into one shared record, which the tests read afterwards. Printers
 * and listing failures must be set before the screen is shown, because the choice is made while it
 * is built. A failing device context can be set later, since the context is created only when
 * printing starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/creative/colouring_book/diploma.h"
#include "engine/display/dib.h"
#include "platform/print/recording_printer.h"
#include "tests/support/scoped_env.h"
#include "tests/activities/creative/colouring_book/colour_fixture.h"

namespace {

// A spooler of listed printers whose device contexts record their pages.
class FakeSpooler : public PrintSpooler {
  public:
    // The list is filled even when failEnum_ is set, so the "listing fails" case passes only if
    // the caller goes by the result and not by the list.
    bool EnumLocalPrinters(size_t bufferSize, std::vector<PrinterInfo>* printers) override {
        calls_.push_back("Enum " + std::to_string(bufferSize));
        *printers = printers_;
        return !failEnum_;
    }
    bool OpenPrinter(const String& name) override {
        calls_.push_back(std::string("Open ") + name.c_str());
        return !failOpen_;
    }
    void ClosePrinter(const String& name) override {
        calls_.push_back(std::string("Close ") + name.c_str());
    }
    // The default of 200 turns up in the expected BufferSize of 200 + 156 = 356. Zero stands for a
    // printer without settings and makes it unusable.
    int SettingsSize(const String&) override { return settingsSize_; }
    bool FillSettings(const String&, PrinterSettings& settings) override {
        settings.SetDevModeSize(PrinterSettings::kDevModeSize);
        // Starts with bit 0x100 and orientation 1, so that the tests can see the bit kept beside
        // kOrientationField and the orientation replaced by landscape.
        settings.SetFields(0x100);
        settings.SetOrientation(1);
        return true;
    }
    HDC CreatePrinterContext(const String& driver, const String& printer,
                             const PrinterSettings& settings) override {
        calls_.push_back(std::string("CreateDC ") + driver.c_str() + " " + printer.c_str());
        // Noted before the failure check, so the orientation asked for is known even when no
        // context is returned.
        orientation_ = settings.Orientation();
        if (failCreate_) return nullptr;
        // Each context gets its own RecordingPrinter but the same record_, so the pages of several
        // jobs add up. failAt_ is read here and must be set before the job starts.
        return CreatePrinterDC(std::make_unique<RecordingPrinter>(record_, failAt_), A4Page(true));
    }

    std::vector<PrinterInfo> printers_;
    std::vector<std::string> calls_;
    std::shared_ptr<PrintRecord> record_ = std::make_shared<PrintRecord>();
    int settingsSize_ = 200;
    short orientation_ = 0;
    bool failEnum_ = false;
    bool failOpen_ = false;
    bool failCreate_ = false;
    PrintStep failAt_ = PrintStep::None;
};

class DiplomaPrintTest : public ColourScene {
  protected:
    void SetUp() override {
        ColourScene::SetUp();
        PutBook();
        // The diploma: dark grey, 700 x 500 (only 640 x 480 is printed).
        PutBmp("gfx\\color\\dyplom.bmp", 700, 500, [](int, int) { return 0x202020u; });
        PutButton("gfx\\color\\druk");
        spooler_.printers_ = {PrinterInfo{"First", "drv1", 0}, PrinterInfo{"Second", "drv2", 0}};
        // The spooler is installed by address and stays a member of the fixture, so TearDown has
        // to take it out again before the fixture goes away.
        SetThePrintSpooler(&spooler_);
    }
    void TearDown() override {
        SetThePrintSpooler(nullptr);
        ColourScene::TearDown();
    }
    // Shows the book page with a print icon at (560, 20). The extra settings follow in the same
    // section, so a second PrintIconPos, as in the "no icon position" case, is expected to win
    // over the first. A failed ASSERT leaves only this helper, not the calling test.
    void ShowBook(const std::string& settings) {
        Config("[\\TROVIK\\COLOR]\nPrintIconPos = {560, 20}\nDialogSize = {440, 200}\n" + settings);
        ASSERT_NE(ShowPage(1, &fills_), nullptr);
    }
    // False both for a hidden dialog and for a screen that has none.
    bool DialogShown() {
        RefPtr<Sprite> dialog = Find("PrintDialog");
        return dialog && dialog->IsActive();
    }
    int Pages() const { return static_cast<int>(spooler_.record_->pages.size()); }

    FakeSpooler spooler_;
    FillList fills_;
};

TEST_F(DiplomaPrintTest, ThePrinterIsChosenWhenTheScreenIsBuilt) {
    struct Case {
        const char* name;
        std::vector<PrinterInfo> printers;
        std::string chosen;
    };
    const Case cases[] = {
        {"no default: the first", {{"First", "drv1", 0}, {"Second", "drv2", 0}}, "First"},
        {"the default one", {{"First", "drv1", 0}, {"Second", "drv2", kPrinterAttributeDefault}},
         "Second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spooler_.printers_ = c.printers;
        std::optional<PrinterChoice> choice = ChoosePrinter(42000);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->printerName, c.chosen.c_str());
        EXPECT_EQ(choice->settings.Orientation(), PrinterSettings::kLandscape);
        // The fake's 0x100 must survive: the orientation bit is added to the fields, not written
        // over them.
        EXPECT_EQ(choice->settings.Fields(), 0x100u | PrinterSettings::kOrientationField);
        EXPECT_EQ(choice->settings.BufferSize(), 200u + 156u);
        // The chosen printer is closed after its settings are read, and nothing is asked of the
        // spooler after that.
        EXPECT_EQ(spooler_.calls_.back(), "Close " + c.chosen);
    }
    // The log runs on over both cases, so its front is the first case's listing, with the buffer
    // size passed on unchanged.
    EXPECT_EQ(spooler_.calls_.front(), "Enum 42000");
}

TEST_F(DiplomaPrintTest, AScreenWithoutAUsablePrinterHasNoPrinting) {
    struct Case {
        const char* name;
        std::string settings;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(FakeSpooler&);
    };
    const Case cases[] = {
        {"no icon position", "PrintIconPos = {0, 0}\n", [](FakeSpooler&) {}},
        {"no printer", "", [](FakeSpooler& s) { s.printers_.clear(); }},
        {"listing fails", "", [](FakeSpooler& s) { s.failEnum_ = true; }},
        {"cannot open", "", [](FakeSpooler& s) { s.failOpen_ = true; }},
        {"no settings", "", [](FakeSpooler& s) { s.settingsSize_ = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.Clear();
        // Assigning a new value clears the failure flags and calls of the case before while the
        // object keeps its address, so the pointer installed in SetUp still holds.
        spooler_ = FakeSpooler();
        spooler_.printers_ = {PrinterInfo{"First", "drv1", 0}};
        c.spoil(spooler_);
        ShowBook(c.settings);
        EXPECT_EQ(Find("PrintDialog"), nullptr);
        EXPECT_EQ(Find("PrintDialogOk"), nullptr);
    }
}

TEST_F(DiplomaPrintTest, TheButtonAsksFirstAndOkPrintsAfterHidingTheDialog) {
    ShowBook("");
    auto* dialog = dynamic_cast<Screen*>(Find("PrintDialog").get());
    ASSERT_NE(dialog, nullptr);
    RefPtr<Sprite> ok = Find("PrintDialogOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetPos().x, 210);
    EXPECT_EQ(ok->GetPos().y, 260);
    RefPtr<Sprite> cancel;
    // Cancel is picked out by its type among the dialog's children, while OK is found by name.
    for (const RefPtr<Sprite>& child : dialog->Children())
        if (dynamic_cast<PrintCancelButton*>(child.get())) cancel = child;
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetPos().x, 370);

    EXPECT_FALSE(DialogShown());
    // Five pixels inside the icon's corner at (560, 20).
    Click(POINT{565, 25});
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Pages(), 0);

    // Cancel only hides.
    cancel->OnLButtonDown(cursor_);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Pages(), 0);

    Click(POINT{565, 25});
    ASSERT_TRUE(DialogShown());
    ok->OnLButtonDown(cursor_);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Pages(), 1);
    // The driver comes first, then the printer. Creating the context is the spooler's last call of
    // the job.
    EXPECT_EQ(spooler_.calls_.back(), "CreateDC drv1 First");
    EXPECT_EQ(spooler_.orientation_, PrinterSettings::kLandscape);
    ASSERT_FALSE(spooler_.record_->calls.empty());
    EXPECT_EQ(spooler_.record_->calls.front(), "StartDoc TROVIK - Kolorowanka");
}

TEST_F(DiplomaPrintTest, NoPrintAskPrintsAtOnce) {
    ShowBook("NoPrintAsk = 1\n");
    Click(POINT{565, 25});
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Pages(), 1);
}

TEST_F(DiplomaPrintTest, AFailingPrinterContextPrintsNothing) {
    ShowBook("NoPrintAsk = 1\n");
    // Set after the screen is built: a printer was chosen, so the button exists and only the click
    // meets the failure.
    spooler_.failCreate_ = true;
    ::testing::internal::CaptureStderr();
    Click(POINT{565, 25});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "trovik: \"TROVIK - Kolorowanka\" was not printed (6): there is no usable printer\n");
    EXPECT_EQ(Pages(), 0);
}

TEST_F(DiplomaPrintTest, ARefusedJobIsLoggedAndNotReported) {
    ShowBook("");
    const std::optional<PrinterChoice> choice = ChoosePrinter(42000);
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(PrintDiploma(choice->driverName, choice->printerName, choice->settings));
    // The first job went through with the same choice, so the refused EndDoc alone makes the
    // second one fail.
    spooler_.failAt_ = PrintStep::EndDoc;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrintDiploma(choice->driverName, choice->printerName, choice->settings));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "trovik: \"TROVIK - Kolorowanka\" was not printed (17): the document was not finished: "
              "EndDoc: the recording printer refuses EndDoc\n");
}

TEST_F(DiplomaPrintTest, TheDiplomaHoldsTheColouredPictureAt104By76) {
    ShowBook("");
    // 248 is 31 * 8, the highest value that five bits of blue can hold, so it survives a 16-bit
    // surface. The checks below accept 0xF0 and above.
    Canvas()->FillAt(POINT{10, 10}, RGB(0, 0, 248));
    HGLOBAL dib = BuildDiplomaDib();
    ASSERT_NE(dib, nullptr);
    auto* info = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->biWidth, 640);
    // The sign of biHeight gives the row order, so only the size is compared.
    EXPECT_EQ(std::abs(info->biHeight), 480);
    EXPECT_EQ(info->biBitCount, 24);
    const auto* bits = static_cast<const uint8_t*>(DibBits(info));
    // 640 * 3 = 1920 bytes, already a multiple of four, so these rows have no padding.
    const size_t row = DibRowBytes(640, 24);
    // Bottom-up rows, blue first: 0xRRGGBB of a pixel.
    auto pixel = [&](int x, int y) {
        // Picture point (10, 10) is page pixel (114, 86): row 479 - 86 = 393, byte 114 * 3 = 342
        // in that row.
        const uint8_t* p = bits + static_cast<size_t>(479 - y) * row + static_cast<size_t>(x) * 3;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    };
    // 0x20 is 32, and 32 / 8 = 4. Dividing by 8 drops the three low bits, which a 16-bit surface
    // does not keep.
    EXPECT_EQ((pixel(5, 5) >> 16) / 8, 4u);  // the frame
    EXPECT_GE(pixel(104 + 10, 76 + 10) & 0xFF, 0xF0u);  // the fill
    EXPECT_EQ(pixel(104 + 10, 76 + 10) >> 8, 0u);
    EXPECT_GE(pixel(104 + 80, 76 + 30) >> 16, 0xF0u);   // the unfilled white area
    EXPECT_EQ(pixel(104 + 50, 76 + 30), 0u);           // the outline
    // info and bits point into the locked memory and must not be used from here on.
    GlobalUnlock(dib);
    DestroyDib(dib);

    // Without a frame picture nothing is printed.
    std::filesystem::remove(own_ / "gfx" / "color" / "dyplom.bmp");
    // Null after a build that worked shows that the frame is read from disk for each build.
    EXPECT_EQ(BuildDiplomaDib(), nullptr);
}

TEST_F(DiplomaPrintTest, TheSystemSpoolerPrintsToTheFileOfTrovikPrintTo) {
    // Takes out the fake that SetUp installed, so the calls below reach the system's own spooler.
    SetThePrintSpooler(nullptr);
    const std::filesystem::path page = own_ / "page.png";
    ScopedEnv printTo("TROVIK_PRINT_TO", page.string());
    std::optional<PrinterChoice> choice = ChoosePrinter(42000);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->settings.DevModeSize(), PrinterSettings::kDevModeSize);
    EXPECT_EQ(choice->settings.Orientation(), PrinterSettings::kLandscape);
    // Too small a buffer for the printer's record: no printing.
    EXPECT_FALSE(ChoosePrinter(16).has_value());

    ShowBook("NoPrintAsk = 1\n");
    Click(POINT{565, 25});
    EXPECT_TRUE(std::filesystem::exists(page));
    EXPECT_GT(std::filesystem::file_size(page), 0u);
}

}  // namespace
