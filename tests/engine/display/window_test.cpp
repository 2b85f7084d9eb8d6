// The primary surface shown in a real SDL window on an X server of our own.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/display_setup.h"
#include "platform/ddraw/presentation.h"
#include "platform/ddraw/software_device.h"

extern char** environ;

namespace {

// The same 4:3 shape as the 640 x 480 picture, so in full screen the picture is scaled by 1.6 and
// leaves no bars.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An Xvfb of 1024 x 768 at 24 bits; it picks a free display itself and
// tells its number through a pipe.
class XServer {
  public:
    bool Start() {
        // import is needed later for the screenshots; checking for it here lets the test be
        // skipped instead of failing.
        if (!Exists("/usr/bin/Xvfb") || !Exists("/usr/bin/import")) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string screen =
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                         "-screen",       "0",          screen,
                                         "-nolisten",     "tcp"};
        // These pointers lead into the strings of args, which must stay alive and unchanged until
        // posix_spawn returns. The list ends with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server keeps the write end under the number given in its arguments and has no use
        // for the read end.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const bool spawned =
            posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        // As long as this process held the write end, the loop below would wait forever for a
        // server that died without writing.
        close(fds[1]);
        // The number arrives as digits and a newline, read byte by byte. Waiting for it also waits
        // for the server's start; an empty number means that it ended early.
        std::string number;
        char c;
        while (spawned && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!spawned || number.empty()) {
            Stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    void Stop() {
        // The guard makes a second Stop harmless, as when the destructor follows a failed Start,
        // and keeps -1 away from kill, where it would address every process that may be signalled.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the ended server so that it does not stay behind as a zombie.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~XServer() { Stop(); }
    const std::string& Name() const { return display_; }

    // The whole screen as 8-bit RGB triples.
    std::vector<std::uint8_t> Screenshot() const {
        const std::string file = "screen.rgb";
        // An old picture must not pass for a new one if import writes nothing.
        std::remove(file.c_str());
        const std::string command = "/usr/bin/import -display " + display_ +
                                    " -window root -depth 8 rgb:" + file + " 2>/dev/null";
        // Returns an empty vector on failure. Callers compare the size with 1024 * 768 * 3 =
        // 2359296 bytes, since the raw format has no header, and try again if it differs.
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string display_;
    pid_t pid_ = -1;
};

// Runs the window's part in a child process that ends without the exit
// handlers: SDL's X11 video keeps library memory (the desktop bus) to the end
// of the process, which the leak check would count. The child's answer comes
// back through a pipe; -1 when it gave none.
int InChild(const std::function<int()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // A failed EXPECT in the child would not reach the parent's test result, so the work
        // reports through its return value.
        const int result = work();
        if (write(fds[1], &result, sizeof result) != sizeof result) _exit(1);
        // Skipping the destructors also matters for the copied fixture: its XServer would
        // otherwise stop the server the parent still uses.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before answering ends the read instead
    // of blocking it.
    close(fds[1]);
    int result = -1;
    if (pid < 0 || read(fds[0], &result, sizeof result) != sizeof result) result = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return result;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Start()) GTEST_SKIP() << "no X server can be started";
        // Set before the fork in InChild, so that SDL in the child finds this server.
        setenv("DISPLAY", server_.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { SetSoftwareDevices({}); }

    // A scene in the back surface: a background, bars of every channel and a keyed sprite.
    static bool DrawScene(DrawEngine& engine, Display& display, Surface& sprite) {
        DDSURFACEDESC d;
        InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);
        d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = 64;
        d.dwHeight = 64;
        if (Surface::Create(&d, &sprite, display.Interface(), true) != DD_OK) return false;
        sprite.Fill(PixelColourFromRgb(255, 255, 0), nullptr);
        // The middle of the yellow sprite is filled with the key value 48, so the keyed blit must
        // let the background show through there.
        RECT hole{16, 16, 48, 48};
        sprite.Fill(48, &hole);
        sprite.SetColorKey(48);
        engine.BeginFrame();
        engine.QueueFill({0, 0, 640, 480}, PixelColourFromRgb(20, 40, 200));
        // 32 bars of 20 pixels span the 640 columns. The steps of 8 up to 248 pass through each of
        // the 32 levels of a five-bit channel.
        for (int i = 0; i < 32; ++i) {
            engine.QueueFill({i * 20, 100, i * 20 + 20, 200}, PixelColourFromRgb(i * 8, 0, 0));
            engine.QueueFill({i * 20, 200, i * 20 + 20, 300}, PixelColourFromRgb(0, i * 8, 0));
            engine.QueueFill({i * 20, 300, i * 20 + 20, 400}, PixelColourFromRgb(0, 0, i * 8));
        }
        engine.QueueBlt({300, 20, 364, 84}, DDBLT_KEYSRC, &sprite, {0, 0, 64, 64});
        // The queued fills and the blit are carried out here; the blit holds a pointer to sprite,
        // which must live until then.
        engine.Flush();
        return true;
    }

    // Reduces a screenshot pixel to the 16-bit form of the back surface, so low bits added on the
    // way to the 24-bit screen do not count. Yellow (255, 255, 0) becomes 0xFFE0.
    static std::uint16_t Pack565(const std::uint8_t* rgb) {
        return static_cast<std::uint16_t>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) |
                                          (rgb[2] >> 3));
    }

    XServer server_;
};

TEST_F(WindowTest, WindowedShowsTheBackSurface) {
    const int mismatches = InChild([this] {
        HWND window = CreatePresentationWindow("trovik test", 640, 480, false);
        // Negative results tell the failures apart: -2 is no window, -3 a failed setup or no
        // usable screenshot. From 0 upwards the result counts wrong pixels.
        if (!window) return -2;
        int result = -3;
        {
            // Declared in an inner block so that the surfaces and the display are gone before the
            // window is destroyed.
            Display display;
            DrawEngine engine;
            ScreenSurfaces screen;
            Surface sprite;
            if (SetUpDisplay(display, window, true, 640, 480, engine, screen) &&
                DrawScene(engine, display, sprite) &&
                engine.Present(WindowClientOrigin(window)) == DD_OK) {
                FlushPresentation();
                const POINT origin = WindowClientOrigin(window);
                // The server shows the picture some time after it is sent, so up to 20 screenshots
                // are compared, 100 ms apart, until one matches fully. Otherwise the last count
                // stands.
                for (int attempt = 0; attempt < 20 && result != 0; ++attempt) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    const std::vector<std::uint8_t> shot = server_.Screenshot();
                    if (shot.size() != static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3))
                        continue;
                    result = 0;
                    for (int y = 0; y < 480; y += 3)
                        for (int x = 0; x < 640; x += 3) {
                            // The screenshot covers the whole screen, so the window's origin is
                            // added to reach the same pixel as in the back surface.
                            const std::uint8_t* p =
                                &shot[(static_cast<std::size_t>(y + origin.y) * kScreenWidth + x +
                                       origin.x) *
                                      3];
                            result += Pack565(p) != ReadRawSurfacePixel(screen.back_, POINT{x, y});
                        }
                }
            }
        }
        DestroyPresentationWindow(window);
        return result;
    });
    EXPECT_EQ(mismatches, 0);
}

TEST_F(WindowTest, FullScreenScalesThePictureAndMapsTheMouseBack) {
    const int mismatches = InChild([this] {
        HWND window = CreatePresentationWindow("trovik test", 640, 480, true);
        if (!window) return -2;
        int result = -3;
        {
            Display display;
            DrawEngine engine;
            ScreenSurfaces screen;
            Surface sprite;
            if (SetUpDisplay(display, window, false, 640, 480, engine, screen) &&
                DrawScene(engine, display, sprite) && engine.Present(POINT{0, 0}) == DD_OK) {
                FlushPresentation();
                const PictureFit fit = FitPicture(640, 480, kScreenWidth, kScreenHeight);
                for (int attempt = 0; attempt < 20 && result != 0; ++attempt) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    const std::vector<std::uint8_t> shot = server_.Screenshot();
                    if (shot.size() != static_cast<std::size_t>(kScreenWidth * kScreenHeight * 3))
                        continue;
                    result = 0;
                    for (int y = fit.y; y < fit.y + fit.height; y += 5)
                        for (int x = fit.x; x < fit.x + fit.width; x += 5) {
                            // Each sampled screen pixel is taken back to the picture with the
                            // mouse mapping, so one comparison checks both the scaling and the
                            // mapping.
                            const POINT p = MapWindowToScreen(window, POINT{x, y});
                            const std::uint8_t* rgb =
                                &shot[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
                            result += Pack565(rgb) != ReadRawSurfacePixel(screen.back_, p);
                        }
                }
                // The desktop's far corner is the picture's.
                const POINT corner =
                    MapWindowToScreen(window, POINT{kScreenWidth - 1, kScreenHeight - 1});
                // 1023 / 1.6 and 767 / 1.6 round down to 639 and 479. A wrong corner replaces the
                // pixel count, even one of 0.
                if (corner.x != 639 || corner.y != 479) result = -4;
            }
        }
        DestroyPresentationWindow(window);
        return result;
    });
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
