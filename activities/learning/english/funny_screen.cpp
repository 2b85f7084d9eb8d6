/*
 * Runs the English activity as one screen with a button bar and a page that changes beneath it. A
 * bar button asks its listener, which passes its page type to OnBarClick; that updates the shared
 * state (current type, translation, help sound, lit button) and hands back a page, which
 * ReplaceBottomChild puts in place of the first child. Pages are built once by CreateSubScreens
 * and kept in pages_, so switching builds nothing anew. Pages and listeners hold the FunnyScreen
 * weakly, because it owns them.
 */
#include "activities/learning/english/funny_screen.h"

#include <algorithm>
#include <cstdio>

#include "activities/learning/english/english_sprites.h"
#include "activities/learning/english/lesson_screens.h"
#include "activities/learning/english/poem_screens.h"
#include "activities/learning/english/test_screen.h"
#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "engine/sound/sound_system.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

FunnySubScreen::FunnySubScreen(FunnyScreen* funny)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), funny_(WeakRef::FromObject(funny)) {}

RefPtr<FunnyScreen> FunnySubScreen::Funny() const { return funny_.LockRef<FunnyScreen>(); }

// False once the FunnyScreen is gone, so callers need no check of their own.
bool FunnySubScreen::Translation() const {
    RefPtr<FunnyScreen> funny = Funny();
    return funny && funny->Translation();
}

// The screen holds the button and the button holds this listener; a counted reference back would
// keep all three alive for good.
FunnyBarListener::FunnyBarListener(FunnyScreen* funny, int type)
    : funny_(WeakRef::FromObject(funny)), type_(type) {}

RefPtr<FunnyScreen> FunnyBarListener::Owner() const { return funny_.LockRef<FunnyScreen>(); }

RefPtr<FunnySubScreen> FunnyBarListener::OnBarClick() {
    RefPtr<FunnyScreen> funny = Owner();
    return funny ? funny->OnBarClick(type_) : nullptr;
}

void FunnyBarButton::OnMouseLeave(Cursor& cursor) {
    Button::OnMouseLeave(cursor);
    // Set after the base has handled the leave, so a lit button with rest state 2 returns to its
    // lit picture.
    SetStateIfEnabled(restState_);
}

void FunnyBarButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    if (!listener_) return;
    RefPtr<FunnyScreen> funny = listener_->Owner();
    RefPtr<Sprite> container = ParentInCurrentScreen(this);
    // Reacts only while the button sits directly in its own FunnyScreen. The check comes before
    // OnBarClick, so a click elsewhere changes no state either.
    if (!funny || container.get() != static_cast<Sprite*>(funny.get())) return;
    // A page that was not built leaves the shown one in place.
    if (RefPtr<FunnySubScreen> page = listener_->OnBarClick()) funny->ReplaceBottomChild(page);
}

FunnyScreen::FunnyScreen(Registry& config)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), config_(config) {}

// Not a plain lookup: a valid page type becomes currentType_, even when its slot is empty. The
// translate type and types out of range leave currentType_ alone and give the current page.
RefPtr<FunnySubScreen> FunnyScreen::GetSubScreen(int type) {
    if (type >= kFunnyLesson && type <= kFunnyDinoPoem && type != kFunnyTranslate) {
        currentType_ = type;
        return pages_[static_cast<std::size_t>(type)];
    }
    return pages_[static_cast<std::size_t>(currentType_)];
}

namespace {

// A nonzero value under hideKey keeps the page from being built; a missing key reads as 0, so a
// page is built by default.
struct PageEntry {
    int type;
    const char* hideKey;
    const char* name;
};

// In building order.
constexpr PageEntry kPages[] = {
    {kFunnyEnter, "\\TROVIK\\FUNNY\\NoEnterButton", "EnterScreen"},
    {kFunnyLesson, "\\TROVIK\\FUNNY\\NoLekcjaButton", "LessonScreen"},
    {kFunnyPoem, "\\TROVIK\\FUNNY\\NoPoemButton", "PoemScreen"},
    {kFunnyColor, "\\TROVIK\\FUNNY\\NoColorButton", "ColorScreen"},
    {kFunnyAlphabet, "\\TROVIK\\FUNNY\\NoAlphabetButton", "AlphabetScreen"},
    {kFunnyTest, "\\TROVIK\\FUNNY\\NoTestButton", "TestScreen"},
    {kFunnyBody, "\\TROVIK\\FUNNY\\NoBodyButton", "BodyScreen"},
    {kFunnyDinoLesson, "\\TROVIK\\FUNNY\\NoDinoLessonButton", "DinoLessonScreen"},
    {kFunnyDinoPoem, "\\TROVIK\\FUNNY\\NoDinoPoemButton", "DinoPoemScreen"},
};

// The order of the broadcasts.
constexpr int kBroadcastOrder[] = {kFunnyPoem,  kFunnyAlphabet,   kFunnyColor,
                                   kFunnyEnter, kFunnyLesson,     kFunnyTest,
                                   kFunnyBody,  kFunnyDinoLesson, kFunnyDinoPoem};

}  // namespace

// The translate type has no page, since it is a switch, and falls through to null like an unknown
// type.
RefPtr<FunnySubScreen> BuildFunnySubScreen(Registry& config, int type, FunnyScreen* funny) {
    switch (type) {
        case kFunnyEnter:
            return MakeRef<EnterScreen>(config, funny);
        case kFunnyLesson:
            return MakeRef<LessonScreen>(config, funny);
        case kFunnyPoem:
            return MakeRef<PoemScreen>(config, funny);
        case kFunnyColor:
            return MakeRef<ColorScreen>(config, funny);
        case kFunnyAlphabet:
            // Always 26 letters here, while the alphabet lesson shown alone reads its count from
            // the configuration.
            return MakeRef<AlphabetScreen>(config, funny, 26);
        case kFunnyTest:
            return MakeRef<TestScreen>(config, funny);
        case kFunnyBody:
            return MakeRef<BodyScreen>(config, funny);
        case kFunnyDinoLesson:
            return MakeRef<DinoLessonScreen>(config, funny);
        case kFunnyDinoPoem:
            return MakeRef<DinoPoemScreen>(funny);
        default:
            return nullptr;
    }
}

// A hidden page leaves its slot null, which the broadcasts and OnBarClick check for. The welcome
// sound starts here and is stopped by the first bar click.
void FunnyScreen::CreateSubScreens() {
    for (const PageEntry& e : kPages) {
        if (config_.GetInt(e.hideKey, 0) != 0) continue;
        RefPtr<FunnySubScreen> page = BuildFunnySubScreen(config_, e.type, this);
        if (page) page->SetName(e.name);
        pages_[static_cast<std::size_t>(e.type)] = page;
    }
    welcome_ = MakeFunnySound("wav\\funny\\enter\\funny.wav");
    welcome_->Play();
}

// Tells all built pages, not just the shown one, so a page brought up later has already been told
// of the switch.
void FunnyScreen::BroadcastTranslation() {
    for (int type : kBroadcastOrder)
        if (const RefPtr<FunnySubScreen>& page = pages_[static_cast<std::size_t>(type)])
            page->SetTranslation(translation_);
}

void FunnyScreen::BroadcastActiveType() {
    for (int type : kBroadcastOrder)
        if (const RefPtr<FunnySubScreen>& page = pages_[static_cast<std::size_t>(type)])
            page->OnActiveTypeChanged(currentType_);
}

void FunnyScreen::AttachHelpSound(int type) {
    if (!helpButton_) return;
    char name[64];
    // The page type becomes two digits: type 3 asks for "pomoc03.wav". The sound is made anew for
    // each page click.
    std::snprintf(name, sizeof name, "wav\\funny\\pasek\\pomoc%02d.wav", type);
    RefPtr<Sound> sound = MakeFunnySound(name);
    AddState(*helpButton_, sound, 2, -1);
}

// Clears all page buttons before lighting one, so the previous choice does not stay lit. The
// translate button is passed over because it shows its own switch through ShowTranslateState.
void FunnyScreen::HighlightBarButton(int type) {
    for (std::size_t t = 0; t < barButtons_.size(); ++t) {
        if (t == kFunnyTranslate || !barButtons_[t]) continue;
        barButtons_[t]->SetStateIfEnabled(0);
        barButtons_[t]->SetRestState(0);
    }
    auto light = [this](int t) {
        if (const RefPtr<FunnyBarButton>& b = barButtons_[static_cast<std::size_t>(t)]) {
            b->SetState(2);
            // Without the rest state the button would lose its light as soon as the pointer left
            // it.
            b->SetRestState(2);
        }
    };
    // The enter page and types out of range end with no page button lit.
    if (type < kFunnyLesson || type > kFunnyDinoPoem || type == kFunnyTranslate ||
        type == kFunnyEnter)
        return;
    light(type);
    // The test button shares the colour button's place on the bar.
    if (type == kFunnyColor) light(kFunnyTest);
}

// State and rest state change together, so the button still shows the switch after the pointer
// leaves.
void FunnyScreen::ShowTranslateState() {
    const RefPtr<FunnyBarButton>& b = barButtons_[kFunnyTranslate];
    if (!b) return;
    b->SetState(translation_ ? 2 : 0);
    b->SetRestState(translation_ ? 2 : 0);
}

// The first child is the bottom one. Instead of moving the enter page down, the children beneath
// it are brought to the front one by one: a, b, enter, c becomes b, enter, c, a and then enter, c,
// a, b.
void FunnyScreen::BringEnterPageToBottom() {
    const RefPtr<FunnySubScreen>& enter = pages_[kFunnyEnter];
    const auto at = std::find(children_.begin(), children_.end(), RefPtr<Sprite>(enter));
    if (!enter || at == children_.end()) return;
    // Outside the rest state the moves are only queued: take the children first.
    const std::vector<RefPtr<Sprite>> below(children_.begin(), at);
    for (const RefPtr<Sprite>& child : below) BringToFront(child.get());
}

// Changes the state for a click and returns the page to show, or null to leave the shown one. The
// cases use break, not return, so the streams suspended here are resumed at the end.
RefPtr<FunnySubScreen> FunnyScreen::OnBarClick(int type) {
    TheSoundSystem().SuspendStreams();
    // Runs once, on the first click of any kind, translate included.
    if (!started_) {
        started_ = true;
        BringEnterPageToBottom();
        if (welcome_) welcome_->Stop(0);
    }
    RefPtr<FunnySubScreen> result;
    switch (type) {
        case kFunnyLesson:
        case kFunnyAlphabet:
        case kFunnyPoem:
        case kFunnyColor:
        case kFunnyEnter:
        case kFunnyTest:
        case kFunnyBody:
        case kFunnyDinoLesson:
        case kFunnyDinoPoem:
            // A page that was not built: the click changes nothing.
            if (!pages_[static_cast<std::size_t>(type)]) break;
            // GetSubScreen records the type, so it has to come before BroadcastActiveType, which
            // passes currentType_ on.
            result = GetSubScreen(type);
            AttachHelpSound(type);
            BroadcastActiveType();
            HighlightBarButton(type);
            break;
        case kFunnyTranslate:
            // Flipped before the broadcast and before the button is redrawn, as both read the new
            // value.
            translation_ = !translation_;
            BroadcastTranslation();
            // The type does not change, so this is the current page; when it is already at the
            // bottom, ReplaceBottomChild does nothing.
            result = GetSubScreen(currentType_);
            ShowTranslateState();
            break;
        default:
            // An unknown type leads to the enter page without a new help sound, broadcast or lit
            // button.
            result = GetSubScreen(kFunnyEnter);
            break;
    }
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
    TheSoundSystem().ResumeStreams();
    return result;
}

// Swaps only the first child, leaving the bar above it untouched. An empty screen just gains the
// page, and a page already at the bottom is not taken out and put back.
void FunnyScreen::ReplaceBottomChild(const RefPtr<Sprite>& page) {
    if (!page) return;
    if (children_.empty()) {
        AddAtBottom(page);
        return;
    }
    if (children_.front() == page) return;
    if (AtRest()) {
        // Holds the outgoing page until the new one is in place, so it cannot be destroyed in the
        // middle of the assignment.
        const RefPtr<Sprite> old = children_.front();
        children_.front() = page;
    } else {
        // Away from rest the list is not written directly; the change goes through the screen's
        // own remove and add calls.
        RemoveChild(children_.front().get());
        AddAtBottom(page);
    }
}

// Changes the table only: a page already among the children stays shown until the next swap. Types
// out of range are ignored.
void FunnyScreen::SetSubScreen(int type, RefPtr<FunnySubScreen> page) {
    if (type >= 0 && type < static_cast<int>(pages_.size()))
        pages_[static_cast<std::size_t>(type)] = std::move(page);
}

void FunnyScreen::SetBarButton(int type, RefPtr<FunnyBarButton> button) {
    if (type >= 0 && type < static_cast<int>(barButtons_.size()))
        barButtons_[static_cast<std::size_t>(type)] = std::move(button);
}

// Unlike GetSubScreen, this leaves currentType_ alone; null means out of range or not built.
RefPtr<FunnySubScreen> FunnyScreen::Page(int type) const {
    if (type < 0 || type >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<std::size_t>(type)];
}

RefPtr<FunnyBarButton> FunnyScreen::BarButton(int type) const {
    if (type < 0 || type >= static_cast<int>(barButtons_.size())) return nullptr;
    return barButtons_[static_cast<std::size_t>(type)];
}

namespace {

// One bar button. The keys are short names that FunnyKey completes, and pos is the fallback when
// posKey is given but not configured. The alphabet and poem rows use other hide keys than kPages,
// so hiding the button and hiding the page are separate settings.
struct BarEntry {
    int type;
    const char* hideKey;
    const char* posKey;  // null: fixed
    POINT pos;
    const char* picture;
    const char* sound;
};

// Several rows share a default place: colour, test and body at (304, 420), translate and both dino
// buttons at (392, 420). The hide and position keys decide which of them appear and where. The
// enter page has no row, so its button slot stays empty.
constexpr BarEntry kBar[] = {
    {kFunnyLesson,
     "NoLekcjaButton",
     nullptr,
     {0, 420},
     "gfx\\funny\\pasek\\lekcja",
     "wav\\funny\\pasek\\lekcja.wav"},
    {kFunnyAlphabet,
     "NoAlfabetButton",
     nullptr,
     {95, 420},
     "gfx\\funny\\pasek\\alfabet",
     "wav\\funny\\pasek\\alfabet.wav"},
    {kFunnyPoem,
     "NoWierszykButton",
     "PoemButtonPos",
     {200, 420},
     "gfx\\funny\\pasek\\wierszyk",
     "wav\\funny\\pasek\\wierszyk.wav"},
    {kFunnyColor,
     "NoColorButton",
     nullptr,
     {304, 420},
     "gfx\\funny\\pasek\\kolorowanka",
     "wav\\funny\\pasek\\kolor.wav"},
    {kFunnyTest,
     "NoTestButton",
     nullptr,
     {304, 420},
     "gfx\\funny\\pasek\\test",
     "wav\\funny\\pasek\\test.wav"},
    {kFunnyBody,
     "NoBodyButton",
     "BodyButtonPos",
     {304, 420},
     "gfx\\funny\\pasek\\body",
     "wav\\funny\\pasek\\body.wav"},
    {kFunnyTranslate,
     "NoTlumaczButton",
     "TlumaczButtonPos",
     {392, 420},
     "pasek\\tlumacz",
     "wav\\funny\\pasek\\tlumacz.wav"},
    {kFunnyDinoLesson,
     "NoDinoLessonButton",
     "DinoLessonButtonPos",
     {392, 420},
     "pasek\\dino_Less",
     "wav\\funny\\pasek\\dinoLess.wav"},
    {kFunnyDinoPoem,
     "NoDinoPoemButton",
     nullptr,
     {392, 420},
     "pasek\\dinoPoem",
     "wav\\funny\\pasek\\dinoPoem.wav"},
};

// Full keys make the bar independent of the current section.
String FunnyKey(const char* name) {
    String key("\\TROVIK\\FUNNY\\");
    key.Append(name);
    return key;
}

}  // namespace

// Buttons are added in table order, then menu and help. Each is also stored by type with
// SetBarButton, since the highlighting finds it there and not among the children.
void BuildFunnyBar(Registry& config, FunnyScreen& screen) {
    for (const BarEntry& e : kBar) {
        if (config.GetInt(FunnyKey(e.hideKey), 0) != 0) continue;
        const POINT pos = e.posKey ? config.GetPoint(FunnyKey(e.posKey), e.pos) : e.pos;
        auto button = MakeRef<FunnyBarButton>(pos, MakeRef<FunnyBarListener>(&screen, e.type));
        button->SetFrameList(LoadButtonFrames(e.picture, true));
        AddState(*button, MakeFunnySound(e.sound), 1, -1);
        screen.SetBarButton(e.type, button);
        screen.AddChild(button);
    }
    // Menu and help are not stored by type, so HighlightBarButton never touches them.
    RefPtr<ExitButton> menu = MakeMenuButton(
        config.GetPoint("\\TROVIK\\FUNNY\\ExitButtonPos", POINT{540, 430}), 1, false, true);
    AddState(*menu, MakeFunnySound("wav\\funny\\pasek\\menu.wav"), 1, -1);
    screen.AddChild(menu);
    RefPtr<Button> help = MakeHelpButton(
        config.GetPoint("\\TROVIK\\FUNNY\\HelpButtonPos", POINT{475, 430}), false, nullptr);
    AddState(*help, MakeFunnySound("wav\\funny\\pasek\\help.wav"), 1, -1);
    // Gives the screen its help button; until then AttachHelpSound returns without doing anything.
    screen.SetHelpButton(help);
    screen.AddChild(help);
}
