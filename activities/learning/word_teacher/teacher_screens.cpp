/*
 * Builds the learn, test and lesson screens and judges the typed words. Pointer handlers do little
 * more than set a sprite's state: 0 at rest, 1 hovered, 2 pressed. Tickers read these states and
 * do the rest: a watcher for each test item opens and closes its answer field, and a switcher
 * shows the learn or the test screen according to the mode buttons. The state numbers and the
 * order of frames are therefore shared between the handlers, the hit tests, the tickers and the
 * builders, and must change together.
 */
#include "activities/learning/word_teacher/teacher_screens.h"

#include <algorithm>
#include <string>

#include "engine/display/pixel_packing.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/crt/codepage.h"

namespace {

constexpr int kFieldFontSize = 22;
constexpr POINT kBodyPos{240, 9};

// For the lesson named "01", the prefix "gfx\teacher\" and the rest "teach\body.bmp" give
// "gfx\teacher\01\teach\body.bmp".
std::string Path(const char* prefix, const TeacherLesson& lesson, const char* rest) {
    return std::string(prefix) + lesson.name.Str() + "\\" + rest;
}

RefPtr<Picture> Blank() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }

RefPtr<Picture> Keyed(const std::string& name) {
    return RefPtr<Picture>(LoadKeyedPicture(name.c_str(), 2, POINT{0, 0}));
}

// A picture that fails to load still takes up its frame, so the frame numbers after it do not
// shift and the hit tests keep asking for the right one.
RefPtr<Picture> OrBlank(RefPtr<Picture> picture) { return picture ? picture : Blank(); }

void Speak(StateSpriteBase& sprite, const std::string& wav, int state) {
    RefPtr<Sound> sound = MakeRef<SampleSound>(wav.c_str(), 100);
    sound->Preload();
    AddState(sprite, sound, state, -1);
}

void AddBody(Registry& config, Screen& screen, const std::string& name) {
    // Without a "BodyKey" value the body is loaded as a keyed picture; 0 selects the plain load.
    RefPtr<Picture> body = config.GetInt("\\TROVIK\\TEACHER\\BodyKey", 1) != 0
                               ? Keyed(name)
                               : RefPtr<Picture>(LoadPicture(name.c_str(), 0));
    auto sprite = MakeRef<PictureSprite>(kBodyPos);
    sprite->SetName("Body");
    sprite->SetPicture(body);
    screen.AddChild(sprite);
}

POINT TitlePos(Registry& config) { return config.GetPoint("\\TROVIK\\TEACHER\\TitlePos", POINT{0, 0}); }

std::string Trimmed(const String& text) {
    const std::string& s = text.Str();
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool HasState(const RefPtr<TeacherChoiceButton>& button, int state) {
    return button && button->GetState() == state;
}

void SetHelpSound(Screen& screen, const char* wav) {
    // A screen without a sprite of this name is left as it is, so the bar holding the help button
    // has to be added before this is called.
    if (auto* help = dynamic_cast<StateSpriteBase*>(screen.FindByName("HelpButton").get()))
        AddState(*help, MakeRef<StreamSound>(wav, 100), 2, -1);
}

RefPtr<TeacherChoiceButton> ModeButton(POINT pos, const char* name, const char* wav) {
    auto button = MakeRef<TeacherChoiceButton>(pos);
    // Frame 0 is blank, frame 1 comes from "01.bmp" and frame 2 from "02.bmp". The sound belongs
    // to state 2, the pressed one.
    auto frames = MakeRef<FrameList>(Blank());
    frames->Add(OrBlank(Keyed(std::string(name) + "01.bmp")));
    frames->Add(OrBlank(Keyed(std::string(name) + "02.bmp")));
    button->SetFrameList(frames);
    AddState(*button, MakeRef<SampleSound>(wav, 100), 2, -1);
    return button;
}

int StepMask(const TeacherLessonPlace& place) {
    // In a range of 0 to 3, level 0 gets the next button, level 3 the previous one, and levels 1
    // and 2 both. A range of one level gets neither.
    return (place.level > place.firstLevel ? kBarPrev : 0) |
           (place.level < place.lastLevel ? kBarNext : 0);
}

RefPtr<PictureSprite> Background() {
    RefPtr<BitmapPicture> back = LoadPicture("gfx\\teacher\\back.bmp", 0);
    if (!back) return nullptr;
    auto sprite = MakeRef<PictureSprite>(POINT{0, 0});
    sprite->SetPicture(RefPtr<Picture>(back));
    return sprite;
}

void SetTeacherMusic(Registry& config, Screen& screen) {
    screen.SetMusic(ModuleMusicName(config, "TEACHER").c_str(), 87, true);
}

}  // namespace

namespace {

// Frame n is selected for the test only: the shown frame comes back at once.
bool HitOnFrame(PictureSpriteBase& sprite, FrameList* frames, int n, POINT p) {
    if (!frames) return false;
    const int shown = frames->GetIndex();
    frames->SetIndex(n);
    // The index is read back, so a frame the list did not select counts as a miss. The call names
    // PictureSpriteBase explicitly because the overriding HitTest methods come here, and a virtual
    // call would recurse without end.
    const bool hit = frames->GetIndex() == n && sprite.PictureSpriteBase::HitTest(p);
    frames->SetIndex(shown);
    return hit;
}

}  // namespace

// Returns the smallest box holding both the inherited one and that of the hit frame, moved to the
// sprite's position. At x = 416, a frame whose own left edge is -7 pulls the left side out to 409.
// A missing or empty frame changes nothing.
RECT TeachArea::GetRect() {
    RECT rect = HoverSprite::GetRect();
    RefPtr<Picture> frame = frames_ ? frames_->GetFrame(hitFrame_) : nullptr;
    if (!frame) return rect;
    const POINT pos = GetPos();
    const RECT own = PictureRectAroundHotspot(*frame);
    if (own.left >= own.right || own.top >= own.bottom) return rect;
    rect.left = std::min(rect.left, pos.x + own.left);
    rect.top = std::min(rect.top, pos.y + own.top);
    rect.right = std::max(rect.right, pos.x + own.right);
    rect.bottom = std::max(rect.bottom, pos.y + own.bottom);
    return rect;
}

bool TeachArea::HitTest(POINT p) {
    // The frame itself is tested, not through the frame list's box.
    RefPtr<Picture> frame = frames_ ? frames_->GetFrame(hitFrame_) : nullptr;
    const POINT pos = GetPos();
    // The point is moved into the picture's own coordinates: for an area at (256, 18), the point
    // (300, 40) is looked up at (44, 22). Without a frame nothing is hit.
    return frame && !IsPictureTransparentAt(POINT{p.x - pos.x, p.y - pos.y}, *frame);
}

// Frame 2 holds the same picture as frame 1, while frame 0 is blank and would give the pointer
// nothing to hit.
bool TestArea::HitTest(POINT p) { return HitOnFrame(*this, frames_.get(), 2, p); }

bool TeacherChoiceButton::HitTest(POINT p) { return HitOnFrame(*this, frames_.get(), 1, p); }

void TestArea::OnMouseEnter(Cursor& /*cursor*/) { SetState(1); }
// This drops a pressed area to 0 as well. While its field is open and focused, the watcher's next
// tick sets an enabled area back to 2.
void TestArea::OnMouseLeave(Cursor& /*cursor*/) { SetState(0); }
void TestArea::OnLButtonDown(Cursor& /*cursor*/) { SetState(2); }

bool TeacherAnswerMatches(const String& text, const String& word, bool caseInsensitive,
                          bool capitalsAllowed) {
    const std::string answer = Trimmed(text);
    // This rule is tested first and overrides caseInsensitive. For "head" it takes "head" and
    // "HEAD" but not "Head", which the case-insensitive rule below would accept. The text is
    // trimmed but the word is not, so blanks around the word itself would have to match.
    if (capitalsAllowed) return answer == word.Str() || answer == UpperCp1250(word.Str());
    if (caseInsensitive) return UpperCp1250(answer) == UpperCp1250(word.Str());
    return answer == word.Str();
}

TeacherAnswerField::TeacherAnswerField(Registry& config, POINT pos, String word,
                                       bool caseInsensitive, bool capitalsAllowed)
    : EditField(pos, CreateAppFont(0, kFieldFontSize, 400, 0), 0, "", 0, 0),
      config_(config),
      word_(std::move(word)),
      caseInsensitive_(caseInsensitive),
      capitalsAllowed_(capitalsAllowed) {
    // The box is sized by measuring the word with "WA" appended, "hatWA" for "hat", in the same
    // font the field uses. That leaves room for about two wide letters more, and short words still
    // get a width of 100.
    TextPicture measure(CreateAppFont(0, kFieldFontSize, 400, 0), (word_.Str() + "WA").c_str(), 0, 0,
                        SIZE{0, 0});
    int width = 0;
    int height = 0;
    measure.GetSize(&width, &height);
    SetPicture(MakeRef<FilledRectPicture>(SIZE{std::max(width, 100), height},
                                          PixelColourFromRgb(218, 237, 202)));
}

void TeacherAnswerField::Draw() {
    if (ShowsPicture()) EditField::Draw();
}

bool TeacherAnswerField::IsRight() const {
    return TeacherAnswerMatches(GetText(), word_, caseInsensitive_, capitalsAllowed_);
}

bool TeacherAnswerField::SetFocus(bool gain) {
    if (gain) {
        // Refusing the focus keeps a right answer from being edited again.
        if (IsRight()) return false;
        return EditField::SetFocus(true);
    }
    // An empty field loses the focus without a verdict: no sound and no change of the cursor
    // shape.
    if (!GetText().IsEmpty()) {
        RefPtr<ProgramCursor> cursor = CurrentCursorRef();
        const bool right = IsRight();
        if (right) {
            // Puts the caret back at the start and scrolls to it, so a right answer is shown from
            // its first letter.
            cursor_ = 0;
            ScrollToFit();
        }
        if (cursor) cursor->SetShape(right ? 3 : 4);
        const String sound = right ? PraiseSoundName(config_) : ReproachSoundName(config_);
        // The previous verdict is stopped first so that two of them do not overlap.
        if (lastSound_) lastSound_->Stop(0);
        lastSound_ = MakeRef<SampleSound>(sound.c_str(), 100);
        lastSound_->Play();
    }
    return EditField::SetFocus(false);
}

TeacherAnswerWatcher::TeacherAnswerWatcher(Screen& screen, RefPtr<TestArea> area,
                                           RefPtr<TeacherAnswerField> field,
                                           RefPtr<PictureSprite> answer)
    : screen_(screen), area_(std::move(area)), field_(std::move(field)), answer_(std::move(answer)) {}

namespace {

bool Shown(Sprite& sprite) { return sprite.IsActive(); }

// Both flags move together because they are read in different places: Shown looks at the active
// flag, TeacherAnswerField::Draw at the picture flag.
void ShowSprite(PictureSpriteBase& sprite, bool show) {
    sprite.SetActive(show);
    sprite.SetShowPicture(show);
}

}  // namespace

void TeacherAnswerWatcher::Tick() {
    TeacherAnswerField& field = *field_;
    const bool answerShown = answer_ && Shown(*answer_);
    // A pressed area opens its field unless the answer picture is already showing. This case comes
    // first because the next one would take the hidden, unfocused field for an abandoned one and
    // reset the area to 0.
    if (!Shown(field) && area_->GetState() == 2 && !answerShown) {
        ShowSprite(field, true);
        // The keyboard goes through the screen being shown, which holds this one.
        RefPtr<Screen> current = SceneCurrentScreen();
        // Focus is given at once: a shown field that is neither focused nor right would be closed
        // on the next tick.
        if (current) current->FocusObject(&field);
        else screen_.FocusObject(&field);
        return;
    }
    const bool right = field.IsRight();
    // An unfocused wrong answer is wiped and its field hidden. State 1 is left out because
    // resetting the area to 0 would cancel the hover; a field still open then stays open for the
    // moment.
    if (!field.IsFocused() && !right && area_->GetState() != 1) {
        field.ClearText();
        ShowSprite(field, false);
        area_->SetState(0);
        return;
    }
    // What remains here with a hidden field and no right answer is a merely hovered area, which
    // needs nothing.
    if (!Shown(field) && !right) return;
    if (area_->IsEnabled()) area_->SetState(2);
    // The field gives way to the answer picture after it has lost the focus, not while the word is
    // being typed. Without a picture the field stays visible with the right word in it.
    if (right && !field.IsFocused() && answer_) {
        ShowSprite(field, false);
        ShowSprite(*answer_, true);
    }
}

void TeacherChoiceButton::OnMouseEnter(Cursor& /*cursor*/) {
    // Hovering moves between 0 and 1 and leaves 2 alone, so a pressed button stays pressed until
    // the switcher releases it.
    if (GetState() == 0) SetState(1);
}

void TeacherChoiceButton::OnMouseLeave(Cursor& /*cursor*/) {
    if (GetState() == 1) SetState(0);
}

void TeacherChoiceButton::OnLButtonDown(Cursor& /*cursor*/) { SetState(2); }

TeacherModeSwitcher::TeacherModeSwitcher(Screen& lesson, RefPtr<TeacherChoiceButton> learnButton,
                                         RefPtr<Screen> learn, RefPtr<TeacherChoiceButton> testButton,
                                         RefPtr<Screen> test)
    : lesson_(lesson),
      learnButton_(std::move(learnButton)),
      learn_(std::move(learn)),
      testButton_(std::move(testButton)),
      test_(std::move(test)) {}

void TeacherModeSwitcher::Tick() {
    // Packs both states into one number, unique for states 0 to 2: learn pressed with test at rest
    // is 8, both pressed is 10. As last_ starts at -1, the first tick does not stop here.
    const int combination = learnButton_->GetState() * 4 + testButton_->GetState();
    if (combination == last_) return;
    last_ = combination;
    const bool learnPressed = HasState(learnButton_, 2);
    const bool testPressed = HasState(testButton_, 2);
    // Press times tell which of two pressed buttons came last.
    const bool learnLater =
        !testPressed || learnButton_->LastStateChange() >= testButton_->LastStateChange();
    const bool testLater =
        !learnPressed || testButton_->LastStateChange() > learnButton_->LastStateChange();
    // The later press wins if its screen is not yet active. Pressing test while learn is on gives
    // 10; test is shown, learn is released to 0 if enabled, and last_ ends up as 2, so the next
    // tick sees no change.
    if (learnPressed && learnLater && !learn_->IsActive()) {
        learn_->SetActive(true);
        test_->SetActive(false);
        if (testPressed && testButton_->IsEnabled()) testButton_->SetState(0);
        SetHelpSound(lesson_, "wav\\teacher\\helpteac.wav");
    } else if (testPressed && testLater && !test_->IsActive()) {
        test_->SetActive(true);
        learn_->SetActive(false);
        if (learnPressed && learnButton_->IsEnabled()) learnButton_->SetState(0);
        SetHelpSound(lesson_, "wav\\teacher\\helptest.wav");
    }
    // The released button is part of what has been seen.
    last_ = learnButton_->GetState() * 4 + testButton_->GetState();
}

RefPtr<Screen> BuildTeachScreen(Registry& config, const TeacherLesson& lesson) {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->SetName("TeachScreen");
    const bool oldType = config.GetInt("\\TROVIK\\TEACHER\\OldType", 0) != 0;
    AddBody(config, *screen, Path("gfx\\teacher\\", lesson, "teach\\body.bmp"));

    auto title = MakeRef<HoverSprite>(TitlePos(config));
    auto titleFrames = MakeRef<FrameList>(OrBlank(Keyed(Path("gfx\\teacher\\", lesson, "teach\\title01.bmp"))));
    titleFrames->Add(OrBlank(Keyed(Path("gfx\\teacher\\", lesson, "teach\\title02.bmp"))));
    title->SetFrameList(titleFrames);
    Speak(*title, Path("wav\\teacher\\", lesson, "title.wav"), 1);
    screen->AddChild(title);

    for (const TeacherLearnItem& item : lesson.learn) {
        // The hit frame must exist in the list built below: frame 1 is the area's picture, and
        // frame 2, the mask, is added under the same oldType condition.
        auto area = MakeRef<TeachArea>(item.areaPos, oldType ? 2 : 1);
        auto frames = MakeRef<FrameList>(Blank());
        frames->Add(OrBlank(Keyed(Path("gfx\\teacher\\", lesson, ("teach\\" + item.picture.Str()).c_str()))));
        if (oldType) {
            RefPtr<Picture> mask = Keyed(Path("gfx\\teacher\\", lesson, ("mask\\" + item.picture.Str()).c_str()));
            // The offset is passed on negated: a maskOffset of {118, 0} becomes {-118, 0}.
            frames->Add(mask ? RefPtr<Picture>(MakeRef<OffsetPicture>(
                                   POINT{-item.maskOffset.x, -item.maskOffset.y}, mask))
                             : Blank());
        }
        area->SetFrameList(frames);
        Speak(*area, Path("wav\\teacher\\", lesson, item.sound.c_str()), 1);
        screen->AddChild(area);
    }
    return screen;
}

RefPtr<Screen> BuildTeacherTestScreen(Registry& config, const TeacherLesson& lesson, int level) {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->SetName("TestScreen");
    AddBody(config, *screen, Path("gfx\\teacher\\", lesson, "test\\body.bmp"));
    auto title = MakeRef<PictureSprite>(TitlePos(config));
    title->SetPicture(Keyed(Path("gfx\\teacher\\", lesson, "test\\title.bmp")));
    screen->AddChild(title);

    for (const TeacherTestItem& item : lesson.test) {
        auto area = MakeRef<TestArea>(item.areaPos);
        RefPtr<Picture> picture =
            OrBlank(Keyed(Path("gfx\\teacher\\", lesson, ("test\\" + item.picture.Str()).c_str())));
        auto frames = MakeRef<FrameList>(Blank());
        // The picture is added twice so that states 1 and 2 look alike and frame 2 exists for
        // TestArea's hit test.
        frames->Add(picture);
        frames->Add(picture);
        area->SetFrameList(frames);
        Speak(*area, Path("wav\\teacher\\", lesson, item.sound.c_str()), 1);
        screen->AddChild(area);

        // Case is ignored in the test fields except at level 1, lesson "02", where the capitals
        // rule takes over.
        auto field = MakeRef<TeacherAnswerField>(config, item.answerPos, item.word, true, level == 1);
        ShowSprite(*field, false);
        screen->AddChild(field);

        RefPtr<PictureSprite> answer;
        const std::string answerName = Path("gfx\\teacher\\", lesson, ("test\\text" + item.picture.Str()).c_str());
        // The answer picture is optional: "hat.bmp" looks for "texthat.bmp" in the lesson's test
        // folder. If it does not open, answer stays null and the watcher does without it.
        if (RefPtr<SurfacePicture> opened = OpenPicture(2, answerName.c_str(), 5000)) {
            answer = MakeRef<PictureSprite>(item.areaPos);
            answer->SetPicture(RefPtr<Picture>(opened));
            ShowSprite(*answer, false);
            screen->AddChild(answer);
        }
        screen->AddTicker(MakeRef<TeacherAnswerWatcher>(*screen, area, field, answer));
    }
    return screen;
}

RefPtr<Screen> BuildTeacherLessonScreen(Registry& config, const TeacherLesson& lesson,
                                        const TeacherLessonPlace& place) {
    RefPtr<PictureSprite> back = Background();
    // Checked before anything else is built, so callers must be ready for a null screen.
    if (!back) return nullptr;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->AddChild(back);
    RefPtr<Screen> learn = BuildTeachScreen(config, lesson);
    RefPtr<Screen> test = BuildTeacherTestScreen(config, lesson, place.level);
    screen->AddChild(learn);
    screen->AddChild(test);
    RefPtr<TeacherChoiceButton> learnButton =
        ModeButton(POINT{28, 109}, "gfx\\teacher\\teach", "wav\\teacher\\teach.wav");
    learnButton->SetName("TeachButton");
    RefPtr<TeacherChoiceButton> testButton =
        ModeButton(POINT{28, 263}, "gfx\\teacher\\test", "wav\\teacher\\test.wav");
    testButton->SetName("TestButton");
    screen->AddChild(learnButton);
    screen->AddChild(testButton);
    // The starting state has to agree with itself: learn is pressed and active, test inactive. The
    // switcher's first tick then finds nothing to switch.
    learnButton->SetState(2);
    test->SetActive(false);
    screen->AddTicker(MakeRef<TeacherModeSwitcher>(*screen, learnButton, learn, testButton, test));

    // The new version takes the module bar, which adds a back button; the other bar has help, menu
    // and the steps.
    if (place.newVersion)
        AddModuleButtonBar(config, *screen, kBarHelp | kBarMenu | kBarBack | StepMask(place),
                           "teacher", 430, nullptr);
    else
        AddButtonBar(config, *screen, kBarHelp | kBarMenu | StepMask(place), "teacher", 430);
    SetHelpSound(*screen, "wav\\teacher\\helpteac.wav");
    SetTeacherMusic(config, *screen);
    return screen;
}

RefPtr<Screen> BuildTeacherMenuScreen(Registry& config, const TeacherLesson& lesson,
                                      const TeacherLessonPlace& place) {
    RefPtr<PictureSprite> back = Background();
    if (!back) return nullptr;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->AddChild(back);
    // The learn screen stands here alone, so there are no mode buttons and no switcher to add.
    screen->AddChild(BuildTeachScreen(config, lesson));
    AddModuleButtonBar(config, *screen, kBarHelp | kBarMenu | StepMask(place), "teacher", 430,
                       nullptr);
    SetHelpSound(*screen, "wav\\teacher\\helpteac.wav");
    SetTeacherMusic(config, *screen);
    return screen;
}
