/*
 * Make gives an Application a factory for TestMainWindow, which writes into the fixture's log_, so
 * a test can still read what the window saw after the application has deleted it. Init starts that
 * application with a command line. SetUp changes state that belongs to the whole process, such as
 * the current folder, the fonts and the input source, and TearDown sets it back for the next test.
 */
#pragma once
// A test main window and a fixture that runs each test in a folder of its
// own with the headless message queue.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/pictures/app_fonts.h"
#include "framework/app/application.h"
#include "platform/fonts/fonts.h"
#include "platform/user/drives.h"
#include "platform/user/scripted_input.h"

// Records what reaches it; OnIdle runs the test's idle rule.
class TestMainWindow : public MainWindowBase {
  public:
    struct Log {
        std::vector<UINT> messages;
        std::vector<WPARAM> chars;
        std::vector<WPARAM> keys;
        DWORD style = 0;
        DWORD exStyle = 0;
        int width = 0;
        int height = 0;
        std::string title;
        std::string className;
        int idles = 0;
        bool deleted = false;
    };

    TestMainWindow(Log& log, std::function<bool(int)> idle) : log_(log), idle_(std::move(idle)) {}
    ~TestMainWindow() override { log_.deleted = true; }

    // The count rises before the rule runs, so the first call passes 1. Without a rule nothing is
    // counted and the answer is false.
    bool OnIdle() override { return idle_ ? idle_(++log_.idles) : false; }

    void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logged before it is handled, so messages sent from inside a handler come after the one
        // that caused them.
        log_.messages.push_back(message);
        Window::Dispatch(window, message, wParam, lParam);
    }
    void OnCreate(const CREATESTRUCTA* create) override {
        log_.style = static_cast<DWORD>(create->style);
        log_.exStyle = create->dwExStyle;
        log_.width = create->cx;
        log_.height = create->cy;
        // A null name is logged as empty, since std::string can't be made from a null pointer.
        log_.title = create->lpszName ? create->lpszName : "";
        log_.className = create->lpszClass ? create->lpszClass : "";
    }
    void OnDestroy() override { PostQuitMessage(quitCode_); }
    void OnChar(WPARAM code, LPARAM) override { log_.chars.push_back(code); }
    void OnKeyDown(WPARAM key, LPARAM) override { log_.keys.push_back(key); }

    int quitCode_ = 5;

  private:
    Log& log_;
    std::function<bool(int)> idle_;
};

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the fonts-liberation package, never the machine's other fonts.
        UseFontFolders({"/usr/share/fonts/truetype/liberation"});
        UseScriptedInput();
        home_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = home_ / "runs" / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        // The process id keeps test programs running side by side from sharing a start event,
        // which would make one's application another copy of the other's.
        eventName_ = "trovik_test_" + std::to_string(getpid()) + "_" + info->name();
    }
    void TearDown() override {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(folder_);
        SetMountTableFile(nullptr);
        ResetAppFonts();
        // Covers a test that ended before Exit could turn smoothing on again.
        SystemParametersInfoA(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
        UseSdlInput();
        UseFontFolders({});
    }

    // An application whose main window logs into log_ and idles by the rule.
    std::unique_ptr<Application> Make(std::function<bool(int)> idle = {}) {
        // The factory holds this, so the application must not outlive the fixture.
        return std::make_unique<Application>(
            [this, idle] { return std::make_unique<TestMainWindow>(log_, idle); },
            eventName_.c_str());
    }

    bool Init(Application& app, std::string commandLine) {
        // Init takes a writable char pointer, so the text is kept in a member.
        commandLine_ = std::move(commandLine);
        return app.Init(nullptr, nullptr, commandLine_.data(), SW_SHOWNORMAL);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path home_;
    std::filesystem::path folder_;
    std::string eventName_;
    std::string commandLine_;
    TestMainWindow::Log log_;
};
