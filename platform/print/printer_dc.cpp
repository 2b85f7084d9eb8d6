/*
 * Implements printer device contexts over a raster in memory. The free functions find the
 * PrinterDC behind a handle and forward the call; PrinterDC checks it against its state, passes it
 * to the print device and keeps the reason of a failure. What is drawn between StartPage and
 * EndPage lands in the raster, which EndPage hands to the device as a whole.
 */
#include "platform/print/printer_dc.h"

#include <algorithm>
#include <utility>

namespace {

int NextJob() {
    static int job = 0;
    return ++job;
}

// Rows have no padding: 2480 pixels of 4 bytes give a pitch of 9920. The target points into the
// vector, so the vector must not be resized afterwards.
PixelTarget RasterTarget(std::vector<std::uint32_t>& pixels, const PageSetup& page) {
    return PixelTarget{reinterpret_cast<std::uint8_t*>(pixels.data()), page.width * 4, page.width,
                       page.height, 32, 0xFF0000, 0x00FF00, 0x0000FF};
}

// Gives null for a null handle as well as for other kinds of device context.
PrinterDC* AsPrinter(HDC dc) { return dynamic_cast<PrinterDC*>(dc); }

}  // namespace

PageSetup A4Page(bool landscape) {
    PageSetup page;  // 210 x 297 mm
    if (landscape) std::swap(page.width, page.height);
    return page;
}

PrinterDC::PrinterDC(std::unique_ptr<PrintDevice> device, const PageSetup& page)
    : PrinterPageRaster(page), DeviceContext(RasterTarget(pixels, page)), device_(std::move(device)),
      page_(page) {}

PrinterDC::~PrinterDC() {
    if (state_ != State::Idle) device_->AbortDoc();
}

// A null why means that the device refused the step, so its own reason is fetched.
int PrinterDC::Failed(const char* step, const char* why) {
    reason_ = std::string(step) + ": ";
    if (why) {
        reason_ += why;
    } else {
        const std::string device = device_->FailureReason();
        reason_ += device.empty() ? "the printer refused it" : device;
    }
    return SP_ERROR;
}

int PrinterDC::StartDoc(const DOCINFOA* info) {
    if (state_ != State::Idle) return Failed("StartDoc", "a document is already open");
    reason_.clear();
    const std::string name = info && info->lpszDocName ? info->lpszDocName : "";
    if (!device_->StartDoc(name, page_)) return Failed("StartDoc");
    state_ = State::InDoc;
    return NextJob();
}

int PrinterDC::StartPage() {
    if (state_ != State::InDoc) return Failed("StartPage", "no document, or a page is open");
    // The same raster serves every page, so the previous page's drawing has to be cleared to
    // white.
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFu);
    if (!device_->StartPage()) return Failed("StartPage");
    state_ = State::InPage;
    return 1;
}

int PrinterDC::EndPage() {
    if (state_ != State::InPage) return Failed("EndPage", "no page is open");
    // The page counts as closed even if the device refuses it, so the document can still be ended
    // or aborted.
    state_ = State::InDoc;
    return device_->EndPage(Target()) ? 1 : Failed("EndPage");
}

int PrinterDC::EndDoc() {
    if (state_ == State::Idle) return Failed("EndDoc", "no document is open");
    // An open page is finished first. If that fails, state_ is already InDoc, so AbortDoc reaches
    // the device, and the caller is left with the reason from EndPage.
    if (state_ == State::InPage && EndPage() <= 0) {
        const std::string reason = reason_;
        AbortDoc();
        reason_ = reason;
        return SP_ERROR;
    }
    // Set before the device is asked: even a failed EndDoc closes the document, and the destructor
    // will not abort it afterwards.
    state_ = State::Idle;
    return device_->EndDoc() ? 1 : Failed("EndDoc");
}

int PrinterDC::AbortDoc() {
    if (state_ == State::Idle) return Failed("AbortDoc", "no document is open");
    state_ = State::Idle;
    device_->AbortDoc();
    return 1;
}

int PrinterDC::SetStretchMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(stretchMode_, mode);
}

HDC CreatePrinterDC(std::unique_ptr<PrintDevice> device, const PageSetup& page) {
    // Width and height size the raster, and the cairo device divides by the dpi, so zero or less
    // is refused. PrinterDC uses its device without checking for null.
    if (!device || page.width <= 0 || page.height <= 0 || page.dpiX <= 0 || page.dpiY <= 0) return nullptr;
    return new PrinterDC(std::move(device), page);
}

int GetDeviceCaps(HDC dc, int index) {
    if (!dc) return 0;
    const PrinterDC* printer = AsPrinter(dc);
    const PageSetup page = printer ? printer->Page()
                                   : PageSetup{dc->Target().width, dc->Target().height, 96, 96};
    switch (index) {
        case HORZRES: return page.width;
        case VERTRES: return page.height;
        case LOGPIXELSX: return page.dpiX;
        case LOGPIXELSY: return page.dpiY;
        case BITSPIXEL: return printer ? 24 : dc->Target().bitCount;
        case PLANES: return 1;
        default: return 0;
    }
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    PrinterDC* p = AsPrinter(dc);
    return p ? p->StartDoc(info) : SP_ERROR;
}

int StartPage(HDC dc) {
    PrinterDC* p = AsPrinter(dc);
    return p ? p->StartPage() : SP_ERROR;
}

int EndPage(HDC dc) {
    PrinterDC* p = AsPrinter(dc);
    return p ? p->EndPage() : SP_ERROR;
}

int EndDoc(HDC dc) {
    PrinterDC* p = AsPrinter(dc);
    return p ? p->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC dc) {
    PrinterDC* p = AsPrinter(dc);
    return p ? p->AbortDoc() : SP_ERROR;
}

std::string PrinterFailureReason(HDC dc) {
    const PrinterDC* p = dc ? AsPrinter(dc) : nullptr;
    return p ? p->FailureReason() : std::string();
}

int SetStretchBltMode(HDC dc, int mode) {
    if (!dc) return 0;
    PrinterDC* p = AsPrinter(dc);
    if (p) return p->SetStretchMode(mode);
    // Other contexts store no mode, so a valid one is answered with COLORONCOLOR each time.
    return mode >= BLACKONWHITE && mode <= HALFTONE ? COLORONCOLOR : 0;
}
