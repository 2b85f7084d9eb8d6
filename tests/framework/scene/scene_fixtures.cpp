/*
 * Implements the sprite, host and fixture with which scene tests watch calls without a real
 * window. A sprite writes calls to a shared log as label:what and answers from public fields that
 * a test sets, while the host merely records timers. The fixture installs its engine and host
 * globally before a test body runs and takes them out again afterwards.
 */
#include "tests/framework/scene/scene_fixtures.h"

#include "engine/config/geometry.h"
#include "engine/pictures/picture_context.h"

TestSprite::TestSprite(CallLog* log, const char* name, RECT rect, DWORD colour)
    : Sprite(POINT{rect.left, rect.top}), log_(log), label_(name ? name : ""), rect_(rect), colour_(colour) {
    if (name) SetName(name);
}

RefPtr<TestSprite> MakeTestSprite(CallLog* log, const char* name, RECT rect, DWORD colour) {
    return MakeRef<TestSprite>(log, name, rect, colour);
}

void TestSprite::Log(const std::string& what) {
    if (log_) log_->push_back(label_ + ":" + what);
}

// The rectangle follows the position.
RECT TestSprite::GetRect() {
    // rect_ supplies only the size. Built with {10, 20, 30, 50} and moved to (5, 5), the sprite
    // covers {5, 5, 25, 35}.
    const POINT p = GetPos();
    return RECT{p.x, p.y, p.x + rect_.right - rect_.left, p.y + rect_.bottom - rect_.top};
}

void TestSprite::Draw() {
    if (DrawEngine* engine = TheDrawEngine()) engine->QueueFill(GetRect(), colour_);
}

bool TestSprite::HitTest(POINT) { return hit_; }

int TestSprite::GetExitCode(int* value) {
    *value = exitValue_;
    return exitCode_;
}

bool TestSprite::IsReady() {
    Log("ready");
    return ready_;
}

void TestSprite::Update() {
    Log("update");
    if (onUpdate_) onUpdate_();
}

bool TestSprite::OnMouseMove(Cursor&) {
    Log("move");
    return movesAnswer_;
}

bool TestSprite::SetFocus(bool gain) {
    Log(gain ? "gain" : "lose");
    return gain ? takesFocus_ : givesUpFocus_;
}

void TestHost::AddTimerOnce(TimerClient* target, int interval, int value) {
    once_.push_back({target, interval, value});
    // Same index as the call in once_, so a test can fire a timer only if its target still lives.
    weak_.emplace_back();
    weak_.back().Set(target);
}

void TestHost::AddTimerRepeating(TimerClient* target, int interval, int value) {
    repeating_.push_back({target, interval, value});
}

SceneTest::SceneTest() {
    engine_.SetSurfaces(nullptr, nullptr, 640, 480);
    engine_.InitFrameLists(1);
    engine_.BeginFrame();
    SetTheDrawEngine(&engine_);
    SetTheSceneHost(&host_);
}

SceneTest::~SceneTest() {
    // Released while host and engine are still installed, as the members are destroyed only after
    // this body.
    host_.screen_ = nullptr;
    SetTheSceneHost(nullptr);
    SetTheDrawEngine(nullptr);
}

std::vector<DWORD> SceneTest::Queued() const {
    std::vector<DWORD> out;
    for (const BlitRequest& r : engine_.Requests()) out.push_back(r.key_);
    return out;
}
