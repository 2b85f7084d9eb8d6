/*
 * Builds scenes from a folder's background and its load.txt, and handles the pointer in them. The
 * parser turns the text into records, BuildScenkiScene turns each record into a still picture or a
 * clickable object, and BuildLevelScreen sets the scene between a strip and the button bar. The
 * screen and its objects share the cursor's shape: the scroll arrows take precedence, and an
 * object sets or clears only its own shape.
 */
#include "activities/games/scenes/scenki.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/config/tokenizer.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/animation_description.h"
#include "framework/scene/cursor.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr int kScrollStep = 5;
constexpr int kRightEdge = 44;
constexpr int kLeftEdge = 18;

// Whether the token begins with a number (after blanks and a sign).
bool StartsWithNumber(const String& text) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-' || *p == '+') ++p;
    return std::isdigit(static_cast<unsigned char>(*p)) != 0;
}

// A coordinate that is no number keeps the previous value.
void ReadCoordinate(const Token& token, LONG& value) {
    if (StartsWithNumber(token.Text())) value = token.Text().ToIntAuto();
}

}  // namespace

// The first token is read and dropped. pos lives outside the loop, so a coordinate that is no
// number repeats the one before: "5 a.bmp 10 20 b x 30" gives a.bmp at (10, 20) and b at (10, 30).
// An empty token in place of a name ends the list, so the closing "end" may be left out.
std::vector<ScenkiRecord> ParseScenkiDescription(CharSource& source) {
    Tokenizer tokenizer(source);
    tokenizer.AddWhitespaceSeparators();
    std::vector<ScenkiRecord> records;
    tokenizer.NextToken();
    POINT pos{0, 0};
    for (;;) {
        const Token name = tokenizer.NextToken();
        if (name.Text().IsEmpty() || name.Text() == "end") break;
        ReadCoordinate(tokenizer.NextToken(), pos.x);
        ReadCoordinate(tokenizer.NextToken(), pos.y);
        records.push_back(ScenkiRecord{name.Text(), pos});
    }
    return records;
}

// A scene no wider than the application gets a range of 0 or less and stays where it is.
ScenkiScreen::ScenkiScreen(int width, int height)
    : Screen(width, height, POINT{0, 0}), scrollRange_(width - SceneAppWidth()) {}

// The screen itself moves, so its x runs from 0 down to -scrollRange_, 5 pixels for each mouse
// move near an edge. With a range of 360 it stops at -360, and the arrow goes with the next move.
// The shape is settled before the base class handles the move, so the objects' handlers can
// respect an arrow.
bool ScenkiScreen::OnMouseMove(Cursor& cursor) {
    const int px = cursor.GetPos().x;
    const int x = GetPos().x;
    if (px > SceneAppWidth() - kRightEdge && x > -scrollRange_) {
        MoveBy(POINT{-kScrollStep, 0});
        cursor.SetShape(kScenkiShapeLeftArrow);
    } else if (px < kLeftEdge && x < 0) {
        MoveBy(POINT{kScrollStep, 0});
        cursor.SetShape(kScenkiShapeRightArrow);
    } else {
        const int shape = cursor.GetShape();
        // Only the arrows are reset here; an object's shape is left for its own OnMouseLeave.
        if (shape == kScenkiShapeLeftArrow || shape == kScenkiShapeRightArrow) cursor.SetShape(0);
    }
    return Screen::OnMouseMove(cursor);
}

ScenkiObject::ScenkiObject(POINT pos, RefPtr<FrameList> frames) : StateSprite(pos, false) {
    SetFrameList(std::move(frames));
}

void ScenkiObject::Update() {
    StateSprite::Update();
    // A finished animation falls back to the resting state, and a finished resting state is simply
    // set again.
    if (frames_ && frames_->IsFinished() && IsEnabled()) SetState(0);
}

void ScenkiObject::OnMouseEnter(Cursor& cursor) {
    const int shape = cursor.GetShape();
    if (shape != kScenkiShapeLeftArrow && shape != kScenkiShapeRightArrow) cursor.SetShape(kScenkiShapeObject);
}

// Repeats the check of OnMouseEnter, since the shape may have been reset after scrolling while the
// pointer stayed on the object.
bool ScenkiObject::OnMouseMove(Cursor& cursor) {
    const int shape = cursor.GetShape();
    if (shape != kScenkiShapeObject && shape != kScenkiShapeLeftArrow && shape != kScenkiShapeRightArrow)
        cursor.SetShape(kScenkiShapeObject);
    return true;
}

void ScenkiObject::OnMouseLeave(Cursor& cursor) {
    if (cursor.GetShape() == kScenkiShapeObject) cursor.SetShape(0);
}

void ScenkiObject::OnLButtonDown(Cursor& /*cursor*/) {
    // An animation still playing is not cut short.
    if (!frames_ || frames_->GetFrameIndex() < frames_->GetFrameCount() - 1) return;
    SetStateIfEnabled(nextState_);
    // Clicks cycle through the animations and skip the resting state: with three states they play
    // 1, 2, 1, 2.
    ++nextState_;
    if (nextState_ >= StateCount()) nextState_ = 1;
}

RefPtr<ScenkiScreen> BuildScenkiScene(Registry& config, int n) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "gfx\\scenki\\%02d\\", n);
    const String back = ConcatStrings(folder, "back");
    RefPtr<PictureSprite> background = MakePictureSprite(POINT{0, 0}, back.c_str());
    // Without a background the scene keeps the application's size, which makes its scroll range 0.
    int width = SceneAppWidth();
    int height = SceneAppHeight();
    if (background && background->GetPicture()) background->GetPicture()->GetSize(&width, &height);

    auto scene = MakeRef<ScenkiScreen>(width, height);
    if (background) scene->AddChild(background);
    auto objects = MakeRef<Screen>(width, height, POINT{0, 0});

    const String load = ConcatStrings(folder, "load.txt");
    VirtualFileSystem* files = TheFileSystem();
    std::unique_ptr<Stream> stream = files ? files->OpenRead(load.c_str(), kOpenRead) : nullptr;
    if (stream) {
        StreamCharSource source(*stream);
        // The whole description is parsed before the first sprite is made. A record whose
        // animation cannot be read is skipped, and the others still appear.
        for (const ScenkiRecord& record : ParseScenkiDescription(source)) {
            if (std::strchr(record.name.c_str(), '.')) {
                const String name = ConcatStrings(folder, record.name.c_str());
                objects->AddChild(MakeKeyedPictureSprite(record.pos, name.c_str(), 0));
            } else if (RefPtr<FrameList> frames = ReadAnimationDescription(folder, record.name.c_str())) {
                objects->AddChild(MakeRef<ScenkiObject>(record.pos, frames));
            }
        }
        stream.reset();
    }
    scene->AddChild(objects);
    scene->SetMusic(ModuleMusicName(config, "SCENKI").c_str(), 93, true);
    return scene;
}

RefPtr<Screen> ScenkiModule::BuildLevelScreen(int n) {
    auto root = MakeRef<Screen>(2 * SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    if (RefPtr<PictureSprite> strip = MakePictureSprite(POINT{0, 400}, "gfx\\scenki\\back")) root->AddChild(strip);
    root->AddChild(BuildScenkiScene(Config(), n));
    int mask = kBarHelp | kBarMenu;
    // The first level gets no way back and the last none forward; with levels 1 to 3, level 2 has
    // both.
    if (n > FirstLevel()) mask |= kBarPrev;
    if (n < LastLevel()) mask |= kBarNext;
    AddButtonBar(Config(), *root, mask, "scenki", 440);
    AddHelpOverlay(*root, "scenki");
    return root;
}
