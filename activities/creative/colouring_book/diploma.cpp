/*
 * Composes a page from the diploma frame and the coloured canvas and sends it to a printer. The
 * canvas is found by name on the current screen and drawn onto the frame's surface, which GDI then
 * copies into a bitmap that is turned into a DIB. Whoever calls BuildDiplomaDib owns the returned
 * handle; PrintDiploma destroys it after printing.
 */
#include "activities/creative/colouring_book/diploma.h"

#include "activities/creative/colouring_book/color_canvas.h"
#include "engine/display/dib.h"
#include "engine/display/print_dib.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "platform/gdi/gdi_text.h"

HGLOBAL BuildDiplomaDib() {
    RefPtr<BitmapPicture> diploma = LoadBitmapPicture("gfx\\color\\dyplom.bmp", true, 0, false);
    if (!diploma) return nullptr;
    RefPtr<Screen> screen = SceneCurrentScreen();
    auto* canvas = screen ? dynamic_cast<ColorSprite*>(screen->FindByName("ColorSprite").get())
                          : nullptr;
    RefPtr<BitmapPicture> picture = canvas ? canvas->Canvas() : nullptr;
    if (!picture) return nullptr;

    Surface* frame = diploma->GetSurface();
    Surface* source = picture->GetSurface();
    if (source && *source) {
        int width = 0, height = 0;
        picture->GetSize(&width, &height);
        POINT hotspot{0, 0};
        picture->GetHotspot(&hotspot);
        // The hotspot is subtracted so that it shifts the canvas up and left: with a hotspot of
        // (4, 6) the area starts at (100, 70).
        RECT dest{104 - hotspot.x, 76 - hotspot.y, 104 - hotspot.x + width,
                  76 - hotspot.y + height};
        RECT src{0, 0, width, height};
        frame->Blt(&dest, source->Get(), &src, DDBLT_WAIT, nullptr);
    }

    HGLOBAL blank = CreateDib(24, 640, 480);
    HBITMAP bitmap = blank ? DibToBitmap(blank, nullptr) : nullptr;
    DestroyDib(blank);
    if (!bitmap) return nullptr;
    HGLOBAL page = nullptr;
    HDC surfaceDc = nullptr;
    if (SUCCEEDED((*frame)->GetDC(&surfaceDc)) && surfaceDc) {
        HDC memory = CreateCompatibleDC(surfaceDc);
        if (memory) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, 640, 480, surfaceDc, 0, 0, SRCCOPY);
            frame->ReleaseDC(surfaceDc, false);
            // Null marks the context as released, so the release further down runs only when no
            // memory context could be made.
            surfaceDc = nullptr;
            // GDI requires a bitmap to be deselected before its bits are read out as a DIB, so
            // this comes before BitmapToDib.
            if (old) SelectObject(memory, old);
            page = BitmapToDib(bitmap, nullptr);
            DeleteDC(memory);
        }
        if (surfaceDc) frame->ReleaseDC(surfaceDc, false);
    }
    DeleteObject(bitmap);
    return page;
}

bool PrintDiploma(const String& driverName, const String& printerName,
                  const PrinterSettings& settings) {
    HGLOBAL page = BuildDiplomaDib();
    // No printer context is opened without a page, but PrintDib is still called, as the logging
    // happens there.
    HDC printer = page ? ThePrintSpooler().CreatePrinterContext(driverName, printerName, settings) : nullptr;
    // A failure is logged by the print itself.
    const bool printed = PrintDib(page, kPrintBestFit, 1, 1, "TROVIK - Kolorowanka", printer) == 0;
    if (printer) DeleteDC(printer);
    if (page) DestroyDib(page);
    return printed;
}

