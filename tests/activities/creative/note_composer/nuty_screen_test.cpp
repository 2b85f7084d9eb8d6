/*
 * Drives the screen on which a child writes a tune: notes are carried from buttons to one of three
 * staffs, measures are closed by bar lines, and the tune can be played, undone, cleared or loaded.
 * The fixture supplies pictures of fixed sizes and a configuration with round positions, so every
 * expected coordinate can be worked out. Tests open the screen and mostly load a melody first,
 * because no note is accepted before there is a time signature. They then read the symbols and the
 * sounds; bar lines are among the symbols but have no sound, so the two lists differ in length.
 * Playback moves only when a test calls the timer.
 */
#include "activities/creative/note_composer/nuty_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "activities/creative/note_composer/register.h"
#include "engine/display/surface.h"
#include "engine/pictures/surface_picture.h"
#include "framework/app/program_cursor.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "platform/kernel/state_folder.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Notes follow each other without a gap, so this is also the distance from one note to the next:
// 60, 100, 140.
constexpr int kNoteWidth = 40;
// With its gap of 5 a bar line takes 9 pixels of the line.
constexpr int kBarWidth = 4;
// The distance between two pitches; it has to match LineFiverPositions below.
constexpr int kStep = 5;
// The y of pitch 0 on each staff, the same numbers as LinePositions. Pitches count downwards, so
// pitch 3 on the first staff is at 50 + 5 * 3 = 65.
constexpr int kTop[] = {50, 150, 250};
// The first entry of NutyPos; the button of type t is 40 * t pixels further right.
constexpr POINT kNoteButton0{10, 400};

// The y of a pitch on a line.
int PitchY(int line, int pitch) { return kTop[line] + kStep * pitch; }

// Opens the composing screen over generated pictures and lists what has been written on it.
class NutyTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutPicture("gfx\\nuty\\back", 640, 480, [](int, int) { return 0u; });
        // Types 0 to 3 are notes with five pictures each, of which the pitch picks one. The rests,
        // 4 to 7, have a single picture, and type 8 is the bar line.
        for (int type = 0; type < 4; ++type)
            for (int v = 1; v <= 5; ++v)
                PutPicture("gfx\\nuty\\n" + std::to_string(type) + "_" + std::to_string(v), kNoteWidth, 30);
        for (int type = 4; type < 8; ++type) PutPicture("gfx\\nuty\\r" + std::to_string(type), kNoteWidth, 30);
        PutPicture("gfx\\nuty\\takt", kBarWidth, 60);
        for (int i = 0; i < 4; ++i) PutPicture("gfx\\nuty\\takt_0" + std::to_string(i), 20, 40);
        PutPicture("gfx\\nuty\\wskaznik", 10, 10);
        for (const char* b :
             {"1_1_", "1_2_", "1_4_", "1_8_", "pauza_1_1_", "pauza_1_2_", "pauza_1_4_",
              "pauza_1_8_", "24_", "34_", "44_", "play", "stop", "clear", "undo", "choinka_"})
            PutButton(std::string("gfx\\nuty\\przyciski\\") + b, 30, 30);
        // In a Kol list the first pair holds the time signature (0 is 2/4, 2 is 4/4) and each
        // further pair is a type and a pitch. Melodies 1 and 2 are thus empty pages in 2/4 and
        // 4/4, which the tests use to set a signature without any notes.
        Config(
            "[NUTY]\n"
            "NutyPos = {{10, 400}, {50, 400}, {90, 400}, {130, 400}, {170, 400}, {210, 400}, {250, "
            "400}, {290, 400}}\n"
            "TaktyPos = {{10, 340}, {50, 340}, {90, 340}}\n"
            "Taktowanie = {{20, 50}, {20, 150}, {20, 250}}\n"
            "LinePositions = {50, 150, 250}\n"
            "LineFiverPositions = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}\n"
            "NAMES = {\"n0\", \"n1\", \"n2\", \"n3\", \"r4\", \"r5\", \"r6\", \"r7\", \"takt\"}\n"
            "DzwiekiNames = {\"s0\", \"s1\", \"s2\", \"s3\", \"p4\", \"p5\", \"p6\", \"p7\"}\n"
            "TaktLine = {45, 145, 245}\n"
            "przyciskiNames = {\"play\", \"stop\", \"clear\", \"undo\"}\n"
            "przyciskiPos = {{400, 10}, {440, 10}, {480, 10}, {520, 10}}\n"
            "przyciskiSounds = {\"a\", \"b\", \"c\", \"d\"}\n"
            "choinkiPos = {{560, 10}}\n"
            "choinkiNames = {\"tree\"}\n"
            "Cursor = 8\n"
            "Kol_00 = {{0, 0}, {2, 3}, {2, 5}, {1, 0}}\n"
            "Kol_01 = {{0, 0}}\n"
            "Kol_02 = {{2, 0}}\n"
            "Kol_03 = {{2, 0}, {2, 3}, {6, 9}, {1, 13}}\n");
        // The pointer with its shape 0 and eight note shapes.
        auto shapes = MakeRef<FrameList>(MakeRef<BoxPicture>(5, 5, 1));
        // Nine shapes in all. They are handed out from the end: type 0 takes shape 8 and type 7
        // takes shape 1.
        for (int i = 1; i <= 8; ++i) shapes->Add(MakeRef<BoxPicture>(5, 5, 1 + i));
        cursor_.picture_ = shapes;
    }
    void TearDown() override {
        // The screen is stopped while the fixture is still whole. A test that has stopped its
        // screen itself sets host_.screen_ to null, so that it is not stopped twice.
        if (host_.screen_) host_.screen_->Stop();
        host_.screen_ = nullptr;
        ActivityScene::TearDown();
    }
    NutyScreen& Open() {
        screen_ = BuildNutyScreen(config_);
        Show(screen_);
        return *screen_;
    }
    // Stands in for the timer, so playback runs without waiting. 365 is also the interval that
    // playback asks for.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) screen_->OnTimer(365, 0);
    }
    // The symbols as (type, pitch, line, x).
    std::vector<std::vector<int>> Written() {
        std::vector<std::vector<int>> out;
        for (const RefPtr<NoteSprite>& s : screen_->Symbols())
            out.push_back({s->Type(), s->Pitch(), s->Line(), s->GetPos().x});
        return out;
    }
    // The names as the screen keeps them, such as "s210.wav"; the log of played sounds has the
    // folder in front.
    std::vector<std::string> SoundNames() {
        std::vector<std::string> out;
        for (const RefPtr<Sound>& s : screen_->Sounds()) out.push_back(s->FileName().Str());
        return out;
    }
    // Keeps the order of the screen's children, so an index here is the order in which the buttons
    // were added.
    template <class T>
    std::vector<T*> Buttons() {
        std::vector<T*> out;
        for (const RefPtr<Sprite>& child : screen_->Children())
            if (auto* b = dynamic_cast<T*>(child.get())) out.push_back(b);
        return out;
    }

    RefPtr<NutyScreen> screen_;
};

TEST(NoteComposer, LengthsTicksAndVariants) {
    // Counted in eighths: whole 8, half 4, quarter 2, eighth 1, and the same again for the rests.
    const int lengths[] = {8, 4, 2, 1, 8, 4, 2, 1};
    // The periods a symbol is held after the one in which it starts, one less than its length. The
    // ninth value is the bar line's, which takes no time.
    const int ticks[] = {7, 3, 1, 0, 7, 3, 1, 0, 0};
    for (int t = 0; t < 8; ++t) EXPECT_EQ(NoteLength(t), lengths[t]) << t;
    for (int t = 0; t < 9; ++t) EXPECT_EQ(NoteTicks(t), ticks[t]) << t;
    // Pitch 0 has variant 1, pitches 1 to 5 variant 2, 6 to 11 variant 3, 12 variant 4 and 13
    // variant 5.
    const int variants[] = {1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 5};
    for (int p = 0; p <= 13; ++p) EXPECT_EQ(NoteVariant(p), variants[p]) << p;
}

TEST_F(NutyTest, PitchFromPoint) {
    Open();
    // A hit is rounded to the nearest step and the point is moved onto it: 52 is 2 below the top
    // and goes back to pitch 0, 53 is 3 below and goes on to pitch 1 at 55. Off the staff the
    // result is -1 and the point stays as it was. There is no rounding above the top, so 49
    // already misses.
    struct Case {
        int y, pitch, snapped;
    } cases[] = {
        {49, -1, 49},   {50, 0, 50},    {52, 0, 50},    {53, 1, 55},
        {117, 13, 115}, {120, -1, 120}, {122, -1, 122}, {123, -1, 123},
    };
    for (const Case& c : cases) {
        POINT p{60, c.y};
        EXPECT_EQ(screen_->PitchFromPoint(p), c.pitch) << c.y;
        EXPECT_EQ(p.y, c.snapped) << c.y;
    }
}

TEST_F(NutyTest, ScreenLayout) {
    Open();
    // Building the screen also switches the module folder and the current section, from which its
    // sounds and keys are read.
    EXPECT_EQ(GetModuleFolder(), "NUTY");
    EXPECT_EQ(config_.CurrentSection(), "\\TROVIK\\NUTY\\");
    const auto notes = Buttons<NoteTypeButton>();
    ASSERT_EQ(notes.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(notes[static_cast<std::size_t>(i)]->Type(), i);
        EXPECT_EQ(notes[static_cast<std::size_t>(i)]->GetPos().x, 10 + 40 * i);
    }
    RefPtr<Sound> quarterName = notes[2]->FindStateEntry(1);
    ASSERT_TRUE(quarterName);
    // The sound takes its name from the button's picture without the last underscore: "1_4_"
    // becomes "1_4.wav".
    EXPECT_EQ(quarterName->FileName(), "przyciski\\1_4.wav");
    EXPECT_EQ(notes[7]->FindStateEntry(1)->FileName(), "przyciski\\pauza_1_8.wav");
    const auto signatures = Buttons<TimeSignatureButton>();
    ASSERT_EQ(signatures.size(), 3u);
    EXPECT_EQ(signatures[2]->FindStateEntry(1)->FileName(), "przyciski\\44.wav");
    const auto controls = Buttons<NutyControlButton>();
    ASSERT_EQ(controls.size(), 4u);
    EXPECT_EQ(controls[3]->Command(), 3);
    EXPECT_EQ(controls[1]->FindStateEntry(1)->FileName(), "przyciski\\b.wav");
    ASSERT_EQ(Buttons<MelodyButton>().size(), 1u);
    auto* menu = dynamic_cast<ExitButton*>(Find("MenuButton").get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Code(), 1);
    EXPECT_EQ(menu->GetPos().x, 270);
    EXPECT_EQ(menu->GetPos().y, 422);
    EXPECT_EQ(Find("HelpButton")->GetPos().x, 197);
    ASSERT_EQ(screen_->TimeSignatureSprites().size(), 3u);
    // State 3 is that of a signature not in use; the chosen one changes to state 0.
    EXPECT_EQ(screen_->TimeSignatureSprites()[0]->GetState(), 3);
    EXPECT_EQ(screen_->TimeSignature(), -1);
    // Children are drawn from front to back of the list, so the first one disappears under the
    // background.
    EXPECT_EQ(screen_->Children().front().get(), screen_->TimeSignatureSprites()[0].get())
        << "hidden under the background";
}

TEST_F(NutyTest, DroppingANote) {
    Open();
    // The third button, type 2: 10 + 2 * 40 + 5 = 95, five pixels inside its corner.
    const POINT quarterButton{kNoteButton0.x + 2 * 40 + 5, kNoteButton0.y + 5};
    // No time signature: nothing is written.
    Drag(quarterButton, POINT{300, PitchY(0, 3) + 25});
    EXPECT_TRUE(screen_->Symbols().empty());
    EXPECT_EQ(cursor_.GetShape(), 0);

    screen_->LoadMelody(1);
    EXPECT_EQ(screen_->TimeSignature(), 0);
    // Four eighths, the length of a 2/4 measure.
    EXPECT_EQ(screen_->Capacity(), 4);
    EXPECT_EQ(screen_->TimeSignatureSprites()[1]->GetState(), 0);
    MoveMouse(quarterButton);
    CurrentScreen().OnLButtonDown(cursor_);
    // Nine shapes and K = 0 give 9 - 0 - 2 - 1 = 6.
    EXPECT_EQ(cursor_.GetShape(), 6) << "F - K - type - 1";
    // The note is taken to lie 25 pixels above the pointer. Here the pointer is at 65 + 25 + 1 =
    // 91, which gives 66 on the staff and is rounded to pitch 3 at 65.
    MoveMouse(POINT{300, PitchY(0, 3) + 25 + 1});
    CurrentScreen().OnLButtonUp(cursor_);
    EXPECT_EQ(cursor_.GetShape(), 0);
    // The x of the drop does not matter: the note goes to the next free place, 60, and not to 300.
    ASSERT_EQ(Written(), (std::vector<std::vector<int>>{{2, 3, 0, 60}}));
    EXPECT_EQ(screen_->Symbols()[0]->GetPos().y, PitchY(0, 3));
    // The name is made of the type's "s2" and 13 - pitch in two digits: 13 - 3 = 10.
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"s210.wav"});
    EXPECT_EQ(screen_->MeasurePosition(), 2);

    // A drop off the staff adds nothing; a rest sits at the seventh step.
    Drag(quarterButton, POINT{300, kTop[0] - 1 + 25});
    Drag(quarterButton, POINT{300, kTop[0] + 80 + 25});
    EXPECT_EQ(screen_->Symbols().size(), 1u);
    const POINT eighthRest{kNoteButton0.x + 7 * 40 + 5, kNoteButton0.y + 5};
    Drag(eighthRest, POINT{300, PitchY(0, 9) + 25});
    ASSERT_EQ(screen_->Symbols().size(), 2u);
    EXPECT_EQ(screen_->Symbols()[1]->Pitch(), 9);
    // The rest remembers pitch 9 but is drawn at 50 + 7 * 5 = 85, and its sound carries no pitch.
    EXPECT_EQ(screen_->Symbols()[1]->GetPos().y, kTop[0] + 7 * kStep);
    EXPECT_EQ(screen_->Symbols()[1]->GetPos().x, 60 + kNoteWidth);
    EXPECT_EQ(SoundNames().back(), "p7.wav");
}

TEST_F(NutyTest, ANoteCarriedWithTheProgramsPointerStaysUntilItIsDropped) {
    // The program's own pointer: the arrow, its clips and the eight note
    // shapes ("\TROVIK\NUTY\Cursor"), drawn every frame as the main window does.
    RefPtr<ProgramCursor> pointer = MakeProgramCursor(config_, 640, 480);
    Open();
    screen_->LoadMelody(1);
    // One frame as the program runs it: the pointer moves, the screen hears of it and updates,
    // then the pointer draws itself, which is where an animated pointer could change its shape.
    auto frame = [&](POINT at) {
        pointer->MoveTo(at);
        CurrentScreen().OnMouseMove(*pointer);
        CurrentScreen().Update();
        pointer->Draw();
    };
    const POINT quarterButton{kNoteButton0.x + 2 * 40 + 5, kNoteButton0.y + 5};
    frame(quarterButton);
    CurrentScreen().OnLButtonDown(*pointer);
    const int carried = pointer->GetShape();
    EXPECT_NE(carried, 0);
    // Comes down from 300 to 100 in steps of 20, and the next line ends at 95, so the carried
    // shape has to outlast many frames.
    for (int y = 300; y > PitchY(0, 4) + 25; y -= 20) frame(POINT{300, y});
    frame(POINT{300, PitchY(0, 4) + 25});
    EXPECT_EQ(pointer->GetShape(), carried);
    CurrentScreen().OnLButtonUp(*pointer);
    EXPECT_EQ(Written(), (std::vector<std::vector<int>>{{2, 4, 0, 60}}));
    EXPECT_EQ(pointer->GetShape(), 0);
}

TEST_F(NutyTest, EveryButtonCarriesItsOwnNotePointerWhateverTheColourPointers) {
    // The program's shapes: arrow, second arrow, three clips, the note
    // pointers (the one of type v is "nuta_kursor_0(7 - v)"), then the colour
    // pointers, which exist only with "\TROVIK\MIX\Cursor".
    const char* const mixes[] = {"", "[MIX] Cursor = 1 ColoursCount = 2",
                                 "[MIX] Cursor = 0 ColoursCount = 2"};
    for (const char* mix : mixes) {
        SCOPED_TRACE(mix);
        // Config adds to what is there, so the keys of the mix before are set back to zero first.
        Config("[MIX] Cursor = 0 ColoursCount = 0");
        Config(mix);
        RefPtr<ProgramCursor> pointer = MakeProgramCursor(config_, 640, 480);
        // The screen of the mix before is stopped before a new one takes its place.
        if (screen_) screen_->Stop();
        Open();
        for (int type = 0; type < kNoteTypeCount; ++type) {
            SCOPED_TRACE(type);
            screen_->LoadMelody(2);  // an empty page in 4/4
            pointer->MoveTo(POINT{kNoteButton0.x + type * 40 + 5, kNoteButton0.y + 5});
            CurrentScreen().OnMouseMove(*pointer);
            CurrentScreen().OnLButtonDown(*pointer);
            // The note shapes begin at 5 and run backwards: type 0 is shape 12, type 7 is shape 5.
            // Colour pointers come after them and must not shift the count.
            EXPECT_EQ(pointer->GetShape(), 5 + 7 - type);
            pointer->MoveTo(POINT{300, PitchY(0, 4) + 25});
            CurrentScreen().OnMouseMove(*pointer);
            for (int frame = 0; frame < 3; ++frame) pointer->Draw();
            CurrentScreen().OnLButtonUp(*pointer);
            ASSERT_FALSE(screen_->Symbols().empty());
            EXPECT_EQ(screen_->Symbols()[0]->Type(), type);
        }
    }
}

TEST_F(NutyTest, MeasuresAndBarLines) {
    struct Case {
        const char* what;
        std::vector<int> types;
        std::vector<int> written;  // the types on the staff afterwards
        // The eighths already used in the open measure; it returns to 0 as soon as a bar line
        // closes it.
        int position;
    } cases[] = {
        {"a whole after a quarter is refused", {2, 0}, {2}, 2},
        {"a half after a quarter is refused", {2, 1}, {2}, 2},
        {"two quarters fill the measure", {2, 2}, {2, 2, 8}, 0},
        {"a half fills it", {1}, {1, 8}, 0},
        {"eighths", {3, 3, 2, 3}, {3, 3, 2, 8, 3}, 1},
        {"a whole never fits 2/4", {0}, {}, 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on an empty 2/4 page, whose measure holds 4. In the "eighths" case 1 +
        // 1 + 2 = 4 closes the measure, and the last eighth opens the next at position 1.
        screen_->LoadMelody(1);
        for (int t : c.types) screen_->AddNoteAtPitch(t, 4, false);
        std::vector<int> types;
        for (const RefPtr<NoteSprite>& s : screen_->Symbols()) types.push_back(s->Type());
        EXPECT_EQ(types, c.written);
        EXPECT_EQ(screen_->MeasurePosition(), c.position);
        for (std::size_t i = 0; i < screen_->Symbols().size(); ++i) {
            const NoteSprite& s = *screen_->Symbols()[i];
            if (!s.IsBarLine()) continue;
            // A bar line is written only after a note has filled the measure, so there is always a
            // symbol before it.
            const NoteSprite& before = *screen_->Symbols()[i - 1];
            // After a note at 60 the bar line stands at 60 + 40 + 5 = 105. Its y is TaktLine's and
            // not the staff's top.
            EXPECT_EQ(s.GetPos().x, before.GetPos().x + kNoteWidth + 5);
            EXPECT_EQ(s.GetPos().y, 45);
            EXPECT_EQ(s.Pitch(), -1);
        }
    }
}

TEST_F(NutyTest, AFullLineCarriesTheUnfinishedMeasure) {
    Open();
    screen_->LoadMelody(2);  // 4/4
    // Quarters and eighths until the line is full: 60 + 40 per note, a bar
    // line (9 pixels with its gap) after every four quarters.
    int added = 0;
    while (screen_->CurrentLine() == 0 && added < 40) {
        // Mixes eighths and quarters so that the line fills up in the middle of a measure. The
        // pitch follows added, which counts calls and not symbols. The limit of 40 ends the loop
        // if the line never changes.
        screen_->AddNoteAtPitch(added % 3 == 0 ? 3 : 2, added % 14, false);
        ++added;
    }
    ASSERT_EQ(screen_->CurrentLine(), 1);
    const auto& symbols = screen_->Symbols();
    std::size_t firstOnLine1 = 0;
    while (symbols[firstOnLine1]->Line() == 0) ++firstOnLine1;
    EXPECT_TRUE(symbols[firstOnLine1 - 1]->IsBarLine())
        << "the first line ends with its last full measure";
    // Carried notes are laid out afresh from the start of the second staff, with the same pitch at
    // a new height.
    int x = 60;
    int eighths = 0;
    for (std::size_t i = firstOnLine1; i < symbols.size(); ++i) {
        EXPECT_EQ(symbols[i]->GetPos().x, x);
        EXPECT_EQ(symbols[i]->GetPos().y, PitchY(1, symbols[i]->Pitch()));
        x += kNoteWidth;
        eighths += NoteLength(symbols[i]->Type());
    }
    EXPECT_GE(symbols.size() - firstOnLine1, 2u) << "carried notes and the new one";
    // A 4/4 measure is 8 eighths, so whatever stands on the new line must agree with the position
    // in the open measure.
    EXPECT_EQ(screen_->MeasurePosition(), eighths % 8);
    // Carrying must neither lose nor double a sound: one for each symbol that is not a bar line.
    EXPECT_EQ(screen_->Sounds().size(),
              static_cast<std::size_t>(std::count_if(
                  symbols.begin(), symbols.end(), [](const auto& s) { return !s->IsBarLine(); })));
    EXPECT_EQ(symbols.back()->Pitch(), (added - 1) % 14) << "the new note keeps its pitch";

    // The third line, once full, takes nothing more.
    for (int i = 0; i < 200; ++i) screen_->AddNoteAtPitch(3, 1, false);
    // 200 eighths of 40 pixels are far more than two staffs can hold, so the last staff is
    // certainly full.
    EXPECT_EQ(screen_->CurrentLine(), 2);
    const std::size_t full = screen_->Symbols().size();
    screen_->AddNoteAtPitch(3, 1, false);
    EXPECT_EQ(screen_->Symbols().size(), full);
}

TEST_F(NutyTest, PlaybackWalksOverTheNotes) {
    Open();
    screen_->LoadMelody(0);  // 2/4: quarter, quarter, bar, half, bar
    // 2 + 2 eighths close the first measure and the half closes the second, so three notes make
    // five symbols.
    ASSERT_EQ(Written().size(), 5u);
    // From here on the log holds only what playback sounds.
    activitySound_.played_.clear();
    // The commands follow przyciskiNames: 0 is play, 1 stop, 2 clear, 3 undo.
    screen_->NutyControl(0);
    EXPECT_TRUE(screen_->IsPlaying());
    EXPECT_EQ(host_.timers_.size(), 1u);
    EXPECT_EQ(host_.timers_[0].intervalMs, 365);
    EXPECT_EQ(screen_->Pointer()->GetPos().x, 60);
    EXPECT_EQ(screen_->Pointer()->GetPos().y, kTop[0]);
    // The last child is drawn on top, which is how the pointer becomes visible.
    EXPECT_EQ(screen_->Children().back().get(), screen_->Pointer().get());
    // The first note sounds when play is pressed, before any tick.
    EXPECT_EQ(activitySound_.played_, std::vector<std::string>{"wav\\NUTY\\s210.wav"});

    Ticks(1);  // the quarter holds one period
    EXPECT_EQ(activitySound_.played_.size(), 1u);
    Ticks(1);
    EXPECT_EQ(activitySound_.played_.back(), "wav\\NUTY\\s208.wav");
    EXPECT_EQ(screen_->Pointer()->GetPos().x, 100);
    Ticks(2);  // past the bar line at once
    EXPECT_EQ(activitySound_.played_.back(), "wav\\NUTY\\s113.wav");
    EXPECT_EQ(screen_->SoundsPlayed(), 2);
    // The half is held for three periods. With the fourth tick the tune has taken 8, one for each
    // eighth.
    Ticks(3);
    EXPECT_TRUE(screen_->IsPlaying());
    Ticks(1);  // only the closing bar line is left
    EXPECT_FALSE(screen_->IsPlaying());
    EXPECT_TRUE(host_.timers_.empty());
    // Back to the front of the list, hidden under the background again.
    EXPECT_EQ(screen_->Children().front().get(), screen_->Pointer().get());
    EXPECT_EQ(activitySound_.played_.size(), 3u);

    // Stop while playing.
    screen_->NutyControl(0);
    screen_->NutyControl(1);
    EXPECT_FALSE(screen_->IsPlaying());
    EXPECT_TRUE(host_.timers_.empty());
    // Stopping rewinds, so the next play begins with the first note.
    EXPECT_EQ(screen_->NextIndex(), 0);
    // Nothing plays without symbols.
    screen_->ClearNotes();
    screen_->NutyControl(0);
    EXPECT_FALSE(screen_->IsPlaying());
}

TEST_F(NutyTest, UndoAndClear) {
    Open();
    screen_->LoadMelody(0);
    // Undo after a bar line takes the note before it too.
    screen_->UndoNote();
    // The closing bar line and the half are gone; two quarters and their bar line remain.
    EXPECT_EQ(Written().size(), 3u);
    // The measure before is still full and closed, so the next note would open a new one.
    EXPECT_EQ(screen_->MeasurePosition(), 0);
    EXPECT_EQ(screen_->Sounds().size(), 2u);
    screen_->UndoNote();  // bar line and the second quarter
    EXPECT_EQ(Written(), (std::vector<std::vector<int>>{{2, 3, 0, 60}}));
    // With the bar line gone the first measure is open again and holds one quarter, two eighths.
    EXPECT_EQ(screen_->MeasurePosition(), 2);
    EXPECT_EQ(screen_->TimeSignature(), 0);
    screen_->UndoNote();
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(screen_->TimeSignature(), -1) << "back to no time signature";
    screen_->UndoNote();  // nothing left: nothing happens

    screen_->LoadMelody(0);
    // The clear button.
    Click(POINT{480 + 5, 10 + 5});
    EXPECT_TRUE(screen_->Symbols().empty());
    EXPECT_TRUE(screen_->Sounds().empty());
    // Clearing also drops the signature, so notes are refused until one is chosen or a melody is
    // loaded.
    EXPECT_EQ(screen_->TimeSignature(), -1);
    EXPECT_EQ(screen_->CurrentLine(), 0);
    for (const auto& s : screen_->TimeSignatureSprites()) EXPECT_EQ(s->GetState(), 3);
    // The tree button loads melody 0.
    Click(POINT{560 + 5, 10 + 5});
    EXPECT_EQ(Written().size(), 5u);
}

// The symbols show through their top-left pixel's colour, so that the
// staff lines run on behind them.
TEST_F(NutyTest, WrittenSymbolsAreKeyedOnTheirTopLeftPixel) {
    // Only the corner pixel differs, so a key taken from any other place would have another
    // colour.
    const auto corner = [](int x, int y) { return x == 0 && y == 0 ? 0xFF00FFu : 0x102030u; };
    // Just the pictures that melody 3 needs: type 2 at pitch 3 is variant 2, rest 6 has one
    // picture, and type 1 at pitch 13 is variant 5.
    PutPicture("gfx\\nuty\\n2_2", kNoteWidth, 30, corner);
    PutPicture("gfx\\nuty\\r6", kNoteWidth, 30, corner);
    PutPicture("gfx\\nuty\\n1_5", kNoteWidth, 30, corner);
    Open();
    screen_->LoadMelody(3);
    int notes = 0;
    for (const RefPtr<NoteSprite>& s : screen_->Symbols()) {
        if (s->IsBarLine()) continue;
        ++notes;
        auto* picture = dynamic_cast<SurfacePicture*>(s->GetPicture().get());
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetSurface(), nullptr);
        // Compared with the raw pixel, since the key is in the surface's own format and not an RGB
        // value.
        EXPECT_EQ(picture->ColourKey(),
                  static_cast<long>(ReadRawSurfacePixel(*picture->GetSurface(), POINT{0, 0})))
            << "type " << s->Type();
        EXPECT_NE(picture->ColourKey(),
                  static_cast<long>(ReadRawSurfacePixel(*picture->GetSurface(), POINT{5, 5})));
    }
    // Makes sure that the loop checked all three symbols and did not pass over an empty page.
    EXPECT_EQ(notes, 3);
}

TEST_F(NutyTest, SetupModeWritesTheTuneWhenTheScreenStops) {
    // Added to the fixture's section, whose other keys stay as they are.
    Config("[NUTY]\nSetupMode = 1\n");
    Open();
    screen_->LoadMelody(3);
    const std::string path = StateFilePath(kNutyAuthoringFile);
    // A file left from an earlier run must not pass for this one's result.
    std::remove(path.c_str());
    screen_->Stop();
    // Keeps TearDown from stopping the screen a second time.
    host_.screen_ = nullptr;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Only type and pitch are written: the signature's pair and the bar line that closes the
    // measure are left out. Every pair is followed by a comma, the last one too.
    EXPECT_EQ(text, "{ {2,3}, {6,9}, {1,13},  }\n");
    EXPECT_TRUE(screen_->Symbols().empty());
}

TEST_F(NutyTest, TheModuleKindIsRegisteredForTheFactory) {
    // The list of makers is shared by the whole program, so it is emptied before and after.
    TheModuleMakers().Clear();
    RegisterNoteComposerModules(config_);
    Config("M = {61}\n");
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    // The factory returns the module inside a LoadingWrapper, so the real one has to be taken out
    // first.
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    auto* nuty = dynamic_cast<NutyModule*>(wrapper->Wrapped().get());
    ASSERT_NE(nuty, nullptr);
    EXPECT_EQ(nuty->Name(), "nutki");
    EXPECT_EQ(nuty->Advance(2, 0), 2);
    RefPtr<Screen> screen = nuty->CreateScreen();
    ASSERT_TRUE(screen);
    EXPECT_NE(dynamic_cast<NutyScreen*>(screen.get()), nullptr);
    // This screen was never given to the host, so TearDown would not stop it.
    screen->Stop();
    TheModuleMakers().Clear();
}

}  // namespace
