/*
 * Builds the page maker's screen and runs its wizard: five linked steps for layout, background,
 * title, text and picture. A step outlives its panels: a showing makes a new panel over the same
 * target, so choices live in the page elements and the document, not in the controls. Panel
 * controls write straight into their target, and the text controls then lay the text out again.
 * The next and previous buttons lead to ReplacePanel, which swaps panels at the same position. The
 * last step carries the save button, which makes a folder, writes the page and shows a message.
 */
#include "activities/creative/web_page/www_edit_screen.h"

#include <algorithm>
#include <cstdio>

#include "activities/creative/web_page/page_folders.h"
#include "engine/config/registry.h"
#include "engine/display/pixel_packing.h"
#include "engine/files/clock.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "framework/app/program_access.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/fonts/text.h"

namespace {

constexpr int kClipParameter = 5000;
constexpr char kNextSound[] = "wav\\wwwedit\\next.wav";
constexpr char kPrevSound[] = "wav\\wwwedit\\prev.wav";

// A function-local static, so it is constructed on first use whatever the start order of other
// statics. While it is empty, ReplacePanel falls back to ResetFramesShown.
std::function<void()>& FramesShownResetter() {
    static std::function<void()> resetter;
    return resetter;
}

// A COLORREF keeps red in its low byte, so the channels are taken from the bottom up: 0x00FF46
// gives red 70, green 255 and blue 0 before they are packed for the display.
DWORD RawColour(COLORREF c) {
    return PixelColourFromRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                              static_cast<int>((c >> 16) & 0xFF));
}

RefPtr<Sound> HoverSound(const char* name) { return MakeRef<SampleSound>(name, 100); }

// Gives 0 by 0 for a null picture. The panels use the width as spacing, so without a selection
// frame the swatches have no size and share one x position.
SIZE SizeOf(Picture* picture) {
    int w = 0, h = 0;
    if (picture) picture->GetSize(&w, &h);
    return SIZE{w, h};
}

// Frame 0, and frame 0 with the panel's selection frame over it.
RefPtr<FrameList> MakeSelectableFrames(RefPtr<Picture> picture, const RefPtr<Picture>& frame) {
    RefPtr<FrameList> frames = FrameList::FrameListEmpty();
    auto selected = MakeRef<PictureGroup>(picture, 0);
    // Without a selection frame the list still gets two entries, which then look alike, so a
    // selected member has a frame to show.
    if (frame) selected->Add(frame, 0);
    frames->Add(picture);
    frames->Add(selected);
    return frames;
}

// A radio member whose selection calls back.
class Selector : public RadioMember {
  public:
    Selector(POINT pos, std::function<void()> onSelected)
        : RadioMember(pos, true), onSelected_(std::move(onSelected)) {}
    void OnSelected() override {
        if (onSelected_) onSelected_();
    }

  private:
    std::function<void()> onSelected_;
};

RefPtr<Selector> MakeSelector(POINT pos, RefPtr<FrameList> frames, std::function<void()> onSelected) {
    auto selector = MakeRef<Selector>(pos, std::move(onSelected));
    selector->SetFrameList(std::move(frames));
    return selector;
}

// An unpainted sprite as large as its panel that turns a press and mouse moves into panel moves.
// The panel holds the handle as a child, so the handle keeps only a weak reference back; a strong
// one would form a cycle.
class DragHandle : public PictureSprite {
  public:
    DragHandle(SIZE size, Sprite* panel) : PictureSprite(POINT{0, 0}) {
        SetPicture(MakeRef<BlankPicture>(size, false));
        WeakRefTo(panel, panel_);
    }
    void OnLButtonDown(Cursor& cursor) override {
        Sprite* panel = static_cast<Sprite*>(panel_.LockRef<Screen>().get());
        if (!panel) return;
        dragging_ = true;
        // Both start points are taken once at the press; Follow works from them, not from the
        // previous move.
        panelStart_ = panel->GetPos();
        mouseStart_ = cursor.GetPos();
    }
    bool OnMouseMove(Cursor& cursor) override {
        if (dragging_) Follow(cursor);
        return true;
    }
    void OnLButtonUp(Cursor& cursor) override {
        if (!dragging_) return;
        // The release position counts as a last move, so the panel ends under the cursor even if
        // no move event came just before.
        Follow(cursor);
        dragging_ = false;
    }
    // Answers no while a drag runs. OnLButtonUp clears dragging_, after which the answer is yes
    // again.
    bool ReleasesMouse(Cursor&) override { return !dragging_; }

  private:
    void Follow(Cursor& cursor) {
        RefPtr<Screen> panel = panel_.LockRef<Screen>();
        if (!panel) return;
        const POINT m = cursor.GetPos();
        // The whole distance since the press is added to the start position, so a skipped move
        // event causes no drift. Panel at (30,100), press at (50,120), mouse now at (60,125): the
        // panel goes to (40,105).
        panel->SetPos(POINT{panelStart_.x + m.x - mouseStart_.x, panelStart_.y + m.y - mouseStart_.y});
    }

    WeakRef panel_;
    bool dragging_ = false;
    POINT panelStart_{0, 0};
    POINT mouseStart_{0, 0};
};

// Changes the wizard step on press. The button does not know the steps: it asks the panel it sits
// on, which ShowPanel has given its neighbours.
class StepButton : public Button {
  public:
    StepButton(POINT pos, const char* frames, const char* sound, bool forward)
        : Button(pos), forward_(forward) {
        SetFrameList(LoadButtonFrames(frames, true));
        if (sound && *sound) AddState(*this, HoverSound(sound), 1, -1);
        PreloadSounds();
    }
    void OnLButtonDown(Cursor& cursor) override {
        Button::OnLButtonDown(cursor);
        // This reference keeps the panel, and with it this button, alive while the step change
        // takes the panel off the screen from inside the button's own handler.
        RefPtr<Sprite> parent = ParentInCurrentScreen(this);
        auto* panel = dynamic_cast<DraggablePanel*>(parent.get());
        if (!panel) return;
        if (forward_)
            ShowNextStep(*panel);
        else
            ShowPreviousStep(*panel);
    }

  private:
    bool forward_;
};

// Ties one style bit of the text's first paragraph to a two-state button. The start state is read
// from the style, so a panel opened again shows what was chosen before.
class StyleSwitch : public SwitchButton {
  public:
    StyleSwitch(POINT pos, const char* frames, int bit, RefPtr<PageTextElement> element)
        : SwitchButton(pos, true), bit_(bit), element_(std::move(element)) {
        SetFrameList(LoadSwitchFrames(frames, false));
        SetStateIfEnabled((element_->Style().styleFlags_ & bit_) ? 1 : 0);
    }
    void OnLButtonDown(Cursor& cursor) override {
        // The base handler runs first because the state read below decides whether the bit is set
        // or cleared; the other style bits stay as they are.
        SwitchButton::OnLButtonDown(cursor);
        int& flags = element_->Style().styleFlags_;
        flags = GetState() != 0 ? (flags | bit_) : (flags & ~bit_);
        element_->Document().LayoutAll();
    }

  private:
    int bit_;
    RefPtr<PageTextElement> element_;
};

// Changes the font size once at the press and goes on while the button is held. State 1 means
// held; release or the mouse leaving sets state 0, which ends the repeat. The field is a sibling
// in the same control, so a weak reference is enough.
class FontSizeStepButton : public StateSprite {
  public:
    FontSizeStepButton(POINT pos, const char* frames, int step, FontSizeField* field)
        : StateSprite(pos, true), step_(step) {
        SetFrameList(LoadSwitchFrames(frames, true));
        WeakRefTo(field, field_);
    }
    void OnLButtonDown(Cursor&) override {
        pressTime_ = NowMs();
        lastRepeat_ = 0;
        if (FontSizeField* field = Field()) field->ChangeSize(step_);
        SetState(1);
    }
    void OnLButtonUp(Cursor&) override { SetState(0); }
    void OnMouseLeave(Cursor&) override { SetState(0); }
    void Update() override {
        StateSprite::Update();
        const DWORD now = NowMs();
        // The differences are unsigned, so they stay right when the millisecond count wraps. For a
        // press at 1000, an update at 1299 does nothing and one at 1300 steps. With kRepeat at 0
        // the last test never holds a step back, so from then on the size changes at each update.
        if (GetState() != 1 || now - pressTime_ < kFirstDelay || now - lastRepeat_ < kRepeat) return;
        if (FontSizeField* field = Field()) field->ChangeSize(step_);
        lastRepeat_ = now;
    }

  private:
    static constexpr DWORD kFirstDelay = 300;
    static constexpr DWORD kRepeat = 0;

    FontSizeField* Field() { return field_.LockRef<FontSizeField>().get(); }

    int step_;
    DWORD pressTime_ = 0;
    DWORD lastRepeat_ = 0;
    WeakRef field_;
};

// A message box made of three layers, added from back to front. The black rectangle is 572 by 146
// and the green one 568 by 142 at (2,2), which leaves a black border 2 pixels wide. A press
// removes the box.
class SaveMessage : public Screen {
  public:
    SaveMessage(POINT pos, const String& text) : Screen(572, 146, pos) {
        auto black = MakeRef<PictureSprite>(POINT{0, 0});
        black->SetPicture(MakeRef<FilledRectPicture>(SIZE{572, 146}, PixelColourFromRgb(0, 0, 0)));
        AddChild(black);
        auto green = MakeRef<PictureSprite>(POINT{2, 2});
        green->SetPicture(MakeRef<FilledRectPicture>(SIZE{568, 142}, PixelColourFromRgb(200, 255, 200)));
        AddChild(green);
        auto words = MakeRef<PictureSprite>(POINT{18, 16});
        words->SetPicture(
            MakeRef<TextPicture>(CreateAppFont(1, 22, 0, 0), text, COLORREF{0}, DT_WORDBREAK, SIZE{532, 110}));
        AddChild(words);
    }
    void OnLButtonDown(Cursor&) override {
        RefPtr<Sprite> container = ParentInCurrentScreen(this);
        // Removal may drop the last reference to this object, so nothing may touch its members
        // afterwards.
        if (auto* screen = dynamic_cast<Screen*>(container.get())) screen->RemoveChild(this);
    }
};

// Saves into a new numbered folder on each press, so an earlier saved page is not overwritten. The
// registry is held by reference and must outlive the button; the document is kept alive by the
// button itself.
class SaveButton : public Button {
  public:
    SaveButton(POINT pos, Registry& config, RefPtr<PageDocument> document)
        : Button(pos), config_(config), document_(std::move(document)) {
        SetFrameList(LoadButtonFrames("gfx\\wwwedit\\save", true));
        AddState(*this, HoverSound("wav\\wwwedit\\save.wav"), 1, -1);
        PreloadSounds();
    }
    void OnLButtonDown(Cursor& cursor) override {
        Button::OnLButtonDown(cursor);
        const String folder = MakePageFolder(config_);
        // The message is shown only after the page has been written; with no folder or a failed
        // write the handler ends here.
        if (folder.IsEmpty() || !WritePage(*document_, (folder.Str() + "\\index.html").c_str())) return;
        RefPtr<Sprite> container = ParentInCurrentScreen(this);
        auto* panel = dynamic_cast<Screen*>(container.get());
        if (!panel) return;
        const POINT at = panel->GetPos();
        // The message is a child of the panel, so the panel's position is subtracted to keep the
        // box at one place however far the panel was dragged. A panel at (30,100) gives the child
        // position (6,40), which is (36,140) outside the panel.
        panel->AddChild(MakeRef<SaveMessage>(POINT{36 - at.x, 140 - at.y}, SavedPageMessage(config_, folder)));
    }

  private:
    Registry& config_;
    RefPtr<PageDocument> document_;
};

RefPtr<Screen> MakeGroup(POINT pos) { return MakeRef<Screen>(100, 50, pos); }

// Offers six layouts in two rows of three. The selectors' callbacks hold a plain pointer to the
// document, so document_ must keep it alive as long as the panel exists.
class LayoutPanel : public DraggablePanel {
  public:
    LayoutPanel(POINT pos, const char* frame, RefPtr<PageDocument> document) : DraggablePanel(pos, frame) {
        RefPtr<Screen> group = MakeGroup(POINT{50, 30});
        RefPtr<Picture> selection(
            OpenKeyedPicture(1, "gfx\\wwwedit\\layouts\\frame", POINT{10, 10}, kClipParameter).get());
        for (int n = 1; n <= 6; ++n) {
            // Pictures are numbered from 1, cells and layouts from 0. For n = 5 this gives row 1
            // and column 1, so position (90,70), picture "05" and layout 4.
            const int row = (n - 1) / 3;
            const int column = (n - 1) % 3;
            char name[40];
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\layouts\\%02d", n);
            RefPtr<Picture> picture(LoadPicture(name, 0).get());
            PageDocument* doc = document.get();
            group->AddChild(MakeSelector(POINT{90 * column, 70 * row}, MakeSelectableFrames(picture, selection),
                                         [doc, n] { doc->SetLayout(n - 1); }));
        }
        // Members are selected by the order in which they were added, so that order must match the
        // layout numbers.
        RadioGroup::Select(*group, document->LayoutIndex());
        AddChild(group);
        // Moved last, because the loop and the selection above still read the parameter.
        document_ = std::move(document);
    }

  private:
    RefPtr<PageDocument> document_;
};

// Offers eight plain colours above eight patterns. Both rows sit in one radio group, so a colour
// and a pattern exclude each other as the selected member.
class BackgroundPanel : public DraggablePanel {
  public:
    BackgroundPanel(POINT pos, const char* frame, RefPtr<PageBackgroundElement> background)
        : DraggablePanel(pos, frame), background_(std::move(background)) {
        RefPtr<Screen> group = MakeGroup(POINT{20, 30});
        RefPtr<Picture> selection(
            OpenKeyedPicture(1, "gfx\\wwwedit\\patterns\\frame", POINT{10, 10}, kClipParameter).get());
        // The selection frame sets the size of the swatches and the spacing of both rows: with a
        // frame 40 wide, swatch 3 stands at x 120.
        const SIZE f = SizeOf(selection.get());
        // Taken from the member, since the parameter was moved from in the initialiser list. The
        // callbacks use this plain pointer, which background_ keeps valid.
        PageBackgroundElement* element = background_.get();
        for (int i = 0; i < 8; ++i) {
            const COLORREF colour = kPageColours[i];
            // One rectangle serves twice: as the swatch on the panel and, when chosen, as the tile
            // of the page background. The null pattern name marks the choice as a plain colour.
            RefPtr<Picture> rect = MakeRef<FilledRectPicture>(f, RawColour(colour));
            group->AddChild(MakeSelector(POINT{f.cx * i, 0}, MakeSelectableFrames(rect, selection),
                                         [element, rect, colour] { element->SetBackground(rect, nullptr, colour); }));
        }
        for (int n = 1; n <= 8; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "gfx\\wwwedit\\patterns\\%02d", n);
            RefPtr<Picture> pattern(OpenPicture(0, name, kClipParameter).get());
            // The callback runs long after the loop, when the name buffer is gone, so it captures
            // this String instead.
            const String patternName(name);
            group->AddChild(MakeSelector(POINT{f.cx * (n - 1), 60}, MakeSelectableFrames(pattern, selection),
                                         [element, pattern, patternName] {
                                             // The current colour is passed along because the
                                             // parameter's default of 0 would turn the stored
                                             // colour black when a pattern is picked.
                                             element->SetBackground(pattern, patternName.c_str(),
                                                                    element->Colour());
                                         }));
        }
        AddChild(group);
    }

  private:
    RefPtr<PageBackgroundElement> background_;
};

// Edits the style of one text element, title or free text. The element is active from the
// constructor to the destructor, so the user can type into it while its panel exists. Two panels
// over one element must not overlap: the destructor of the older would deactivate it under the
// newer.
class TextStylePanel : public DraggablePanel {
  public:
    TextStylePanel(POINT pos, const char* frame, RefPtr<PageTextElement> element)
        : DraggablePanel(pos, frame), element_(std::move(element)) {
        element_->SetActive(true);
        PageTextElement* e = element_.get();
        TextStyle& style = e->Style();

        RefPtr<Screen> align = MakeGroup(POINT{20, 90});
        const struct {
            const char* frames;
            int x;
        } aligns[] = {{"gfx\\wwwedit\\left", 0}, {"gfx\\wwwedit\\center", 35}, {"gfx\\wwwedit\\right", 70}};
        // The position in the table is the alignment value itself, 0 left, 1 centre, 2 right, and
        // also the member index for Select below. Reordering the table would change the meaning of
        // the stored values.
        for (int value = 0; value < 3; ++value)
            align->AddChild(MakeSelector(POINT{aligns[value].x, 0}, LoadSwitchFrames(aligns[value].frames, false),
                                         [e, value] {
                                             e->Style().alignment_ = value;
                                             e->Document().LayoutAll();
                                         }));
        RadioGroup::Select(*align, style.alignment_);
        AddChild(align);

        AddChild(MakeRef<StyleSwitch>(POINT{150, 90}, "gfx\\wwwedit\\bold", kTextBold, element_));
        AddChild(MakeRef<StyleSwitch>(POINT{185, 90}, "gfx\\wwwedit\\italic", kTextItalic, element_));

        RefPtr<Screen> colours = MakeGroup(POINT{20, 30});
        RefPtr<Picture> selection(OpenKeyedPicture(1, "gfx\\wwwedit\\cframe", POINT{10, 10}, kClipParameter).get());
        const SIZE f = SizeOf(selection.get());
        for (int i = 0; i < 8; ++i) {
            const COLORREF colour = kPageColours[i];
            RefPtr<Picture> rect = MakeRef<FilledRectPicture>(f, RawColour(colour));
            colours->AddChild(MakeSelector(POINT{f.cx * i, 0}, MakeSelectableFrames(rect, selection), [e, colour] {
                e->Style().colour_ = colour;
                e->Document().LayoutAll();
            }));
        }
        // The swatches were added in palette order, so the palette index is the member index; a
        // colour outside the palette gives -1.
        RadioGroup::Select(*colours, ColourIndex(style.colour_));
        AddChild(colours);

        // The control gets the element's own text document, so a size change shows in the page at
        // once.
        AddChild(BuildFontSizeControl(POINT{280, 90}, e->Renderer().DocumentRef()));
        if (RefPtr<Screen> current = SceneCurrentScreen()) current->FocusObject(e);
    }
    ~TextStylePanel() override { element_->SetActive(false); }

  private:
    RefPtr<PageTextElement> element_;
};

// Offers a grid of small pictures; a choice puts the full picture of the same number into the page
// element.
class PicturePanel : public DraggablePanel {
  public:
    PicturePanel(POINT pos, const char* frame, Registry& config, RefPtr<PagePictureElement> picture)
        : DraggablePanel(pos, frame), picture_(std::move(picture)) {
        // These keys have no path, so they depend on the current registry section, which
        // BuildWwwEditScreen sets.
        const Point at = config.GetPoint("PictPos", Point{60, 30});
        const int across = config.GetInt("PictNHor", 5);
        const int down = config.GetInt("PictNVert", 2);
        RefPtr<Screen> group = MakeGroup(at);
        RefPtr<Picture> selection(
            OpenKeyedPicture(1, "gfx\\wwwedit\\pics\\frame", POINT{10, 10}, kClipParameter).get());
        PagePictureElement* element = picture_.get();
        for (int row = 0; row < down; ++row) {
            for (int column = 0; column < across; ++column) {
                // Numbers run from 1, row by row. With the defaults of 5 across and 2 down, row 1
                // and column 2 give 8: "08m" is the small picture and "08.jpg" the one for the
                // page.
                const int n = row * across + column + 1;
                char name[40];
                std::snprintf(name, sizeof name, "gfx\\wwwedit\\pics\\%02dm", n);
                RefPtr<Picture> small(LoadPicture(name, 0).get());
                group->AddChild(MakeSelector(POINT{50 * column, 70 * row}, MakeSelectableFrames(small, selection),
                                             [element, n] {
                                                 char file[40];
                                                 std::snprintf(file, sizeof file, "gfx\\wwwedit\\pics\\%02d.jpg", n);
                                                 element->SetPicture(file);
                                             }));
            }
        }
        AddChild(group);
    }

  private:
    RefPtr<PagePictureElement> picture_;
};

// A step whose panel needs just a position, a frame name and one target. The step holds the target
// strongly, so it stays valid between one panel of the step and the next.
template <class Panel, class Target>
class TargetStep : public WizardStep {
  public:
    TargetStep(const char* help, RefPtr<Target> target) : WizardStep(help), target_(std::move(target)) {}

  protected:
    RefPtr<DraggablePanel> CreatePanel(POINT pos) override {
        return MakeRef<Panel>(pos, FrameName().c_str(), target_);
    }

  private:
    RefPtr<Target> target_;
};

using LayoutStep = TargetStep<LayoutPanel, PageDocument>;
using BackgroundStep = TargetStep<BackgroundPanel, PageBackgroundElement>;
using TextStyleStep = TargetStep<TextStylePanel, PageTextElement>;

// Separate from TargetStep because PicturePanel also takes the registry, from which it reads its
// grid. The registry must outlive the step.
class PictureStep : public WizardStep {
  public:
    PictureStep(Registry& config, RefPtr<PagePictureElement> target)
        : WizardStep("wav\\wwwedit\\pict.wav"), config_(config), target_(std::move(target)) {}

  protected:
    RefPtr<DraggablePanel> CreatePanel(POINT pos) override {
        return MakeRef<PicturePanel>(pos, FrameName().c_str(), config_, target_);
    }

  private:
    Registry& config_;
    RefPtr<PagePictureElement> target_;
};

}  // namespace

// COLORREF order, blue-green-red from the top: 0x0000FF is red and 0xFF0000 is blue. The text
// panel's radio group follows this order, and the panels and ColourIndex count on eight entries.
const COLORREF kPageColours[8] = {
    0x000000, 0x0000FF, 0x00FFFF, 0x00FF46, 0xFF0000, 0xFFFFFF, 0xFF57E2, 0x0064FF,
};

// An empty function restores the default, ResetFramesShown.
void SetFramesShownResetter(std::function<void()> resetter) { FramesShownResetter() = std::move(resetter); }

int ColourIndex(COLORREF colour) {
    for (int i = 0; i < 8; ++i)
        if (kPageColours[i] == colour) return i;
    return -1;
}

// Links both directions at once. Each sound is stored with the step whose button plays it:
// nextSound with the earlier step, prevSound with the later one.
void WizardStep::LinkSteps(WizardStep& earlier, WizardStep& later, const char* nextSound,
                           const char* prevSound) {
    earlier.next_ = &later;
    earlier.nextSound_.Assign(nextSound);
    later.previous_ = &earlier;
    later.previousSound_.Assign(prevSound);
}

// The position is remembered here because the sprite moves from panel to panel; ShowPanel puts it
// back to this place each time. A null sprite detaches the old one from the step.
void WizardStep::AttachSprite(RefPtr<Sprite> sprite) {
    extra_ = std::move(sprite);
    if (extra_) extraPos_ = extra_->GetPos();
}

// Makes a new panel on each call and dresses it with help, neighbours and buttons. The caller adds
// it to a screen. A step at an end of the chain gets no button on that side.
RefPtr<DraggablePanel> WizardStep::ShowPanel(POINT pos) {
    RefPtr<DraggablePanel> panel = CreatePanel(pos);
    // Must come before the panel is added to a screen, since OnAdded plays the help set here. The
    // count is still 0 on the first showing, so only then is the help spoken unasked; shown_ goes
    // up at the end.
    SetPanelHelp(*panel, helpSound_.c_str(), shown_);
    panel->SetSteps(previous_, next_);
    const SIZE size{panel->Width(), panel->Height()};
    if (previous_)
        panel->AddChild(MakeRef<StepButton>(POINT{10, size.cy - 68}, "gfx\\wwwedit\\prev",
                                            previousSound_.c_str(), false));
    if (next_)
        panel->AddChild(MakeRef<StepButton>(POINT{size.cx - 68, size.cy - 68}, "gfx\\wwwedit\\next",
                                            nextSound_.c_str(), true));
    if (extra_) {
        // A sprite that is still on an earlier panel of the step leaves it.
        if (RefPtr<Sprite> old = ParentInCurrentScreen(extra_.get()))
            if (auto* screen = dynamic_cast<Screen*>(old.get())) screen->RemoveChild(extra_.get());
        extra_->SetPos(extraPos_);
        panel->AddChild(extra_);
    }
    ++shown_;
    return panel;
}

DraggablePanel::DraggablePanel(POINT pos, const char* frameName) : PictureScreen(pos, frameName) {
    const int w = Width();
    const int h = Height();
    // Added first, so that it lies beneath the buttons and whatever derived panels add. It covers
    // the full panel, which makes the free area between controls draggable.
    AddChild(MakeRef<DragHandle>(SIZE{w, h}, this));
    AddChild(MakeMenuButton(POINT{w - 186, h - 56}, 1, false, true));
    auto help = MakeRef<Button>(POINT{90, h - 56});
    help->SetFrameList(LoadButtonFrames("gfx\\common\\pom", true));
    AddState(*help, HoverSound("wav\\common\\help.wav"), 1, -1);
    // SetPanelHelp looks the button up by this name, so the two strings must stay the same.
    help->SetName("HelpButton");
    AddChild(help);
}

void DraggablePanel::OnAdded() {
    PictureScreen::OnAdded();
    if (speakWhenAdded_ && help_) help_->Play();
}

void DraggablePanel::SetHelp(RefPtr<Sound> sound, bool speak) {
    help_ = std::move(sound);
    speakWhenAdded_ = speak;
}

// The panel takes counted references to its neighbours, so they stay alive as long as it does.
// Null is allowed and means there is no step on that side.
void DraggablePanel::SetSteps(WizardStep* previous, WizardStep* next) {
    previous_ = RefPtr<WizardStep>(previous);
    next_ = RefPtr<WizardStep>(next);
}

// Gives the help sound to the help button's state 2, next to the hover sound in state 1, and to
// the panel itself. A count of 0 makes the panel speak when it is added. A panel without such a
// button still gets its own help.
void SetPanelHelp(DraggablePanel& panel, const char* helpSound, int count) {
    RefPtr<Sound> sound = MakeRef<SampleSound>(helpSound, 100);
    if (RefPtr<Sprite> found = panel.FindByName("HelpButton"))
        if (auto* button = dynamic_cast<StateSprite*>(found.get())) {
            AddState(*button, sound, 2, -1);
            button->PreloadSounds();
        }
    panel.SetHelp(sound, count == 0);
}

// Swaps two panels in the container of the old one; if the old panel is in no screen, nothing is
// swapped. The new panel is started only after it has been added and the shown frames have been
// reset.
void ReplacePanel(DraggablePanel& old, const RefPtr<DraggablePanel>& fresh) {
    RefPtr<Sprite> found = ParentInCurrentScreen(&old);
    auto* container = dynamic_cast<Screen*>(found.get());
    if (!container) return;
    // The call usually comes from a button on the old panel, so the panel must survive its removal
    // until this function returns.
    RefPtr<Sprite> keep(&old);
    container->AddChild(fresh);
    container->RemoveChild(&old);
    if (FramesShownResetter()) {
        FramesShownResetter()();
    } else {
        ResetFramesShown();
    }
    fresh->Start();
}

// The new panel takes the old one's present position, so it appears where the user dragged the
// last one. Without a previous step nothing happens.
void ShowPreviousStep(DraggablePanel& panel) {
    if (WizardStep* step = panel.PreviousStep()) ReplacePanel(panel, step->ShowPanel(panel.GetPos()));
}

void ShowNextStep(DraggablePanel& panel) {
    if (WizardStep* step = panel.NextStep()) ReplacePanel(panel, step->ShowPanel(panel.GetPos()));
}

// The size is read from the parameter before document_ takes it over. Members are initialised in
// the order of their declaration, so size_ must be declared ahead of document_.
FontSizeField::FontSizeField(POINT pos, RefPtr<TextDocument> document)
    : EditField(pos, CreateAppFont(0, 28, 0, 0), COLORREF{0}, nullptr, 0, COLORREF{0}),
      size_(FontSizeToHtmlSize(document->ParagraphAt(0).style_->size_)),
      document_(std::move(document)) {
    SetPicture(MakeRef<FilledRectPicture>(SIZE{30, 30}, PixelColourFromRgb(255, 255, 255)));
    Show();
}

// Keeps the size between 1 and 7, which are also the indices used in HtmlFontSizes: a step up from
// 7 stays at 7. The first paragraph's style is the one changed, as it governs the whole text.
void FontSizeField::ChangeSize(int step) {
    size_ = std::clamp(size_ + step, 1, 7);
    document_->ParagraphAt(0).style_->size_ = HtmlFontSizes[static_cast<std::size_t>(size_)];
    document_->LayoutAll();
    Show();
}

void FontSizeField::Show() {
    char text[8];
    std::snprintf(text, sizeof text, "%d", size_);
    SetText(text);
}

// Puts the size field beside two buttons, up at the top and down 15 pixels lower. The buttons hold
// the field weakly; the control's child list keeps it alive.
RefPtr<Screen> BuildFontSizeControl(POINT pos, RefPtr<TextDocument> document) {
    auto control = MakeRef<Screen>(10, 10, pos);
    auto field = MakeRef<FontSizeField>(POINT{0, 0}, std::move(document));
    control->AddChild(field);
    control->AddChild(MakeRef<FontSizeStepButton>(POINT{30, 0}, "gfx\\wwwedit\\up", +1, field.get()));
    control->AddChild(MakeRef<FontSizeStepButton>(POINT{30, 15}, "gfx\\wwwedit\\down", -1, field.get()));
    return control;
}

// Picks the wording in a fixed order: English mode first, then the configured strings, then the
// built-in Polish text.
String SavedPageMessage(Registry& config, const String& folder) {
    // The folder as it stands on the disk; a folder that is not there keeps
    // its program path, with the configured separator.
    String shown;
    ResolvedPath disk;
    if (ResolvePath(folder.Str(), PathUse::kExisting, disk) && disk.exists) {
        // The text goes out in code page 1250, like the Polish literals below, so the UTF-8 disk
        // path is converted.
        shown = String(Utf8ToCp1250(disk.linux_path, '?'));
    } else {
        shown = folder;
        const String separator = config.GetString("\\TROVIK\\DirSeparator", "\\");
        // With "/" configured, C:\Docs\08 is shown as C:/Docs/08; the default backslash needs no
        // replacing.
        if (!(separator == "\\")) shown.ReplaceAll("\\", separator.c_str());
    }
    if (config.GetInt("\\TROVIK\\WWWEDIT\\EnglishMode", 0) != 0)
        return String("Your page has been saved in the \n" + shown.Str() +
                      " directory.\nIf you want to look at it, go to this directory and double click INDEX.");
    const String first = config.GetString("\\TROVIK\\WWWEDIT\\SaveString1", "");
    // SaveString1 decides for the pair: when it is empty, SaveString2 is not read.
    if (!first.IsEmpty())
        return String(first.Str() + "\n" + shown.Str() + ".\n" +
                      config.GetString("\\TROVIK\\WWWEDIT\\SaveString2", "").Str());
    // The literals are split after some escapes because a hex escape swallows every hex digit that
    // follows: \xB3 directly before "a" would be read as one number, \xB3a.
    return String("Twoja strona zosta\xB3" "a zapisana w katalogu\n" + shown.Str() +
                  ".\nJe\xBF" "eli chcesz j\xB9 wy\x9Cwietli\xE6, przejd\x9F do tego katalogu i otw\xF3rz plik INDEX.");
}

WwwEditScreen::~WwwEditScreen() {
    // Panels hold steps, steps hold sprites of panels: let go of the panels first.
    RemoveAllChildren();
}

// Order matters here. Page elements are added to the screen from the background forward, and the
// first panel comes last, so it lies over them. Each element is entered in the document under its
// own key and gets a step linked to the one before.
RefPtr<WwwEditScreen> BuildWwwEditScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\WWWEDIT");
    auto screen = MakeRef<WwwEditScreen>(SceneAppWidth(), SceneAppHeight());
    auto document = MakeRef<PageDocument>(config);
    document->SetLayoutObject(MakeRef<PageLayout>());
    screen->document_ = document;

    auto layoutStep = MakeRef<LayoutStep>("wav\\wwwedit\\layout.wav", document);
    auto background = MakeRef<PageBackgroundElement>();
    screen->AddChild(background);
    auto backgroundStep = MakeRef<BackgroundStep>("wav\\wwwedit\\back.wav", background);
    document->AddElement(background, kPageBackgroundKey);
    WizardStep::LinkSteps(*layoutStep, *backgroundStep, kNextSound, kPrevSound);

    const bool english = config.GetInt("\\TROVIK\\WWWEDIT\\EnglishMode", 0) != 0;
    String titleText = config.GetString("\\TROVIK\\WWWEDIT\\TitleEx", "");
    // English mode overrides even a configured title; the built-in Polish one is used only when
    // the registry gives none. The free text below follows the same rule.
    if (english) titleText = "Title";
    else if (titleText.IsEmpty()) titleText = "Tytu\xB3";
    String anyText = config.GetString("\\TROVIK\\WWWEDIT\\AnyText", "");
    if (english) anyText = "Here you can enter any text.";
    else if (anyText.IsEmpty()) anyText = "Tutaj mo\xBF" "esz wpisa\xE6 dowolny tekst";

    RefPtr<PageTextElement> title =
        MakePageTextElement(POINT{300, 50}, HtmlFontSizes[6], 200, 50, true, titleText.c_str());
    // Starts inactive; the title step's panel activates it while that panel exists.
    title->SetActive(false);
    screen->AddChild(title);
    auto titleStep = MakeRef<TextStyleStep>("wav\\wwwedit\\title.wav", title);
    document->AddElement(title, kPageTitleKey);
    WizardStep::LinkSteps(*backgroundStep, *titleStep, kNextSound, kPrevSound);

    RefPtr<PageTextElement> text =
        MakePageTextElement(POINT{300, 150}, HtmlFontSizes[4], 320, 200, false, anyText.c_str());
    text->SetActive(false);
    screen->AddChild(text);
    auto textStep = MakeRef<TextStyleStep>("wav\\wwwedit\\text.wav", text);
    document->AddElement(text, kPageTextKey);
    WizardStep::LinkSteps(*titleStep, *textStep, kNextSound, kPrevSound);

    auto picture = MakeRef<PagePictureElement>(POINT{10, 10}, "gfx\\wwwedit\\pics\\01.jpg");
    screen->AddChild(picture);
    auto pictureStep = MakeRef<PictureStep>(config, picture);
    document->AddElement(picture, kPagePictureKey);
    WizardStep::LinkSteps(*textStep, *pictureStep, kNextSound, kPrevSound);

    // Applied once the four elements are in the document, so that the first layout can place them.
    document->SetLayout(0);
    // Attached to the last step, so saving is offered only at the end of the chain. The position
    // is relative to that step's panel.
    pictureStep->AttachSprite(MakeRef<SaveButton>(POINT{288, 176}, config, document));

    // The screen keeps the steps alive after this function's local references are gone.
    screen->steps_ = {layoutStep, backgroundStep, titleStep, textStep, pictureStep};
    screen->AddChild(layoutStep->ShowPanel(POINT{30, 100}));
    return screen;
}
