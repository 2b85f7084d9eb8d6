#pragma once
// The colouring book's printed page: the diploma frame with the canvas
// placed in it.

#include "engine/config/strings.h"
#include "framework/widgets/print_dialog.h"
#include "platform/dib/global_memory.h"

// The 640 x 480 top-left area of "gfx\color\dyplom.bmp" with the current
// screen's canvas placed at (104, 76), as a 24-bit DIB; null without the
// frame or the canvas.
HGLOBAL BuildDiplomaDib();

// The diploma frame with the current screen's canvas at (104, 76), printed
// fitted to the page. Nothing without the frame, the canvas or the printer.
// True when the page was printed; a failure is logged.
bool PrintDiploma(const String& driverName, const String& printerName,
                  const PrinterSettings& settings);
