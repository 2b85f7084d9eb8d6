/*
 * Puts printing on a screen in two stages. While the screen is built, AddPrinting picks a printer,
 * reads its settings, and adds a hidden dialog whose OK button holds both the choice and the print
 * action. Later a press on the print button either shows that dialog or calls the OK button's
 * Print directly. The parts find each other by name in the current screen, so the names given here
 * must match those looked up. Everything that touches a printer goes through the one replaceable
 * spooler.
 */
#include "framework/widgets/print_dialog.h"

#include <cstdlib>
#include <cstring>

#include "engine/display/dib.h"
#include "engine/display/pixel_packing.h"
#include "engine/display/print_dib.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "platform/fonts/fonts.h"
#include "platform/gdi/gdi_text.h"
#include "platform/print/printer.h"

namespace {

// Offsets in the device mode record.
constexpr size_t kDmSize = 36;
constexpr size_t kDmDriverExtra = 38;
constexpr size_t kDmFields = 40;
constexpr size_t kDmOrientation = 44;
// What one listed printer takes of the caller's buffer.
constexpr size_t kPrinterRecordSize = 84;

// Copies the bytes because the buffer promises no alignment for T. A field that would reach past
// the end reads as zero; WriteAt drops such a write.
template <class T>
T ReadAt(const std::vector<uint8_t>& buffer, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= buffer.size()) std::memcpy(&value, buffer.data() + offset, sizeof(T));
    return value;
}

template <class T>
void WriteAt(std::vector<uint8_t>& buffer, size_t offset, T value) {
    if (offset + sizeof(T) <= buffer.size()) std::memcpy(buffer.data() + offset, &value, sizeof(T));
}

// Offers at most one printer and keeps no state, so opening only checks the name and closing has
// nothing to release.
class SystemSpooler : public PrintSpooler {
  public:
    bool EnumLocalPrinters(size_t bufferSize, std::vector<PrinterInfo>* printers) override {
        printers->clear();
        String name;
        // A non-empty variable takes precedence over the default printer, and its own name then
        // serves as the printer name.
        const char* file = std::getenv("TROVIK_PRINT_TO");
        if (file && *file) {
            name = String("TROVIK_PRINT_TO");
        } else {
            name = String(DefaultPrinterName().c_str());
        }
        // No printer is a successful but empty listing, unlike the false for a buffer that is too
        // small.
        if (name.IsEmpty()) return true;
        // The size counts the record, two bytes per character of the name and 8 more: a name of 10
        // characters needs 84 + 20 + 8 = 112 bytes.
        if (kPrinterRecordSize + static_cast<size_t>(name.Length()) * 2 + 8 > bufferSize) return false;
        printers->push_back(PrinterInfo{name, String("trovik"), kPrinterAttributeDefault});
        return true;
    }
    bool OpenPrinter(const String& printerName) override { return !printerName.IsEmpty(); }
    void ClosePrinter(const String&) override {}
    int SettingsSize(const String&) override { return PrinterSettings::kDevModeSize; }
    bool FillSettings(const String&, PrinterSettings& settings) override {
        settings.SetDevModeSize(PrinterSettings::kDevModeSize);
        // The driver's own bytes are what exceeds the fixed record; with the size this spooler
        // reports, 156 - 156 = 0.
        settings.SetDriverExtra(static_cast<WORD>(settings.Size() - PrinterSettings::kDevModeSize));
        return true;
    }
    HDC CreatePrinterContext(const String&, const String&, const PrinterSettings& settings) override {
        std::unique_ptr<PrintDevice> device = DefaultPrintDevice();
        if (!device) return nullptr;
        // The orientation counts only when its bit in the fields is set; otherwise the page is
        // portrait.
        const bool landscape = (settings.Fields() & PrinterSettings::kOrientationField) != 0 &&
                               settings.Orientation() == PrinterSettings::kLandscape;
        return CreatePrinterDC(std::move(device), A4Page(landscape));
    }
};

// Not owned: a spooler set here must outlive its use, or be replaced with null first.
PrintSpooler* g_spooler = nullptr;

RefPtr<TextPicture> DialogText(int font, int size, int weight, const String& text,
                               COLORREF colour, UINT format, SIZE box) {
    return MakeRef<TextPicture>(CreateAppFont(font, size, weight, 0), text, colour, format, box);
}

// Does nothing when there is no current screen or it has no such dialog, so screens without
// printing may call it too.
void SetDialogShown(bool shown) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return;
    if (RefPtr<Sprite> dialog = screen->FindByName("PrintDialog")) dialog->SetActive(shown);
}

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

}  // namespace

// The extra 156 bytes keep every field accessor inside the buffer even for a size of zero or less.
// A size of 156 gives 312 bytes, all zero at first.
PrinterSettings::PrinterSettings(int size)
    : size_(size), buffer_(static_cast<size_t>(size > 0 ? size : 0) + kDevModeSize, 0) {}

WORD PrinterSettings::DevModeSize() const { return ReadAt<WORD>(buffer_, kDmSize); }
WORD PrinterSettings::DriverExtra() const { return ReadAt<WORD>(buffer_, kDmDriverExtra); }
DWORD PrinterSettings::Fields() const { return ReadAt<DWORD>(buffer_, kDmFields); }
short PrinterSettings::Orientation() const { return ReadAt<short>(buffer_, kDmOrientation); }
void PrinterSettings::SetDevModeSize(WORD size) { WriteAt(buffer_, kDmSize, size); }
void PrinterSettings::SetDriverExtra(WORD extra) { WriteAt(buffer_, kDmDriverExtra, extra); }
void PrinterSettings::SetFields(DWORD fields) { WriteAt(buffer_, kDmFields, fields); }
void PrinterSettings::SetOrientation(short orientation) {
    WriteAt(buffer_, kDmOrientation, orientation);
}

PrintSpooler& ThePrintSpooler() {
    static SystemSpooler system;
    return g_spooler ? *g_spooler : system;
}

void SetThePrintSpooler(PrintSpooler* spooler) { g_spooler = spooler; }

std::optional<PrinterChoice> ChoosePrinter(size_t bufferSize) {
    PrintSpooler& spooler = ThePrintSpooler();
    std::vector<PrinterInfo> printers;
    if (!spooler.EnumLocalPrinters(bufferSize, &printers) || printers.empty()) return std::nullopt;
    // Points into the list, which must stay unchanged until the choice is returned. The first
    // printer stands unless one with the default attribute is found.
    const PrinterInfo* chosen = &printers.front();
    for (const PrinterInfo& printer : printers) {
        if (printer.attributes & kPrinterAttributeDefault) {
            chosen = &printer;
            break;
        }
    }
    if (!spooler.OpenPrinter(chosen->printerName)) return std::nullopt;
    const int size = spooler.SettingsSize(chosen->printerName);
    // From here on the printer is open, so each way out has to close it.
    if (size < 1) {
        spooler.ClosePrinter(chosen->printerName);
        return std::nullopt;
    }
    PrinterSettings settings(size);
    const bool filled = spooler.FillSettings(chosen->printerName, settings);
    spooler.ClosePrinter(chosen->printerName);
    // Settings the driver did not give are no settings to print with.
    if (!filled) return std::nullopt;
    // Value and bit belong together, since the spooler may ignore an orientation whose bit is not
    // set. The other bits the driver set are kept.
    settings.SetOrientation(PrinterSettings::kLandscape);
    settings.SetFields(settings.Fields() | PrinterSettings::kOrientationField);
    return PrinterChoice{chosen->driverName, chosen->printerName, std::move(settings)};
}

HDC CreateChosenPrinterContext(const PrinterChoice& choice) {
    return ThePrintSpooler().CreatePrinterContext(choice.driverName, choice.printerName, choice.settings);
}

void HidePrintDialog() { SetDialogShown(false); }

PrintOkButton::PrintOkButton(POINT pos, PrinterChoice choice, PrintAction action)
    : PictureSprite(pos), choice_(std::move(choice)), action_(std::move(action)) {
    SetName("PrintDialogOk");
}

void PrintOkButton::OnLButtonDown(Cursor&) {
    // The dialog is hidden before the action runs, so it is already inactive while printing goes
    // on.
    HidePrintDialog();
    Print();
}

void PrintOkButton::Print() {
    // Calling an empty std::function would throw, so without an action nothing is printed.
    if (action_) action_(choice_);
}

void PrintCancelButton::OnLButtonDown(Cursor&) { HidePrintDialog(); }

void PrintButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return;
    // Printing at once still goes through the OK button of the hidden dialog, because only that
    // button holds the printer choice and the action. The dialog must therefore exist even when it
    // is never shown.
    if (printAtOnce_) {
        if (auto* ok = dynamic_cast<PrintOkButton*>(screen->FindByName("PrintDialogOk").get()))
            ok->Print();
    } else {
        SetDialogShown(true);
    }
}

RefPtr<PrintButton> MakePrintButton(POINT pos, bool printAtOnce) {
    auto button = MakeRef<PrintButton>(pos, printAtOnce);
    button->SetFrameList(LoadButtonFrames("gfx\\color\\druk", true));
    AddState(*button, MakeRef<SampleSound>("wav\\color\\print.wav", 100), 1, -1);
    button->PreloadSounds();
    return button;
}

RefPtr<Screen> BuildPrintDialog(Registry& config, const PrinterChoice& choice, PrintAction action) {
    auto dialog = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    const POINT size = config.GetPoint("\\TROVIK\\COLOR\\DialogSize", POINT{440, 200});
    const int w = size.x;
    const int h = size.y;

    // Two rectangles make a framed panel: at the default 440 by 200 the inner one is 430 by 190.
    auto group = MakeRef<PictureGroup>(
        MakeRef<FilledRectPicture>(SIZE{w, h}, PixelColourFromRgb(0, 60, 0)), 0);
    group->Add(MakeRef<OffsetPicture>(
                   POINT{-5, -5}, MakeRef<FilledRectPicture>(SIZE{w - 10, h - 10},
                                                             PixelColourFromRgb(240, 210, 0))),
               0);
    // Title and text are joined with nothing between them, so any space or line break must come
    // from the configured strings.
    String text = config.GetString("PrintTitle", "");
    text.Append(config.GetString("PrintText", "").c_str());
    group->Add(MakeRef<OffsetPicture>(
                   POINT{-40, -25}, DialogText(0, config.GetInt("TextFontSize", 20), FW_NORMAL,
                                               text, RGB(0, 0, 0), DT_WORDBREAK, SIZE{378, 260})),
               0);
    auto panel = MakeRef<PictureSprite>(POINT{100, 120});
    panel->SetPicture(group);
    dialog->AddChild(panel);

    const int buttonSize = config.GetInt("OkCancelFontSize", 28);
    // The panel starts at y 120 and is h high, so h + 60 puts the buttons 60 pixels above its
    // lower edge: 260 against 320 for a height of 200. The x positions are fixed and do not follow
    // a configured width.
    auto ok = MakeRef<PrintOkButton>(POINT{210, h + 60}, choice, std::move(action));
    ok->SetPicture(DialogText(1, buttonSize, FW_BOLD,
                              String(config.GetString("\\TROVIK\\TEXT\\Ok", "")),
                              RGB(0, 100, 0), 0, SIZE{0, 0}));
    dialog->AddChild(ok);
    auto cancel = MakeRef<PrintCancelButton>(POINT{370, h + 60});
    cancel->SetPicture(DialogText(1, buttonSize, FW_BOLD,
                                  String(config.GetString("\\TROVIK\\TEXT\\Cancel", "")),
                                  RGB(0, 100, 0), 0, SIZE{0, 0}));
    dialog->AddChild(cancel);
    return dialog;
}

void AddPrinting(Registry& config, Screen& screen, size_t bufferSize, bool alwaysAsk, PrintAction action) {
    // A missing key gives (0, 0) as well, so a screen has printing only when its section places
    // the icon.
    const POINT pos = config.GetPoint("PrintIconPos", POINT{0, 0});
    if (IsZero(pos)) return;
    // The printer is chosen once, here; without a usable one the screen gets neither dialog nor
    // button.
    std::optional<PrinterChoice> choice = ChoosePrinter(bufferSize);
    if (!choice) return;
    const bool printAtOnce = !alwaysAsk && config.GetInt("NoPrintAsk", 0) != 0;
    RefPtr<Screen> dialog = BuildPrintDialog(config, *choice, std::move(action));
    dialog->SetName("PrintDialog");
    // Made inactive before it joins the screen, so it stays closed until the print button
    // activates it.
    dialog->SetActive(false);
    screen.AddChild(dialog);
    screen.AddChild(MakePrintButton(pos, printAtOnce));
}
