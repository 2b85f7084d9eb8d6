/*
 * Builds a crossword level and lets the player put word pictures on the places of the board.
 * BuildLevelScreen makes one place and one word picture for each record of the level file, in
 * "CrossScreen" and "WordScreen". The player presses a place and a word in either order: the first
 * press makes a choice, the second passes the word to CrossWordSlot::TryDrop. That checks it
 * against the one shared board, writes its letters and adds the filled picture to "UpperScreen".
 * Sprites find each other through these names below the current screen, so the names must match
 * throughout.
 */
#include "activities/games/crossword/crossword.h"

#include <cstdio>
#include <memory>

#include "activities/games/crossword/cross_level.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/animation_description.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/time_base.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr int kBlinkSpeed = 8;

RefPtr<Picture> OrBlank(RefPtr<Picture> picture) {
    // A picture that does not load becomes an empty one of size 0 x 0, so callers can put the
    // result into frame lists without testing for null.
    if (picture) return picture;
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

RefPtr<Screen> Named(const char* name) {
    RefPtr<Screen> current = SceneCurrentScreen();
    if (!current) return nullptr;
    RefPtr<Sprite> found = current->FindByName(name);
    // Null when there is no current screen, when nothing has the name, or when the sprite found is
    // not a Screen.
    return RefPtr<Screen>(dynamic_cast<Screen*>(found.get()));
}

// The chosen place, or null.
CrossWordSlot* ChosenSlot() {
    // The first match is enough, because a press on a place does nothing while another is chosen.
    // The pointer returned holds no reference, so callers that go on to change the sprite take
    // their own.
    RefPtr<Screen> places = Named("CrossScreen");
    if (!places) return nullptr;
    for (const RefPtr<Sprite>& child : places->Children())
        if (auto* slot = dynamic_cast<CrossWordSlot*>(child.get()); slot && slot->State() == kCrossChosen) return slot;
    return nullptr;
}

CrossWordPicture* ChosenPicture() {
    RefPtr<Screen> words = Named("WordScreen");
    if (!words) return nullptr;
    for (const RefPtr<Sprite>& child : words->Children())
        if (auto* word = dynamic_cast<CrossWordPicture*>(child.get()); word && word->GetState() == kCrossChosen)
            return word;
    return nullptr;
}

void Hide(PictureSpriteBase& sprite) {
    // The sprite stays a child of its screen: TryDrop counts the children to see whether the level
    // is solved, and CrossReset shows them again.
    sprite.SetShowPicture(false);
    sprite.SetActive(false);
}

void BringToFrontOf(const char* screenName, Sprite* sprite) {
    if (RefPtr<Screen> screen = Named(screenName)) screen->BringToFront(sprite);
}

RefPtr<Sound> Preloaded(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

}  // namespace

RefPtr<Picture> MakeBlinkPicture(RefPtr<Picture> a, RefPtr<Picture> b) {
    auto frames = MakeRef<FrameList>(std::move(a));
    frames->Add(std::move(b));
    auto clock = MakeRef<FrameClock>(kBlinkSpeed, 0, false);
    // The range 0 to 1 covers both pictures, so the clock alternates between them.
    clock->AddFrameRange(0, 1);
    return MakeRef<IndexedPicture>(frames, clock);
}

CrossLetterTable::CrossLetterTable() {
    for (int d = 0; d < 2; ++d) {
        for (int length = kCrossMinLength; length <= kCrossMaxLength; ++length) {
            char name[40];
            // Lengths 3 to 15 are stored at 0 to 12, across words in the first row and down words
            // in the second.
            auto& frames = frames_[static_cast<size_t>(d)][static_cast<size_t>(length - kCrossMinLength)];
            for (int i = 0; i < 2; ++i) {
                // The length is written as one hexadecimal digit: 12 letters across give
                // "H_c1.bmp" and "H_c2.bmp", 15 letters down "V_f1.bmp" and "V_f2.bmp".
                std::snprintf(name, sizeof name, "gfx\\cross\\%c_%x%d.bmp", d == 0 ? 'H' : 'V', length, i + 1);
                frames[static_cast<size_t>(i)] = OrBlank(LoadPicture(name, 0));
            }
            frames[2] = MakeBlinkPicture(frames[0], frames[1]);
        }
    }
}

RefPtr<Picture> CrossLetterTable::Frame(char direction, int length, int state) const {
    // Tested before the subtraction, since a length of 2 would give -1 and turn into a huge index
    // in the cast.
    if (length < kCrossMinLength || length > kCrossMaxLength || state < 0 || state > 2) return nullptr;
    return frames_[direction == 'H' ? 0 : 1][static_cast<size_t>(length - kCrossMinLength)][static_cast<size_t>(state)];
}

CrossWordSlot::CrossWordSlot(POINT pos, int column, int row, char direction, int length,
                             RefPtr<CrossLetterTable> table, RefPtr<Screen> upper)
    : PictureSpriteBase(pos),
      column_(column),
      row_(row),
      direction_(direction),
      length_(length),
      table_(std::move(table)),
      upper_(std::move(upper)),
      refusal_(Preloaded("wav\\common\\uuu.wav")),
      success_(Preloaded("wav\\common\\ok.wav")) {}

RefPtr<Picture> CrossWordSlot::GetPicture() { return table_ ? table_->Frame(direction_, length_, state_) : nullptr; }

void CrossWordSlot::OnMouseEnter(Cursor& /*cursor*/) {
    // While a place is chosen the others do not react to the pointer, so the choice stays the only
    // one that stands out.
    if (ChosenSlot()) return;
    state_ = kCrossHover;
    // Places that cross share a cell and so overlap; the one under the pointer is put on top.
    BringToFrontOf("CrossScreen", this);
}

void CrossWordSlot::OnMouseLeave(Cursor& /*cursor*/) {
    // A chosen place keeps its state when the pointer leaves, since the player has to move away to
    // reach a word.
    if (state_ != kCrossChosen) state_ = kCrossNormal;
}

void CrossWordSlot::OnLButtonDown(Cursor& /*cursor*/) {
    if (ChosenSlot()) return;
    CrossWordPicture* word = ChosenPicture();
    if (!word) {
        state_ = kCrossChosen;
        return;
    }
    // Keeps the word alive until its state is set below, whatever the drop does to the screens.
    RefPtr<CrossWordPicture> keep(word);
    if (TryDrop(word->Word(), word->Filled(), word->Direction())) {
        Hide(*word);
        Hide(*this);
    }
    // Done after a refusal too, so the word must be chosen again for another try. After a success
    // it keeps the hidden word from still counting as chosen.
    word->SetState(kCrossNormal);
}

bool CrossWordSlot::TryDrop(const String& word, const RefPtr<Picture>& picture, char direction) {
    CrossBoard& board = TheCrossBoard();
    const bool across = direction_ == 'H';
    // The place knows only its direction and length, not which word belongs there. Any word that
    // matches both and agrees with the letters already on the board is accepted, so the order of
    // placing can matter. A refusal leaves the board untouched.
    if (direction != direction_ || static_cast<int>(word.Str().size()) != length_ ||
        !board.Fits(column_, row_, across, word)) {
        if (refusal_) refusal_->Play();
        return false;
    }
    board.Write(column_, row_, across, word);
    ++board.placed;
    RefPtr<Screen> places = Named("CrossScreen");
    // Places already filled are hidden but remain children, so this compares with the number of
    // words in the level: with 8 places, the eighth accepted word starts the success animation.
    if (places && board.placed == static_cast<int>(places->Children().size())) {
        if (RefPtr<ProgramCursor> cursor = CurrentCursorRef()) cursor->SetShape(3);
        if (success_) success_->Play();
        if (RefPtr<Screen> current = SceneCurrentScreen()) {
            RefPtr<Sprite> anim = current->FindByName("SuccesAnim");
            if (auto* sprite = dynamic_cast<StateSprite*>(anim.get())) sprite->SetState(1);
        }
    }
    if (upper_) {
        // The filled picture goes to the corner of the place, not to where the word picture lay.
        auto filled = MakeRef<PictureSprite>(GetPos());
        filled->SetPicture(picture);
        upper_->AddChild(filled);
    }
    return true;
}

CrossWordPicture::CrossWordPicture(POINT pos, const String& word, const char* base, char direction)
    : Button(pos), word_(word), direction_(direction) {
    auto load = [&](const char* suffix) {
        const String name = ConcatStrings(base, suffix);
        return OrBlank(LoadKeyedPicture(name.c_str(), 2, POINT{0, 0}));
    };
    RefPtr<Picture> normal = load("01.bmp");
    RefPtr<Picture> hover = load("02.bmp");
    // The order is normal, hover and blinking, the same as in CrossLetterTable, because the state
    // selects the frame.
    auto frames = MakeRef<FrameList>(normal);
    frames->Add(hover);
    frames->Add(MakeBlinkPicture(normal, hover));
    SetFrameList(frames);
    filled_ = load("03.bmp");
}

void CrossWordPicture::OnMouseEnter(Cursor& cursor) {
    if (ChosenPicture()) return;
    Button::OnMouseEnter(cursor);
    BringToFrontOf("WordScreen", this);
}

void CrossWordPicture::OnMouseLeave(Cursor& cursor) {
    if (GetState() != kCrossChosen) Button::OnMouseLeave(cursor);
}

void CrossWordPicture::OnLButtonDown(Cursor& cursor) {
    // Once a word is chosen, presses on words do nothing until a place is pressed.
    if (ChosenPicture()) return;
    CrossWordSlot* slot = ChosenSlot();
    if (!slot) {
        Button::OnLButtonDown(cursor);
        return;
    }
    RefPtr<CrossWordSlot> keep(slot);
    // The same drop as in CrossWordSlot::OnLButtonDown with the roles exchanged: here the place
    // was chosen first and goes back to normal whatever the outcome.
    if (slot->TryDrop(word_, filled_, direction_)) {
        Hide(*this);
        Hide(*slot);
    }
    slot->SetState(kCrossNormal);
}

// Left empty so that the release handling of Button does not run and cannot disturb the choice
// made by the press.
void CrossWordPicture::OnLButtonUp(Cursor& /*cursor*/) {}

CrossSuccessSprite::CrossSuccessSprite(POINT pos, RefPtr<FrameList> frames) : StateSprite(pos, false) {
    SetName("SuccesAnim");
    if (frames) SetFrameList(std::move(frames));
}

void CrossSuccessSprite::Update() {
    StateSprite::Update();
    // TryDrop sets state 1 to start the animation; once its frames have finished, the sprite
    // returns to state 0 and can be started again.
    if (frames_ && GetState() != 0 && frames_->IsFinished()) SetState(0);
}

void CrossResetButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    CrossReset();
}

void CrossReset() {
    for (const char* name : {"CrossScreen", "WordScreen"}) {
        if (RefPtr<Screen> screen = Named(name)) {
            for (const RefPtr<Sprite>& child : screen->Children()) {
                // Reverses both steps of Hide for places and words alike.
                child->SetActive(true);
                if (auto* sprite = dynamic_cast<PictureSpriteBase*>(child.get())) sprite->SetShowPicture(true);
            }
        }
    }
    if (RefPtr<Screen> upper = Named("UpperScreen")) upper->RemoveAllChildren();
    // Has to go with the steps above: letters left on the board could refuse words that are shown
    // again, and an old count would spoil the test for a solved level.
    TheCrossBoard().Clear();
}

RefPtr<Screen> CrossModule::BuildLevelScreen(int level) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "gfx\\cross\\%02d\\", level);
    const int w = SceneAppWidth();
    const int h = SceneAppHeight();
    auto root = MakeRef<Screen>(w, h, POINT{0, 0});
    const String back = ConcatStrings(folder, "back.bmp");
    if (RefPtr<PictureSprite> s = MakePictureSprite(POINT{0, 0}, back.c_str())) root->AddChild(s);
    if (RefPtr<PictureSprite> s = MakePictureSprite(POINT{0, 400}, "gfx\\cross\\back.bmp")) root->AddChild(s);

    int mask = kBarHelp | kBarMenu;
    // With levels 1 to 5, level 1 has no previous button and level 5 no next one.
    if (level > FirstLevel()) mask |= kBarPrev;
    if (level < LastLevel()) mask |= kBarNext;
    AddButtonBar(Config(), *root, mask, "cross", 420);

    RefPtr<HelpScreenSprite> help = HelpScreenSprite::Load(POINT{0, 0}, "gfx\\cross\\help.bmp", false);
    if (help) {
        // The button is looked up by name in the root, so this must follow AddButtonBar.
        RefPtr<Sprite> button = root->FindByName("HelpButton");
        root->AddTicker(MakeRef<HelpCondition>(help, RefPtr<StateSprite>(dynamic_cast<StateSprite*>(button.get())),
                                               2));
    }

    auto reset = MakeRef<CrossResetButton>(POINT{300, 420});
    if (RefPtr<FrameList> frames = LoadButtonFrames("gfx\\cross\\reset", true)) reset->SetFrameList(frames);
    AddState(*reset, MakeRef<SampleSound>("wav\\cross\\reset.wav", 100), 1, 0);
    root->AddChild(reset);

    // One table serves all the places, so the letter frames are loaded once per level screen.
    auto table = MakeRef<CrossLetterTable>();
    auto places = MakeRef<Screen>(w, h, POINT{0, 0});
    places->SetName("CrossScreen");
    auto words = MakeRef<Screen>(w, h, POINT{0, 0});
    words->SetName("WordScreen");
    auto upper = MakeRef<Screen>(w, h, POINT{0, 0});
    upper->SetName("UpperScreen");

    String music;
    const String load = ConcatStrings(folder, "load.txt");
    VirtualFileSystem* files = TheFileSystem();
    // Without a file system or a level file the screen is still built, but with no places, words
    // or music.
    std::unique_ptr<Stream> stream = files ? files->OpenRead(load.c_str(), kOpenRead) : nullptr;
    if (stream) {
        StreamCharSource source(*stream);
        const CrossLevel data = ParseCrossLevel(source);
        // The records are complete, so the file is closed before the pictures load. Nothing below
        // may read from source again.
        stream.reset();
        music = data.music;
        root->AddChild(MakeRef<CrossSuccessSprite>(data.successPos, ReadAnimationDescription(folder, "anim")));
        for (const CrossWordRecord& r : data.words) {
            // Cells are 34 pixels apart: column 3, row 2 lies 102 pixels right of the origin and
            // 68 below it.
            const POINT at{data.origin.x + r.column * kCrossCellSize, data.origin.y + r.row * kCrossCellSize};
            places->AddChild(MakeRef<CrossWordSlot>(at, r.column, r.row, r.direction,
                                                    static_cast<int>(r.word.Str().size()), table, upper));
            const String base = ConcatStrings(folder, r.base.c_str());
            words->AddChild(MakeRef<CrossWordPicture>(r.pos, r.word, base.c_str(), r.direction));
        }
        // The board outlives the level screens, so letters and count of an earlier level must go
        // before play starts.
        TheCrossBoard().Clear();
    }
    root->AddChild(places);
    root->AddChild(words);
    root->AddChild(upper);
    if (help) root->AddChild(help);
    if (!music.IsEmpty()) {
        const String wav = ConcatStrings("wav\\", music.c_str());
        root->SetMusic(wav.c_str(), 100, true);
    }
    return root;
}
