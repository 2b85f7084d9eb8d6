/*
 * Checks where a picture lands on a printed page and what PrintDib sends to the printer.
 * ComputePrintRect is tested alone with a table of pages; PrintDib is run on a generated DIB
 * against a RecordingPrinter, which draws into memory and notes the calls it gets. The test and
 * the printer share one PrintRecord, so calls and pages stay readable after the device context
 * that owns the printer is deleted. The failure tests make one step refuse, or pass unusable
 * input, and compare the return code, the calls and the lock on the DIB.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/display/dib.h"
#include "engine/display/print_dib.h"
#include "platform/print/printer.h"
#include "platform/print/recording_printer.h"

namespace {

// One call of ComputePrintRect, with the fields in the order of its arguments, and the rectangle
// it must return in device pixels.
struct RectCase {
    const char* name;
    // With fit 1 the picture is centred in at most 90% of the page, with 2 it covers the page,
    // with 3 x and y multiply its size: 640 x 480 by 2 and 3 gives 1280 x 1440.
    int fit, x, y;
    LONG w, h;
    int horz, vert, dpiX, dpiY;
    // For the portrait page: 90% of 4800 is 4320 wide, 4:3 makes that 3240 high, and half of what
    // is left gives the margins 240 and 1680.
    RECT expected;
};

class PrintRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(PrintRect, PlacesThePicture) {
    const RectCase& c = GetParam();
    const RECT r = ComputePrintRect(c.fit, c.x, c.y, c.w, c.h, c.horz, c.vert, c.dpiX, c.dpiY);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRect,
    ::testing::Values(
        // Portrait page: the width limits.
        RectCase{"PortraitA4At600", 1, 1, 1, 640, 480, 4800, 6600, 600, 600, {240, 1680, 4560, 4920}},
        // Landscape page: the height limits (90% of it).
        RectCase{"Landscape", 1, 1, 1, 640, 480, 3508, 2480, 300, 300, {266, 124, 3242, 2356}},
        // Twice the horizontal resolution: 9 x 6.75 inches on paper, still 4:3.
        RectCase{"UnequalResolutions", 1, 1, 1, 640, 480, 6000, 3000, 600, 300, {300, 487, 5700, 2512}},
        RectCase{"Stretch", 2, 1, 1, 640, 480, 3000, 2000, 300, 300, {0, 0, 3000, 2000}},
        RectCase{"Scale", 3, 2, 3, 640, 480, 3000, 2000, 300, 300, {0, 0, 1280, 1440}},
        RectCase{"ZeroHeightPicture", 1, 1, 1, 640, 0, 3000, 2000, 300, 300, {0, 0, 0, 0}},
        RectCase{"ZeroResolution", 1, 1, 1, 640, 480, 3000, 2000, 0, 300, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 640 x 480 DIB: left half red, right half blue, the top row green.
HGLOBAL TestDib() {
    HGLOBAL dib = CreateDib(24, 640, 480);
    auto* bits = static_cast<std::uint8_t*>(DibBits(GlobalLock(dib)));
    for (int row = 0; row < 480; ++row)
        for (int x = 0; x < 640; ++x) {
            // A row is 640 * 3 = 1920 bytes, already a multiple of four, so there is no padding to
            // skip. The bytes of a pixel are blue, green, red, and one is set per pixel; the other
            // two rely on CreateDib giving zeroed bits.
            std::uint8_t* p = bits + row * 1920 + x * 3;
            // A DIB with a positive height is stored bottom row first, so the last row in memory
            // is the top of the picture.
            if (row == 479) {
                p[1] = 0xFF;
            } else if (x < 320) {
                p[2] = 0xFF;
            } else {
                p[0] = 0xFF;
            }
        }
    GlobalUnlock(dib);
    return dib;
}

// Whether the DIB is still locked by someone else than this check.
bool StillLocked(HGLOBAL dib) {
    // GlobalUnlock returns nonzero while locks remain after its own decrement. A count of 0 goes
    // to 1 and back to 0, giving FALSE; a forgotten lock leaves 1, giving TRUE.
    GlobalLock(dib);
    return GlobalUnlock(dib) != FALSE;
}

TEST(PrintDib, BestFitPageOnTheRecordingPrinter) {
    HGLOBAL dib = TestDib();
    auto record = std::make_shared<PrintRecord>();
    // The portrait example at a tenth of the size.
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record), PageSetup{480, 660, 60, 60});
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "TROVIK - Kolorowanka", dc), 0);
    // The printer goes with the context; the test's own share keeps the record alive for the
    // checks below.
    delete dc;
    EXPECT_FALSE(StillLocked(dib));
    EXPECT_EQ(record->calls, (std::vector<std::string>{"StartDoc TROVIK - Kolorowanka", "StartPage",
                                                       "EndPage", "EndDoc"}));
    ASSERT_EQ(record->pages.size(), 1u);
    // A page is stored row by row, 480 pixels to a row, as 0xRRGGBB values.
    const auto at = [&](int x, int y) { return record->pages[0][std::size_t(y) * 480 + x]; };
    // Rectangle (24, 168)-(456, 492): green top row, red left, blue right, white around.
    EXPECT_EQ(at(23, 300), 0xFFFFFFu);
    EXPECT_EQ(at(24, 300), 0xFF0000u);
    // The 640 columns are squeezed into 432, so page column 240 is picture column 216 * 640 / 432
    // = 320, the first blue one, and 239 is still red.
    EXPECT_EQ(at(239, 300), 0xFF0000u);
    EXPECT_EQ(at(240, 300), 0x0000FFu);
    EXPECT_EQ(at(455, 491), 0x0000FFu);
    EXPECT_EQ(at(456, 491), 0xFFFFFFu);
    EXPECT_EQ(at(100, 492), 0xFFFFFFu);
    EXPECT_EQ(at(100, 167), 0xFFFFFFu);
    // 480 rows go into 324, so the second page row already starts at picture row 1.48 and the
    // green row is seen once.
    EXPECT_EQ(at(100, 168), 0x00FF00u);
    EXPECT_EQ(at(100, 169), 0xFF0000u);
    DestroyDib(dib);
}

struct FailCase {
    const char* name;
    PrintStep failAt;
    int code;
    // The refused call is itself recorded. AbortDoc follows a refused StartPage or EndPage, but
    // not a refused StartDoc, which opened no document, nor a refused EndDoc.
    std::vector<std::string> calls;
    const char* logged;  // what the line on stderr says after the document's name
};

class PrintDibFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(PrintDibFailure, ReportsTheStepAndLeavesNothingOpen) {
    const FailCase& c = GetParam();
    HGLOBAL dib = TestDib();
    auto record = std::make_shared<PrintRecord>();
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record, c.failAt), PageSetup{100, 100, 30, 30});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "doc", dc), c.code);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("trovik: \"doc\" was not printed ") + c.logged + "\n");
    EXPECT_EQ(record->calls, c.calls);
    EXPECT_FALSE(StillLocked(dib));
    delete dc;
    DestroyDib(dib);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrintDibFailure,
    ::testing::Values(FailCase{"StartDoc", PrintStep::StartDoc, 11, {"StartDoc doc"},
                               "(11): the document did not start: StartDoc: the recording printer refuses StartDoc"},
                      FailCase{"StartPage", PrintStep::StartPage, 14, {"StartDoc doc", "StartPage", "AbortDoc"},
                               "(14): the page did not start: StartPage: the recording printer refuses StartPage"},
                      FailCase{"EndPage", PrintStep::EndPage, 16,
                               {"StartDoc doc", "StartPage", "EndPage", "AbortDoc"},
                               "(16): the page was not finished: EndPage: the recording printer refuses EndPage"},
                      FailCase{"EndDoc", PrintStep::EndDoc, 17, {"StartDoc doc", "StartPage", "EndPage", "EndDoc"},
                               "(17): the document was not finished: EndDoc: the recording printer refuses EndDoc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintDibFailure, MissingPiecesAndUnusableInput) {
    auto record = std::make_shared<PrintRecord>();
    HDC dc = CreatePrinterDC(std::make_unique<RecordingPrinter>(record), PageSetup{100, 100, 30, 30});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PrintDib(nullptr, 1, 1, 1, "doc", dc), 20);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "trovik: \"doc\" was not printed (20): there is no picture\n");
    // A handle that has already been destroyed gives the same code as a picture without pixels.
    HGLOBAL freed = CreateDib(24, 4, 4);
    DestroyDib(freed);
    EXPECT_EQ(PrintDib(freed, 1, 1, 1, "doc", dc), 3);
    HGLOBAL dib = TestDib();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "doc", nullptr), 6);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "trovik: \"doc\" was not printed (6): there is no usable printer\n");
    EXPECT_FALSE(StillLocked(dib));

    // A picture StretchDIBits refuses (unknown compression): the page is dropped.
    auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    info->biCompression = 77;
    GlobalUnlock(dib);
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "doc", dc), 9);
    // The record holds this one document, which also shows that the calls with a null and a
    // destroyed picture ended before StartDoc.
    EXPECT_EQ(record->calls, (std::vector<std::string>{"StartDoc doc", "StartPage", "AbortDoc"}));

    // No pixels, or a context without a page size or resolution: nothing is divided by zero.
    info = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    info->biCompression = BI_RGB;
    info->biWidth = 0;
    GlobalUnlock(dib);
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "doc", dc), 3);
    info = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    // The width is put back so that the context alone is at fault in the next call.
    info->biWidth = 640;
    GlobalUnlock(dib);
    DeviceContext empty{PixelTarget{}};
    EXPECT_EQ(PrintDib(dib, 1, 1, 1, "doc", &empty), 6);
    EXPECT_FALSE(StillLocked(dib));
    delete dc;
    DestroyDib(dib);
}

}  // namespace
