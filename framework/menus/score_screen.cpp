/*
 * Builds the score screen from a ScoreTable and handles what the player does on it. Both New...
 * functions choose a badge picture and its place, then share BuildScoreScreen, which adds the
 * background, the badge, a score and a name field for each filled row, and the back button. Names
 * travel back through ScoreNameField, which writes to the table when it loses the keyboard.
 * ScoreTableRequest stores the same arguments so that the screen can be built later.
 */
#include "framework/menus/score_screen.h"

#include <cstdio>

#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound_system.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

// Packs red into the low byte, then green, then blue, the layout of a COLORREF.
constexpr COLORREF Rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

// Streamed sounds stop reading while the screen loads.
class StreamsSuspended {
  public:
    StreamsSuspended() { TheSoundSystem().SuspendStreams(); }
    ~StreamsSuspended() { TheSoundSystem().ResumeStreams(); }
    StreamsSuspended(const StreamsSuspended&) = delete;
    StreamsSuspended& operator=(const StreamsSuspended&) = delete;
};

HFONT RowFont() { return CreateAppFont(0, 18, 700, 0); }

RefPtr<ScoreScreen> BuildScoreScreen(const char* moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                     const char* badge, POINT badgeAt, int newRow, int mode, int backKind) {
    // Lives until the function returns, so the streams resume on whichever path leaves it, after
    // the pictures and sounds below are loaded.
    StreamsSuspended suspended;
    auto screen = MakeRef<ScoreScreen>(table);
    String back("gfx\\");
    back.Append(moduleName ? moduleName : "");
    back.Append("\\score\\back");
    if (RefPtr<PictureSprite> sprite = MakePictureSprite(POINT{0, 0}, back.c_str())) screen->AddChild(sprite);

    const POINT backAt{300, 440};
    RefPtr<Button> backButton;
    if (backKind == 1) {
        backButton = MakeRef<ExitButton>(backAt, 1, 0);
    } else {
        backButton = MakeRef<ScoreBackButton>(backAt);
    }
    backButton->SetFrameList(LoadButtonFrames("gfx\\common\\wyzej", true, -1));
    AddState(*backButton, MakeRef<SampleSound>("wav\\common\\back.wav", 100), 1, -1);
    backButton->PreloadSounds();

    if (badge) {
        if (RefPtr<PictureSprite> sprite = MakeOpenedKeyedSprite(1, badgeAt, badge, 5000)) screen->AddChild(sprite);
    }

    if (table) {
        for (int i = 0; i < table->RowCount(); ++i) {
            // Empty rows get no sprites, yet the row index still sets the height, so a gap in the
            // table would show as a gap on the screen.
            if (table->RowEmpty(i)) continue;
            // Row 0 stands at 98 and row 9 at 98 + 33 * 9 = 395. The name fields are 25 high,
            // which leaves 8 pixels between rows.
            const int y = 98 + 33 * i;
            String name;
            int score = -1;
            table->ReadRow(i, &name, &score);
            auto text = MakeRef<TextPicture>(RowFont(), ScoreText(score, mode), textColour, 0, SIZE{0, 0});
            auto scoreSprite = MakeRef<PictureSprite>(POINT{532, y});
            scoreSprite->SetPicture(text);
            screen->AddChild(scoreSprite);
            // The field whose index equals newRow asks for the keyboard. Passing -1, which Insert
            // answers for a score that did not enter, matches no row and leaves all names
            // unfocused.
            screen->AddChild(MakeRef<ScoreNameField>(POINT{120, y}, textColour, table, i, i == newRow));
        }
    }
    screen->AddChild(backButton);
    return screen;
}

}  // namespace

ScoreScreen::ScoreScreen(RefPtr<ScoreTable> table)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), table_(std::move(table)) {
    SetName("ScoreScreen");
}

ScoreNameField::ScoreNameField(POINT pos, COLORREF textColour, RefPtr<ScoreTable> table, int row, bool takeKeyboard)
    : EditField(pos, RowFont(), textColour, nullptr, 0, Rgb(160, 255, 160)),
      table_(std::move(table)),
      row_(row),
      takeKeyboard_(takeKeyboard) {
    SetPicture(MakeRef<BlankPicture>(SIZE{360, 25}, false));
    // The field reads the stored name itself. A row fresh from ScoreTable::Insert has an empty
    // name, so its field starts blank for typing.
    String name;
    int score = -1;
    if (table_) table_->ReadRow(row_, &name, &score);
    SetText(name.c_str());
}

// Focus waits for the first update because the field is not yet a child of any screen while it is
// being constructed. The flag is cleared first, so the request is made once and later focus
// changes by the player are left alone.
void ScoreNameField::Update() {
    if (!firstUpdate_) return;
    firstUpdate_ = false;
    if (!takeKeyboard_) return;
    if (RefPtr<Screen> screen = SceneCurrentScreen()) screen->FocusObject(this);
}

// The name is saved before the base class handles the loss, while IsFocused still tells whether
// this field had the keyboard. A field that was not focused writes nothing.
bool ScoreNameField::SetFocus(bool gain) {
    if (!gain && IsFocused() && table_) table_->SetName(row_, GetText());
    return EditField::SetFocus(gain);
}

void ScoreBackButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    // Climbs two levels: the sprite holding this button, then the one holding that. Nothing is
    // removed if a lookup fails, if the outer holder is not a Screen, or if it is the score screen
    // itself. The local RefPtr keeps the score screen alive during its own removal.
    const RefPtr<Sprite> scoreScreen = ParentInCurrentScreen(this);
    if (!scoreScreen) return;
    const RefPtr<Sprite> holder = ParentInCurrentScreen(scoreScreen.get());
    if (auto* screen = dynamic_cast<Screen*>(holder.get()); screen && holder != scoreScreen) {
        screen->RemoveChild(scoreScreen.get());
    }
}

String ScoreText(int score, int mode) {
    char text[32];
    if (mode == 1) {
        std::snprintf(text, sizeof text, "%d", score);
    } else {
        // Counts in hundredths of a second. For 83456 ms, c is 8345, giving 8345 / 6000 = 1
        // minute, 83 % 60 = 23 seconds and 45 hundredths: "01:23:45".
        const int c = score / 10;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", (c / 6000) % 60, (c / 100) % 60, c % 100);
    }
    return String(text);
}

RefPtr<ScoreScreen> NewScoreScreen(const char* moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                   int levelBadge, int newRow, int mode, int backKind) {
    const char* badge = levelBadge == 1 ? "gfx\\common\\latwed00" : levelBadge == 2 ? "gfx\\common\\mistrzd00" : nullptr;
    return BuildScoreScreen(moduleName, std::move(table), textColour, badge, POINT{210, 5}, newRow, mode, backKind);
}

RefPtr<ScoreScreen> NewPuzzleScoreScreen(const char* moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                         int levelBadge, int newRow, int mode, int backKind) {
    const char* badge = levelBadge == 1   ? "gfx\\common\\blatwed00"
                        : levelBadge == 2 ? "gfx\\common\\latwed00"
                        : levelBadge == 3 ? "gfx\\common\\mistrzd00"
                                          : nullptr;
    return BuildScoreScreen(moduleName, std::move(table), textColour, badge, POINT{524, 18}, newRow, mode, backKind);
}

ScoreTableRequest::ScoreTableRequest(String moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                     int levelBadge, int newRow, int mode)
    : ScoreScreenRequest(std::move(moduleName), RefPtr<RefCounted>(table.get()), static_cast<int>(textColour),
                         levelBadge, newRow, mode) {}

// Undoes the packing of the constructor: values_ holds colour, badge, new row and mode in that
// order, so both must change together. If the stored object is not a ScoreTable the cast gives
// null, and the screen is built without rows.
RefPtr<Screen> ScoreTableRequest::Build() {
    RefPtr<ScoreTable> table(dynamic_cast<ScoreTable*>(table_.get()));
    return NewScoreScreen(moduleName_.c_str(), table, static_cast<COLORREF>(values_[0]), values_[1], values_[2],
                          values_[3], 0);
}
