#pragma once
// The note composer: a staff of three lines on which the child writes a tune
// by dropping notes and rests, plays it back with a pointer walking over the
// notes, and loads prepared melodies.

#include <vector>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/scene/timer_client.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

inline constexpr char kNutySection[] = "\\TROVIK\\NUTY";
inline constexpr int kNoteTypeCount = 8;  // 0..3 notes, 4..7 rests
inline constexpr int kBarLineType = 8;
inline constexpr int kTopPitch = 13;
inline constexpr int kPlaybackPeriodMs = 365;
inline constexpr char kNutyAuthoringFile[] = "c:\\nuty.dat";

// In eighths: 8, 4, 2, 1 for notes and rests alike.
int NoteLength(int type);
// Timer periods a symbol holds after it starts: 7, 3, 1 or 0.
int NoteTicks(int type);
// Which picture of a note fits the pitch: 1 to 5.
int NoteVariant(int pitch);

// One written symbol.
class NoteSprite : public PictureSprite {
  public:
    NoteSprite(POINT pos, int type, int pitch, int line)
        : PictureSprite(pos), type_(type), pitch_(pitch), line_(line) {}
    int Type() const { return type_; }
    int Pitch() const { return pitch_; }
    int Line() const { return line_; }
    bool IsBarLine() const { return type_ == kBarLineType; }
    int Width();

  private:
    int type_;
    int pitch_;
    int line_;
};

class NutyScreen : public Screen, public TimerClient {
  public:
    // Reads the layout keys; makes the time-signature sprites and the pointer.
    NutyScreen(Registry& config, int width, int height);
    RefCounted* CountedObject() override { return this; }

    // -1 when the point is off the current line's staff; else the pitch,
    // and the point's y moves to the pitch's place.
    int PitchFromPoint(POINT& p) const;
    void AddNote(int type, int y, bool newLine);
    void AddNoteAtPitch(int type, int pitch, bool newLine);
    void AddBarLine();
    void SetTimeSignature(int t);
    // 0 play, 1 stop, 2 clear, 3 undo.
    void NutyControl(int command);
    void ClearNotes();
    void UndoNote();
    void LoadMelody(int i);
    // The type a carried cursor shape stands for; -1 for none.
    int TypeOfShape(Cursor& cursor, int shape) const;
    int ShapeOfType(Cursor& cursor, int type) const;

    void OnTimer(int elapsedMs, int value) override;
    void OnLButtonUp(Cursor& cursor) override;
    void Start() override;
    void Stop() override;

    const std::vector<RefPtr<NoteSprite>>& Symbols() const { return symbols_; }
    const std::vector<RefPtr<Sound>>& Sounds() const { return sounds_; }
    const std::vector<RefPtr<StateSprite>>& TimeSignatureSprites() const { return signatures_; }
    const RefPtr<PictureSprite>& Pointer() const { return pointer_; }
    int CurrentLine() const { return line_; }
    int TimeSignature() const { return signature_; }
    int MeasurePosition() const { return position_; }
    int Capacity() const { return capacity_; }
    bool IsPlaying() const { return playing_; }
    int NextIndex() const { return next_; }
    int SoundsPlayed() const { return soundCount_; }

  private:
    int LineTop(int line) const;
    int StepSum(int count) const;
    int StaffHeight() const;
    // Takes the last symbol away from the screen and the list (and its sound).
    void RemoveLastSymbol();
    void EndPlayback();
    void PointerAt(const NoteSprite& symbol);
    void WriteAuthoringFile();

    Registry& config_;
    std::vector<int> lineTops_;
    std::vector<int> steps_;
    std::vector<String> pictureNames_;
    std::vector<String> soundNames_;
    std::vector<int> barLineY_;
    int noteCursors_;
    int colourCursors_;
    bool setupMode_;

    std::vector<RefPtr<NoteSprite>> symbols_;
    std::vector<RefPtr<Sound>> sounds_;
    std::vector<RefPtr<StateSprite>> signatures_;
    RefPtr<PictureSprite> pointer_;
    int line_ = 0;
    int signature_ = -1;
    int position_ = 0;
    int capacity_ = 2;
    bool playing_ = false;
    int next_ = 0;
    int soundCount_ = 0;
    int remaining_ = 0;
};

// Turns the pointer into the note of its type while pressed.
class NoteTypeButton : public HoverCountButton {
  public:
    NoteTypeButton(POINT pos, int type) : HoverCountButton(pos, 100), type_(type) {}
    void OnLButtonDown(Cursor& cursor) override;
    int Type() const { return type_; }

  private:
    int type_;
};

// Pressed like the others; the time signature comes from the melodies.
class TimeSignatureButton : public HoverCountButton {
  public:
    TimeSignatureButton(POINT pos, int signature)
        : HoverCountButton(pos, 100), signature_(signature) {}
    int Signature() const { return signature_; }

  private:
    int signature_;
};

class NutyControlButton : public HoverCountButton {
  public:
    NutyControlButton(POINT pos, int command) : HoverCountButton(pos, 100), command_(command) {}
    void OnLButtonDown(Cursor& cursor) override;
    int Command() const { return command_; }

  private:
    int command_;
};

class MelodyButton : public HoverCountButton {
  public:
    MelodyButton(POINT pos, int melody) : HoverCountButton(pos, 100), melody_(melody) {}
    void OnLButtonDown(Cursor& cursor) override;
    int Melody() const { return melody_; }

  private:
    int melody_;
};

// The composer's screen, with "\TROVIK\NUTY" current and "NUTY" the module folder.
RefPtr<NutyScreen> BuildNutyScreen(Registry& config);

class NutyModule : public ScreenModule {
  public:
    NutyModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
