#pragma once
// The web page maker: the page being made and, above it, one draggable tool
// panel at a time, in a chain of steps: layout, background, title, text,
// picture (the picture step also saves the page).

#include <functional>
#include <vector>

#include "activities/creative/web_page/page_elements.h"
#include "engine/sound/sound.h"
#include "framework/factory/picture_screen.h"
#include "framework/modules/module.h"
#include "framework/widgets/edit_field.h"
#include "framework/widgets/radio_group.h"

class DraggablePanel;
class Registry;

// When a panel replaces another, the main window's count of frames shown
// goes back to 0 (state sounds wait for the next frame); tests count the
// resets through this instead.
void SetFramesShownResetter(std::function<void()> resetter);

// Steps are owned by the maker's screen; the links between them are plain
// pointers so that the chain holds no cycle of counted references.
class WizardStep : public RefCounted {
  public:
    explicit WizardStep(const char* helpSound) : helpSound_(helpSound) {}

    static void LinkSteps(WizardStep& earlier, WizardStep& later, const char* nextSound,
                          const char* prevSound);
    // The sprite goes on every panel of the step, at its present position.
    void AttachSprite(RefPtr<Sprite> sprite);
    RefPtr<DraggablePanel> ShowPanel(POINT pos);

    WizardStep* Previous() const { return previous_; }
    WizardStep* Next() const { return next_; }
    int ShownCount() const { return shown_; }
    const String& FrameName() const { return frame_; }

  protected:
    virtual RefPtr<DraggablePanel> CreatePanel(POINT pos) = 0;

  private:
    String frame_ = "gfx\\wwwedit\\frame";
    WizardStep* previous_ = nullptr;
    String previousSound_;
    WizardStep* next_ = nullptr;
    String nextSound_;
    RefPtr<Sprite> extra_;
    POINT extraPos_{0, 0};
    String helpSound_;
    int shown_ = 0;
};

class DraggablePanel : public PictureScreen {
  public:
    DraggablePanel(POINT pos, const char* frameName);

    // Speaks the help when the panel is shown for the first time.
    void OnAdded() override;
    void SetHelp(RefPtr<Sound> sound, bool speak);
    void SetSteps(WizardStep* previous, WizardStep* next);
    WizardStep* PreviousStep() const { return previous_.get(); }
    WizardStep* NextStep() const { return next_.get(); }

  private:
    RefPtr<WizardStep> previous_;
    RefPtr<WizardStep> next_;
    RefPtr<Sound> help_;
    bool speakWhenAdded_ = false;
};

void SetPanelHelp(DraggablePanel& panel, const char* helpSound, int count);
void ReplacePanel(DraggablePanel& old, const RefPtr<DraggablePanel>& fresh);
void ShowPreviousStep(DraggablePanel& panel);
void ShowNextStep(DraggablePanel& panel);

// The index of the first text colour equal to the colour, or -1.
int ColourIndex(COLORREF colour);
// The eight text (and background) colours, as COLORREF values.
extern const COLORREF kPageColours[8];

class FontSizeField : public EditField {
  public:
    FontSizeField(POINT pos, RefPtr<TextDocument> document);
    void ChangeSize(int step);
    int Size() const { return size_; }

  private:
    void Show();

    int size_;
    RefPtr<TextDocument> document_;
};

RefPtr<Screen> BuildFontSizeControl(POINT pos, RefPtr<TextDocument> document);

// The maker's screen: it owns the steps and the page document.
class WwwEditScreen : public Screen {
  public:
    WwwEditScreen(int width, int height) : Screen(width, height, POINT{0, 0}) {}
    ~WwwEditScreen() override;

    std::vector<RefPtr<WizardStep>> steps_;
    RefPtr<PageDocument> document_;
};

RefPtr<WwwEditScreen> BuildWwwEditScreen(Registry& config);

// The saved-page message: three lines, the folder shown with the configured
// separator.
String SavedPageMessage(Registry& config, const String& folder);

class WwwEditModule : public ScreenModule {
  public:
    explicit WwwEditModule(Registry& config) : config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildWwwEditScreen(config_); }

  private:
    Registry& config_;
};
