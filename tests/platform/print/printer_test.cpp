/*
 * Tests printer device contexts: the order of job and page calls, the capabilities they report,
 * what is drawn on a page, and what reaches a PDF, a PNG or CUPS. The early tests give the context
 * a RecordingPrinter and keep a shared PrintRecord, which can still be read after the context is
 * deleted. The later ones get a device from TROVIK_PRINT_TO, from a path or from the default
 * destination. SmallDib supplies a picture with a different colour in each quarter, so a flipped
 * or shifted image shows up. Tests that depend on pdftoppm or on the CUPS setup skip themselves
 * where the machine does not fit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/print/printer.h"
#include "platform/print/recording_printer.h"

namespace {

// A 2 x 2 DIB of 24 bits: top row red, blue; bottom row green, black.
struct SmallDib {
    BITMAPINFO info{};
    // Pixels are stored blue, green, red, and each row is padded from 6 to 8 bytes, since DIB rows
    // end on a 4-byte boundary.
    std::uint8_t bits[16] = {
        0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0, 0,  // bottom row: green, black
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0,  // top row: red, blue
    };
    SmallDib() {
        info.bmiHeader.biWidth = 2;
        // A positive height means that the first row in memory is the bottom one.
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biBitCount = 24;
    }
    // Stretches the whole 2 x 2 source over the target rectangle, so each source pixel covers a
    // quarter of it. The result is that of StretchDIBits, which callers compare with 0 to see
    // whether anything was drawn.
    int DrawInto(HDC dc, int x, int y, int w, int h) {
        return StretchDIBits(dc, x, y, w, h, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    }
};

// The width of 300 is repeated as the row length in the pixel lookup of
// PagesHoldWhatWasDrawnOnWhite, so the two have to change together.
constexpr PageSetup kSmallPage{300, 200, 100, 100};

struct StepCase {
    const char* name;
    PrintStep failAt;
    // The list ends at the first 0, because no further call is made: {1, 0} means that StartDoc
    // worked and StartPage failed.
    std::vector<int> ok;  // which of StartDoc, StartPage, EndPage, EndDoc succeed (1) or fail (0)
    // What the printer saw, in order. The failing call is in the list too, and an AbortDoc follows
    // when a page step fails, but not when StartDoc or EndDoc does.
    std::vector<std::string> calls;
};

class PrinterSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PrinterSteps, StopsAtTheFailingStep) {
    const StepCase& c = GetParam();
    auto record = std::make_shared<PrintRecord>();
    // The context takes ownership of the printer, while the record is shared so that the test can
    // read it after both are gone.
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record, c.failAt), kSmallPage);
    ASSERT_NE(dc, nullptr);
    // SetStretchBltMode returns the previous mode, so this line also checks that a new context
    // starts with BLACKONWHITE.
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    DOCINFOA doc;
    doc.lpszDocName = "TROVIK - Kolorowanka";
    // The order a one-page print takes, giving up at the first failure.
    std::vector<int> ok;
    // The sequence sits in a lambda called on the spot, so that a return gives up the remaining
    // steps but not the checks below.
    [&] {
        ok.push_back(StartDocA(dc, &doc) > 0);
        if (!ok.back()) return;
        ok.push_back(StartPage(dc) > 0);
        if (!ok.back()) return;
        SmallDib().DrawInto(dc, 10, 10, 20, 20);
        ok.push_back(EndPage(dc) > 0);
        if (!ok.back()) return;
        ok.push_back(EndDoc(dc) > 0);
    }();
    EXPECT_EQ(ok, c.ok);
    delete dc;  // drops a document left open
    // This has to come after the delete, since the AbortDoc of the StartPage and EndPage cases is
    // recorded only then.
    EXPECT_EQ(record->calls, c.calls);
    // A page counts once EndPage has succeeded, so a failing EndDoc still leaves one page, and a
    // failing EndPage none.
    EXPECT_EQ(record->pages.size(), c.failAt == PrintStep::None || c.failAt == PrintStep::EndDoc ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrinterSteps,
    ::testing::Values(
        StepCase{"AllSucceed", PrintStep::None, {1, 1, 1, 1},
                 {"StartDoc TROVIK - Kolorowanka", "StartPage", "EndPage", "EndDoc"}},
        StepCase{"StartDocFails", PrintStep::StartDoc, {0}, {"StartDoc TROVIK - Kolorowanka"}},
        StepCase{"StartPageFails", PrintStep::StartPage, {1, 0},
                 {"StartDoc TROVIK - Kolorowanka", "StartPage", "AbortDoc"}},
        StepCase{"EndPageFails", PrintStep::EndPage, {1, 1, 0},
                 {"StartDoc TROVIK - Kolorowanka", "StartPage", "EndPage", "AbortDoc"}},
        StepCase{"EndDocFails", PrintStep::EndDoc, {1, 1, 1, 0},
                 {"StartDoc TROVIK - Kolorowanka", "StartPage", "EndPage", "EndDoc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterDC, CallsOutOfOrderFail) {
    auto record = std::make_shared<PrintRecord>();
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record), kSmallPage);
    DOCINFOA doc;
    // With no document open these four calls fail before they reach the printer: the recorded list
    // below begins with the first StartDoc.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    const int job = StartDocA(dc, &doc);
    EXPECT_GT(job, 0);
    // A second StartDoc inside an open job is refused, as is EndPage without a page, and neither
    // leaves an entry in the record.
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_GT(StartDocA(dc, &doc), job);  // a new job
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);  // ends the open page first
    delete dc;
    // The document name is never set in this test, hence the entries that end in a blank.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"StartDoc ", "AbortDoc", "StartDoc ", "StartPage",
                                                       "EndPage", "EndDoc"}));
    // Without a printer, or with a page of zero width, there is no context at all.
    EXPECT_EQ(CreatePrinterDC(nullptr, kSmallPage), nullptr);
    EXPECT_EQ(CreatePrinterDC(std::make_unique<RecordingPrinter>(record), PageSetup{0, 10, 300, 300}), nullptr);
}

TEST(PrinterDC, DeviceCapsTellThePage) {
    auto record = std::make_shared<PrintRecord>();
    // With true the page lies on its side: 297 mm at 300 dots per inch is 297 / 25.4 * 300 =
    // 3507.9, rounded to 3508, and 210 mm gives 2480.
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record), A4Page(true));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    delete dc;
    // A 16-bit surface of 64 x 48 pixels, so a row takes 64 * 2 = 128 bytes. The context draws
    // into this vector, which must live until DeleteSurfaceDC.
    std::vector<std::uint16_t> px(64 * 48);
    HDC screen = CreateSurfaceDC(PixelTarget{reinterpret_cast<std::uint8_t*>(px.data()), 128, 64, 48, 16,
                                             0xF800, 0x07E0, 0x001F});
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 48);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(StartDocA(screen, nullptr), SP_ERROR);
    DeleteSurfaceDC(screen);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

TEST(PrinterDC, PagesHoldWhatWasDrawnOnWhite) {
    auto record = std::make_shared<PrintRecord>();
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record), kSmallPage);
    DOCINFOA doc;
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The picture covers x from 100 to 199 and y from 50 to 129. The probes below take its four
    // corners and points just outside, so an error of one pixel at those edges is noticed.
    ASSERT_GT(SmallDib().DrawInto(dc, 100, 50, 100, 80), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);  // a new page starts white
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    delete dc;
    ASSERT_EQ(record->pages.size(), 2u);
    // Pages are kept row by row from the top, one 0xRRGGBB number per pixel: (100, 50) is at 50 *
    // 300 + 100 = 15100.
    const auto at = [&](int page, int x, int y) { return record->pages[page][std::size_t(y) * 300 + x]; };
    EXPECT_EQ(at(0, 99, 60), 0xFFFFFFu);
    EXPECT_EQ(at(0, 100, 50), 0xFF0000u);
    EXPECT_EQ(at(0, 199, 50), 0x0000FFu);
    EXPECT_EQ(at(0, 100, 129), 0x00FF00u);
    EXPECT_EQ(at(0, 199, 129), 0x000000u);
    EXPECT_EQ(at(0, 200, 129), 0xFFFFFFu);
    EXPECT_EQ(at(0, 150, 130), 0xFFFFFFu);
    // ASSERT stops at the first wrong pixel, where EXPECT could report all 60000.
    for (std::uint32_t p : record->pages[1]) ASSERT_EQ(p, 0xFFFFFFu);
}

std::string Home() { return std::filesystem::current_path().string(); }

// Prints one page of kPdfPage with the picture in (150, 100)-(450, 300)
// through the device that TROVIK_PRINT_TO selects.
constexpr PageSetup kPdfPage{600, 400, 100, 100};

// The variable is set only while DefaultPrintDevice picks the device, and is cleared at once so
// that it cannot steer a later test. With finish false, EndDoc is left out and the result covers
// the steps up to EndPage; deleting the context then drops the open document.
int PrintToSetting(const std::string& path, bool finish = true) {
    setenv("TROVIK_PRINT_TO", path.c_str(), 1);
    HDC dc = CreatePrinterDC(DefaultPrintDevice(), kPdfPage);
    unsetenv("TROVIK_PRINT_TO");
    DOCINFOA doc;
    doc.lpszDocName = "TROVIK - Plan";
    int result = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0 &&
                 SmallDib().DrawInto(dc, 150, 100, 300, 200) > 0 && EndPage(dc) > 0;
    if (finish) result = result && EndDoc(dc) > 0;
    delete dc;
    return result;
}

struct Ppm {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Joins the three bytes at (y * width + x) * 3 into 0xRRGGBB. The point must lie inside the
    // picture that ReadPpm has loaded.
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
};

bool ReadPpm(const std::string& path, Ppm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> out.width >> out.height >> max;
    // Reading the maximum stops at the one whitespace byte that ends the header. Just that byte is
    // dropped, since the pixel data may itself begin with a byte that looks like a blank.
    in.get();
    if (magic != "P6" || max != 255) return false;
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
    // A short read sets the fail state, so a file cut off within its pixels gives false.
    return bool(in);
}

TEST(PrintToFile, PdfShowsThePictureInItsRectangle) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    const std::string pdf = Home() + "/page.pdf";
    // An older file would satisfy the exists check below even if nothing were printed.
    std::filesystem::remove(pdf);
    ASSERT_TRUE(PrintToSetting(pdf));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // At the page's own resolution the raster comes back pixel for pixel.
    const std::string prefix = Home() + "/page";
    // With -singlefile the output is named prefix.ppm, without a page number, which is the name
    // read back below. The quotes keep a folder with blanks in one argument.
    ASSERT_EQ(std::system(("pdftoppm -r 100 -singlefile '" + pdf + "' '" + prefix + "'").c_str()), 0);
    Ppm page;
    ASSERT_TRUE(ReadPpm(prefix + ".ppm", page));
    ASSERT_EQ(page.width, 600);
    ASSERT_EQ(page.height, 400);
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    // The picture's middle is at (300, 200), so the coloured probes fall one in each quarter. Of
    // the white ones, (145, 200) and (300, 305) lie only 5 pixels outside an edge.
    const Probe probes[] = {
        {50, 50, 0xFFFFFF},  {500, 350, 0xFFFFFF}, {145, 200, 0xFFFFFF}, {300, 305, 0xFFFFFF},
        {200, 150, 0xFF0000}, {400, 150, 0x0000FF}, {200, 250, 0x00FF00}, {400, 250, 0x000000},
    };
    for (const Probe& p : probes) {
        const std::uint32_t got = page.At(p.x, p.y);
        // Each channel is compared by itself and may differ by 8: 0xF8 passes for 0xFF, being 7
        // away.
        for (int shift : {0, 8, 16}) {
            const int a = int((got >> shift) & 0xFF), b = int((p.rgb >> shift) & 0xFF);
            EXPECT_NEAR(a, b, 8) << p.x << "," << p.y << " " << std::hex << got;
        }
    }
    // The picture's edges are where the rectangle says, within a pixel.
    auto red = [&](int x, int y) { return (page.At(x, y) >> 16) > 0xC0 && (page.At(x, y) & 0xFFFF) < 0x4040; };
    // The red quarter starts at x = 150 and y = 100, so 148 and 152 lie on either side of its left
    // edge, 98 and 102 of its top edge.
    EXPECT_FALSE(red(148, 150));
    EXPECT_TRUE(red(152, 150));
    EXPECT_TRUE(red(200, 102));
    EXPECT_FALSE(red(200, 98));
}

TEST(PrintToFile, PngWhenTheNameEndsInPng) {
    // The ending in capitals shows that its case does not matter.
    const std::string png = Home() + "/page.PNG";
    std::filesystem::remove(png);
    ASSERT_TRUE(PrintToSetting(png));
    std::ifstream in(png, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    // PNG numbers are stored high byte first. The signature takes 8 bytes, the length and type of
    // the IHDR chunk another 8, so the width is at offset 16 and the height at 20.
    const auto be32 = [&](int o) { return head[o] << 24 | head[o + 1] << 16 | head[o + 2] << 8 | head[o + 3]; };
    EXPECT_EQ(be32(16), 600);
    EXPECT_EQ(be32(20), 400);
}

TEST(PrintToFile, AbortedDocumentLeavesNoFile) {
    const std::string pdf = Home() + "/aborted.pdf";
    std::filesystem::remove(pdf);
    ASSERT_TRUE(PrintToSetting(pdf, false));  // the context is deleted with the document open
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // A folder that does not exist: the document cannot start.
    setenv("TROVIK_PRINT_TO", (Home() + "/no/such/folder/x.pdf").c_str(), 1);
    HDC dc = CreatePrinterDC(DefaultPrintDevice(), kPdfPage);
    unsetenv("TROVIK_PRINT_TO");
    DOCINFOA doc;
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
    delete dc;
}

TEST(PrintToFile, AFileThatCannotBeWrittenTellsWhy) {
    struct Case {
        const char* name;
        const char* failing;  // the call that fails
    };
    // A PDF is opened when the document starts, a PNG written when the page ends.
    const Case cases[] = {{"x.pdf", "StartDoc"}, {"x.png", "EndPage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Home() + "/no/such/folder/" + c.name;
        setenv("TROVIK_PRINT_TO", path.c_str(), 1);
        HDC dc = CreatePrinterDC(DefaultPrintDevice(), kPdfPage);
        unsetenv("TROVIK_PRINT_TO");
        DOCINFOA doc;
        doc.lpszDocName = "TROVIK - Plan";
        std::string failed;
        // The chain stops at the first call that returns 0 or less, so failed names that step, or
        // stays empty if all succeed.
        if (StartDocA(dc, &doc) <= 0) failed = "StartDoc";
        else if (StartPage(dc) <= 0) failed = "StartPage";
        else if (EndPage(dc) <= 0) failed = "EndPage";
        else if (EndDoc(dc) <= 0) failed = "EndDoc";
        EXPECT_EQ(failed, c.failing);
        const std::string reason = PrinterFailureReason(dc);
        // Searching backwards from position 0 can match only at the start, so this checks a
        // prefix; the wording after the path is left open.
        EXPECT_EQ(reason.rfind(failed + ": cannot write " + path + ": ", 0), 0u) << reason;
        delete dc;
    }
    // Calls out of order and other device contexts.
    HDC dc = CreatePrinterDC(FilePrintDevice(Home() + "/never.pdf"), kPdfPage);
    // A new context has no reason to give. A call made out of order then sets one, although no
    // file was touched.
    EXPECT_EQ(PrinterFailureReason(dc), "");
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(PrinterFailureReason(dc), "EndPage: no page is open");
    delete dc;
    EXPECT_EQ(PrinterFailureReason(nullptr), "");
}

TEST(PrintToCups, JobReachesTheDefaultDestination) {
    // A path in this variable would select a file, so it has to go before the device is chosen.
    unsetenv("TROVIK_PRINT_TO");
    if (DefaultPrinterName().empty()) GTEST_SKIP() << "no CUPS destination on this machine";
    // Where a default destination exists, this prints an actual page on it.
    HDC dc = CreatePrinterDC(DefaultPrintDevice(), kPdfPage);
    DOCINFOA doc;
    doc.lpszDocName = "TROVIK - test";
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    SmallDib().DrawInto(dc, 0, 0, 100, 100);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    delete dc;
}

TEST(PrintToCups, WithoutADestinationTheDocumentCannotStart) {
    unsetenv("TROVIK_PRINT_TO");
    // The condition is the reverse of the one in the test above, so a given machine runs one of
    // the two and skips the other.
    if (!DefaultPrinterName().empty()) GTEST_SKIP() << "a CUPS destination exists";
    HDC dc = CreatePrinterDC(DefaultPrintDevice(), kPdfPage);
    DOCINFOA doc;
    EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
    EXPECT_EQ(PrinterFailureReason(dc), "StartDoc: there is no default CUPS destination");
    delete dc;
}

}  // namespace
