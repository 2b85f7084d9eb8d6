/*
 * Runs one board of the game. SetUpLevel creates the objects, the frog, the buttons and the
 * displays and starts a repeating timer; each Tick moves the objects and then the frog. Mouse and
 * keys only request a jump through JumpTo, which sets a target and a speed; Jump carries it out
 * and Land looks for something to stand on and fills in the equation. A miss leads to Die and a
 * right result to a rebuilt board. The frog refers to what it stands on by index into objects_, so
 * that list must keep its order during play.
 */
#include "activities/learning/frog_arithmetic/zaba_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/pictures/surface_picture.h"
#include "engine/video/video_picture.h"
#include "framework/menus/score_screen.h"
#include "framework/menus/score_table.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/crt/crt_rand.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTickMs = 50;
// Counted in ticks: 1000 ticks of 50 ms are 50 seconds without input.
constexpr int kIdleLimit = 1000;

std::string Format(const char* format, int a) {
    char text[128];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Text(Registry& config, const char* key) { return config.GetString(key, "").Str(); }

void SizeOf(Sprite& sprite, int* w, int* h) {
    const RECT r = sprite.GetRect();
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

RefPtr<Picture> Keyed(const std::string& name) {
    return RefPtr<Picture>(LoadKeyedPicture(name.c_str(), 2, POINT{0, 0}));
}

// The overlay centred on the base picture, as one picture.
RefPtr<Picture> WithCentred(RefPtr<Picture> base, RefPtr<Picture> overlay) {
    if (!base) return overlay;
    if (!overlay) return base;
    int bw = 0, bh = 0, ow = 0, oh = 0;
    base->GetSize(&bw, &bh);
    overlay->GetSize(&ow, &oh);
    auto group = MakeRef<PictureGroup>(base, 0);
    // Half the difference in size is the margin: a 40 by 20 overlay on a 100 by 60 base gives 30
    // and 20, passed on negated.
    group->Add(MakeRef<OffsetPicture>(POINT{-(bw - ow) / 2, -(bh - oh) / 2}, overlay), 0);
    return group;
}

int RandomSign() { return CrtRand() % 2 != 0 ? 1 : -1; }

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

}  // namespace

ZabaScreen::ZabaScreen(Registry& config, int mode, int lastLevel)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      config_(config),
      mode_(mode),
      lastLevel_(lastLevel) {
    SetName("ZabaScreen");
    jumpSound_ = MakeRef<SampleSound>("wav\\zaba\\zaba.wav", 100);
    fallSound_ = MakeRef<SampleSound>("wav\\zaba\\uuu.wav", 100);
    const std::string base = Text(config_, "ZabaBaseName");
    standing_ = OpenKeyedPicture(1, (base + "00").c_str(), POINT{0, 0}, 5000);
    flying_ = OpenKeyedPicture(1, (base + "03").c_str(), POINT{0, 0}, 5000);
    jumping_ = OpenFrogClip(1);
    falling_ = OpenFrogClip(2);
}

// The host holds this screen as a timer target, so the timers must go before the object does.
ZabaScreen::~ZabaScreen() {
    if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
}

void ZabaScreen::Stop() {
    if (SceneHost* host = TheSceneHost()) host->RemoveTimers(this, -1);
    // Lets a later SetUpLevel add the timer again.
    timerRunning_ = false;
    Screen::Stop();
}

// Opens a fresh clip on each call and returns null when it can't be opened; JumpTo and Die then
// keep the clip they already have. The transparent colour is taken from the clip's top left pixel,
// after Prepare.
RefPtr<Picture> ZabaScreen::OpenFrogClip(int n) {
    const std::string name = Text(config_, "ZabaBaseName") + Format("%02d", n);
    RefPtr<ClockedVideoPicture> clip = OpenNamedClip(name.c_str(), false, 2, POINT{0, 0}, 5000);
    if (!clip) return nullptr;
    clip->Prepare();
    SetColorKeyFromPixel(POINT{0, 0}, *clip);
    return RefPtr<Picture>(clip);
}

void ZabaScreen::SetDisplays(RefPtr<LivesDisplay> lives, RefPtr<ScoreDisplay> score) {
    lives_ = std::move(lives);
    score_ = std::move(score);
}

// One voice at a time: a new word cuts off the one still playing.
void ZabaScreen::Speak(const char* wavName) {
    if (voice_) voice_->Stop(0);
    voice_ = MakeRef<SampleSound>(wavName, 100);
    voice_->Play();
}

void ZabaScreen::AddObject(ZabaObject object) {
    // The board holds a fixed number of objects; the rest are left out.
    if (static_cast<int>(objects_.size()) >= kZabaMaxObjects) return;
    AddChild(object.sprite);
    objects_.push_back(std::move(object));
}

// Collects the first three different rows that carry numbers, in the order SetUpLevel meets them.
// A repeated row is skipped, and so is a fourth.
void ZabaScreen::MakeNumberRows(int row) {
    for (int i = 0; i < numberRowCount_; ++i)
        if (numberRows_[i] == row) return;
    if (numberRowCount_ < 3) numberRows_[numberRowCount_++] = row;
}

// Picks numbers so that the result suits the mode. For subtraction the second row of the level
// gets numbers no smaller than the largest of randoms_, so the difference can't be negative: with
// a maximum of 30 and a draw of 12 the ship shows 42. For division it gets multiples of divisor_:
// divisor 4 and a draw of 6 give 4 * 7 = 28, which divides evenly.
int ZabaScreen::DrawNumber(int rowIndex, int itemIndex) {
    switch (mode_) {
        case kZabaSubtract:
            if (rowIndex == 1) return CrtRand() % 50 + randomMax_;
            // Items after the fifth share the fifth number.
            return randoms_[std::clamp(itemIndex, 0, 4)];
        case kZabaDivide:
            if (rowIndex == 1) return divisor_ * (CrtRand() % 10 + 1);
            return divisor_;
        default:
            return CrtRand() % settings_.range;
    }
}

// Fills an empty board, so the screen must be new or just Reset. SetDisplays has to come first,
// because lives and score are added only if they are already set, and the relative keys need the
// game's section to be current.
void ZabaScreen::SetUpLevel(int level) {
    level_ = level;
    // Drawn before the rows are built, since DrawNumber takes its numbers from them. The divisor
    // lies between 1 and 9, so it is never zero.
    for (int& r : randoms_) r = CrtRand() % 50;
    randomMax_ = *std::max_element(std::begin(randoms_), std::end(randoms_));
    divisor_ = CrtRand() % 9 + 1;

    settings_ = ReadZabaLevel(config_, level);
    killOnWrap_ = settings_.killOnWrap != 0;
    footHeight_ = config_.GetInt("WysokoscStopy", 0);
    footWidth_ = config_.GetInt("SzerokoscStopy", 0);
    skokDelay_ = config_.GetInt("SkokDelay", 0);
    // Below 2 a dying frog would never fly off.
    dyingTicks_ = std::max(2, config_.GetInt("UmieraniePotwora", 0));
    barPos_ = config_.GetPoint("PasekPos", POINT{0, 0});

    auto plain = [&](POINT pos, RefPtr<Picture> picture, int kind, int row) {
        ZabaObject object;
        object.sprite = MakeRef<PictureSprite>(pos);
        object.sprite->SetPicture(std::move(picture));
        object.kind = kind;
        object.row = row;
        return object;
    };

    const POINT levelPos = config_.GetPoint("NumerLeveluPos", POINT{0, 0});
    AddObject(plain(POINT{0, 0}, RefPtr<Picture>(LoadPicture(Text(config_, "BackBaseName").c_str(), 0)),
                    kZabaBackground, 0));
    const int meteorites = config_.GetInt("IloscMeteorytow", 0);
    // These are used as divisors of a modulo below, so a missing setting must become 1 and not 0.
    const int kinds = std::max(1, config_.GetInt("RodzajeMeteorytow", 0));
    const int areaW = std::max(1, config_.GetInt("SzerokoscEkranu", 0));
    const int areaH = std::max(1, config_.GetInt("WysokoscEkranu", 0));
    // Meteorites share the 50 places with the background, the bar and the row objects, so a large
    // count here leaves fewer for the rows.
    for (int i = 0; i < meteorites && static_cast<int>(objects_.size()) < kZabaMaxObjects; ++i) {
        const std::string name = Text(config_, "MeteorytBaseName") + Format("%02d", CrtRand() % kinds + 1);
        const POINT pos{CrtRand() % areaW, CrtRand() % areaH};
        ZabaObject object = plain(pos, Keyed(name), kZabaMeteorite, 0);
        // The speed on each axis is -2, -1, 1 or 2, so a meteorite never stands still.
        object.dx = RandomSign() * (CrtRand() % 2 + 1);
        object.dy = RandomSign() * (CrtRand() % 2 + 1);
        AddObject(std::move(object));
    }
    AddObject(plain(barPos_, Keyed(Text(config_, "PasekBaseName")), kZabaBar, 1));

    const int levels = config_.GetInt("IloscLeveli", 0);
    const COLORREF colour = static_cast<COLORREF>(config_.GetInt("ScoreFontColor", 0xA0FFA0));
    auto table = MakeRef<ScoreTable>(config_, 10, String("zaba"), 1);
    const POINT exitPos = config_.GetPoint("ExitPos", POINT{0, 0});
    if (!IsZero(exitPos)) AddChild(MakeMenuButton(exitPos, 2, false, true));
    AddChild(MakeHelpButton(config_.GetPoint("HelpPos", POINT{0, 0}), true, "zaba"));
    AddChild(MakeScoreButton(config_.GetPoint("ScorePos", POINT{0, 0}),
                             MakeRef<ScoreTableRequest>(String("zaba"), table, colour, 0, -1, 1)));
    AddChild(MakeBackButton(config_.GetPoint("BackPos", POINT{0, 0}), 2));
    if (level < levels) AddChild(MakeNextButton(config_.GetPoint("NextPos", POINT{0, 0}), "zaba"));
    if (level > 1) AddChild(MakePrevButton(config_.GetPoint("PrevPos", POINT{0, 0}), "zaba"));

    startObject_ = -1;
    largestRow_ = settings_.firstRow;
    startRow_ = settings_.firstRow;
    for (size_t i = 0; i < settings_.rows.size(); ++i) {
        const ZabaRow& row = settings_.rows[i];
        largestRow_ = std::max(largestRow_, row.number);
        // Items are laid out from the row's first point: with x = 100 and spacing 150 the third
        // one starts at 400.
        POINT pos = row.first;
        for (size_t j = 0; j < row.items.size(); ++j, pos.x += row.spacing) {
            const ZabaItem& item = row.items[j];
            // The starting point for each kind below: a solid platform without a picture, which is
            // also what an item of an unlisted kind remains.
            ZabaObject object = plain(pos, nullptr, kZabaPlatform, row.number);
            object.solid = true;
            switch (item.kind) {
                case kZabaNumber: {
                    object.kind = kZabaNumber;
                    object.number = DrawNumber(static_cast<int>(i), static_cast<int>(j));
                    object.sprite->SetPicture(
                        MakeNumberPicture(config_, object.number, item.dx < 0 ? 1 : 2));
                    MakeNumberRows(row.number);
                    break;
                }
                case kZabaPlatform:
                    object.sprite->SetPicture(Keyed(
                        Text(config_, item.dx < 0 ? "PlatformaLewoBaseName" : "PlatformaPrawoBaseName")));
                    break;
                case kZabaVanishing:
                    object.kind = kZabaVanishing;
                    object.sprite->SetPicture(Keyed(
                        Text(config_, item.dx < 0 ? "PlatformaZnikajacaLewoBaseName"
                                                  : "PlatformaZnikajacaPrawoBaseName") +
                        "00"));
                    break;
                case kZabaStart: {
                    object.kind = kZabaStart;
                    const std::string base = Text(config_, "StartBaseName");
                    object.sprite->SetPos(config_.GetPoint("StartPos", POINT{0, 0}));
                    object.sprite->SetPicture(WithCentred(Keyed(base), Keyed(base + "_znak")));
                    // This is the index the object will get when AddObject appends it at the end
                    // of this pass. If the board is full it lies past the end, and AttachFrog
                    // refuses it.
                    startObject_ = static_cast<int>(objects_.size());
                    startRow_ = row.number;
                    break;
                }
                case kZabaSign: {
                    object.kind = kZabaSign;
                    const std::string base = Text(config_, "PlusBaseName");
                    object.sprite->SetPicture(WithCentred(Keyed(base + Format("_%02d", mode_)),
                                                          Keyed(base + Format("_znak_%02d", mode_))));
                    break;
                }
                case kZabaResultItem:
                    object.kind = kZabaNumber;
                    // Only a random number for now. The right answer isn't known until both
                    // operands are chosen; MoveBoard then puts it on one of these platforms.
                    object.number = CrtRand() % settings_.range;
                    object.sprite->SetPicture(MakeNumberPicture(config_, object.number, 0));
                    MakeNumberRows(row.number);
                    break;
                default:
                    break;
            }
            object.dx = item.dx;
            object.dy = item.dy;
            AddObject(std::move(object));
        }
    }

    frog_ = ZabaFrog{};
    frog_.sprite = MakeRef<PictureSprite>(POINT{0, 0});
    frog_.sprite->SetName("Zaba");
    frog_.sprite->SetPicture(standing_);
    frog_.row = startRow_;
    AddChild(frog_.sprite);
    // The frog needs its picture by now, as its place is worked out from its size.
    if (startObject_ >= 0) AttachFrog(startObject_, true, true);

    const int frames = config_.GetInt("IloscPlatformZnikajacych", 0);
    vanishLeft_ = frames > 0 ? LoadNumberedFrames(Text(config_, "PlatformaZnikajacaLewoBaseName").c_str(), 0, frames, 2)
                             : nullptr;
    vanishRight_ = frames > 0 ? LoadNumberedFrames(Text(config_, "PlatformaZnikajacaPrawoBaseName").c_str(), 0, frames, 2)
                              : nullptr;
    // All vanishing platforms start solid, on frame 0 and with the same period, so they fade and
    // return in step.
    for (ZabaObject& object : objects_) {
        if (object.kind != kZabaVanishing) continue;
        object.solid = true;
        object.frame = 0;
        object.period = settings_.vanishTicks;
        object.countdown = settings_.vanishTicks;
        object.direction = 1;
        object.pause = 0;
    }

    auto digits = LoadDigitFrames();
    auto tens = MakeRef<StateSprite>(levelPos, false);
    auto units = MakeRef<StateSprite>(POINT{levelPos.x + 20, levelPos.y}, false);
    tens->SetFrameList(LoadDigitFrames());
    units->SetFrameList(LoadDigitFrames());
    // Two digits are shown: level 37 gives 3 and 7.
    tens->SetState(level / 10 % 10);
    units->SetState(level % 10);
    AddChild(tens);
    AddChild(units);

    equation_ = MakeRef<EquationDisplay>(*this, config_.GetPoint("CalcPos", POINT{0, 0}), mode_);
    if (lives_) lives_->AddTo(*this, config_.GetPoint("LudzikiPos", POINT{0, 0}));
    if (score_) score_->AddTo(*this, config_.GetPoint("WynikPos", POINT{0, 0}));

    // A rebuild from Tick comes here with the timer still running; without the check it would add
    // another one.
    if (!timerRunning_) {
        if (SceneHost* host = TheSceneHost()) host->AddTimerRepeating(this, kTickMs, 0);
        timerRunning_ = true;
    }
    // Cleared last, so that Tick leaves the board alone until it is complete.
    rebuilding_ = false;
}

// Empties the board and forgets the current sum, but keeps the lives, the score and the timer. It
// leaves rebuilding_ set, so nothing moves until SetUpLevel has run.
void ZabaScreen::Reset() {
    rebuilding_ = true;
    solved_ = false;
    answer_ = 0;
    answerPending_ = false;
    objects_.clear();
    RemoveAllChildren();
    numberRowCount_ = 0;
    std::fill(std::begin(numberRows_), std::end(numberRows_), -1000);
    first_ = 0;
    second_ = 0;
    sequence_ = nullptr;
    jumpTimer_ = 0;
    direction_ = 0;
    dying_ = 0;
}

RECT ZabaScreen::FrogRect() { return frog_.sprite->GetRect(); }

int ZabaScreen::FrogWidth() {
    const RECT r = FrogRect();
    return r.right - r.left;
}

int ZabaScreen::FrogHeight() {
    const RECT r = FrogRect();
    return r.bottom - r.top;
}

// Moves an object one step and reports whether it wrapped round. It wraps only once it is wholly
// outside on the side it is heading for: an object 80 wide at x = -78 with dx = -3 reaches -81,
// its right edge is at -1, and it goes to 640, just beyond the opposite edge.
bool ZabaScreen::MoveObject(ZabaObject& object) {
    Sprite& sprite = *object.sprite;
    int w = 0, h = 0;
    SizeOf(sprite, &w, &h);
    int x = static_cast<int>(sprite.X()) + object.dx;
    int y = static_cast<int>(sprite.Y()) + object.dy;
    bool wrapped = false;
    if (object.dx < 0 && x + w < 0) x = kWidth, wrapped = true;
    else if (object.dx > 0 && x > kWidth) x = -w, wrapped = true;
    if (object.dy < 0 && y + h < 0) y = kHeight, wrapped = true;
    else if (object.dy > 0 && y > kHeight) y = -h, wrapped = true;
    sprite.SetPos(POINT{x, y});
    return wrapped;
}

// The result matters to LoseOrFinish: a wrap ends the flight of a dying frog, and costs a riding
// frog its life when killOnWrap_ is set.
bool ZabaScreen::MoveFrog(bool riding) {
    Sprite& sprite = *frog_.sprite;
    const int w = FrogWidth();
    const int h = FrogHeight();
    int x = static_cast<int>(sprite.X()) + frog_.dx;
    int y = static_cast<int>(sprite.Y()) + frog_.dy;
    bool wrapped = false;
    // A riding frog keeps its place on its object through the wrap.
    const int left = riding ? kWidth + frog_.objectWidth - w : kWidth;
    const int right = riding ? -frog_.objectWidth : -w;
    if (frog_.dx < 0 && x + w < 0) x = left, wrapped = true;
    else if (frog_.dx > 0 && x > kWidth) x = right, wrapped = true;
    if (frog_.dy < 0 && y + h < 0) y = kHeight, wrapped = true;
    else if (frog_.dy > 0 && y > kHeight) y = -h, wrapped = true;
    sprite.SetPos(POINT{x, y});
    return wrapped;
}

// Steps one frame per period, out to the last frame and back. With 4 frames, a period of 10 and a
// pause of 15, the platform shows frames 1, 2 and 3 at ticks 10, 20 and 30 and stops being solid
// at 30. The pause ends at tick 45, and one period later, at 55, it shows frame 2 and carries the
// frog again.
void ZabaScreen::RunVanishing(ZabaObject& object) {
    // Without both sets of frames the platform never fades and stays solid.
    if (!vanishLeft_ || !vanishRight_) return;
    const int last = std::min(vanishLeft_->Count(), vanishRight_->Count()) - 1;
    if (object.pause > 0) {
        if (--object.pause == 0) object.direction = -1;
        return;
    }
    // A period of 1 or less makes a step on every tick.
    if (--object.countdown > 0) return;
    object.countdown = object.period;
    if (object.direction > 0) {
        if (object.frame < last) ++object.frame;
        if (object.frame >= last) {
            object.solid = false;
            object.pause = settings_.vanishedTicks;
            if (object.pause <= 0) object.direction = -1;
        }
    } else {
        object.solid = true;
        if (object.frame > 0) --object.frame;
        if (object.frame <= 0) object.direction = 1;
    }
    FrameList& frames = object.dx < 0 ? *vanishLeft_ : *vanishRight_;
    object.sprite->SetPicture(frames.GetFrame(object.frame));
}

void ZabaScreen::MoveBoard() {
    for (ZabaObject& object : objects_) {
        const bool wrapped = MoveObject(object);
        if (object.kind == kZabaVanishing) RunVanishing(object);
        // Once the second operand is known, a result platform that wraps may take the answer. At
        // that moment it is outside the screen, so the player doesn't see its number change.
        if (!wrapped || object.kind != kZabaNumber || object.row != ResultRow() || !answerPending_)
            continue;
        // One carrier is enough: with an answer of 12 and platforms showing 3, 7 and 20, the next
        // one to wrap becomes 12 and the others keep their numbers.
        const bool carried = std::any_of(objects_.begin(), objects_.end(), [&](const ZabaObject& o) {
            return o.row == object.row && o.kind == kZabaNumber && o.number == answer_;
        });
        if (carried) continue;
        object.number = answer_;
        object.sprite->SetPicture(MakeNumberPicture(config_, answer_, 0));
    }
}

// The top the frog needs so that its feet rest on the object. For an object at 200 that is 60
// high, a frog 50 high and a foot height of 10, this is 200 + 30 - 25 + 10 - 25 = 190. It depends
// on the height of the picture now shown, so change the picture before calling this.
int ZabaScreen::StandingY(const ZabaObject& object) {
    int w = 0, h = 0;
    SizeOf(*object.sprite, &w, &h);
    const int top = static_cast<int>(object.sprite->Y());
    const int fh = FrogHeight();
    return top + h / 2 - fh / 2 + footHeight_ - fh / 2;
}

// An axis that isn't asked for keeps the frog's present position; Land uses this to leave the frog
// where it came down along the row.
void ZabaScreen::PlaceOnObject(const ZabaObject& object, bool vertical, bool horizontal) {
    int w = 0, h = 0;
    SizeOf(*object.sprite, &w, &h);
    const double x = horizontal ? object.sprite->X() + w / 2 - FrogWidth() / 2 : frog_.sprite->X();
    const double y = vertical ? StandingY(object) : frog_.sprite->Y();
    frog_.sprite->SetPos(x, y);
}

// Puts the frog on an object and copies its speed, so that MoveFrog then carries it along at the
// same pace. An index outside the list changes nothing.
void ZabaScreen::AttachFrog(int index, bool vertical, bool horizontal) {
    if (index < 0 || index >= static_cast<int>(objects_.size())) return;
    const ZabaObject& object = objects_[static_cast<size_t>(index)];
    PlaceOnObject(object, vertical, horizontal);
    frog_.dx = object.dx;
    frog_.dy = object.dy;
    frog_.row = object.row;
    frog_.object = index;
    frog_.offset = static_cast<int>(frog_.sprite->X() - object.sprite->X());
    int w = 0, h = 0;
    SizeOf(*object.sprite, &w, &h);
    frog_.objectWidth = w;
}

void ZabaScreen::ShowFrogPicture(const RefPtr<Picture>& picture) {
    // Kept centred on the rectangle it had.
    const RECT before = FrogRect();
    frog_.sprite->SetPicture(picture);
    const RECT after = FrogRect();
    // Going from a 40 by 40 picture to one of 60 by 50 moves the sprite by -10 and -5.
    frog_.sprite->MoveBy(POINT{((before.right - before.left) - (after.right - after.left)) / 2,
                               ((before.bottom - before.top) - (after.bottom - after.top)) / 2});
}

bool ZabaScreen::HelpShown() {
    RefPtr<Sprite> help = FindByName("HelpScreen");
    return help && help->IsActive();
}

bool ZabaScreen::Blocked() { return solved_ || dying_ != 0 || HelpShown(); }

void ZabaScreen::OnLButtonDown(Cursor& cursor) {
    idle_ = 0;
    const POINT p = cursor.GetPos();
    // Clicks level with the bar or below it belong to the buttons and never cause a jump; the base
    // class gets the click in either case.
    if (!Blocked() && p.y < barPos_.y) JumpTo(p);
    Screen::OnLButtonDown(cursor);
}

void ZabaScreen::OnKeyDown(int virtualKey) {
    idle_ = 0;
    if (!Blocked()) {
        const POINT frog = frog_.sprite->GetPos();
        switch (virtualKey) {
            // The up and down arrow keys. One pixel is enough, because JumpTo only looks at
            // whether the point is above or below the frog.
            case 0x26:
                JumpTo(POINT{frog.x, frog.y - 1});
                break;
            case 0x28:
                JumpTo(POINT{frog.x, frog.y + 1});
                break;
            // Q switches death by wrapping on or off until the next SetUpLevel, and W below it
            // restores five lives.
            case 0x51:
                killOnWrap_ = !killOnWrap_;
                break;
            case 0x57:
                if (lives_) lives_->SetCount(5);
                break;
            default:
                break;
        }
    }
    Screen::OnKeyDown(virtualKey);
}

// Starts a jump of one row towards the point, between the start row and the largest row. Nothing
// happens if there is no row on that side, the frog is already in the air, the score is showing or
// the frog is dying. A row without objects is ignored too, so the frog stays where it is.
void ZabaScreen::JumpTo(POINT p) {
    const POINT frog = frog_.sprite->GetPos();
    int row = frog_.row;
    if (p.y > frog.y && frog_.row < largestRow_) row = frog_.row + 1;
    if (p.y < frog.y && frog_.row > startRow_) row = frog_.row - 1;
    if (row == frog_.row || frog_.dy != 0 || FindByName("ScoreScreen") || dying_ != 0) return;
    // The clip plays from its start each time it is shown.
    if (RefPtr<Picture> clip = OpenFrogClip(1)) jumping_ = clip;
    for (const ZabaObject& object : objects_) {
        if (object.row != row || object.kind == kZabaBackground || object.kind == kZabaMeteorite)
            continue;
        // Jump counts this down before the frog leaves, while the clip is already playing.
        jumpTimer_ = skokDelay_;
        frog_.targetX = frog.x;
        // The frog stops drifting with its object. Tick recognises a jump by dx being 0 while dy
        // isn't.
        frog_.dx = 0;
        jumpSound_->Stop(0);
        jumpSound_->Play();
        ShowFrogPicture(jumping_);
        // The new picture may have another height, so the frog is set on its old object again
        // before the target is worked out with the same picture.
        if (frog_.object >= 0 && frog_.object < static_cast<int>(objects_.size()))
            PlaceOnObject(objects_[static_cast<size_t>(frog_.object)], true, false);
        frog_.targetY = StandingY(object);
        if (row != frog_.row) {
            if (row > frog_.row) {
                direction_ = 1;
                // A short hop still moves.
                frog_.dy = std::max(1, (frog_.targetY - frog.y) / 5);
            } else {
                direction_ = -1;
                frog_.dy = (frog.y - frog_.targetY) / 5;
                if (frog_.dy == 0) frog_.dy = 1;
            }
            // From here on the row matches, so further objects of that row only renew the target
            // height and leave the speed as it is.
            frog_.row = row;
        }
    }
}

bool ZabaScreen::MoveToward() {
    const int y = static_cast<int>(frog_.sprite->Y());
    if (frog_.dy > 0) {
        if (y >= frog_.targetY) {
            frog_.dy = 0;
            return true;
        }
        // Less than a frog's height from the target, one last step covers the rest: at y = 360
        // with a target of 400 and a frog 50 high, dy becomes 40 and the frog arrives exactly.
        if (frog_.targetY - y < FrogHeight()) frog_.dy = frog_.targetY - y;
        return false;
    }
    if (frog_.dy < 0) {
        if (y <= frog_.targetY) {
            frog_.dy = 0;
            return true;
        }
        return false;
    }
    return true;
}

int ZabaScreen::Compute() const {
    switch (mode_) {
        case kZabaAdd:
            return first_ + second_;
        case kZabaMultiply:
            return first_ * second_;
        case kZabaSubtract:
            return first_ - second_;
        case kZabaDivide:
            // No division takes place while the second number is 0.
            return second_ != 0 ? first_ / second_ : -1;
        default:
            return -1;
    }
}

// Cuts off the previous sequence. The new one moves on from sound to sound through the PlayNext
// call in Tick.
void ZabaScreen::PlaySequence(RefPtr<SoundSequence> sequence) {
    if (sequence_) sequence_->Stop(0);
    sequence_ = std::move(sequence);
    sequence_->Play();
}

// One tick of a jump: first the delay, then steps until MoveToward reports arrival, then the
// landing. With a delay of 3 the frog holds still for three ticks and moves on the fourth.
void ZabaScreen::Jump() {
    if (jumpTimer_ > 0) {
        --jumpTimer_;
        return;
    }
    if (!MoveToward()) {
        MoveFrog(false);
        return;
    }
    // A negative value is the pause after landing, which LoseOrFinish counts back up to 0. It is
    // set before Land because a miss there must be able to clear it.
    jumpTimer_ = -skokDelay_;
    Land();
}

void ZabaScreen::Land() {
    const RECT frog = FrogRect();
    int found = -1;
    for (size_t i = 0; i < objects_.size(); ++i) {
        const ZabaObject& o = objects_[i];
        if (o.row != frog_.row || !o.solid) continue;
        const RECT r = o.sprite->GetRect();
        // The whole width of the frog must fit on the object, give or take footWidth_: on a
        // platform from 100 to 180 with 10 to spare, its left edge must be above 90 and its right
        // edge below 190.
        if (r.left - footWidth_ < frog.left && frog.right < r.right + footWidth_) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        Die();
        jumpTimer_ = 0;
        return;
    }
    AttachFrog(found, true, false);
    const ZabaObject& o = objects_[static_cast<size_t>(found)];
    const int row = frog_.row;
    const int n = o.number;
    if (o.kind == kZabaSign) {
        Speak(Format("wav\\zaba\\znak\\znak%02d.wav", mode_).c_str());
        // Going back over the sign clears the second number; coming down onto it shows the sign.
        if (direction_ != 1) equation_->Blank(1);
        else equation_->SetSign(1);
    }
    // Numbers in the last row are not spoken here; a right result is read out by the sequence
    // further down.
    if (o.kind == kZabaNumber && row != largestRow_)
        Speak(Format("wav\\zaba\\%03d.wav", n).c_str());
    if (row < FirstOperandRow() && direction_ == -1) equation_->Blank(0);
    if (row == FirstOperandRow() && o.kind == kZabaNumber) {
        equation_->Show(0, n);
        first_ = n;
        if (direction_ == -1) equation_->SetSign(2);
    }
    if (row == SecondOperandRow() && o.kind == kZabaNumber) {
        equation_->Show(1, n);
        second_ = n;
        // The answer is fixed anew with each choice of second number, and MoveBoard may now put it
        // on a result platform.
        answer_ = Compute();
        answerPending_ = true;
        if (direction_ == -1) {
            equation_->Blank(2);
            equation_->SetEquals(2);
        }
    }
    if (row == ResultRow() && o.kind == kZabaNumber) {
        equation_->Show(2, n);
        // A right result adds the level number to the score, so 12 points on level 3 become 15,
        // and solved_ blocks input until Tick rebuilds the board. A wrong one costs no life: the
        // frog stays there and can go back to choose again.
        if (Compute() == n && mode_ >= kZabaAdd && mode_ <= kZabaDivide) {
            auto sequence = MakeRef<SoundSequence>(MakeRef<SampleSound>("wav\\zaba\\rownasie.wav", 100));
            sequence->Append(MakeRef<SampleSound>(Format("wav\\zaba\\%03d.wav", n).c_str(), 100));
            sequence->Append(MakeRef<SampleSound>("wav\\zaba\\dobrze01.wav", 100));
            PlaySequence(sequence);
            equation_->SetEquals(0);
            solved_ = true;
            if (score_) score_->SetValue(score_->Value() + level_);
        } else {
            equation_->SetEquals(1);
            PlaySequence(MakeRef<SoundSequence>(MakeRef<SampleSound>("wav\\zaba\\poprawka01.wav", 100)));
        }
    }
}

// Takes a life, clears the equation and starts the dying count at 1. The frog isn't moved back
// here; LoseOrFinish does that after the fall and the flight.
void ZabaScreen::Die() {
    fallSound_->Stop(0);
    fallSound_->Play();
    dying_ = 1;
    if (lives_) lives_->SetCount(lives_->Count() - 1);
    equation_->SetEquals(2);
    equation_->SetSign(2);
    for (int g = 0; g < 3; ++g) equation_->Blank(g);
    if (RefPtr<Picture> clip = OpenFrogClip(2)) falling_ = clip;
    ShowFrogPicture(falling_);
    // LoseOrFinish advances the dying count only while this is 0.
    jumpTimer_ = 0;
}

void ZabaScreen::GameOver() {
    auto table = MakeRef<ScoreTable>(config_, 10, String("zaba"), 1);
    const int score = score_ ? score_->Value() : 0;
    // The score must be entered before the screen is made, which is given the row it landed in,
    // and before it is set back to 0 for the next game.
    const int row = table->Insert(score);
    const COLORREF colour =
        static_cast<COLORREF>(config_.GetInt("\\TROVIK\\ZABA\\ScoreFontColor", 0xA0FFA0));
    AddChild(NewScoreScreen("zaba", table, colour, 0, row, 1, 1));
    if (score_) score_->SetValue(0);
    if (lives_) lives_->SetCount(5);
    dying_ = 0;
}

// Handles each tick without a jump. A dying frog falls until dying_ reaches dyingTicks_, flies off
// the screen and then returns to the start or ends the game. A living one finishes its landing
// pause and rides its object, and dies if that object is no longer solid.
void ZabaScreen::LoseOrFinish() {
    if (dying_ >= 1) {
        if (dying_ < dyingTicks_ && jumpTimer_ == 0) {
            ++dying_;
            if (dying_ == dyingTicks_) {
                ShowFrogPicture(flying_);
                // The frog flies on the way it was drifting, or to a random side if it stood
                // still. If the sideways speed is below 20, the other is drawn from 20 to 39, so
                // at least one of them is always 20 or more and the frog soon leaves.
                if ((frog_.dx == 0 && CrtRand() % 2 != 0) || frog_.dx > 0) frog_.dx = CrtRand() % 40;
                else frog_.dx = -(CrtRand() % 40);
                frog_.dy = std::abs(frog_.dx) >= 20 ? CrtRand() % 40 : 20 + CrtRand() % 20;
                if (direction_ != 1) frog_.dy = -frog_.dy;
                // A frog that would stand still in the air still leaves.
                if (frog_.dx == 0 && frog_.dy == 0) frog_.dy = direction_ == 1 ? 20 : -20;
            }
        }
        if (dying_ == dyingTicks_ && MoveFrog(false)) {
            // Comes before AttachFrog, which centres the frog by the size of the picture it shows.
            ShowFrogPicture(standing_);
            if (lives_ && lives_->Count() > 0) {
                frog_.row = startRow_;
                AttachFrog(startObject_, true, true);
                dying_ = 0;
            } else {
                frog_.dx = frog_.dy = 0;
                frog_.row = startRow_;
                AttachFrog(startObject_, true, true);
                GameOver();
            }
        }
        return;
    }
    const bool onObject = frog_.object >= 0 && frog_.object < static_cast<int>(objects_.size());
    if (jumpTimer_ < 0 && ++jumpTimer_ == 0) {
        // The landing pause is over. The standing picture may differ in height from the jumping
        // one, so the frog is set on its object again, keeping its place along the row.
        ShowFrogPicture(standing_);
        if (onObject) AttachFrog(frog_.object, true, false);
    }
    const bool solid = onObject && objects_[static_cast<size_t>(frog_.object)].solid;
    bool wrapped = false;
    if (solid) wrapped = MoveFrog(true);
    // Covers a platform that vanished under the frog as well as a ride off the edge. A solved
    // board forgives the wrap, so no life is lost while the closing sounds play.
    if (!solid || (!solved_ && wrapped && killOnWrap_)) Die();
}

// Plays by itself once the idle limit is reached, going back and forth between the start row and
// the largest row. A click or a key sets idle_ to 0 and hands control back.
void ZabaScreen::AutoPlay() {
    if (idle_ < kIdleLimit) {
        if (++idle_ == kIdleLimit) autoDirection_ = 1;
        else return;
    }
    if (frog_.row == largestRow_) autoDirection_ = -1;
    if (frog_.row == startRow_) autoDirection_ = 1;
    const POINT frog = frog_.sprite->GetPos();
    const int wanted = frog_.row + autoDirection_;
    if ((autoDirection_ > 0 && frog_.row < largestRow_) || (autoDirection_ < 0 && frog_.row >= startRow_)) {
        // Only one object per tick may start the jump; the rest find it under way.
        std::vector<POINT> calls;
        for (const ZabaObject& object : objects_) {
            const int x = static_cast<int>(object.sprite->X());
            // Jumps only when an object of the next row is well placed: one at x = 200 counts
            // while the frog's x is between 210 and 240.
            if (object.row == wanted && x + 10 <= frog.x && frog.x <= x + 40)
                calls.push_back(POINT{frog.x, frog.y + 100 * autoDirection_});
        }
        for (POINT p : calls) JumpTo(p);
    }
}

void ZabaScreen::Tick() {
    if (config_.GetInt("\\TROVIK\\ZABA\\TestMode", 0) != 0) AutoPlay();
    // Comes before the early return, so sounds go on while the board stands still.
    if (sequence_) sequence_->PlayNext();
    if (rebuilding_ || FindByName("ScoreScreen")) return;
    MoveBoard();
    // The solved board keeps moving until the closing sounds end; then the same level is built
    // again with fresh numbers. The return is needed because the objects and the frog have just
    // been replaced.
    if (solved_ && !(sequence_ && sequence_->IsPlaying())) {
        equation_->SetEquals(0);
        Reset();
        SetUpLevel(level_);
        return;
    }
    // A dying frog can also fly straight up or down with dx at 0, so dying_ is tested to keep it
    // out of Jump.
    if (frog_.dy != 0 && frog_.dx == 0 && dying_ == 0) Jump();
    else LoseOrFinish();
}
