#pragma once
// Message boxes. The text and caption are Windows-1250 texts or string ids
// of the instance's string table (platform/loader/loader.h), loaded in the
// language asked for (0: the system chooses). The box itself is shown by
// the current MessageBoxDisplay, in UTF-8: the real one is an SDL message
// box; tests record what would be shown.

#include <string>
#include <vector>

#include "platform/kernel/win_types.h"
#include "platform/resources/resources.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr int IDOK = 1;

using MSGBOXCALLBACK = void (*)(void* helpInfo);

struct MSGBOXPARAMSA {
    UINT cbSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpszText;
    LPCSTR lpszCaption;
    DWORD dwStyle;
    LPCSTR lpszIcon;
    DWORD_PTR dwContextHelpId;
    MSGBOXCALLBACK lpfnMsgBoxCallback;
    DWORD dwLanguageId;
};

// IDOK once the box was closed; 0 when it could not be shown. A text id
// missing from the string table shows an empty text.
int MessageBoxIndirectA(const MSGBOXPARAMSA* params);

class MessageBoxDisplay {
  public:
    virtual ~MessageBoxDisplay() = default;
    // True when the box was shown and closed.
    virtual bool Show(const std::string& utf8Text, const std::string& utf8Caption, UINT style) = 0;
};

// Keeps every box and answers at once.
class RecordingMessageBoxDisplay : public MessageBoxDisplay {
  public:
    struct Box {
        std::string text;
        std::string caption;
        UINT style = 0;
    };
    bool Show(const std::string& utf8Text, const std::string& utf8Caption, UINT style) override {
        boxes.push_back({utf8Text, utf8Caption, style});
        return true;
    }
    std::vector<Box> boxes;
};

// Null restores the SDL message box. The display must outlive its use.
void SetMessageBoxDisplay(MessageBoxDisplay* display);

class ScopedMessageBoxDisplay {
  public:
    explicit ScopedMessageBoxDisplay(MessageBoxDisplay* display);
    ~ScopedMessageBoxDisplay();
    ScopedMessageBoxDisplay(const ScopedMessageBoxDisplay&) = delete;
    ScopedMessageBoxDisplay& operator=(const ScopedMessageBoxDisplay&) = delete;

  private:
    MessageBoxDisplay* previous_;
};
