/*
 * Resolves a message box's text and caption, converts them from Windows-1250 to UTF-8 and passes
 * them to a display. That is the one installed through SetMessageBoxDisplay or a
 * ScopedMessageBoxDisplay, else SDL's simple message box.
 */
#include "platform/message_box/message_box.h"

#include <SDL.h>

#include "platform/crt/codepage.h"
#include "platform/loader/loader.h"

namespace {

// Not owned: an installed display must outlive its use here. Null selects SDL.
MessageBoxDisplay* g_display = nullptr;

class SdlMessageBoxDisplay : public MessageBoxDisplay {
  public:
    bool Show(const std::string& utf8Text, const std::string& utf8Caption, UINT style) override {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The icon is a multi-bit field, so the masked value is compared whole; other icons keep
        // the information flag.
        const UINT icon = style & MB_ICONMASK;
        if (icon == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
        if (icon == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
        return SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), nullptr) == 0;
    }
};

// A text given directly, or a string id of the instance's table.
std::string TextOf(HINSTANCE instance, LPCSTR text, WORD language) {
    if (!text) return {};
    if (!IS_INTRESOURCE(text)) return text;
    std::string loaded;
    LoadModuleString(instance, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(text)), language,
                     &loaded);
    // Still empty when the string is not found.
    return loaded;
}

}  // namespace

int MessageBoxIndirectA(const MSGBOXPARAMSA* params) {
    if (!params) return 0;
    const WORD language = static_cast<WORD>(params->dwLanguageId);
    const std::string text = TextOf(params->hInstance, params->lpszText, language);
    // Only a null caption gives "Error"; an id that is not found gives an empty caption.
    const std::string caption = params->lpszCaption
                                    ? TextOf(params->hInstance, params->lpszCaption, language)
                                    : std::string("Error");
    static SdlMessageBoxDisplay sdl;
    MessageBoxDisplay& display = g_display ? *g_display : sdl;
    return display.Show(Cp1250ToUtf8(text), Cp1250ToUtf8(caption), params->dwStyle) ? IDOK : 0;
}

void SetMessageBoxDisplay(MessageBoxDisplay* display) { g_display = display; }

// Scopes nest and must end in reverse order, since each one restores the display it found.
ScopedMessageBoxDisplay::ScopedMessageBoxDisplay(MessageBoxDisplay* display)
    : previous_(g_display) {
    g_display = display;
}

ScopedMessageBoxDisplay::~ScopedMessageBoxDisplay() { g_display = previous_; }
