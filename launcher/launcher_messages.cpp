/*
 * Builds the launcher's message texts into a resource container at compile time and shows them in
 * message boxes. The container is opened once as a module, and that instance lets a message be
 * named by its number, with the language chosen by the resource lookup. A text can also be passed
 * directly as a pointer.
 */
#include "launcher/launcher_messages.h"

#include "platform/loader/loader.h"
#include "platform/message_box/message_box.h"
#include "platform/resources/resource_container.h"

// Windows-1250 texts; "\n" breaks the line.
const char kInternalNameMismatchText[] = "Niezgodni\x9C\xE6 InternalName z nazw\xB9 zasob\xF3w";

namespace {

constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
constexpr WORD kPolish = MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT);

// Each number stands once per language: 1 to 3 are messages, 4 is the caption. Some Polish words
// are split into two literals because a hex escape takes in every hex digit after it: "\xB3"
// followed directly by "ania" would swallow the first "a".
constexpr ResourceSource kLauncherResources[] = {
    {kStringResourceType, "#1", kEnglish,
     "'Velmora' requires Direct X program to work correctly.\n"
     "I will install Direct X now."},
    {kStringResourceType, "#2", kEnglish,
     "To finish Direct X installation Windows 98 must be closed now.\n"
     "When the system is running, restart 'Velmora'"},
    {kStringResourceType, "#3", kEnglish,
     "Not enough memory on hard disk to install Direct X.\n"
     "There must be at least 15 MB. Remove unnecessary files from your hard disk and start "
     "'Velmora' again."},
    {kStringResourceType, "#4", kEnglish, "Warning !"},
    {kStringResourceType, "#1", kPolish,
     "TROVIK do poprawnego dzia\xB3"
     "ania wymaga programu DirectX.\n"
     "Zainstaluj\xEA teraz DirectX 6.1"},
    {kStringResourceType, "#2", kPolish,
     "Aby zako\xF1"
     "czy\xE6 instalacj\xEA DirectX Windows musi zosta\xE6 teraz zamkni\xEAty.\n"
     "Gdy system wystartuje uruchom TROVIK jeszcze raz."},
    {kStringResourceType, "#3", kPolish,
     "Zbyt ma\xB3o pami\xEA"
     "ci na dysku aby zainstalowa\xE6 DirectX.\n"
     "Potrzeba przynajmniej 15MB. Usu\xF1 niepotrzebne pliki z dysku i uruchom TROVIK jeszcze "
     "raz."},
    {kStringResourceType, "#4", kPolish, "TROVIK - Uwaga !"},
};

// The size has to be a constant of its own, as it is both the array's length and the builder's
// template argument.
constexpr std::size_t kContainerSize = ResourceContainerSize(kLauncherResources);
// A plain byte array has no alignment guarantee beyond one byte, so it is asked for here.
alignas(8) constexpr std::array<std::uint8_t, kContainerSize> kLauncherContainer =
    BuildResourceContainer<kContainerSize>(kLauncherResources);

}  // namespace

// The span points at static data and stays valid for the whole run.
std::span<const std::uint8_t> LauncherResourceContainer() { return kLauncherContainer; }

HINSTANCE LauncherInstance() {
    // Kept for the whole run, as a program's own instance is.
    static HINSTANCE instance = OpenResourceModule(LauncherResourceContainer());
    return instance;
}

// The text is either a pointer to characters or a number wrapped by MAKEINTRESOURCEA. The caption
// is always a number, so the instance must be the module that holds the strings, even when the
// text is a pointer.
void ShowLauncherMessage(HINSTANCE instance, LPCSTR text, unsigned captionId) {
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof params;
    params.hInstance = instance;
    params.lpszText = text;
    params.lpszCaption = MAKEINTRESOURCEA(static_cast<WORD>(captionId));
    params.dwStyle = MB_ICONEXCLAMATION | MB_OK;
    // Neutral leaves the language of the box's button to the system.
    params.dwLanguageId = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    MessageBoxIndirectA(&params);
}
