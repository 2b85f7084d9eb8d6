/*
 * Drives Application through its whole life and checks each stage from outside. Construction
 * claims a named start event and sets TheApplication; Init builds the configuration from the
 * built-in text, the command line and an additional text, and makes the services and the main
 * window; Run dispatches messages until the quit; Exit takes the services down. The tests read the
 * outcome from the registry, the global accessors and the log_ that the main window fills. An
 * application must be gone before the next one with the same event name is made, or the new one
 * counts as another copy and its Init fails.
 */
#include "engine/files/crash_log.h"
#include "engine/files/io_service.h"
#include "engine/files/virtual_file_system.h"
#include "platform/files/version.h"
#include "platform/kernel/event.h"
#include "platform/kernel/state_folder.h"
#include "tests/framework/app/app_fixture.h"
#include "tests/support/scoped_env.h"
#include "tools/archive/archive_writer.h"

namespace {

TEST_F(AppTest, TheCommandLinePicksTheConfigurationAndTheLanguage) {
    struct Case {
        const char* line;
        const char* picked;    // "\TROVIK\Picked" afterwards
        const char* language;  // empty: the line itself
    };
    const Case cases[] = {
        {"", "first", "english"},  // no line: the first text, its LangDefault
        {"second", "second", ""},
        {"SECOND", "second", ""},  // names compare without regard to case
        {"Third", "third", ""},
        {"0", "first", ""},
        {"1", "second", ""},
        {"0x2", "third", ""},  // an index in prefix notation
        {"2 ", "first", ""},   // not a whole number
        {"-1", "first", ""},
        {"3", "first", ""},  // past the last name
        {"5", "first", ""},  // numbered resources are not collected
        {"#5", "first", ""},
        {"nothing", "first", ""},
        // Not a name: the first text, and the line's assignments override it.
        {"Picked=\"line\"", "line", ""},
        {"Picked=\"line\" Extra=3", "line", ""},
    };
    // The application is local to the loop body, so its start event is released before the next
    // case claims the same name.
    for (const Case& c : cases) {
        auto app = Make();
        ASSERT_TRUE(Init(*app, c.line)) << c.line;
        Registry& r = app->GetRegistry();
        EXPECT_EQ(r.GetString("\\TROVIK\\Picked", ""), c.picked) << c.line;
        // The language keeps the line as typed: "SECOND" picks the text whose Picked is "second",
        // but the language stays "SECOND". Only the empty line takes the text's own "english".
        EXPECT_EQ(app->Language(), *c.language ? c.language : c.line) << c.line;
        EXPECT_EQ(GetLanguage(), app->Language());
        EXPECT_EQ(r.CurrentSection(), "\\TROVIK\\");
        app->Exit();
    }
}

TEST_F(AppTest, CommandLineAssignmentsOverrideTheBuiltInText) {
    auto app = Make();
    ASSERT_TRUE(Init(*app, "Windowed=0 Title=\"Inny\""));
    Registry& r = app->GetRegistry();
    // The default of -1 differs from the expected 0, so a missing value can't pass for an
    // override.
    EXPECT_EQ(r.GetInt("\\TROVIK\\Windowed", -1), 0);
    EXPECT_FALSE(app->IsWindowed());
    EXPECT_EQ(app->Title(), "Inny");
    app->Exit();
}

TEST_F(AppTest, TheMainWindowTakesTitleResolutionAndWindowMode) {
    struct Case {
        const char* line;
        DWORD style;
        DWORD exStyle;
        int width, height;
    };
    // Full screen is a topmost popup without a caption; Res changes the size and leaves the style
    // alone.
    const Case cases[] = {
        {"", WS_CAPTION | WS_SYSMENU, 0, 640, 480},  // Windowed=1 in the text
        {"Windowed=0", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, 640, 480},
        {"Res={800,600}", WS_CAPTION | WS_SYSMENU, 0, 800, 600},
    };
    for (const Case& c : cases) {
        // Cleared in place, so that no value or message of the previous case's window can satisfy
        // this one.
        log_ = TestMainWindow::Log{};
        auto app = Make();
        ASSERT_TRUE(Init(*app, c.line)) << c.line;
        EXPECT_EQ(log_.style, c.style) << c.line;
        EXPECT_EQ(log_.exStyle, c.exStyle) << c.line;
        EXPECT_EQ(log_.width, c.width) << c.line;
        EXPECT_EQ(log_.height, c.height) << c.line;
        EXPECT_EQ(app->Width(), c.width);
        EXPECT_EQ(app->Height(), c.height);
        EXPECT_EQ(log_.title, "Trovik test");
        EXPECT_EQ(log_.className, "Trovik test");
        ASSERT_NE(app->GetMainWindow(), nullptr);
        EXPECT_TRUE(IsWindow(app->GetMainWindow()->Handle()));
        // Created, then shown: size, position and the activation reach it.
        const std::vector<UINT> start(
            log_.messages.begin(),
            log_.messages.begin() + std::min<size_t>(2, log_.messages.size()));
        // The slice is capped at the log's length, so a window that got fewer than two messages
        // fails here instead of the test reading past the end.
        EXPECT_EQ(start, (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
        EXPECT_NE(std::find(log_.messages.begin(), log_.messages.end(), WM_ACTIVATEAPP),
                  log_.messages.end());
        app->Exit();
        // Exit deletes the main window even though Run was never called. The log belongs to the
        // fixture and is still there to tell.
        EXPECT_TRUE(log_.deleted);
    }
}

TEST_F(AppTest, WithoutATitleTheProgramStartsUntitled) {
    // A title that is no text counts as none.
    auto app = Make();
    // Without quotes the 0 is a number, not a text.
    ASSERT_TRUE(Init(*app, "Title=0"));
    EXPECT_EQ(app->Title(), "");
    ASSERT_NE(app->GetMainWindow(), nullptr);
    EXPECT_TRUE(IsWindow(app->GetMainWindow()->Handle()));
    EXPECT_EQ(log_.title, "");
    // The class is otherwise named after the title, but a window class needs a name, so an empty
    // title must not be passed on as one.
    EXPECT_FALSE(log_.className.empty());
    app->Exit();
}

// A window that refuses to be made (WM_NCCREATE answers FALSE).
class RefusedMainWindow : public MainWindowBase {
  public:
    bool OnIdle() override { return false; }
    void OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCCREATE) {
            // FALSE for WM_NCCREATE makes the window's creation fail. The early return keeps the
            // base handling away from this message.
            SetResult(FALSE);
            return;
        }
        MainWindowBase::OnOtherMessage(message, wParam, lParam);
    }
};

TEST_F(AppTest, AStartUpThatFailsSaysWhy) {
    // A state folder of its own: other tests' applications delete the crash log.
    const ScopedEnv state("TROVIK_STATE_DIR", (folder_ / "state").string());
    // Asked for after the variable is set, so that the path lies in this test's state folder.
    const std::string crashLog = StateFilePath(kCrashLogPath);
    struct Case {
        const char* what;
        MainWindowFactory factory;
        const char* reason;
    };
    const Case cases[] = {
        {"no main window", MainWindowFactory{}, "no main window"},
        {"a window refused",
         [] { return std::unique_ptr<MainWindowBase>(std::make_unique<RefusedMainWindow>()); },
         "the main window (class \"Trovik test\", 640 x 480, windowed) could not be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = std::make_unique<Application>(c.factory, eventName_.c_str());
        // The capture spans Init alone, so the reason has to be written during start-up, not by
        // Run or Exit.
        testing::internal::CaptureStderr();
        const bool started = Init(*app, "");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started);
        EXPECT_EQ(app->GetMainWindow(), nullptr);
        // After a failed start Run must return 0 at once rather than wait for messages, and Exit
        // must still be callable.
        EXPECT_EQ(app->Run(), 0);
        app->Exit();
        EXPECT_NE(said.find("start-up failed"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        std::ifstream in(crashLog);
        const std::string logged((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        app.reset();
        // Each case has to log its own reason, so the file doesn't stay for the next one.
        std::filesystem::remove(crashLog);
    }
}

TEST_F(AppTest, ASecondCopySignalsTheFirstAndEndsAtOnce) {
    auto first = Make();
    EXPECT_FALSE(first->IsAnotherCopy());
    EXPECT_EQ(TheApplication, first.get());
    // A wait of 0 only polls. Making the event doesn't signal it; that takes a second copy.
    EXPECT_EQ(WaitForSingleObject(first->StartEvent(), 0), WAIT_TIMEOUT);
    {
        // The empty factory is enough, because a second copy's Init ends before a window would be
        // made.
        Application second({}, eventName_.c_str());
        EXPECT_TRUE(second.IsAnotherCopy());
        EXPECT_EQ(TheApplication, &second);
        // The running copy sees one signal, which waiting consumes.
        EXPECT_EQ(WaitForSingleObject(first->StartEvent(), 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(first->StartEvent(), 0), WAIT_TIMEOUT);
        // Font smoothing is on; the second copy's start and end leave it alone.
        std::string line = "second";
        // Init fails before any configuration is read: Picked is still missing afterwards, and
        // there is neither a file system nor an I/O service.
        EXPECT_FALSE(second.Init(nullptr, nullptr, line.data(), SW_SHOWNORMAL));
        EXPECT_EQ(second.GetRegistry().GetString("\\TROVIK\\Picked", ""), "");
        EXPECT_EQ(second.GetFileSystem(), nullptr);
        EXPECT_EQ(second.GetIoService(), nullptr);
        second.Exit();
        // Starts as FALSE, so the check below passes only if the call really reports smoothing as
        // on.
        BOOL smoothing = FALSE;
        SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
        EXPECT_TRUE(smoothing);
    }
    // The end of the block destroyed the second copy, and TheApplication points to the earlier one
    // again, not to null.
    EXPECT_EQ(TheApplication, first.get());
    // Another name is another program.
    Application other({}, (eventName_ + "_other").c_str());
    EXPECT_FALSE(other.IsAnotherCopy());
}

TEST_F(AppTest, TheEnvironmentCanNameTheStartEvent) {
    setenv("TROVIK_START_EVENT", (eventName_ + "_env").c_str(), 1);
    // Made without a name, so both take it from the variable. The third passes the same name
    // itself and meets the same event, which shows that the variable's text is used unchanged.
    Application first;
    Application second;
    Application named({}, (eventName_ + "_env").c_str());
    // The name matters only at construction, so the variable can go before the checks and doesn't
    // reach later tests.
    unsetenv("TROVIK_START_EVENT");
    EXPECT_FALSE(first.IsAnotherCopy());
    EXPECT_TRUE(second.IsAnotherCopy());
    EXPECT_TRUE(named.IsAnotherCopy());
}

TEST_F(AppTest, StartUpMakesTheServicesAndExitRemovesThem) {
    auto app = Make();
    // The constructor makes no services; they appear with Init.
    EXPECT_EQ(TheFileSystem(), nullptr);
    ASSERT_TRUE(Init(*app, ""));
    ASSERT_NE(app->GetIoService(), nullptr);
    ASSERT_NE(app->GetFileSystem(), nullptr);
    EXPECT_EQ(TheFileSystem(), app->GetFileSystem());
    EXPECT_EQ(app->GetFileSystem()->GetIoService(), app->GetIoService());
    EXPECT_TRUE(app->IsNT());
    // SetErrorMode returns the previous mode, which is how the mode set at start-up is read here.
    // The call also resets it to 0.
    UINT mode = SetErrorMode(0);
    EXPECT_EQ(mode, SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL smoothing = TRUE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    EXPECT_FALSE(smoothing);  // off while the program runs

    app->Exit();
    EXPECT_EQ(app->GetIoService(), nullptr);
    EXPECT_EQ(app->GetFileSystem(), nullptr);
    EXPECT_EQ(TheFileSystem(), nullptr);
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    EXPECT_TRUE(smoothing);  // the user's setting again

    // Releases the start event; with the first application alive, the next would be another copy
    // and its Init would fail.
    app.reset();
    // Stays in force until the end of the test, so the whole start-up below sees the older Windows
    // family.
    ScopedWindows9xFamily old;
    auto again = Make();
    ASSERT_TRUE(Init(*again, ""));
    EXPECT_FALSE(again->IsNT());
    again->Exit();
}

TEST_F(AppTest, TheDirectoryFileSystemServesTheCurrentFolderAndLogsOnRequest) {
    WriteFile(folder_ / "gfx" / "a.txt", "disk");
    for (const bool logged : {false, true}) {
        // A list left by an earlier pass would hide that this one wrote none.
        std::filesystem::remove(folder_ / "filelist.txt");
        auto app = Make();
        ASSERT_TRUE(Init(*app, logged ? "FileList=1" : ""));
        VirtualFileSystem* fs = TheFileSystem();
        ASSERT_NE(fs, nullptr);
        // The file on disk is gfx/a.txt: backslashes and a different case still find it.
        EXPECT_TRUE(fs->Exists("gfx\\A.TXT"));
        EXPECT_FALSE(fs->Exists("gfx\\missing.txt"));
        app->Exit();
        // Looked for after Exit, when the file system is gone.
        const bool hasLog = std::filesystem::exists(folder_ / "filelist.txt");
        EXPECT_EQ(hasLog, logged);
        if (hasLog) {
            std::ifstream in(folder_ / "filelist.txt");
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("A.TXT"), std::string::npos) << text;
        }
    }
}

TEST_F(AppTest, AMountedArchiveIsTheOnlyFileSystemAndLogsNothing) {
    // The same path exists on disk and in the archive with different contents, so the bytes read
    // tell which one was served.
    WriteFile(folder_ / "gfx" / "a.txt", "disk");
    WriteFile(folder_ / "disk_only.txt", "disk");
    ArchiveWriter writer;
    writer.AddFile("GFX\\A.TXT", "archive");
    writer.AddFile("TROVIK.VKZ", "[\\TROVIK]\r\nFrom=\"archive\"\r\n");
    ASSERT_TRUE(writer.WriteTo(folder_ / "data.pak"));
    WriteFile(folder_ / "trovik.vkz", "[\\TROVIK]\r\nFrom=\"disk\"\r\n");

    auto app = Make();
    ASSERT_TRUE(Init(*app, "Mount=\"data.pak\" FileList=1"));
    VirtualFileSystem* fs = TheFileSystem();
    ASSERT_NE(fs, nullptr);
    std::unique_ptr<Stream> s = fs->OpenRead("gfx\\a.txt", 0);
    ASSERT_NE(s, nullptr);
    // Eight zeroed bytes and a read of 7 leave a closing zero after "archive".
    char bytes[8] = {};
    EXPECT_EQ(s->Read(bytes, 7), 7u);
    EXPECT_EQ(std::string(bytes), "archive");
    // Closes the stream before Exit removes the file system it came from.
    s.reset();
    EXPECT_FALSE(fs->Exists("disk_only.txt"));
    // The additional text came through the file system, from the archive.
    EXPECT_EQ(app->GetRegistry().GetString("\\TROVIK\\From", ""), "archive");
    app->Exit();
    // FileList=1 was on the line, yet a mounted archive writes no list.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "filelist.txt"));
}

TEST_F(AppTest, AMissingArchiveMountsNothing) {
    // The file is really there on disk, so not finding it shows that a failed mount doesn't fall
    // back to the folder. Start-up succeeds all the same.
    WriteFile(folder_ / "trovik.vkz", "[\\TROVIK]\r\nFrom=\"disk\"\r\n");
    auto app = Make();
    ASSERT_TRUE(Init(*app, "Mount=\"missing.pak\""));
    ASSERT_NE(TheFileSystem(), nullptr);
    EXPECT_FALSE(TheFileSystem()->Exists("trovik.vkz"));
    EXPECT_EQ(app->GetRegistry().GetString("\\TROVIK\\From", ""), "");
    app->Exit();
}

TEST_F(AppTest, TheAdditionalTextIsReadThroughTheFileSystem) {
    struct Case {
        const char* line;
        const char* file;  // written as "extra.vkz" when given
        int value;         // "\TROVIK\Extra" afterwards
        int windowed;
    };
    const Case cases[] = {
        // The built-in name, "trovik.vkz", is missing: the store stays as it was.
        {"", nullptr, 0, 1},
        {"AdditionalReg=\"extra.vkz\"", "[\\TROVIK]\r\nExtra=4\r\nWindowed=0\r\n", 4, 0},
        // A text that stops parsing keeps what came before.
        {"AdditionalReg=\"extra.vkz\"", "[\\TROVIK]\r\nExtra=5\r\n??\r\nWindowed=0\r\n", 5, 1},
        {"AdditionalReg=\"missing.vkz\"", "[\\TROVIK]\r\nExtra=6\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder_ / "extra.vkz");
        if (c.file) WriteFile(folder_ / "extra.vkz", c.file);
        log_ = TestMainWindow::Log{};
        auto app = Make();
        ASSERT_TRUE(Init(*app, c.line)) << c.line;
        EXPECT_EQ(app->GetRegistry().GetInt("\\TROVIK\\Extra", 0), c.value) << c.line;
        // Read before the window is made, so the file decides the window mode.
        EXPECT_EQ(app->IsWindowed(), c.windowed != 0) << c.line;
        app->Exit();
    }
}

TEST_F(AppTest, FontsComeFromTheConfiguration) {
    // This is the built-in name of the additional text, so no AdditionalReg is needed. SecondFont
    // has no scale here and gets 100 percent.
    WriteFile(folder_ / "trovik.vkz",
              "[\\TROVIK]\r\nBaseFont=\"Liberation Serif\"\r\nBaseFontScale=120\r\n"
              "SecondFont=\"Liberation Mono\"\r\nCharset=238\r\n");
    auto app = Make();
    ASSERT_TRUE(Init(*app, ""));
    EXPECT_EQ(AppFontFace(0), "Liberation Serif");
    EXPECT_EQ(AppFontPercentage(0), 120);
    EXPECT_EQ(AppFontFace(1), "Liberation Mono");
    EXPECT_EQ(AppFontPercentage(1), 100);
    EXPECT_EQ(AppFontCharset(), 238);
    app->Exit();
}

TEST_F(AppTest, RunDispatchesUntilQuitThenDeletesTheMainWindow) {
    // Busy for three idle calls, then the loop may block: the script's rest
    // arrives only then.
    auto app = Make([](int n) { return n <= 3; });
    ASSERT_TRUE(Init(*app, ""));
    AppendScript({ScriptedEvent::KeyDown(VK_RETURN), ScriptedEvent::Text("\xC5\x82"),
                  ScriptedEvent::Of(ScriptedEvent::kIdle), ScriptedEvent::Of(ScriptedEvent::kIdle),
                  ScriptedEvent::Of(ScriptedEvent::kIdle), ScriptedEvent::Of(ScriptedEvent::kIdle),
                  ScriptedEvent::KeyDown(VK_LEFT),
                  ScriptedEvent::Of(ScriptedEvent::kCloseRequest)});
    // The 5 is TestMainWindow's quitCode_, posted by OnDestroy. It differs from the 0 that Run
    // gives when nothing was started.
    EXPECT_EQ(app->Run(), 5);
    // Run itself deletes the window; Exit comes only later.
    EXPECT_EQ(app->GetMainWindow(), nullptr);
    EXPECT_TRUE(log_.deleted);
    // Enter typed its character through TranslateMessage; the text its own.
    EXPECT_EQ(log_.keys, (std::vector<WPARAM>{VK_RETURN, VK_LEFT}));
    // Enter gives 13 and the left arrow gives no character. The UTF-8 bytes C5 82 are one letter,
    // U+0142, and arrive as one code, 0xB3, its place in code page 1250.
    EXPECT_EQ(log_.chars, (std::vector<WPARAM>{13, 0xB3}));
    // The rule answers true for calls 1 to 3 and false from the fourth on, so at least four calls
    // are needed before the loop may block. More are allowed.
    EXPECT_GE(log_.idles, 4);
    // The close went to the default handling: destroyed, and the quit posted.
    const auto& m = log_.messages;
    const auto destroy = std::find(m.begin(), m.end(), WM_DESTROY);
    ASSERT_NE(destroy, m.end());
    // The default handling of WM_CLOSE destroys the window directly, so no other message comes
    // between the two.
    EXPECT_EQ(*(destroy - 1), WM_CLOSE);
    EXPECT_EQ(m.back(), WM_NCDESTROY);
    app->Exit();
}

TEST_F(AppTest, WinMainRunsTheWholeLifeOfTheApplication) {
    // WinMain is given no application and works on TheApplication, which Make has just set. The
    // rule always asks for more idle time; the second call posts the close, and that message is
    // handled before a third idle call, so the count ends at 2.
    auto app = Make([](int n) {
        if (n == 2) PostMessageA(TheApplication->GetMainWindow()->Handle(), WM_CLOSE, 0, 0);
        return true;
    });
    std::string line;
    EXPECT_EQ(WinMain(nullptr, nullptr, line.data(), SW_SHOWNORMAL), 5);
    EXPECT_TRUE(log_.deleted);
    EXPECT_EQ(log_.idles, 2);
    // WinMain calls for the clean-up itself: the services are gone without an Exit from the test.
    EXPECT_EQ(app->GetFileSystem(), nullptr);
    EXPECT_EQ(app->GetIoService(), nullptr);

    // A second copy: nothing runs, the result is 0.
    Application second({}, eventName_.c_str());
    // The first application still holds the event, so second is another copy, and as the newest it
    // is the one WinMain runs.
    EXPECT_EQ(WinMain(nullptr, nullptr, line.data(), SW_SHOWNORMAL), 0);
}

TEST_F(AppTest, TheModuleFolderIsTheAssetPathsFolder) {
    auto app = Make();
    // The outer backslashes are dropped, so that GfxPath can put its own separators around the
    // name.
    app->SetModuleFolder("\\ANIMKI\\");
    EXPECT_EQ(app->ModuleFolder(), "ANIMKI");
    EXPECT_EQ(GetModuleFolder(), "ANIMKI");
    EXPECT_EQ(GfxPath("a.bmp"), "gfx\\ANIMKI\\a.bmp");
    app.reset();
    EXPECT_EQ(TheApplication, nullptr);
    // The free function must also work with no application left, and then gives an empty text.
    EXPECT_EQ(GetModuleFolder(), "");
}

}  // namespace
