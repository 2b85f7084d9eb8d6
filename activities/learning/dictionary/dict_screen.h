#pragma once
// The picture dictionary: a scrolling list of words on the left; clicking a
// word shows its entry (keyword and description pictures, optionally a
// film), says the word and plays a short tune.

#include <vector>

#include "activities/learning/dictionary/dict_words.h"
#include "engine/config/registry.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

inline constexpr char kDictSection[] = "\\TROVIK\\DICT";
inline constexpr int kDictRowHeight = 23;
inline constexpr int kDictRows = 13;

// The visible rows of the word list, one text picture each.
class DictWordList : public Picture {
  public:
    DictWordList(int rows, const String& face, int size, int weight, COLORREF normalColour,
                 COLORREF highlightColour);

    void SetWords(std::vector<DictWord> words);
    // The first visible word: i, kept between 0 and the word count minus the rows.
    void ScrollTo(int i);
    void Select(int i);

    // Rebuilds the row texts when they are out of date, then draws row r at
    // (0, 23 r) from the point.
    void Draw(POINT at) override;
    void GetSize(int* width, int* height) override;
    // All row texts are ready.
    bool IsReady() override;

    int Rows() const { return rows_; }
    int First() const { return first_; }
    int Selected() const { return selected_; }
    int WordCount() const { return static_cast<int>(words_.size()); }
    const std::vector<DictWord>& Words() const { return words_; }
    bool IsDirty() const { return dirty_; }
    const std::vector<RefPtr<TextPicture>>& RowTexts() const { return rowTexts_; }
    void RebuildRows();

  private:
    int rows_;
    int first_ = 0;
    int selected_ = 0;
    bool dirty_ = true;
    String face_;
    int size_;
    int weight_;
    COLORREF normalColour_;
    COLORREF highlightColour_;
    std::vector<RefPtr<TextPicture>> rowTexts_;
    std::vector<DictWord> words_;
};

class DictSprite;

// "DictList": the list; a click on a word shows its entry once the shown
// entry is ready.
class DictList : public PictureSprite {
  public:
    DictList(POINT pos, RefPtr<DictWordList> list);
    void OnLButtonDown(Cursor& cursor) override;
    const RefPtr<DictWordList>& List() const { return list_; }

  private:
    RefPtr<DictWordList> list_;
};

// Scrolls the list named "DictList" by its step when pressed.
class DictScrollButton : public Button {
  public:
    DictScrollButton(POINT pos, int step) : Button(pos), step_(step) {}
    void OnLButtonDown(Cursor& cursor) override;
    int Step() const { return step_; }

  private:
    int step_;
};

// "DictSprite": its state is the shown entry minus one. A new entry is
// accepted only after the shown one has been up for "CounterDelay" updates.
class DictSprite : public StateSpriteBase {
  public:
    static constexpr int kBase = 1;
    static constexpr int kStateCount = 24;

    // Reads its keys from the dictionary's section.
    DictSprite(POINT pos, Registry& config);
    ~DictSprite() override;

    RefPtr<Picture> GetPicture() override { return picture_; }
    int StateCount() override { return kStateCount; }
    // Stops the sounds of the shown entry and shows entry base + state.
    void SetState(int state) override;
    int GetState() override { return entry_ - kBase; }
    void Update() override;
    void Stop() override;

    bool IsEntryReady() const { return ready_; }
    int Entry() const { return entry_; }
    const RefPtr<Sound>& WordSound() const { return word_; }
    const RefPtr<Sound>& Tune() const { return tune_; }

  private:
    void StopEntrySounds();

    int entry_ = kBase;
    bool ready_ = false;
    int counter_ = 0;
    RefPtr<Picture> picture_;
    RefPtr<Sound> word_;
    RefPtr<Sound> tune_;

    POINT descOffset_;
    POINT keywordOffset_;
    bool useFilm_;
    POINT filmOffset_;
    int wordVolume_;
    bool tuneSample_;
    bool loop_;
    int counterDelay_;
};

// The dictionary's screen, built with "\TROVIK\DICT" as the current section.
RefPtr<Screen> BuildDictScreen(Registry& config);

// Its Start does nothing; its Advance answers the exit code.
class DictModule : public ScreenModule {
  public:
    explicit DictModule(Registry& config) : ScreenModule("DICT"), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
