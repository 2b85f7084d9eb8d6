#pragma once
// Printer device contexts: a page raster that the usual drawing calls
// (StretchDIBits) draw into, handed page by page to a print device: the
// default CUPS destination, a file named by TROVIK_PRINT_TO (PDF, or PNG
// when the name ends in ".png"), or a test double.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr int SP_ERROR = -1;

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    LPCSTR lpszDocName = nullptr;
    LPCSTR lpszOutput = nullptr;
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};

// A page in device pixels and its resolution.
struct PageSetup {
    int width = 2480;
    int height = 3508;
    int dpiX = 300;
    int dpiY = 300;
};
// A4 at 300 dpi.
PageSetup A4Page(bool landscape);

// Where a printer device context's pages go.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual bool StartDoc(const std::string& name, const PageSetup& page) = 0;
    virtual bool StartPage() = 0;
    // page: the finished page, 32-bit 0x00RRGGBB pixels.
    virtual bool EndPage(const PixelTarget& page) = 0;
    virtual bool EndDoc() = 0;
    // Drops the document; nothing of it is printed.
    virtual void AbortDoc() = 0;
    // Why the last step that failed did not succeed; empty when none failed.
    virtual std::string FailureReason() const { return {}; }
};

// The default CUPS destination, or the file TROVIK_PRINT_TO names.
std::unique_ptr<PrintDevice> DefaultPrintDevice();
// Pages as a PDF file, or PNG when the name ends in ".png" (the last page).
std::unique_ptr<PrintDevice> FilePrintDevice(const std::string& path);
// The default CUPS destination's name; empty when there is none.
std::string DefaultPrinterName();

// The device context of a printer; deleted like every other device context
// (its destructor drops an unfinished document).
HDC CreatePrinterDC(std::unique_ptr<PrintDevice> device, const PageSetup& page);

// A printer device context answers its page; others their pixels at 96 dpi.
int GetDeviceCaps(HDC dc, int index);
// Printer calls: SP_ERROR (or 0) on any other device context or out of order.
int StartDocA(HDC dc, const DOCINFOA* info);  // a job number > 0
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// Why the last printer call on dc failed, as its device tells it; empty for
// other device contexts and when nothing failed.
std::string PrinterFailureReason(HDC dc);
// The previous mode; 0 for a bad mode. Pixels are always copied whole
// (COLORONCOLOR); the mode is kept only to be given back.
int SetStretchBltMode(HDC dc, int mode);
