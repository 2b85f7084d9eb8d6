/*
 * Declares a board game driven by a timer: OnTimer forwards to Tick, and mouse and keyboard input
 * arrive through the Screen overrides. The board is one vector of plain records, and the frog
 * refers to the record under it by index, so both have to be changed together. Sprites, pictures,
 * sounds and displays are held through RefPtr, while the registry is held by plain reference and
 * must outlive the screen. Read-only getters show the state to other code, and two mutable ones
 * let it change the objects and the frog directly.
 */
#pragma once
// The frog game's board: rows of moving objects over a river, the frog that
// jumps from row to row, and the equation it builds on the way. The board
// is rebuilt with new numbers after every solved equation.

#include <vector>

#include "activities/learning/frog_arithmetic/sound_sequence.h"
#include "activities/learning/frog_arithmetic/zaba_displays.h"
#include "activities/learning/frog_arithmetic/zaba_level.h"
#include "engine/config/registry.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/screen.h"
#include "framework/scene/timer_client.h"
#include "framework/widgets/picture_sprite.h"

// Arithmetic modes.
enum ZabaMode { kZabaAdd = 0, kZabaMultiply = 1, kZabaSubtract = 2, kZabaDivide = 3 };

// Copies of this record share one sprite, since copying the RefPtr copies the reference and not
// the picture. The numeric fields, however, belong to each copy, so a change made to a copy must
// be written back to the vector.
struct ZabaObject {
    RefPtr<PictureSprite> sprite;
    int dx = 0;
    int dy = 0;
    int row = 0;
    // Starts at -1 rather than 0, so that zero can still be told apart from a number that was not
    // set.
    int number = -1;
    int kind = kZabaPlatform;
    bool solid = false;
    // Vanishing platforms.
    int countdown = 0;
    int frame = 0;
    int period = 0;
    // +1 vanishing, -1 coming back.
    int direction = 1;
    int pause = 0;
};

// The frog keeps an index into the screen's objects_, not a pointer. The index survives growth of
// the vector, but it goes stale when objects are removed, reordered or cleared.
struct ZabaFrog {
    RefPtr<PictureSprite> sprite;
    int targetX = 0;
    int targetY = 0;
    int dx = 0;
    int dy = 0;
    int row = 0;
    // The object it stands on; -1 for none.
    int object = -1;
    int offset = 0;
    int objectWidth = 0;
};

class ZabaScreen : public Screen, public TimerClient {
  public:
    // The mode is a plain int, so a ZabaMode value converts without a cast: kZabaSubtract arrives
    // as 2.
    ZabaScreen(Registry& config, int mode, int lastLevel);
    ~ZabaScreen() override;

    void SetDisplays(RefPtr<LivesDisplay> lives, RefPtr<ScoreDisplay> score);
    void SetUpLevel(int level);

    // Elapsed time is ignored: a late timer call still advances the game by one Tick, not by a
    // longer step.
    void OnTimer(int /*elapsedMs*/, int /*value*/) override { Tick(); }
    // Gives code that holds only the TimerClient side a way to the reference count of the same
    // object.
    RefCounted* CountedObject() override { return this; }
    void Stop() override;

    void Tick();
    void OnLButtonDown(Cursor& cursor) override;
    void OnKeyDown(int virtualKey) override;
    void JumpTo(POINT p);
    void Jump();
    void LoseOrFinish();
    void AutoPlay();
    void Reset();

    // The voice slot.
    void Speak(const char* wavName);

    const std::vector<ZabaObject>& Objects() const { return objects_; }
    // This is the live vector. Adding to it may move the elements and invalidate references to
    // them, and the index held in the frog is not adjusted.
    std::vector<ZabaObject>& MutableObjects() { return objects_; }
    const ZabaFrog& Frog() const { return frog_; }
    ZabaFrog& MutableFrog() { return frog_; }
    // These three getters return borrowed pointers, which are null while the member is unset.
    EquationDisplay* Equation() const { return equation_.get(); }
    LivesDisplay* Lives() const { return lives_.get(); }
    ScoreDisplay* Score() const { return score_.get(); }
    const RefPtr<SoundSequence>& Sequence() const { return sequence_; }
    const RefPtr<Sound>& Voice() const { return voice_; }
    // The operand and result rows are slots 0, 1 and 2 of numberRows_; a slot that was not filled
    // reads as -1000.
    int FirstOperandRow() const { return numberRows_[0]; }
    int SecondOperandRow() const { return numberRows_[1]; }
    int ResultRow() const { return numberRows_[2]; }
    int StartRow() const { return startRow_; }
    int LargestRow() const { return largestRow_; }
    int Answer() const { return answer_; }
    bool AnswerPending() const { return answerPending_; }
    bool Solved() const { return solved_; }
    int Dying() const { return dying_; }
    int JumpTimer() const { return jumpTimer_; }
    int Direction() const { return direction_; }
    int Level() const { return level_; }
    bool KillOnWrap() const { return killOnWrap_; }

  private:
    bool Blocked();
    bool HelpShown();
    void AddObject(ZabaObject object);
    void MakeNumberRows(int row);
    int DrawNumber(int rowIndex, int itemIndex);
    // Moves by (dx, dy); true when it left the screen and came back.
    bool MoveObject(ZabaObject& object);
    bool MoveFrog(bool riding);
    void RunVanishing(ZabaObject& object);
    void MoveBoard();
    // The frog's y when it stands on the object.
    int StandingY(const ZabaObject& object);
    void PlaceOnObject(const ZabaObject& object, bool vertical, bool horizontal);
    // Takes an index where PlaceOnObject takes the object itself, because an index can be kept in
    // the frog while objects_ grows and a reference cannot.
    void AttachFrog(int index, bool vertical, bool horizontal);
    void ShowFrogPicture(const RefPtr<Picture>& picture);
    bool MoveToward();
    void Land();
    void Die();
    // Being const, it can only return its result; storing that in answer_ is left to the caller.
    int Compute() const;
    void PlaySequence(RefPtr<SoundSequence> sequence);
    void GameOver();
    RefPtr<Picture> OpenFrogClip(int n);
    RECT FrogRect();
    int FrogWidth();
    int FrogHeight();

    Registry& config_;
    int mode_;
    int lastLevel_;
    int level_ = 1;
    ZabaLevel settings_;
    std::vector<ZabaObject> objects_;
    ZabaFrog frog_;
    // Uses -1 for none, because 0 is the index of the first object.
    int startObject_ = -1;
    int startRow_ = 0;
    int largestRow_ = 0;
    // The filler lies far from row 0, where the frog and the objects start by default, so an
    // unfilled slot does not match them.
    int numberRows_[3] = {-1000, -1000, -1000};
    int numberRowCount_ = 0;
    int randoms_[5] = {0, 0, 0, 0, 0};
    int randomMax_ = 0;
    // Starts at 1 because an integer division by 0 is undefined, while a division by 1 changes
    // nothing.
    int divisor_ = 1;

    int jumpTimer_ = 0;
    int direction_ = 0;
    int first_ = 0;
    int second_ = 0;
    int answer_ = 0;
    // Kept apart from answer_, since a result such as 5 - 5 = 0 is valid and zero cannot stand for
    // no answer.
    bool answerPending_ = false;
    bool solved_ = false;
    int dying_ = 0;
    bool killOnWrap_ = false;
    int idle_ = 0;
    int autoDirection_ = 1;
    bool rebuilding_ = false;
    bool timerRunning_ = false;

    int footHeight_ = 0;
    int footWidth_ = 0;
    int skokDelay_ = 0;
    int dyingTicks_ = 2;
    POINT barPos_{0, 0};

    RefPtr<Picture> standing_;
    RefPtr<Picture> flying_;
    RefPtr<Picture> jumping_;
    RefPtr<Picture> falling_;
    RefPtr<FrameList> vanishLeft_;
    RefPtr<FrameList> vanishRight_;
    RefPtr<Sound> jumpSound_;
    RefPtr<Sound> fallSound_;
    RefPtr<Sound> voice_;
    RefPtr<SoundSequence> sequence_;

    RefPtr<LivesDisplay> lives_;
    RefPtr<ScoreDisplay> score_;
    RefPtr<EquationDisplay> equation_;
};
