/*
 * Runs the pairs game for both editions, judging the whole board afresh in each pass. A pass needs
 * BeginPass, then Visit for the children, then Evaluate, because the counts and the list of open
 * cards are gathered by Visit and used by Evaluate. Evaluate shows a waiting score screen,
 * finishes the game when the visited cards are all found, and then matches or closes open cards.
 * Matches made there are counted in the next pass. The editions differ in how they tell a pair:
 * one compares pair ids, the other the face pictures themselves.
 */
#include "activities/games/memory_cards/animki_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/clock.h"
#include "engine/sound/sound_system.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/menus/score_screen.h"
#include "framework/scene/picture_sprite_base.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"

namespace {

void AddScoreScreen(const char* moduleName, const RefPtr<ScoreTable>& table, COLORREF colour,
                    int badge, int newRow) {
    // The score screen goes under the element named "AnimScreen"; without that holder nothing is
    // shown.
    RefPtr<Screen> current = SceneCurrentScreen();
    if (!current) return;
    RefPtr<Sprite> found = current->FindByName("AnimScreen");
    auto* holder = dynamic_cast<Screen*>(found.get());
    if (!holder) return;
    if (RefPtr<ScoreScreen> score = NewScoreScreen(moduleName, table, colour, badge, newRow, 0, 0))
        holder->AddChild(score);
}

RefPtr<Sound> PlaySample(const char* name) {
    auto sound = MakeRef<SampleSound>(name, 100);
    sound->Play();
    return sound;
}

// The signed difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. Exactly ms
// does not yet count as elapsed.
bool Elapsed(DWORD since, int ms) { return static_cast<int>(NowMs() - since) > ms; }

DWORD LaterChange(const StateSpriteBase& a, const StateSpriteBase& b) {
    // Compared as differences, so that the clock's wrap does not matter.
    return static_cast<int>(a.LastStateChange() - b.LastStateChange()) > 0 ? a.LastStateChange()
                                                                           : b.LastStateChange();
}

// The open card with the latest state change; the first of equal ones.
template <class Card>
size_t LatestOpen(const std::vector<RefPtr<Card>>& open) {
    // The list must not be empty, since index 0 is taken as the first candidate.
    size_t latest = 0;
    for (size_t i = 1; i < open.size(); ++i)
        if (static_cast<int>(open[i]->LastStateChange() - open[latest]->LastStateChange()) > 0)
            latest = i;
    return latest;
}

// The picture's address serves as the key, so two cards are a pair only if their frame lists hold
// the same picture object.
const Picture* FaceOf(TollwenAnimkiCard& card) {
    const RefPtr<FrameList>& frames = card.GetFrameList();
    return frames ? frames->GetFrame(kCardFound).get() : nullptr;
}

// An odd board shows one face on a third card, and a board of one card has
// no pair at all: an open card with no hidden mate left is found by itself.
template <class Key>
bool WithoutMate(const std::map<Key, int>& hidden, const Key& key) {
    const auto it = hidden.find(key);
    // The count includes the open card itself, so 1 means that it is the last. Of three equal
    // cards, two are found as a pair and the third then has count 1.
    return it == hidden.end() || it->second <= 1;
}

}  // namespace

int StopAnimkiClock() {
    RefPtr<Screen> current = SceneCurrentScreen();
    RefPtr<Sprite> found = current ? current->FindByName("ClockSprite") : nullptr;
    auto* clock = dynamic_cast<ClockSprite*>(found.get());
    // The -1 tells the callers that no time was measured; they then record no score.
    if (!clock) return -1;
    const int shown = clock->ShownMs();
    clock->SetActive(false);
    clock->SetShowPicture(false);
    return shown;
}

AnimkiGame::AnimkiGame(Registry& config, int level, RefPtr<ScoreTable> table, int scoreValue)
    : config_(config), level_(level), table_(std::move(table)), scoreValue_(scoreValue) {}

void AnimkiGame::Start() { finished_ = false; }

void AnimkiGame::BeginPass() {
    open_.clear();
    hidden_.clear();
    cards_ = 0;
    found_ = 0;
}

void AnimkiGame::Visit(Sprite& child) {
    auto* card = dynamic_cast<AnimkiCard*>(&child);
    if (!card) return;
    ++cards_;
    const int state = card->GetState();
    // In colour mode a matched card counts as found at once, though its state stays open for a
    // while. Its open bit therefore still puts it in open_ below.
    if ((state & kCardFound) != 0 || card->ColourFound())
        ++found_;
    else
        ++hidden_[card->PairId()];
    if ((state & kCardOpen) != 0) open_.push_back(RefPtr<AnimkiCard>(card));
}

void AnimkiGame::Evaluate() {
    // The score waits for both the delay and the end of the closing sound. Clearing newRow_
    // afterwards makes the screen appear once.
    if (newRow_ != -1 && table_ && Elapsed(finishTime_, kAnimkiScoreDelayMs) &&
        !(endSound_ && endSound_->IsPlaying())) {
        const COLORREF colour =
            config_.GetColour("\\TROVIK\\ANIMKI\\ScoreFontColor", kAnimkiScoreColour);
        AddScoreScreen("animki", table_, colour, scoreValue_, newRow_);
        newRow_ = -1;
    }
    // finished_ keeps Finish from running again in later passes, when the counts are still equal.
    if (!finished_ && found_ == cards_) Finish();
    MatchPairs();
}

void AnimkiGame::Finish() {
    finished_ = true;
    const int t = StopAnimkiClock();
    if (t != -1) finishTime_ = NowMs();
    SoundSystem& sounds = TheSoundSystem();
    // Streams stay suspended while the samples are started, so each path through here must reach
    // ResumeStreams.
    sounds.SuspendStreams();
    const bool ownEndSound = config_.GetInt("\\TROVIK\\ANIMKI\\endSoundEnabled", 0) != 0;
    if (ownEndSound) {
        const String base = config_.GetString("\\TROVIK\\ANIMKI\\endSoundBaseName", "");
        char name[300];
        // Base name "end" and level 7 give wav\animki\end07.wav.
        std::snprintf(name, sizeof name, "wav\\animki\\%s%02d.wav", base.c_str(), level_);
        endSound_ = PlaySample(name);
    } else {
        endSound_ = PlaySample("wav\\common\\ok.wav");
    }
    // Without a clock there is no time to record.
    if (table_ && t >= 0) {
        // Insert's -1 means that the time won no row, which also keeps Evaluate from opening the
        // score screen.
        newRow_ = table_->Insert(t);
        if (!ownEndSound)
            scoreSound_ = PlaySample(newRow_ != -1 ? "wav\\common\\score_ok.wav"
                                                   : "wav\\common\\score_no.wav");
    }
    sounds.ResumeStreams();
}

void AnimkiGame::MatchPairs() {
    const bool colourMode = config_.GetInt("\\TROVIK\\ANIMKI\\koloryMode", 0) != 0;
    for (auto it = open_.begin(); it != open_.end();) {
        AnimkiCard& card = **it;
        // Cards already matched in colour mode are missing from hidden_ and would look mateless.
        // Skipping them keeps them in open_, where a third open card can end their waiting.
        if (card.ColourFound() || !WithoutMate(hidden_, card.PairId())) {
            ++it;
            continue;
        }
        if (colourMode)
            card.SetColourFound();
        else
            card.SetState(kCardFound);
        // A card found by itself must leave the list, or it would be compared with the other open
        // card below.
        it = open_.erase(it);
    }
    if (open_.size() == 2) {
        AnimkiCard& a = *open_[0];
        AnimkiCard& b = *open_[1];
        if (a.PairId() == b.PairId()) {
            if (colourMode) {
                a.SetColourFound();
                b.SetColourFound();
            } else {
                a.SetState(kCardFound);
                b.SetState(kCardFound);
            }
        } else if (Elapsed(LaterChange(a, b), kAnimkiCloseDelayMs)) {
            // Both cards stay visible until the delay has passed since the later of their two
            // state changes.
            a.Close();
            b.Close();
        }
    } else if (open_.size() > 2) {
        // A third card does not wait for the delay: with A and B open, opening C closes A and B in
        // this pass. Colour-matched cards become found instead of closing.
        const size_t latest = LatestOpen(open_);
        for (size_t i = 0; i < open_.size(); ++i) {
            if (i == latest) continue;
            if (open_[i]->ColourFound())
                open_[i]->SetState(kCardFound);
            else
                open_[i]->Close();
        }
    }
}

TollwenAnimkiGame::TollwenAnimkiGame(int level, RefPtr<ScoreTable> table, int badge,
                                     String moduleName)
    : level_(level), table_(std::move(table)), badge_(badge), moduleName_(std::move(moduleName)) {}

void TollwenAnimkiGame::Start() { finished_ = false; }

void TollwenAnimkiGame::BeginPass() {
    open_.clear();
    hidden_.clear();
    cards_ = 0;
    found_ = 0;
}

void TollwenAnimkiGame::Visit(Sprite& child) {
    auto* card = dynamic_cast<TollwenAnimkiCard*>(&child);
    if (!card) return;
    ++cards_;
    const int state = card->GetState();
    // This edition has no colour mode, so the state alone tells whether a card is found.
    if (state == kCardFound)
        ++found_;
    else
        ++hidden_[FaceOf(*card)];
    if ((state & kCardOpen) != 0) open_.push_back(RefPtr<TollwenAnimkiCard>(card));
}

void TollwenAnimkiGame::Evaluate() {
    // Only the delay is waited for here, not the end of the sound.
    if (newRow_ != -1 && table_ && Elapsed(finishTime_, kAnimkiScoreDelayMs)) {
        AddScoreScreen(moduleName_.c_str(), table_, kAnimkiScoreColour, badge_, newRow_);
        newRow_ = -1;
    }
    if (!finished_ && found_ == cards_) Finish();
    MatchPairs();
}

void TollwenAnimkiGame::Finish() {
    finished_ = true;
    const int t = StopAnimkiClock();
    // The score delay is counted from this moment, so it is set only when there was a clock.
    if (t != -1) finishTime_ = NowMs();
    if (RefPtr<ProgramCursor> cursor = CurrentCursorRef()) cursor->SetShape(3);
    SoundSystem& sounds = TheSoundSystem();
    sounds.SuspendStreams();
    endSound_ = PlaySample("wav\\common\\ok.wav");
    if (table_ && t >= 0) {
        newRow_ = table_->Insert(t);
        scoreSound_ =
            PlaySample(newRow_ != -1 ? "wav\\common\\score_ok.wav" : "wav\\common\\score_no.wav");
    }
    sounds.ResumeStreams();
}

void TollwenAnimkiGame::MatchPairs() {
    for (auto it = open_.begin(); it != open_.end();) {
        // hidden_ holds the counts from Visit and is not changed while matching, so the order of
        // the open cards does not matter here.
        if (WithoutMate(hidden_, FaceOf(**it))) {
            (*it)->SetState(kCardFound);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
    if (open_.size() == 2) {
        TollwenAnimkiCard& a = *open_[0];
        TollwenAnimkiCard& b = *open_[1];
        const RefPtr<FrameList>& fa = a.GetFrameList();
        const RefPtr<FrameList>& fb = b.GetFrameList();
        // Cards without a frame list do not match each other; they close after the delay like an
        // unequal pair.
        if (fa && fb && fa->GetFrame(kCardFound).get() == fb->GetFrame(kCardFound).get()) {
            a.SetState(kCardFound);
            b.SetState(kCardFound);
        } else if (Elapsed(LaterChange(a, b), kAnimkiCloseDelayMs)) {
            a.Close();
            b.Close();
        }
    } else if (open_.size() > 2) {
        // The newest card stays open as the first of the next pair.
        const size_t latest = LatestOpen(open_);
        for (size_t i = 0; i < open_.size(); ++i)
            if (i != latest) open_[i]->Close();
    }
}
