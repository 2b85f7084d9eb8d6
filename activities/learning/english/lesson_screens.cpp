/*
 * Builds the enter, lesson, body and dinosaur lesson pages from Registry positions and switches,
 * and answers the clicks and hovering on their sprites. A constructor loads the pictures and
 * sounds and adds the children in stacking order, a later child lying above an earlier one. On the
 * body and dinosaur pages the position of an entry in a Registry list is also the number in its
 * file names and its index in the page's vectors. Those lists are read separately and may differ
 * in length, so an index taken from one list is checked before it is used on another. A click on a
 * dinosaur or its label goes from the sprite through a weak reference to the page, which changes
 * the captions or sound of that index.
 */
#include "activities/learning/english/lesson_screens.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "activities/learning/english/english_layout.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/screen.h"
#include "framework/widgets/common_buttons.h"
#include "platform/kernel/state_folder.h"

namespace {

// Text beyond 159 characters is cut, since snprintf keeps the last byte for the terminator.
// Patterns with one number leave b unused: "body\\tekst_%02d_" with 3 gives body\tekst_03_.
String Numbered(const char* pattern, int a, int b = 0) {
    char name[160];
    std::snprintf(name, sizeof name, pattern, a, b);
    return String(name);
}

// The picture becomes an ordinary child, so the call has to come before those for the sprites that
// lie over it.
void AddBackground(Screen& screen, POINT pos, const char* name) {
    screen.AddChild(MakePictureSprite(pos, name));
}

}  // namespace

// The page keeps this button as its child, so the button refers back weakly; a counted reference
// here would keep both alive.
FunnyStartButton::FunnyStartButton(POINT pos, RefPtr<FunnyBarListener> listener, Screen* page)
    : Button(pos), listener_(std::move(listener)), page_(WeakRef::FromObject(page)) {}

// After the base class has handled the click, the listener is asked for a page and the answer
// becomes a child of the page holding this button. If that page is gone, or there is no listener,
// the listener's work is not done at all. A null answer adds nothing.
void FunnyStartButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<Screen> page = page_.LockRef<Screen>();
    if (!page || !listener_) return;
    if (RefPtr<FunnySubScreen> shown = listener_->OnBarClick()) page->AddChild(shown);
}

EnterScreen::EnterScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    RefPtr<TestCharacterSprite> windows[2];
    // The two windows are loaded only when this switch is set, and they are added after the
    // background so that they lie above it.
    if (config.GetInt("\\TROVIK\\FUNNY\\NEW", 0) != 0) {
        windows[0] =
            TestCharacterSprite::Load(POINT{173, 214}, "gfx\\funny\\enter\\window_00_0.bmp",
                                      "gfx\\funny\\enter\\window_00_1.av");
        windows[1] =
            TestCharacterSprite::Load(POINT{356, 203}, "gfx\\funny\\enter\\window_01_0.bmp",
                                      "gfx\\funny\\enter\\window_01_1.av");
    }
    AddBackground(*this, POINT{0, 0}, "elementy\\enter_back");
    for (const auto& w : windows) AddChild(w);
    RefPtr<ExitButton> menu = MakeMenuButton(POINT{278, 430}, 1, false, true);
    AddState(*menu, MakeFunnySound("wav\\funny\\pasek\\menu.wav"), 1, -1);
    // The target is chosen once, while the page is built: type 9 with the switch set, otherwise
    // type 1. The listener keeps that number, so a later change of the switch does not reach this
    // button.
    const int type =
        config.GetInt("\\TROVIK\\FUNNY\\NoLekcjaButton", 0) != 0 ? kFunnyDinoLesson : kFunnyLesson;
    // The button gets this page as the place for the page its listener answers, and funny goes
    // only to the listener.
    auto start =
        MakeRef<FunnyStartButton>(config.GetPoint("\\TROVIK\\FUNNY\\EnterButton", POINT{260, 232}),
                                  MakeRef<FunnyBarListener>(funny, type), this);
    start->SetName("EnterButton");
    start->SetFrameList(LoadButtonFrames("gfx\\funny\\enter\\enter", true));
    AddState(*start, MakeFunnySound("wav\\funny\\enter\\enter.wav"), 1, -1);
    AddChild(start);
    AddChild(menu);
}

namespace {

// One row for a character. The switch in built and the three names ending in Key are short names
// that FunnyKey completes, while the other fields name picture and sound files directly.
struct LessonCharacter {
    const char* built;  // null: always
    const char* english;
    const char* englishKey;
    const char* polish;
    const char* polishKey;
    const char* picture;
    const char* pictureKey;
    const char* sound;
};

// The row order decides the stacking within a layer of LessonScreen. A row with a null first field
// also goes to the upper layer, so adding a switch to a row changes its layer too.
constexpr LessonCharacter kCharacters[] = {
    {nullptr, "lesson\\peter_", "PeterTekstPos", "lesson\\PeterP_", "PeterTekstPPos",
     "gfx\\funny\\lesson\\peter", "PeterPos", "wav\\funny\\lesson\\peter"},
    {nullptr, "lesson\\laura_", "LauraTekstPos", "lesson\\LauraP_", "LauraTekstPPos",
     "gfx\\funny\\lesson\\laura", "LauraPos", "wav\\funny\\lesson\\laura"},
    {nullptr, "lesson\\John_", "JohnTekstPos", "lesson\\JohnP_", "JohnTekstPPos",
     "gfx\\funny\\lesson\\john", "JohnPos", "wav\\funny\\lesson\\john"},
    {nullptr, "lesson\\Susan_", "SusanTekstPos", "lesson\\SusanP_", "SusanTekstPPos",
     "gfx\\funny\\lesson\\susan", "SusanPos", "wav\\funny\\lesson\\susan"},
    {"Szczur", "lesson\\szczur_", "SzczurTekstPos", "lesson\\SzczurP_", "SzczurTekstPPos",
     "gfx\\funny\\lesson\\szczur", "SzczurPos", "wav\\funny\\lesson\\szczur"},
    {"Dynia", "lesson\\Dynia_", "DyniaTekstPos", "lesson\\DyniaP_", "DyniaTekstPPos",
     "gfx\\funny\\lesson\\Dynia", "DyniaPos", "wav\\funny\\lesson\\dynia"},
};

// Puts the common path in front of a short name: "PeterPos" becomes \TROVIK\FUNNY\PeterPos.
String FunnyKey(const char* name) {
    String key("\\TROVIK\\FUNNY\\");
    key.Append(name);
    return key;
}

// A character or caption without a configured position falls back to the top left corner, 0,0.
POINT FunnyPoint(Registry& config, const char* name) {
    return config.GetPoint(FunnyKey(name), POINT{0, 0});
}

}  // namespace

LessonScreen::LessonScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    AddBackground(*this, POINT{0, 0}, "elementy\\lesson_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek");
    if (config.GetInt("\\TROVIK\\FUNNY\\Setup", 0) != 0)
        AddBackground(*this, POINT{530, 0}, "gfx\\funny\\lesson\\czarne");
    // Characters without a switch wait here until the captions are in, so that no caption covers
    // them. With both switches on, the twelve captions and the two switched characters are added
    // first, then Peter, Laura, John and Susan.
    std::vector<RefPtr<Sprite>> above;
    for (const LessonCharacter& c : kCharacters) {
        // A missing switch reads as 0, so a switched character is left out together with its
        // captions unless it is asked for.
        if (c.built && config.GetInt(FunnyKey(c.built), 0) == 0) continue;
        // The captions are shared: the page holds them as children and the character gets the same
        // two objects. Both start in state 1.
        RefPtr<StateSprite> english = MakeCaption(FunnyPoint(config, c.englishKey), c.english, 1);
        RefPtr<StateSprite> polish = MakeCaption(FunnyPoint(config, c.polishKey), c.polish, 1);
        auto character =
            MakeRef<LessonCharacterSprite>(FunnyPoint(config, c.pictureKey), english, polish,
                                           nullptr, MakeRef<NumberedSound>(c.sound, 0), funny);
        character->SetFrameList(LoadButtonFrames(c.picture, true));
        AddChild(english);
        AddChild(polish);
        if (c.built) {
            AddChild(character);
        } else {
            above.push_back(character);
        }
    }
    for (const auto& c : above) AddChild(c);
}

// The picture is shared with BodyScreen and may be null when the Registry lists fewer pictures
// than texts.
BodyPartSprite::BodyPartSprite(POINT pos, int index, RefPtr<StateSprite> picture)
    : HoverCountButton(pos, 100), index_(index), picture_(std::move(picture)) {}

// The picture is in state 0 while the pointer is over the text and goes back to state 1, the state
// it was created in, when the pointer leaves.
void BodyPartSprite::OnMouseEnter(Cursor& cursor) {
    HoverCountButton::OnMouseEnter(cursor);
    if (picture_) picture_->SetState(0);
}

void BodyPartSprite::OnMouseLeave(Cursor& cursor) {
    HoverCountButton::OnMouseLeave(cursor);
    if (picture_) picture_->SetState(1);
}

BodyScreen::BodyScreen(Registry& config, FunnyScreen* funny)
    : FunnySubScreen(funny), setup_(config.GetInt("\\TROVIK\\FUNNY\\Setup", 0) != 0) {
    const std::vector<POINT> textPoints = ReadPointList(config, "\\TROVIK\\FUNNY\\PTekstSprites");
    const std::vector<POINT> captionPoints = ReadPointList(config, "\\TROVIK\\FUNNY\\PBodySprites");
    const std::vector<POINT> picturePoints =
        ReadPointList(config, "\\TROVIK\\FUNNY\\PObrazkiSprites");
    AddBackground(*this, POINT{0, 0}, "elementy\\body_back");
    // Pictures are created before the texts because a text takes the picture of its own index, but
    // they are added as children last, so that they lie above texts and captions.
    for (std::size_t i = 0; i < picturePoints.size(); ++i)
        pictures_.push_back(MakeCaption(
            picturePoints[i], Numbered("body\\obrazek_%02d_", static_cast<int>(i)).c_str(), 1));
    for (std::size_t i = 0; i < textPoints.size(); ++i) {
        const int n = static_cast<int>(i);
        // With ten texts and eight pictures, texts 8 and 9 get null and work without a picture.
        auto text = MakeRef<BodyPartSprite>(textPoints[i], n,
                                            i < pictures_.size() ? pictures_[i] : nullptr);
        text->SetFrameList(LoadButtonFrames(Numbered("body\\tekst_%02d_", n).c_str(), true));
        RefPtr<Sound> sound =
            MakeFunnySound(Numbered("wav\\funny\\body\\tekst_%02d.wav", n).c_str());
        // States 0, 1 and 2 are given the same Sound object, so the text has one sound for all
        // three.
        for (int state = 0; state < 3; ++state) AddState(*text, sound, state, -1);
        texts_.push_back(text);
        AddChild(text);
    }
    for (std::size_t i = 0; i < captionPoints.size(); ++i) {
        captions_.push_back(MakeCaption(
            captionPoints[i], Numbered("body\\polski_%02d_", static_cast<int>(i)).c_str(), 1));
        AddChild(captions_.back());
    }
    for (const auto& p : pictures_) AddChild(p);
}

// State 0 stands for translation on and 1 for off. The captions are created in state 1, which
// matches translation being off.
void BodyScreen::SetTranslation(bool on) {
    for (const auto& c : captions_) c->SetStateIfEnabled(on ? 0 : 1);
}

// The captions are built without looking at the current translation, so the page fetches it when
// it becomes the active one. For other types nothing changes.
void BodyScreen::OnActiveTypeChanged(int type) {
    if (type == kFunnyBody) SetTranslation(Translation());
}

// The dump is written after the base class has stopped the page and takes the positions the
// sprites have at that moment. The switch was read in the constructor, so changing it affects only
// pages built later.
void BodyScreen::Stop() {
    FunnySubScreen::Stop();
    if (setup_) WriteLayout();
}

// An empty path or a file that cannot be opened ends the dump silently, so stopping the page does
// not depend on it.
void BodyScreen::WriteLayout() {
    const std::string path = StateFilePath("c:\\temp\\body.txt");
    if (path.empty()) return;
    // An earlier dump is replaced, and binary mode keeps the line feeds as single bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    // Generic because the vectors hold different sprite types. Two sprites at 10,20 and 30,40 come
    // out as {10,20},{30,40}, with a comma after the last one too.
    auto write = [&out](const char* title, const auto& sprites) {
        out << title;
        for (const auto& s : sprites) {
            const POINT p = s->GetPos();
            out << '{' << p.x << ',' << p.y << "},";
        }
    };
    write("\npSprite: ", captions_);
    write("\ntekstSprite: ", texts_);
    write("\nobrazekSprite: ", pictures_);
}

DinoLessonSprite::DinoLessonSprite(POINT pos, int index, DinoLessonScreen* screen)
    : StateSprite(pos, true), index_(index), screen_(WeakRef::FromObject(screen)) {}

// The counter runs 0, 1, 2 and back to 0. The page is built with the files of state 0, so the
// first click asks for state 1. The page is then told the same number, which keeps captions and
// sound in step with the dinosaur.
void DinoLessonSprite::OnLButtonDown(Cursor& /*cursor*/) {
    counter_ = (counter_ + 1) % 3;
    SetStateIfEnabled(counter_);
    if (RefPtr<DinoLessonScreen> screen = screen_.LockRef<DinoLessonScreen>())
        screen->LoadState(index_, counter_);
}

DinoLessonLabel::DinoLessonLabel(POINT pos, int index, DinoLessonScreen* screen)
    : PictureSprite(pos), index_(index), screen_(WeakRef::FromObject(screen)) {}

// Hovering puts the English caption of the same index in state 1, and leaving returns it to state
// 0, the state it was created in.
void DinoLessonLabel::OnMouseEnter(Cursor& /*cursor*/) {
    if (RefPtr<DinoLessonScreen> screen = screen_.LockRef<DinoLessonScreen>())
        screen->ShowEnglish(index_, 1);
}

void DinoLessonLabel::OnMouseLeave(Cursor& /*cursor*/) {
    if (RefPtr<DinoLessonScreen> screen = screen_.LockRef<DinoLessonScreen>())
        screen->ShowEnglish(index_, 0);
}

// Plays what the page holds for this index at the moment of the click, so the sound follows the
// state last chosen on the dinosaur.
void DinoLessonLabel::OnLButtonDown(Cursor& /*cursor*/) {
    if (RefPtr<DinoLessonScreen> screen = screen_.LockRef<DinoLessonScreen>())
        screen->PlaySound(index_);
}

DinoLessonScreen::DinoLessonScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    AddBackground(*this, POINT{0, 0}, "elementy\\dino_lesson_back");
    AddBackground(*this, POINT{0, 420}, "pasek\\pasek.bmp");
    if (config.GetInt("\\TROVIK\\FUNNY\\Setup", 0) != 0)
        AddBackground(*this, POINT{500, 0}, "dino_lesson\\czarne");
    const std::vector<POINT> dinos = ReadPointList(config, "\\TROVIK\\FUNNY\\DinoLessonGadyPos");
    for (std::size_t i = 0; i < dinos.size(); ++i) {
        const int n = static_cast<int>(i);
        // Sounds are counted by the dinosaurs, not by the labels, so a label beyond the last
        // dinosaur finds no sound when clicked.
        sounds_.push_back(
            MakeFunnySound(Numbered("wav\\funny\\dino_lesson\\%02d\\state_00.wav", n).c_str()));
        auto dino = MakeRef<DinoLessonSprite>(dinos[i], n, this);
        dino->SetFrameList(LoadButtonFrames(
            Numbered("gfx\\funny\\dino_lesson\\gady\\gad_%02d_", n).c_str(), true));
        dinosaurs_.push_back(dino);
        AddChild(dino);
    }
    const std::vector<POINT> labels = ReadPointList(config, "\\TROVIK\\FUNNY\\DinoLessonLudyPos");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int n = static_cast<int>(i);
        auto label = MakeRef<DinoLessonLabel>(labels[i], n, this);
        label->SetPicture(LoadKeyedPicture(
            Numbered("gfx\\funny\\dino_lesson\\ludy\\lud_%02d_", n).c_str(), 0, POINT{0, 0}));
        labels_.push_back(label);
        AddChild(label);
    }
    const std::vector<POINT> texts = ReadPointList(config, "\\TROVIK\\FUNNY\\DinoLessonTekstyPos");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        english_.push_back(MakeCaption(
            texts[i],
            Numbered("gfx\\funny\\dino_lesson\\%02d\\state_00_", static_cast<int>(i)).c_str(), 0));
        AddChild(english_.back());
    }
    const std::vector<POINT> polish =
        ReadPointList(config, "\\TROVIK\\FUNNY\\DinoLessonTekstyPolskiePos");
    for (std::size_t i = 0; i < polish.size(); ++i) {
        polish_.push_back(MakeCaption(
            polish[i],
            Numbered("gfx\\funny\\dino_lesson\\%02d\\state_00_pols_", static_cast<int>(i)).c_str(),
            1));
        AddChild(polish_.back());
    }
}

namespace {
// The caption keeps its state over new frames.
void ReplaceFrames(StateSprite& caption, const String& name) {
    // The state is read before the frames are replaced and set on the new list before the caption
    // receives it, so a caption switched by hovering or translation does not jump back.
    const int state = caption.GetState();
    RefPtr<FrameList> frames = LoadSwitchFrames(name.c_str(), true);
    if (frames) frames->SetIndex(state);
    caption.SetFrameList(frames);
}
}  // namespace

// For index 2 and state 1 this loads 02\state_01_ for the English caption, 02\state_01_pols_ for
// the Polish one and 02\state_01.wav.
void DinoLessonScreen::LoadState(int index, int state) {
    // A dinosaur without its text or sound entries is a configuration slip:
    // what is there is loaded.
    const auto i = static_cast<std::size_t>(index);
    if (i < english_.size())
        ReplaceFrames(*english_[i],
                      Numbered("gfx\\funny\\dino_lesson\\%02d\\state_%02d_", index, state));
    if (i < polish_.size())
        ReplaceFrames(*polish_[i],
                      Numbered("gfx\\funny\\dino_lesson\\%02d\\state_%02d_pols_", index, state));
    if (i < sounds_.size())
        sounds_[i] = MakeFunnySound(
            Numbered("wav\\funny\\dino_lesson\\%02d\\state_%02d.wav", index, state).c_str());
}

// A negative index becomes a very large number in the cast, so the one comparison turns away both
// ends of the range.
void DinoLessonScreen::ShowEnglish(int index, int state) {
    const auto i = static_cast<std::size_t>(index);
    if (i < english_.size()) english_[i]->SetState(state);
}

// The entry itself is tested as well as the index, since a slot can hold null.
void DinoLessonScreen::PlaySound(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < sounds_.size() && sounds_[i]) sounds_[i]->Play();
}

// Only the Polish captions follow the translation. Their state survives LoadState, so choosing
// another state of a dinosaur does not undo the setting.
void DinoLessonScreen::SetTranslation(bool on) {
    for (const auto& p : polish_) p->SetStateIfEnabled(on ? 0 : 1);
}
