/*
 * Builds and runs a picture dictionary: a scrolling word list beside an entry with pictures, an
 * optional film and two sounds. A press on DictList is turned into a word index, highlighted in
 * the DictWordList, and passed as a word number to the DictSprite, which loads and plays that
 * entry. List, scroll buttons and entry find each other by name in the current screen. After each
 * choice the entry refuses another until its update counter has run out.
 */
#include "activities/learning/dictionary/dict_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/pictures/app_fonts.h"
#include "engine/video/video_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr int kListWidth = 100;
constexpr int kListHeight = 298;
constexpr int kFilmReadAheadMs = 5000;
constexpr int kMusicVolume = 87;

String Numbered(const char* format, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}

// The element of that name in the current screen.
RefPtr<Sprite> FindInCurrentScreen(const char* name) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    return screen ? screen->FindByName(name) : nullptr;
}

}  // namespace

DictWordList::DictWordList(int rows, const String& face, int size, int weight,
                           COLORREF normalColour, COLORREF highlightColour)
    : rows_(rows),
      face_(face),
      size_(size),
      weight_(weight),
      normalColour_(normalColour),
      highlightColour_(highlightColour) {}

// Like ScrollTo and Select, only marks the rows as stale; the next Draw rebuilds them once,
// however many changes came before it.
void DictWordList::SetWords(std::vector<DictWord> words) {
    words_ = std::move(words);
    dirty_ = true;
}

void DictWordList::ScrollTo(int i) {
    // With 50 words and 10 rows first_ stays within 0 to 40. The outer max wins when there are
    // fewer words than rows, so the result is 0, not negative.
    first_ = std::max(0, std::min(i, WordCount() - rows_));
    dirty_ = true;
}

void DictWordList::Select(int i) {
    selected_ = i;
    dirty_ = true;
}

// Makes text pictures for the visible words only. selected_ is a word index, not a row, so the
// highlight moves with its word when the list scrolls.
void DictWordList::RebuildRows() {
    rowTexts_.clear();
    const int shown = std::min(rows_, WordCount() - first_);
    for (int r = 0; r < shown; ++r) {
        const int index = first_ + r;
        const COLORREF colour = index == selected_ ? highlightColour_ : normalColour_;
        rowTexts_.push_back(MakeRef<TextPicture>(
            CreateFontWithFace(size_, face_.c_str(), weight_, 0),
            words_[static_cast<std::size_t>(index)].word, colour, 0u, SIZE{0, 0}));
    }
    dirty_ = false;
}

void DictWordList::Draw(POINT at) {
    if (dirty_) RebuildRows();
    for (std::size_t r = 0; r < rowTexts_.size(); ++r)
        rowTexts_[r]->Draw(POINT{at.x, at.y + kDictRowHeight * static_cast<LONG>(r)});
}

// The size is fixed and does not depend on how many rows are filled.
void DictWordList::GetSize(int* width, int* height) {
    *width = kListWidth;
    *height = kListHeight;
}

bool DictWordList::IsReady() {
    bool ready = true;
    // IsReady stands before ready so that each text is asked, even after one has said no.
    for (const RefPtr<TextPicture>& text : rowTexts_) ready = text->IsReady() && ready;
    return ready;
}

DictList::DictList(POINT pos, RefPtr<DictWordList> list)
    : PictureSprite(pos), list_(std::move(list)) {
    SetName("DictList");
    SetPicture(list_);
}

// Row height decides the word: if kDictRowHeight were 30, a press 65 below the top with First() at
// 4 would give 65 / 30 + 4 = 6.
void DictList::OnLButtonDown(Cursor& cursor) {
    const int dy = cursor.GetPos().y - GetPos().y;
    // Division rounds toward zero, so without this test a press just above the list would count as
    // its first row.
    if (dy < 0) return;
    const int row = dy / kDictRowHeight + list_->First();
    if (row >= list_->WordCount()) return;
    RefPtr<Sprite> found = FindInCurrentScreen("DictSprite");
    auto* entry = static_cast<DictSprite*>(found.get());
    // Returns before Select, so the highlight never moves to a word whose entry is not shown.
    if (!entry || !entry->IsEntryReady()) return;
    list_->Select(row);
    entry->SetState(list_->Words()[static_cast<std::size_t>(row)].number - 1);
}

// Steps past either end are harmless, since ScrollTo clamps the new first row.
void DictScrollButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<Sprite> found = FindInCurrentScreen("DictList");
    if (auto* list = static_cast<DictList*>(found.get()))
        list->List()->ScrollTo(list->List()->First() + step_);
}

// Reads its options by relative keys, so the dictionary section must be current when the sprite is
// made.
DictSprite::DictSprite(POINT pos, Registry& config)
    : StateSpriteBase(pos),
      descOffset_(config.GetPoint("DictDescOffset", POINT{-250, -95})),
      keywordOffset_(config.GetPoint("DictPos", POINT{0, 0})),
      useFilm_(config.GetInt("UseAvi", 0) != 0),
      filmOffset_(config.GetPoint("DictAviPos", POINT{0, 0})),
      wordVolume_(config.GetInt("Sound1Vol", 0)),
      tuneSample_(config.GetInt("MusWav", 0) != 0),
      loop_(config.GetInt("Loop", 0) != 0),
      counterDelay_(config.GetInt("CounterDelay", 1)) {
    SetName("DictSprite");
}

DictSprite::~DictSprite() { StopEntrySounds(); }

void DictSprite::StopEntrySounds() {
    if (word_) word_->Stop(0);
    if (tune_) tune_->Stop(0);
}

// The state is an offset from kBase, and callers pass the word number less one, so word 1 shows
// entry kBase itself. Each call reloads pictures and sounds and closes the sprite to new choices
// until Update reopens it.
void DictSprite::SetState(int state) {
    ready_ = false;
    counter_ = 0;
    // The old sounds are stopped while word_ and tune_ still point to them; both are replaced
    // below.
    StopEntrySounds();
    entry_ = kBase + state;

    std::vector<RefPtr<Picture>> parts;
    // A picture that does not load is left out, and the entry is shown with the remaining parts.
    if (RefPtr<Picture> desc = LoadPicture(Numbered("gfx\\dict\\%03d_dsc.bmp", entry_).c_str(), 0))
        parts.push_back(MakeRef<OffsetPicture>(descOffset_, desc));
    if (RefPtr<Picture> kwd = LoadPicture(Numbered("gfx\\dict\\%03d_kwd.bmp", entry_).c_str(), 0))
        parts.push_back(MakeRef<OffsetPicture>(keywordOffset_, kwd));
    if (useFilm_) {
        // The film number is padded to two digits, the others to three: entry 7 uses "07.av" but
        // "007_dsc.bmp".
        auto film = MakeRef<ThreadedVideoPicture>(Numbered("gfx\\dict\\%02d.av", entry_).c_str(),
                                                  false, false, 0, kFilmReadAheadMs);
        if (film->Movie()) {
            // The group starts it when it is first drawn.
            film->Prepare();
            parts.push_back(MakeRef<OffsetPicture>(filmOffset_, film));
        }
    }
    // With no part loaded the sprite is left without a picture, rather than showing the previous
    // entry's.
    picture_ = nullptr;
    if (!parts.empty()) {
        auto group = MakeRef<PictureGroup>(parts.front(), 0);
        for (std::size_t i = 1; i < parts.size(); ++i) group->Add(parts[i], 0);
        picture_ = group;
    }

    // A volume setting of 0 means the default of 100, so it cannot be used to mute the word.
    word_ = MakeRef<StreamSound>(Numbered("wav\\dict\\%03d_snd.wav", entry_).c_str(),
                                 wordVolume_ != 0 ? wordVolume_ : 100);
    const String tune = Numbered("wav\\dict\\%03d_mus.wav", entry_);
    if (tuneSample_) {
        tune_ = MakeRef<SampleSound>(tune.c_str(), 100);
    } else {
        tune_ = MakeRef<StreamSound>(tune.c_str(), 100);
    }
    tune_->Play();
    word_->Play();
    if (loop_) word_->SetLoop(0, -1);
}

// Counts updates, not time: with a delay of 3, the third update after a choice makes the entry
// ready.
void DictSprite::Update() {
    if (ready_) return;
    // A delay below 1 still lets the next choice in after one update.
    if (++counter_ >= counterDelay_) {
        counter_ = 0;
        ready_ = true;
    }
}

void DictSprite::Stop() {
    StopEntrySounds();
    StateSpriteBase::Stop();
}

RefPtr<Screen> BuildDictScreen(Registry& config) {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\dict\\back.bmp"))
        screen->AddChild(back);
    // Has to precede the config reads below, including those in the DictSprite constructor,
    // because their keys are relative.
    config.SetCurrentSection(kDictSection);

    const String face = config.GetString("Font", "Times New Roman");
    auto list = MakeRef<DictWordList>(
        kDictRows, face, config.GetInt("FontSize", 23), config.GetInt("FontWeight", 700),
        static_cast<COLORREF>(config.GetInt("FontColorNormal", 37119)),
        static_cast<COLORREF>(config.GetInt("FontColorHi", 261620)));
    list->SetWords(LoadDictWords());
    list->ScrollTo(0);

    if (config.GetInt("UpDownEnable", 1) == 1) {
        auto up = MakeRef<DictScrollButton>(config.GetPoint("UpPos", POINT{198, 108}), -1);
        up->SetFrameList(LoadButtonFrames("gfx\\dict\\up", true));
        screen->AddChild(up);
        auto down = MakeRef<DictScrollButton>(config.GetPoint("DownPos", POINT{198, 335}), 1);
        down->SetFrameList(LoadButtonFrames("gfx\\dict\\down", true));
        screen->AddChild(down);
    }
    screen->AddChild(MakeRef<DictList>(config.GetPoint("DictListPos", POINT{18, 125}), list));

    const POINT exitPos = config.GetPoint("ExitPos", POINT{530, 435});
    if (config.GetInt("BackButton", 0) != 0) {
        screen->AddChild(MakeBackButton(exitPos, 2));
    } else {
        screen->AddChild(MakeMenuButton(exitPos, 1, false, true));
    }
    const POINT helpPos = config.GetPoint("HelpPos", POINT{300, 435});
    // The position (0, 0) turns help off, both button and overlay; a zero in just one coordinate
    // does not.
    if (helpPos.x != 0 || helpPos.y != 0) {
        screen->AddChild(MakeHelpButton(helpPos, true, "dict"));
        AddHelpOverlay(*screen, "dict");
    }
    if (config.GetInt("BackMusic", 1) == 1) {
        const String music = ModuleMusicName(config, "DICT");
        if (!music.IsEmpty()) screen->SetMusicSound(music.c_str(), kMusicVolume, true);
    }

    // The entry is added to the screen before its first word is set. That first SetState starts
    // the sounds at once, while the screen is still being built.
    auto entry = MakeRef<DictSprite>(POINT{0, 0}, config);
    screen->AddChild(entry);
    // Without words there is no first entry: the screen shows none.
    if (list->WordCount() > 0) entry->SetState(list->Words().front().number - 1);
    return screen;
}

RefPtr<Screen> DictModule::BuildScreen() {
    ApplyAlias(config_);
    return BuildDictScreen(config_);
}
