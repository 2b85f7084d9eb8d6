#pragma once
// The buttons and pieces the menu screens share: main-menu buttons that fall
// silent while a greeting plays, the exit question, the language buttons,
// a picture of layers, and a screen that follows the pointer for its eyes.

#include <functional>
#include <vector>

#include "engine/config/strings.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

class Registry;

// Broadcast codes: the buttons fall silent, and speak again.
constexpr int kMenuSilence = 1;
constexpr int kMenuSpeak = 2;

// Pictures drawn one over another, each at its offset from the draw point;
// size, hit tests and the timeline are the main layer's. Starting starts the
// layers marked to start with it (shared films keep running).
class LayeredPicture : public Picture {
  public:
    // A null picture is left out; the main layer is the one added as main.
    void Add(RefPtr<Picture> picture, POINT offset, bool startsWithFrame, bool main = false);

    void Draw(POINT at) override;
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    void GetSize(int* width, int* height) override;
    bool IsReady() override;
    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    int Count() const { return static_cast<int>(layers_.size()); }

  private:
    struct Layer {
        RefPtr<Picture> picture;
        POINT offset;
        bool startsWithFrame;
    };
    // The main layer, or null.
    Picture* Main();
    std::vector<Layer> layers_;
    int main_ = -1;
};

class MainMenuButton : public ExitButton {
  public:
    MainMenuButton(POINT pos, int code, int value, double angle)
        : ExitButton(pos, code, value), angle_(angle) {}

    // Silent while the sound flag is off.
    RefPtr<Sound> FindStateSound(int state, int variant) override;
    // Also waits for a pressed frame that is a clip to play to its end.
    bool ReadyToLeave() override;
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    double Angle() const { return angle_; }
    bool SoundEnabled() const { return soundEnabled_; }

  private:
    double angle_;
    bool soundEnabled_ = true;
};

// While the menu's greeting still plays, hovering shows the hover frame but
// its sound is stopped at once.
class StoryMenuButton : public MainMenuButton {
  public:
    StoryMenuButton(POINT pos, int code, int value, RefPtr<Sound> greeting)
        : MainMenuButton(pos, code, value, 0.0), greeting_(std::move(greeting)) {}
    void OnMouseEnter(Cursor& cursor) override;

  private:
    RefPtr<Sound> greeting_;
};

// The entries of the section and dinosaur menus: silent while the menu's
// greeting plays.
class SectionMenuEntry : public ExitButton {
  public:
    SectionMenuEntry(POINT pos, int code, int value, RefPtr<Sound> greeting)
        : ExitButton(pos, code, value), greeting_(std::move(greeting)) {}
    RefPtr<Sound> FindStateSound(int state, int variant) override;

  private:
    RefPtr<Sound> greeting_;
};

class DinoMenuEntry : public ExitButton {
  public:
    using ExitButton::ExitButton;
};

// Shows the current screen's "ExitScreen" and speaks the question.
class ExitAskButton : public Button {
  public:
    ExitAskButton(POINT pos, const char* pressSound);
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<Sound> question_;
};

// Hides the current screen's "ExitScreen".
class ExitNoButton : public Button {
  public:
    using Button::Button;
    void OnLButtonDown(Cursor& cursor) override;
};

// The exit question, named "ExitScreen": inactive (and so neither drawn nor
// hit) until the exit button shows it; a blank cover keeps the mouse from
// what lies below.
class ExitQuestionScreen : public Screen {
  public:
    ExitQuestionScreen();
};

struct ExitQuestionLook {
    const char* noFrames;
    const char* noSound;
    const char* yesFrames;
    const char* yesSound;
    const char* question;
};
// "no" at (368, 120), "yes" (2, 0) at (122, 120), the question at (204, 240).
RefPtr<ExitQuestionScreen> MakeExitQuestion(const ExitQuestionLook& look);

// The frames of a menu button (keyed, from the module's folder) and its hover sound.
void DressButton(StateSprite& button, const char* frames, const char* hoverSound);

// A screen that remembers where the pointer is, for the eyes that follow it.
class MenuScreen : public Screen {
  public:
    MenuScreen();
    bool OnMouseMove(Cursor& cursor) override;
    void Update() override;

    // The eyes show the frame the rule gives for the pointer's x.
    void SetEyes(RefPtr<StateSprite> eyes, std::function<int(int x)> rule);
    int PointerX() const { return pointerX_; }
    bool PointerKnown() const { return pointerKnown_; }

  private:
    RefPtr<StateSprite> eyes_;
    std::function<int(int)> eyesRule_;
    int pointerX_ = 0;
    bool pointerKnown_ = false;
};

// Code 1, value 0; a press makes the button's language the program's.
class LanguageButton : public ExitButton {
  public:
    LanguageButton(POINT pos, Registry& config, int index, const String& code, const String& title)
        : ExitButton(pos, 1, 0), config_(config), index_(index), code_(code), title_(title) {}

    void OnLButtonDown(Cursor& cursor) override;
    // The film soundtrack, the language folders, the window title and the
    // store's override root (the code in upper case).
    void Choose();

    int LanguageIndex() const { return index_; }
    const String& LanguageCode() const { return code_; }
    const String& Title() const { return title_; }

  private:
    Registry& config_;
    int index_;
    String code_;
    String title_;
};

// The language index chosen last in this run; -1 before a choice.
int ChosenLanguageIndex();

// Once-per-run flags of the greetings kept in memory.
bool FirstTimeInRun(const char* what);
void ResetRunFlags();

// The store's current section "\TROVIK\<name>\" and the module folder name,
// so that relative keys and asset names resolve under the menu's own.
void EnterMenuSection(Registry& config, const String& name);
// "\TROVIK\<name>\<key>".
String MenuKey(const String& name, const char* key);
