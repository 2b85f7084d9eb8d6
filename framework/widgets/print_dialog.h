#pragma once
// Printing from a screen: the printer chosen when the screen is built, the
// print button, and the dialog that asks before printing. What is printed is
// the screen's own business (the print action).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/config/registry.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"
#include "platform/dib/global_memory.h"
#include "platform/gdi/gdi.h"

// The driver's settings of a printer: a device mode record followed by the
// driver's own bytes. Copies are deep.
class PrinterSettings {
  public:
    static constexpr int kDevModeSize = 156;
    static constexpr DWORD kOrientationField = 1;
    static constexpr short kLandscape = 2;

    // size: the driver's settings size; the buffer holds size + 156 bytes.
    explicit PrinterSettings(int size);

    int Size() const { return size_; }
    uint8_t* Data() { return buffer_.data(); }
    const uint8_t* Data() const { return buffer_.data(); }
    size_t BufferSize() const { return buffer_.size(); }

    WORD DevModeSize() const;
    WORD DriverExtra() const;
    DWORD Fields() const;
    short Orientation() const;
    void SetDevModeSize(WORD size);
    void SetDriverExtra(WORD extra);
    void SetFields(DWORD fields);
    void SetOrientation(short orientation);

  private:
    int size_;
    std::vector<uint8_t> buffer_;
};

constexpr DWORD kPrinterAttributeDefault = 0x4;

struct PrinterInfo {
    String printerName;
    String driverName;
    DWORD attributes = 0;
};

// The print spooler as the program uses it.
class PrintSpooler {
  public:
    virtual ~PrintSpooler() = default;
    // The local printers; false when the listing fails, also when its
    // records would need more than bufferSize bytes.
    virtual bool EnumLocalPrinters(size_t bufferSize, std::vector<PrinterInfo>* printers) = 0;
    virtual bool OpenPrinter(const String& printerName) = 0;
    virtual void ClosePrinter(const String& printerName) = 0;
    // The size of the driver's settings; below 1 for none.
    virtual int SettingsSize(const String& printerName) = 0;
    // The driver writes its settings into the buffer.
    virtual bool FillSettings(const String& printerName, PrinterSettings& settings) = 0;
    // A device context of the printer with the settings, or null.
    virtual HDC CreatePrinterContext(const String& driverName, const String& printerName,
                                     const PrinterSettings& settings) = 0;
};

// The CUPS default destination, or the file TROVIK_PRINT_TO names, as the
// one local printer (with the default attribute).
PrintSpooler& ThePrintSpooler();
// Null puts the system's spooler back.
void SetThePrintSpooler(PrintSpooler* spooler);

struct PrinterChoice {
    String driverName;
    String printerName;
    PrinterSettings settings;
};

// The default local printer (else the first one) with its settings turned
// to landscape; nothing when there is no printer or it cannot be used.
std::optional<PrinterChoice> ChoosePrinter(size_t bufferSize);

// What the dialog's OK button prints, with the printer chosen.
using PrintAction = std::function<void(const PrinterChoice& choice)>;

// A device context of the chosen printer with its settings (null when it
// cannot be made); the caller deletes it.
HDC CreateChosenPrinterContext(const PrinterChoice& choice);

// Hides "PrintDialog" of the current screen.
void HidePrintDialog();

// "PrintDialogOk": hides the dialog and prints.
class PrintOkButton : public PictureSprite {
  public:
    PrintOkButton(POINT pos, PrinterChoice choice, PrintAction action);
    void OnLButtonDown(Cursor& cursor) override;
    void Print();
    const PrinterChoice& Choice() const { return choice_; }

  private:
    PrinterChoice choice_;
    PrintAction action_;
};

class PrintCancelButton : public PictureSprite {
  public:
    explicit PrintCancelButton(POINT pos) : PictureSprite(pos) {}
    void OnLButtonDown(Cursor& cursor) override;
};

// Shows the dialog, or with printAtOnce prints without asking.
class PrintButton : public Button {
  public:
    PrintButton(POINT pos, bool printAtOnce) : Button(pos), printAtOnce_(printAtOnce) {}
    void OnLButtonDown(Cursor& cursor) override;
    bool PrintsAtOnce() const { return printAtOnce_; }

  private:
    bool printAtOnce_;
};

// The frames "gfx\color\druk" and the sound "wav\color\print.wav".
RefPtr<PrintButton> MakePrintButton(POINT pos, bool printAtOnce);

// The dialog screen (not yet named or hidden); keys are read in the current
// section.
RefPtr<Screen> BuildPrintDialog(Registry& config, const PrinterChoice& choice, PrintAction action);

// With "PrintIconPos" not (0, 0) and a usable printer (listed within
// bufferSize bytes): the hidden dialog "PrintDialog", then the print button
// above it, which prints at once when "NoPrintAsk" is set unless alwaysAsk.
void AddPrinting(Registry& config, Screen& screen, size_t bufferSize, bool alwaysAsk, PrintAction action);
