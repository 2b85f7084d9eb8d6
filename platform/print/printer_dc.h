/*
 * Combines a page raster, a print device and the state that keeps document and page calls in
 * order.
 */
#pragma once
// The printer device context behind CreatePrinterDC.

#include "platform/print/printer.h"

// Holds the page pixels before the DeviceContext base is made over them.
struct PrinterPageRaster {
    explicit PrinterPageRaster(const PageSetup& page)
        : pixels(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height), 0xFFFFFF) {}
    std::vector<std::uint32_t> pixels;
};

// The raster base comes first because bases are built in the order listed, and DeviceContext is
// given a target that points into the pixels.
class PrinterDC : private PrinterPageRaster, public DeviceContext {
public:
    PrinterDC(std::unique_ptr<PrintDevice> device, const PageSetup& page);
    ~PrinterDC() override;

    const PageSetup& Page() const { return page_; }
    int StartDoc(const DOCINFOA* info);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int SetStretchMode(int mode);
    const std::string& FailureReason() const { return reason_; }

private:
    int Failed(const char* step, const char* why = nullptr);

    // A document goes from Idle to InDoc, to InPage and back for each page, and to Idle at the
    // end.
    enum class State { Idle, InDoc, InPage };
    std::unique_ptr<PrintDevice> device_;
    PageSetup page_;
    State state_ = State::Idle;
    int stretchMode_ = BLACKONWHITE;
    std::string reason_;
};
