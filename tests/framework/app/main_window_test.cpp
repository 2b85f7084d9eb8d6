/*
 * Drives a MainWindow inside an Application, with a scripted root module and screens, a virtual
 * clock and scripted input. A test queues screens on the root, calls Start, sets an exit code on
 * the current screen and runs frames; the window passes the code to the root's Advance and asks
 * CreateScreen for the next screen. The tests cover that switch and its time limit, empty answers,
 * replacing a failed screen, input, timers and the end of the loop. SetUp changes settings shared
 * by the whole process, so TearDown has to undo them.
 */
#include "framework/app/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pictures/app_fonts.h"
#include "framework/app/program_access.h"
#include "framework/menus/menu_window.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/window_hooks.h"
#include "platform/fonts/font_face.h"
#include "platform/kernel/clock.h"
#include "platform/user/scripted_input.h"
#include "platform/winmm/joystick_driver.h"

namespace {

// A screen whose exit code, readiness to leave and failures the test sets.
class TestScreen : public Screen {
public:
    explicit TestScreen(int id) : Screen(640, 480, POINT{0, 0}), id_(id) {}
    // While this returns 0 the screen goes on; another code asks for a switch. The value travels
    // with the code to the root's Advance.
    int GetExitCode(int* value) override {
        *value = value_;
        return code_;
    }
    // False holds a switch back after the exit code has appeared, until the window's time limit
    // has passed.
    bool ReadyToLeave() override { return ready_; }
    void Update() override {
        // Counted before the throw, so a failing update is counted too.
        ++updates_;
        if (throwInUpdate_) throw std::runtime_error("update");
    }
    void Draw() override {
        if (throwInDraw_) throw std::runtime_error("draw");
        Screen::Draw();
    }
    void OnLButtonDown(Cursor& cursor) override {
        // Logs the cursor's own position, and does so before the throw, so a failing press is
        // recorded as well.
        presses_.push_back(POINT{cursor.x_, cursor.y_});
        if (throwInInput_) throw std::runtime_error("press");
        Screen::OnLButtonDown(cursor);
    }
    void OnChar(int code) override {
        chars_.push_back(code);
        if (throwInInput_) throw std::runtime_error("char");
    }
    void Start() override { ++starts_; }
    void Stop() override { ++stops_; }

    int id_;
    int code_ = 0;
    int value_ = 0;
    bool ready_ = true;
    bool throwInUpdate_ = false;
    bool throwInDraw_ = false;
    bool throwInInput_ = false;
    int updates_ = 0;
    int starts_ = 0;
    int stops_ = 0;
    std::vector<POINT> presses_;
    std::vector<int> chars_;
};

// The root module: hands out the screens the test queues and logs what it is told.
class TestRoot : public Module {
public:
    RefPtr<Screen> CreateScreen() override {
        // The ask is counted first, so throwOnAsk_ and emptyAsks_ compare with a number that
        // starts at 1. A throw or an empty answer leaves the queue as it was, and the waiting
        // screen goes out on a later ask.
        ++asked_;
        if (asked_ == throwOnAsk_) throw std::runtime_error("builder");
        if (asked_ <= emptyAsks_ || next_.empty()) return nullptr;
        RefPtr<TestScreen> s = next_.front();
        next_.erase(next_.begin());
        return s;
    }
    void Start(int value) override { starts_.push_back(value); }
    // An answer of 0 lets the flow go on to the next screen; the last test answers 1 to end the
    // program.
    int Advance(int code, int value) override {
        advances_.push_back({code, value});
        return answer_;
    }
    // The caller shares ownership with the queue, so a test can still read the counters of a
    // screen the window has already dropped.
    RefPtr<TestScreen> Queue(int id) {
        RefPtr<TestScreen> s = MakeRef<TestScreen>(id);
        next_.push_back(s);
        return s;
    }

    std::vector<RefPtr<TestScreen>> next_;
    std::vector<int> starts_;
    std::vector<std::pair<int, int>> advances_;
    int answer_ = 0;
    int asked_ = 0;
    int emptyAsks_ = 0;   // the first this many asks build nothing
    int throwOnAsk_ = 0;  // the ask whose builder fails
};

// The window's close request is waiting in the queue.
bool CloseRequested(HWND window) {
    MSG msg{};
    // PM_NOREMOVE leaves the request in the queue, so asking does not swallow it.
    return PeekMessageA(&msg, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseScriptedInput();
        // The fonts the system's configuration would give, without parsing it.
        UseFontFolders({"/usr/share/fonts/truetype/liberation"});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep the event name apart from those of other tests
        // and of processes running at the same time.
        eventName_ = "trovik_mainwin_" + std::to_string(getpid()) + "_" + info->name();
        root_ = MakeRef<TestRoot>();
        // Queued before Start, because the window asks the root for its first screen while Init is
        // still creating it.
        first_ = root_->Queue(1);
        // The configuration's main module (id 1) is the test's root.
        TheModuleMakers().Register(ModuleKind::kFilmSequence,
                                   [this](Registry&, const ModuleMakerArgs&) { return RefPtr<Module>(root_); });
    }
    void TearDown() override {
        // The application goes first, while the makers and fonts it was built with are still in
        // place. The registered maker captures this fixture, so it must be cleared before the
        // fixture is destroyed.
        app_.reset();
        TheModuleMakers().Clear();
        ResetAppFonts();
        UseFontFolders({});
        UseSdlInput();
    }

    // Init creates the window, the root and the first screen, so all three are ready on return.
    // The extra text goes at the end of the command line, for example UseJoy=1. The window belongs
    // to the application: the reference must not be used once app_ is reset.
    MainWindow& Start(const std::string& extra = "") {
        app_ = std::make_unique<Application>([] { return std::make_unique<MainWindow>(*TheApplication); },
                                             eventName_.c_str());
        // Init takes a writable pointer, so the text is built in a member, which also outlives the
        // call.
        commandLine_ = "Windowed=1 Title=\"Test\" MainModule={1} " + extra;
        EXPECT_TRUE(app_->Init(nullptr, nullptr, commandLine_.data(), SW_SHOWNORMAL));
        auto* window = static_cast<MainWindow*>(app_->GetMainWindow());
        return *window;
    }

    // useClock_ takes the address of clock_, so this order of declaration matters. Members are
    // destroyed in reverse order, so the application goes before the clock it runs on.
    VirtualClock clock_{100000};
    ScopedKernelClock useClock_{&clock_};
    std::string eventName_;
    std::string commandLine_;
    std::unique_ptr<Application> app_;
    RefPtr<TestRoot> root_;
    RefPtr<TestScreen> first_;
};

TEST_F(MainWindowTest, CreationStartsTheRootsFirstScreen) {
    MainWindow& window = Start();
    // A normal start passes 0; the restart after a failed screen passes 1.
    EXPECT_EQ(root_->starts_, std::vector<int>{0});
    EXPECT_EQ(window.CurrentScreen().get(), first_.get());
    EXPECT_EQ(first_->starts_, 1);
    ASSERT_TRUE(window.GetCursor());
    EXPECT_EQ(TheSceneHost(), &window);
    EXPECT_EQ(CurrentScreenRef().get(), first_.get());
    window.RunFrame();
    EXPECT_EQ(first_->updates_, 1);
    EXPECT_EQ(window.FramesShown(), 1);

    // What the layers below ask of the window.
    RequestFrameRate(25);
    // The period is 1000 / rate in milliseconds: 25 gives 40 here and 50 gives 20 below.
    EXPECT_EQ(window.Pacer().Period(), 40);
    RequestCursorHidden(true);
    EXPECT_TRUE(window.GetCursor()->hidden_);
    SetFrameRate(50);
    EXPECT_EQ(window.Pacer().Period(), 20);
    RequestWindowTitle("Nowy");
    char title[16];
    GetWindowTextA(window.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Nowy");
}

TEST_F(MainWindowTest, TheSwitchWaitsForTheScreenToBeReadyButNotLongerThanTwoSeconds) {
    MainWindow& window = Start();
    RefPtr<TestScreen> second = root_->Queue(2);
    window.RunFrame();
    first_->code_ = 1;
    first_->value_ = 7;
    first_->ready_ = false;
    // The code appears in this frame, but the screen is not ready, so the wait begins here.
    window.RunFrame();
    clock_.AdvanceMs(1999);
    window.RunFrame();
    EXPECT_EQ(window.CurrentScreen().get(), first_.get());
    EXPECT_TRUE(root_->advances_.empty());
    // Together with the 1999 ms above this passes the two seconds, and the switch comes although
    // ready_ is still false.
    clock_.AdvanceMs(2);
    window.RunFrame();
    EXPECT_EQ(first_->stops_, 1);
    EXPECT_EQ(root_->advances_, (std::vector<std::pair<int, int>>{{1, 7}}));
    EXPECT_EQ(window.CurrentScreen().get(), second.get());
    EXPECT_EQ(second->starts_, 1);
    // A switch starts the frame count again, and the frame that made the switch is not counted.
    EXPECT_EQ(window.FramesShown(), 0);
    EXPECT_EQ(window.Pacer().Period(), 10);  // every switch resets the rate to 100
    // The switch also puts the cursor in the middle of the 640 x 480 screen.
    EXPECT_EQ(window.GetCursor()->GetPos().x, 320);
    EXPECT_EQ(window.GetCursor()->GetPos().y, 240);

    // Ready at once: the switch happens in the frame the code appears.
    RefPtr<TestScreen> third = root_->Queue(3);
    second->code_ = 2;
    window.RunFrame();
    EXPECT_EQ(window.CurrentScreen().get(), third.get());
}

TEST_F(MainWindowTest, ARootWithoutScreensGetsCodeOneTwentyTimesThenTwoUntilItGivesUp) {
    MainWindow& window = Start();
    for (int i = 0; i < 5; ++i) window.RunFrame();
    first_->code_ = 3;
    first_->value_ = 4;
    window.RunFrame();
    // One Advance carries the screen's own code and value, {3, 4}. Then come kMaxEmptyAnswers more
    // with value 0: code 1 for i = 1 to 20 and code 2 from i = 21 on.
    const std::size_t asks = MainWindow::kMaxEmptyAnswers + 1;
    ASSERT_EQ(root_->advances_.size(), asks);
    EXPECT_EQ(root_->advances_.front(), std::make_pair(3, 4));
    for (std::size_t i = 1; i < asks; ++i)
        ASSERT_EQ(root_->advances_[i], std::make_pair(i <= 20 ? 1 : 2, 0)) << i;
    // Once the window gives up it has no screen at all, and it asks for its own closing through
    // the message queue.
    EXPECT_FALSE(window.CurrentScreen());
    EXPECT_TRUE(CloseRequested(window.Handle()));
}

TEST_F(MainWindowTest, EntriesWithoutScreensAreSkippedUntilTheFirstRealScreen) {
    using Advances = std::vector<std::pair<int, int>>;
    // Builds the log that empty answers should leave: codes(2, 1) is {1, 0}, {1, 0}, {2, 0}.
    auto codes = [](int ones, int twos) {
        Advances out(static_cast<std::size_t>(ones), {1, 0});
        out.insert(out.end(), static_cast<std::size_t>(twos), {2, 0});
        return out;
    };

    // At creation: the flow opens with 25 entries that build nothing.
    root_->emptyAsks_ = 25;
    MainWindow& window = Start();
    EXPECT_EQ(window.CurrentScreen().get(), first_.get());
    EXPECT_EQ(first_->starts_, 1);
    // The 25 empty asks bring 20 ones and 5 twos, and the 26th ask hands out first_. No screen's
    // own code comes first, since no screen has ended yet.
    EXPECT_EQ(root_->advances_, codes(20, 5));
    EXPECT_FALSE(CloseRequested(window.Handle()));

    // At a switch: after the twenty code-1 answers, code 2 until a screen comes.
    RefPtr<TestScreen> second = root_->Queue(2);
    root_->advances_.clear();
    // The limit is compared with the running count of asks, so those already made are added. Asked
    // 26 times so far, the root answers asks 27 to 49 with nothing and gives the second screen on
    // ask 50.
    root_->emptyAsks_ = root_->asked_ + 23;
    first_->code_ = 3;
    window.RunFrame();
    EXPECT_EQ(window.CurrentScreen().get(), second.get());
    Advances expected{{3, 0}};
    const Advances rest = codes(20, 3);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(root_->advances_, expected);
    EXPECT_FALSE(CloseRequested(window.Handle()));
}

TEST_F(MainWindowTest, TenShortScreensInARowEndTheFlowAtOnce) {
    MainWindow& window = Start();
    RefPtr<TestScreen> current = first_;
    std::size_t before = 0;
    for (int i = 0; i < 10; ++i) {
        // The first nine rounds queue a successor. The tenth does not, so the tenth short screen
        // in a row ends with an empty queue.
        RefPtr<TestScreen> next = i < 9 ? root_->Queue(10 + i) : RefPtr<TestScreen>();
        current->code_ = 1;  // ends on its first frame
        before = root_->advances_.size();
        window.RunFrame();
        current = next;
    }
    // The tenth short screen found no successor: code 2 right after the first try.
    ASSERT_GE(root_->advances_.size(), before + 2);
    EXPECT_EQ(root_->advances_[before], std::make_pair(1, 0));
    // Without the row of short screens, twenty answers with code 1 would come before the first
    // code 2.
    EXPECT_EQ(root_->advances_[before + 1], std::make_pair(2, 0));
}

// A timer target that fails.
class FailingTimer : public RefCounted, public TimerClient {
public:
    // The reference count comes from the other base class, so this gives a holder of a TimerClient
    // the way to it.
    RefCounted* CountedObject() override { return this; }
    void OnTimer(int, int) override { throw std::runtime_error("timer"); }
};

TEST_F(MainWindowTest, AFailingScreenIsReplacedByAFreshOneFromACleanState) {
    struct Case {
        // Names the case in failure messages and also decides how many Advance calls are expected
        // at the end.
        const char* path;
        std::function<void(MainWindow&, TestScreen&)> fail;
    };
    RefPtr<FailingTimer> timer = MakeRef<FailingTimer>();
    const Case cases[] = {
        {"update", [](MainWindow& w, TestScreen& s) { s.throwInUpdate_ = true; w.RunFrame(); }},
        {"draw", [](MainWindow& w, TestScreen& s) { s.throwInDraw_ = true; w.RunFrame(); }},
        {"key", [](MainWindow& w, TestScreen& s) {
             s.throwInInput_ = true;
             // The message goes straight to WindowProc, so the exception is thrown outside
             // RunFrame.
             WindowProc(w.Handle(), WM_CHAR, 'a', 0);
         }},
        {"press", [](MainWindow& w, TestScreen& s) {
             s.throwInInput_ = true;
             WindowProc(w.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
         }},
        {"timer", [&timer](MainWindow& w, TestScreen&) {
             // With a delay of 0 the timer is already due in the next frame.
             AddTimerOnce(timer.get(), 0, 1);
             w.RunFrame();
         }},
        {"switch", [this](MainWindow& w, TestScreen& s) {
             // The screen has ended and the next screen's builder fails.
             s.ready_ = true;
             // The next ask is the one the switch makes, and it throws. The ask after that has a
             // higher number, so it gets the fresh screen, which the throw left in the queue.
             root_->throwOnAsk_ = root_->asked_ + 1;
             w.RunFrame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MainWindow& window = Start();
        window.RunFrame();
        // The failed screen leaves an exit code waiting for its sound, a
        // module folder, an alias and the frames it showed.
        first_->code_ = 1;
        first_->value_ = 3;
        first_->ready_ = false;
        window.RunFrame();
        app_->SetModuleFolder("FAILED");
        app_->GetRegistry().AddConfigAlias("\\TROVIK\\A\\", "\\TROVIK\\B\\");
        ASSERT_EQ(window.FramesShown(), 2);
        RefPtr<TestScreen> fresh = root_->Queue(2);
        // If the failed screen's exit code were still acted on, the window would move on to this
        // one, and the check of the current screen below would fail.
        RefPtr<TestScreen> spare = root_->Queue(3);
        const std::size_t advances = root_->advances_.size();

        c.fail(window, *first_);
        // The 0 is from the creation, the 1 from the restart after the failure.
        EXPECT_EQ(root_->starts_, (std::vector<int>{0, 1}));
        ASSERT_EQ(window.CurrentScreen().get(), fresh.get());
        EXPECT_EQ(fresh->starts_, 1);
        EXPECT_EQ(app_->ModuleFolder(), "");
        EXPECT_TRUE(app_->GetRegistry().Aliases().empty());
        const int framesAfterFailure = window.FramesShown();
        EXPECT_LE(framesAfterFailure, 1);  // a frame that goes on after a failed timer counts

        // The fresh screen runs on; the failed screen's code does not end it.
        for (int i = 0; i < 3; ++i) window.RunFrame();
        EXPECT_EQ(window.CurrentScreen().get(), fresh.get());
        EXPECT_EQ(window.FramesShown(), framesAfterFailure + 3);
        // In the switch case the ended screen's code had reached Advance before the builder
        // failed. In the other cases the root is restarted without any Advance.
        EXPECT_EQ(root_->advances_.size(), advances + (std::string(c.path) == "switch" ? 1 : 0));
        EXPECT_FALSE(CloseRequested(window.Handle()));

        // The next case needs a new root, new screens and a new application. After the last case
        // one set is left over, which the test framework's own TearDown call removes.
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, InputReachesTheScreenAndActivationPausesIt) {
    MainWindow& window = Start();
    HWND hwnd = window.Handle();
    // The point lies outside the 640 x 480 screen, so the cursor stops at its last pixel, (639,
    // 479).
    WindowProc(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(700, 500));
    EXPECT_EQ(window.GetCursor()->GetPos().x, 639);
    EXPECT_EQ(window.GetCursor()->GetPos().y, 479);
    WindowProc(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
    WindowProc(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 50));
    ASSERT_EQ(first_->presses_.size(), 1u);
    EXPECT_EQ(first_->presses_[0].x, 100);
    EXPECT_TRUE(window.GetCursor()->leftButton_);
    EXPECT_EQ(first_->updates_, 1);  // the update ran at once
    WindowProc(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 50));
    EXPECT_FALSE(window.GetCursor()->leftButton_);
    WindowProc(hwnd, WM_CHAR, 'a', 0);
    EXPECT_EQ(first_->chars_, std::vector<int>{'a'});

    WindowProc(hwnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(window.IsActive());
    EXPECT_FALSE(first_->IsPaused());
    EXPECT_TRUE(window.OnIdle());
    WindowProc(hwnd, WM_ACTIVATEAPP, 0, 0);
    EXPECT_TRUE(first_->IsPaused());
    const int updates = first_->updates_;
    EXPECT_FALSE(window.OnIdle());  // no frames in the background
    // Called directly, past OnIdle's refusal, to show that the pause alone already keeps the
    // screen from updating.
    window.UpdateFrame();
    EXPECT_EQ(first_->updates_, updates);  // a paused screen is not updated
}

TEST_F(MainWindowTest, TheJoystickMovesTheCursorAndPresses) {
    ScriptedJoystick stick({ScriptedJoystick::Plugged()});
    // The driver has to be in use before Start, because UseJoy=1 makes the window use the
    // joystick.
    ScopedJoystickDriver use(&stick);
    MainWindow& window = Start("UseJoy=1");
    window.GetCursor()->MoveTo(POINT{100, 100});
    // Fully right is 100 on the axis, and 100 / 18 is 5 in whole numbers, so x goes from 100 to
    // 105. Button bit 0x2 acts as the left mouse button.
    stick.Append(ScriptedJoystick::At(32767, 0, 0x2));
    window.UpdateFrame();
    EXPECT_EQ(window.GetCursor()->GetPos().x, 105);  // 100 / 18
    EXPECT_EQ(window.GetCursor()->GetPos().y, 100);
    ASSERT_EQ(first_->presses_.size(), 1u);
    EXPECT_TRUE(window.GetCursor()->leftButton_);
    window.UpdateFrame();  // held: no second press
    EXPECT_EQ(first_->presses_.size(), 1u);
    stick.Append(ScriptedJoystick::At(0, 0, 0));
    window.UpdateFrame();
    EXPECT_FALSE(window.GetCursor()->leftButton_);
}

// A square that counts the presses it gets.
class PressProbe : public Sprite {
public:
    explicit PressProbe(POINT at) : Sprite(at) {}
    void Draw() override {}
    RECT GetRect() override {
        const POINT p = GetPos();
        return RECT{p.x, p.y, p.x + 50, p.y + 50};
    }
    // Accepts any point, so the rectangle alone, 50 pixels each way from the position, decides
    // which presses land.
    bool HitTest(POINT) override { return true; }
    void OnLButtonDown(Cursor&) override { ++presses; }
    int presses = 0;
};

TEST_F(MainWindowTest, APressLandsWhereThePointerIsBeforeAFramePassedTheHover) {
    MainWindow& window = Start();
    RefPtr<PressProbe> probe = MakeRef<PressProbe>(POINT{200, 200});
    first_->AddChild(probe);
    HWND hwnd = window.Handle();
    WindowProc(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    // This frame settles the hover at (10, 10), outside the probe, which covers 200 to 249 in both
    // directions.
    window.RunFrame();
    // The move and the press in one go, with no frame between them.
    WindowProc(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(220, 220));
    WindowProc(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 220));
    EXPECT_EQ(probe->presses, 1);
    // A press whose position came only with the press message.
    WindowProc(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(220, 220));
    // The last move was to (220, 220), inside the probe. The press must go by its own position and
    // miss; the one at (230, 230) must hit.
    WindowProc(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(probe->presses, 1);
    WindowProc(hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(230, 230));
    EXPECT_EQ(probe->presses, 2);
}

// Timers reached through the program-wide functions.
class Beeper : public RefCounted, public TimerClient {
public:
    RefCounted* CountedObject() override { return this; }
    void OnTimer(int elapsedMs, int value) override { fired.push_back({elapsedMs, value}); }
    std::vector<std::pair<int, int>> fired;
};

TEST_F(MainWindowTest, TimersRunWithTheFrames) {
    MainWindow& window = Start();
    RefPtr<Beeper> beeper = MakeRef<Beeper>();
    AddTimerOnce(beeper.get(), 30, 5);
    AddTimerRepeating(beeper.get(), 20, 6);
    for (int i = 0; i < 5; ++i) {
        clock_.AdvanceMs(10);
        window.RunFrame();
    }
    // The frames run at 10, 20, 30, 40 and 50 ms. The repeating timer fires at 20 and 40 and the
    // single one at 30; the elapsed time counts from when the timer was added, not from its last
    // firing.
    EXPECT_EQ(beeper->fired, (std::vector<std::pair<int, int>>{{20, 6}, {30, 5}, {40, 6}}));
    // The single timer went when it fired. The -1 matches whatever value a timer has, here the 6
    // of the repeating one.
    EXPECT_TRUE(RemoveTimers(beeper.get(), -1));
    EXPECT_EQ(window.Timers().Count(), 0);
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheLoopAndClearsTheStore) {
    Start();
    first_->code_ = 2;
    root_->answer_ = 1;  // the root is done: the program ends
    // A window in the background runs no frames, so without the focus the exit code would never be
    // looked at.
    AppendScript({ScriptedEvent::Of(ScriptedEvent::kFocusGained)});
    EXPECT_EQ(app_->Run(), 0);
    EXPECT_EQ(first_->stops_, 1);
    // The command line had stored Windowed=1; getting the default of -1 back shows that the entry
    // is gone.
    EXPECT_EQ(app_->GetRegistry().GetInt("\\TROVIK\\Windowed", -1), -1);
}

}  // namespace
