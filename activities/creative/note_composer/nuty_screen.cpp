/*
 * Lets the player write a tune on up to three staff lines, play it and load stored ones. Pressing
 * a note button gives the pointer that note's shape; on release OnLButtonUp hands type and height
 * to AddNote, which finds the pitch, adds the symbol and its sound, closes full measures with a
 * bar line and wraps lines. LoadMelody sends stored pairs through the same path. symbols_ includes
 * bar lines but sounds_ does not, so playback walks them with separate counters. No symbol is
 * accepted until a time signature is set.
 */
#include "activities/creative/note_composer/nuty_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/config/asset_paths.h"
#include "engine/config/registry_values.h"
#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/kernel/state_folder.h"

namespace {

constexpr POINT kExitPos{270, 422};
constexpr POINT kHelpPos{197, 422};
constexpr int kLineStartX = 60;
constexpr int kLineEndX = 600;
constexpr int kBarLineGap = 5;
// A dropped symbol is placed this many pixels above the pointer's own y.
constexpr int kDropLift = 25;
constexpr int kRestPitchSteps = 7;

// Text past 255 characters is cut off, as snprintf keeps room for the closing zero; the overloads
// below do the same.
String Printed(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}

String Printed(const char* format, const char* text, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text, number);
    return String(buffer);
}

String Printed(const char* format, const char* text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text);
    return String(buffer);
}

std::vector<int> IntList(Registry& config, const char* key) {
    std::vector<int> out;
    const RegistryValueList list = config.GetList(key);
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ListInt(list, i));
    return out;
}

std::vector<String> TextList(Registry& config, const char* key) {
    std::vector<String> out;
    const RegistryValueList list = config.GetList(key);
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ListText(list, i));
    return out;
}

std::vector<POINT> PointList(Registry& config, const char* key) {
    std::vector<POINT> out;
    const RegistryValueList list = config.GetList(key);
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ListPoint(list, i));
    return out;
}

// A cursor picture that is not a FrameSource counts as a single shape.
int ShapeCount(Cursor& cursor) {
    auto* shapes = dynamic_cast<FrameSource*>(cursor.GetPicture().get());
    return shapes ? shapes->Count() : 1;
}

// Gives null when the element's parent is not a NutyScreen, so callers have to test it. The
// temporary reference ends with this call, so the plain pointer is for use at once and not for
// keeping.
NutyScreen* ComposerOf(Sprite* element) {
    return dynamic_cast<NutyScreen*>(ParentInCurrentScreen(element).get());
}

// A hover-counting button with its frames and its spoken name.
template <class T>
RefPtr<T> Dressed(RefPtr<T> button, const String& frames, const String& sound) {
    button->SetFrameList(LoadButtonFrames(frames.c_str(), true));
    // An empty name gives a button without a voice. The sound is added before PreloadSounds so
    // that it is there to be loaded.
    if (!sound.IsEmpty()) AddState(*button, MakeRef<SampleSound>(sound.c_str(), 100), 1, 0);
    button->PreloadSounds();
    return button;
}

}  // namespace

// Types four apart share a length: note 1 and rest 5 both give 1 << 2 = 4. The bar line's type 8
// would give 8, so UndoNote takes a bar line off before it asks for a length.
int NoteLength(int type) { return 1 << (3 - type % 4); }

// One less than NoteLength for types 0 to 7, because the timer call that moves on is itself a
// period. A symbol of length 4 waits through 3 calls and gives way at the fourth.
int NoteTicks(int type) {
    switch (type) {
        case 0:
        case 4:
            return 7;
        case 1:
        case 5:
            return 3;
        case 2:
        case 6:
            return 1;
        default:
            return 0;
    }
}

// Pitch counts steps down from the line's top, so low numbers are high on the staff. Pitches 0, 3,
// 8, 12 and 13 give variants 1, 2, 3, 4 and 5.
int NoteVariant(int pitch) {
    if (pitch <= 0) return 1;
    if (pitch <= 5) return 2;
    if (pitch <= 11) return 3;
    if (pitch == 12) return 4;
    return 5;
}

int NoteSprite::Width() {
    int w = 0, h = 0;
    GetSize(&w, &h);
    return w;
}

// The registry is kept by reference because LoadMelody reads from it later, so it must outlive the
// screen.
NutyScreen::NutyScreen(Registry& config, int width, int height)
    : Screen(width, height, POINT{0, 0}),
      config_(config),
      lineTops_(IntList(config, "\\TROVIK\\NUTY\\LinePositions")),
      steps_(IntList(config, "\\TROVIK\\NUTY\\LineFiverPositions")),
      pictureNames_(TextList(config, "\\TROVIK\\NUTY\\NAMES")),
      soundNames_(TextList(config, "\\TROVIK\\NUTY\\DzwiekiNames")),
      barLineY_(IntList(config, "\\TROVIK\\NUTY\\TaktLine")),
      noteCursors_(config.GetInt("\\TROVIK\\NUTY\\Cursor", 0)),
      // The colour pointers follow the note pointers only when the pointer
      // was made with them.
      colourCursors_(config.GetInt("\\TROVIK\\MIX\\Cursor", 0)
                         ? config.GetInt("\\TROVIK\\MIX\\ColoursCount", 0)
                         : 0),
      setupMode_(config.GetInt("\\TROVIK\\NUTY\\SetupMode", 0) != 0) {
    const std::vector<POINT> at = PointList(config, "\\TROVIK\\NUTY\\Taktowanie");
    for (std::size_t i = 0; i < 3 && i < at.size(); ++i) {
        auto sprite = MakeRef<StateSprite>(at[i], false);
        if (RefPtr<FrameList> frames = LoadNumberedFrames("takt_", 0, 4, 2))
            sprite->SetFrameList(frames);
        // State 3 stands for no time signature yet; SetTimeSignature puts in 0 to 2 and ClearNotes
        // goes back to 3.
        sprite->SetState(3);
        signatures_.push_back(sprite);
        AddChild(sprite);
    }
    pointer_ = MakeKeyedPictureSprite(POINT{0, 0}, "wskaznik", 0);
    AddChild(pointer_);
}

int NutyScreen::LineTop(int line) const {
    return line >= 0 && line < static_cast<int>(lineTops_.size())
               ? lineTops_[static_cast<std::size_t>(line)]
               : 0;
}

// Distance from a line's top down to the place of pitch count. A count past the end of steps_
// gives the whole sum.
int NutyScreen::StepSum(int count) const {
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(steps_.size()); ++i)
        sum += steps_[static_cast<std::size_t>(i)];
    return sum;
}

int NutyScreen::StaffHeight() const { return StepSum(static_cast<int>(steps_.size())) + 2; }

// Walks down from the line's top until the next place is no nearer than the present one. With the
// top at 100, steps of 5 and y = 107, the distances run 7, 2, 3, so it stops at 105 with pitch 1
// and p.y becomes 105. A tie keeps the upper place. A point nearest to the end of the last step
// gives -1, and p is unchanged whenever -1 is returned.
int NutyScreen::PitchFromPoint(POINT& p) const {
    if (line_ >= static_cast<int>(lineTops_.size())) return -1;
    const int top = LineTop(line_);
    if (p.y < top || p.y > top + StaffHeight()) return -1;
    int d = std::abs(p.y - top);
    int pos = top;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const int next = pos + steps_[i];
        if (std::abs(p.y - next) >= d) {
            p.y = pos;
            return static_cast<int>(i);
        }
        pos = next;
        d = std::abs(p.y - next);
    }
    return -1;
}

void NutyScreen::AddNote(int type, int y, bool newLine) {
    if (type < 0 || type > kBarLineType || signature_ < 0) return;
    if (type >= static_cast<int>(pictureNames_.size())) return;
    const int length = NoteLength(type);
    // With signature 0 a measure holds 4, so at position_ 2 a symbol of length 4 is refused and
    // one of length 2 fills the measure.
    if (position_ + length > capacity_) return;
    const bool lineStart = symbols_.empty() || newLine;
    const int w = lineStart ? 0 : symbols_.back()->Width();
    const int x = lineStart ? kLineStartX : symbols_.back()->GetPos().x + w;
    // The new symbol's picture is not loaded yet, so the previous symbol's width stands in for its
    // own. At x = 570 with w = 30 the sum reaches 600 and the symbol moves to the next line.
    if (x + w < kLineEndX) {
        POINT at{x, y};
        const int pitch = PitchFromPoint(at);
        if (pitch < 0 || pitch > kTopPitch) return;
        // A rest still needs a drop on the staff and keeps that pitch, but its picture sits at one
        // fixed height on the line.
        if (type >= 4 && type < kBarLineType) at.y = LineTop(line_) + StepSum(kRestPitchSteps);
        const String& name = pictureNames_[static_cast<std::size_t>(type)];
        const String picture =
            type >= 4 ? name : Printed("%s_%01d", name.c_str(), NoteVariant(pitch));
        auto symbol = MakeRef<NoteSprite>(at, type, pitch, line_);
        symbol->SetPicture(LoadKeyedPicture(picture.c_str(), 2, POINT{0, 0}));
        symbols_.push_back(symbol);
        AddChild(symbol);
        // A full measure gets its bar line at once, and AddBarLine sets position_ back to 0 for
        // the next one.
        if (position_ + length == capacity_) {
            AddBarLine();
        } else {
            position_ += length;
        }
        if (type != kBarLineType) {
            String sound;
            // Note sounds are numbered upwards from the lowest place: pitch 13 asks for 00 and
            // pitch 0 for 13.
            if (type < static_cast<int>(soundNames_.size())) {
                const String& s = soundNames_[static_cast<std::size_t>(type)];
                sound = type >= 4 ? Printed("%s.wav", s.c_str())
                                  : Printed("%s%02d.wav", s.c_str(), kTopPitch - pitch);
            }
            // Stored even when the name is empty, because playback and RemoveLastSymbol count on
            // one entry per note or rest.
            auto voice = MakeRef<SampleSound>(sound.c_str(), 100);
            if (!sound.IsEmpty()) voice->Preload();
            sounds_.push_back(voice);
        }
        return;
    }
    // On the last line there is nowhere to wrap to, so the symbol is dropped.
    if (line_ >= 2 || line_ + 1 >= static_cast<int>(lineTops_.size())) return;
    ++line_;
    // Keeps the height relative to the staff: with line tops 100 and 220, a y of 130 becomes 250.
    const int movedY = y + LineTop(line_) - LineTop(line_ - 1);
    std::vector<RefPtr<NoteSprite>> carried;
    // A measure is not split between lines. The symbols after the last bar line are taken off,
    // kept in order by inserting at the front, and written again below by type and pitch.
    while (!symbols_.empty() && !symbols_.back()->IsBarLine()) {
        carried.insert(carried.begin(), symbols_.back());
        RemoveLastSymbol();
    }
    // Without this the carried symbols would be counted twice and the measure would refuse some of
    // them.
    position_ = 0;
    for (std::size_t i = 0; i < carried.size(); ++i)
        AddNoteAtPitch(carried[i]->Type(), carried[i]->Pitch(), i == 0);
    POINT moved{0, movedY};
    const int pitch = PitchFromPoint(moved);
    // With nothing carried, the last symbol is a bar line on the line above, so this one must be
    // told to start at the left edge.
    if (pitch >= 0) AddNoteAtPitch(type, pitch, carried.empty());
}

// Uses the exact height of the pitch's place, so that with steps above zero PitchFromPoint finds
// the same pitch again.
void NutyScreen::AddNoteAtPitch(int type, int pitch, bool newLine) {
    if (pitch < 0) return;
    AddNote(type, LineTop(line_) + StepSum(pitch), newLine);
}

void NutyScreen::AddBarLine() {
    const int x = symbols_.empty()
                      ? kLineStartX
                      : symbols_.back()->GetPos().x + symbols_.back()->Width() + kBarLineGap;
    const int y =
        line_ < static_cast<int>(barLineY_.size()) ? barLineY_[static_cast<std::size_t>(line_)] : 0;
    // A bar line has pitch -1 and adds nothing to sounds_.
    auto bar = MakeRef<NoteSprite>(POINT{x, y}, kBarLineType, -1, line_);
    bar->SetPicture(LoadBitmapPicture("takt", true, 2, true));
    symbols_.push_back(bar);
    AddChild(bar);
    position_ = 0;
}

// Keeps the two lists in step: a bar line has no sound, so it takes none away. The local reference
// holds the sprite until its kind has been asked for.
void NutyScreen::RemoveLastSymbol() {
    if (symbols_.empty()) return;
    const RefPtr<NoteSprite> last = symbols_.back();
    symbols_.pop_back();
    RemoveChild(last.get());
    if (!last->IsBarLine() && !sounds_.empty()) sounds_.pop_back();
}

// Values 0, 1 and 2 give measures of 4, 6 and 8 eighths, that is 2/4, 3/4 and 4/4. Any other value
// leaves the present signature in place.
void NutyScreen::SetTimeSignature(int t) {
    if (t < 0 || t > 2) return;
    for (const RefPtr<StateSprite>& s : signatures_) {
        s->SetState(t);
        BringToFront(s.get());
    }
    signature_ = t;
    capacity_ = 2 * t + 4;
}

void NutyScreen::PointerAt(const NoteSprite& symbol) {
    if (!pointer_) return;
    pointer_->SetPos(POINT{symbol.GetPos().x, LineTop(symbol.Line())});
}

// Symbols and sounds stay, so the same tune can be played again from its start.
void NutyScreen::EndPlayback() {
    playing_ = false;
    next_ = 0;
    soundCount_ = 0;
    remaining_ = 0;
    if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
    if (pointer_) SendToBack(pointer_.get());
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
}

void NutyScreen::NutyControl(int command) {
    switch (command) {
        case 0:
            if (symbols_.empty() || playing_) return;
            // The first symbol is started here and not by the timer, so next_ begins at 1 while
            // soundCount_ still points at sound 0.
            PointerAt(*symbols_.front());
            if (pointer_) BringToFront(pointer_.get());
            next_ = 1;
            soundCount_ = 0;
            playing_ = true;
            remaining_ = NoteTicks(symbols_.front()->Type());
            if (!sounds_.empty()) sounds_.front()->Play();
            if (SceneHost* host = TheSceneHost())
                host->AddTimerRepeating(this, kPlaybackPeriodMs, 0);
            return;
        case 1:
            if (playing_) EndPlayback();
            return;
        case 2:
            ClearNotes();
            return;
        case 3:
            UndoNote();
            return;
        default:
            return;
    }
}

// Holds the current symbol until remaining_ runs out, then starts the next. soundCount_ skips bar
// lines: after note, note, bar line, note, the last symbol has index 3 but sound 2. If the tune
// was cleared during play, the count is 0 and playback ends here.
void NutyScreen::OnTimer(int, int) {
    if (!playing_) return;
    if (remaining_ > 0) {
        --remaining_;
        return;
    }
    const int count = static_cast<int>(symbols_.size());
    while (next_ < count && symbols_[static_cast<std::size_t>(next_)]->IsBarLine()) ++next_;
    if (next_ < count) {
        const NoteSprite& symbol = *symbols_[static_cast<std::size_t>(next_)];
        PointerAt(symbol);
        ++soundCount_;
        if (soundCount_ < static_cast<int>(sounds_.size()))
            sounds_[static_cast<std::size_t>(soundCount_)]->Play();
        remaining_ = NoteTicks(symbol.Type());
    }
    ++next_;
    if (next_ >= count) EndPlayback();
}

void NutyScreen::ClearNotes() {
    while (!symbols_.empty()) RemoveLastSymbol();
    sounds_.clear();
    for (const RefPtr<StateSprite>& s : signatures_) s->SetState(3);
    // AddNote refuses symbols while this is -1, until SetTimeSignature is called again.
    signature_ = -1;
    capacity_ = 2;
    position_ = 0;
    line_ = 0;
}

// Takes off one note or rest, together with the bar line it completed. With capacity 4 and two
// symbols of length 2, the bar line had set position_ to 0; removing it restores 4, and 4 - 2 = 2
// leaves room for one more such symbol.
void NutyScreen::UndoNote() {
    if (symbols_.empty()) return;
    if (symbols_.back()->IsBarLine()) {
        RemoveLastSymbol();
        position_ = capacity_;
    }
    if (!symbols_.empty()) {
        const int type = symbols_.back()->Type();
        RemoveLastSymbol();
        position_ = std::max(0, position_ - NoteLength(type));
    }
    if (!symbols_.empty()) {
        // Returns to the line above when the first symbol of a line was undone.
        line_ = symbols_.back()->Line();
    } else {
        position_ = 0;
        signature_ = -1;
        capacity_ = 2;
        line_ = 0;
    }
}

// Expects a list whose first item is itself a list holding the time signature, followed by pairs
// of type and pitch. Playback stops before the old tune is cleared, so the timer cannot run on
// into the new symbols. An empty list leaves the staff bare.
void NutyScreen::LoadMelody(int i) {
    NutyControl(1);
    ClearNotes();
    const RegistryValueList melody = config_.GetList(Printed("\\TROVIK\\NUTY\\Kol_%02d", i));
    if (melody.empty()) return;
    SetTimeSignature(ListInt(ListList(melody, 0), 0, -1));
    for (std::size_t k = 1; k < melody.size(); ++k) {
        const RegistryValueList pair = ListList(melody, k);
        AddNoteAtPitch(ListInt(pair, 0, -1), ListInt(pair, 1, -1), false);
    }
}

// Reverses ShapeOfType when noteCursors_ is 8. With 20 shapes, 3 of them for colours, type 0 has
// shape 16, and 20 - 8 - 3 - 16 + 7 leads back to 0.
int NutyScreen::TypeOfShape(Cursor& cursor, int shape) const {
    if (shape == 0) return -1;
    const int type = ShapeCount(cursor) - noteCursors_ - colourCursors_ - shape + 7;
    return type >= 0 && type < kNoteTypeCount ? type : -1;
}

int NutyScreen::ShapeOfType(Cursor& cursor, int type) const {
    return ShapeCount(cursor) - colourCursors_ - type - 1;
}

void NutyScreen::OnLButtonUp(Cursor& cursor) {
    Screen::OnLButtonUp(cursor);
    const int shape = cursor.GetShape();
    if (shape != 0 && signature_ >= 0) {
        const int type = TypeOfShape(cursor, shape);
        if (type >= 0) AddNote(type, cursor.GetPos().y - kDropLift, false);
    }
    // Reset whether or not the symbol was accepted, so nothing stays on the pointer.
    cursor.SetShape(0);
}

void NutyScreen::Start() {
    Screen::Start();
    if (RefPtr<ProgramCursor> cursor = CurrentCursorRef()) cursor->SetShape(0);
}

// Writes notes and rests as pairs such as {1,5}, replacing the old file. Bar lines are left out,
// since AddNote makes them again from the lengths; the time signature is not written either.
void NutyScreen::WriteAuthoringFile() {
    const std::string path = StateFilePath(kNutyAuthoringFile);
    if (path.empty()) return;
    std::ofstream out(path, std::ios::trunc);
    if (!out) return;
    out << "{ ";
    for (const RefPtr<NoteSprite>& s : symbols_)
        if (!s->IsBarLine()) out << "{" << s->Type() << "," << s->Pitch() << "}, ";
    out << " }\n";
}

void NutyScreen::Stop() {
    if (playing_) EndPlayback();
    // Has to come before symbols_ is cleared, or the file would hold no pairs.
    if (setupMode_) WriteAuthoringFile();
    Screen::Stop();
    symbols_.clear();
    sounds_.clear();
}

void NoteTypeButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    if (NutyScreen* screen = ComposerOf(this)) cursor.SetShape(screen->ShapeOfType(cursor, type_));
}

void NutyControlButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    if (NutyScreen* screen = ComposerOf(this)) screen->NutyControl(command_);
}

void MelodyButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    if (NutyScreen* screen = ComposerOf(this)) screen->LoadMelody(melody_);
}

RefPtr<NutyScreen> BuildNutyScreen(Registry& config) {
    // Set first because "BackButton" below is read without a full path.
    config.SetCurrentSection(kNutySection);
    SetModuleFolder("NUTY");
    auto screen = MakeRef<NutyScreen>(config, SceneAppWidth(), SceneAppHeight());
    // The constructor has already added the signature sprites and the pointer, so the background
    // follows them in the child order; SetTimeSignature and playback bring them to the front.
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back.bmp"))
        screen->AddChild(back);

    const std::vector<POINT> notes = PointList(config, "\\TROVIK\\NUTY\\NutyPos");
    for (int i = 0; i < 8 && i < static_cast<int>(notes.size()); ++i) {
        // Files are named by the fraction of a whole note: type 2 has value 4 and uses "1_4_", and
        // its rest, type 6, uses "pauza_1_4_".
        const int value = 1 << (i % 4);
        const bool rest = i >= 4;
        const char* frames = rest ? "przyciski\\pauza_1_%01d_" : "przyciski\\1_%01d_";
        const char* sound = rest ? "przyciski\\pauza_1_%01d.wav" : "przyciski\\1_%01d.wav";
        screen->AddChild(Dressed(MakeRef<NoteTypeButton>(notes[static_cast<std::size_t>(i)], i),
                                 Printed(frames, value), Printed(sound, value)));
    }
    const std::vector<POINT> signatures = PointList(config, "\\TROVIK\\NUTY\\TaktyPos");
    for (int i = 0; i < 3 && i < static_cast<int>(signatures.size()); ++i)
        screen->AddChild(
            Dressed(MakeRef<TimeSignatureButton>(signatures[static_cast<std::size_t>(i)], i),
                    Printed("przyciski\\%01d4_", i + 2), Printed("przyciski\\%01d4.wav", i + 2)));

    if (config.GetInt("BackButton", 0) == 1) {
        screen->AddChild(MakeBackButton(kExitPos, 2));
    } else {
        screen->AddChild(MakeMenuButton(kExitPos, 1, false, true));
    }
    screen->AddChild(MakeHelpButton(kHelpPos, true, "nuty"));

    const std::vector<String> names = TextList(config, "\\TROVIK\\NUTY\\przyciskiNames");
    const std::vector<POINT> places = PointList(config, "\\TROVIK\\NUTY\\przyciskiPos");
    const std::vector<String> voices = TextList(config, "\\TROVIK\\NUTY\\przyciskiSounds");
    // The index is the command passed to NutyControl, so the registry must list play, stop, clear
    // and undo in that order. A fifth button would have no effect there.
    for (std::size_t i = 0; i < names.size() && i < places.size(); ++i) {
        const String sound =
            i < voices.size() ? Printed("przyciski\\%s.wav", voices[i].c_str()) : String();
        screen->AddChild(Dressed(MakeRef<NutyControlButton>(places[i], static_cast<int>(i)),
                                 Printed("przyciski\\%s", names[i].c_str()), sound));
    }
    const std::vector<POINT> trees = PointList(config, "\\TROVIK\\NUTY\\choinkiPos");
    const std::vector<String> treeNames = TextList(config, "\\TROVIK\\NUTY\\choinkiNames");
    // The index is also the melody number, so the fourth tree loads Kol_03. A tree without a
    // listed name is still made, but has no voice.
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const String sound =
            i < treeNames.size() ? Printed("przyciski\\%s.wav", treeNames[i].c_str()) : String();
        screen->AddChild(Dressed(MakeRef<MelodyButton>(trees[i], static_cast<int>(i)),
                                 String("przyciski\\choinka_"), sound));
    }
    return screen;
}

RefPtr<Screen> NutyModule::BuildScreen() { return BuildNutyScreen(config_); }
