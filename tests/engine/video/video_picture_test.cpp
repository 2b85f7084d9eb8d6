/*
 * Plays films through the picture classes and checks what reaches a small test screen, going
 * through the same IsReady, Draw and flush steps as a program loop. Clocked pictures run on a
 * virtual clock, so the frame due at a given moment can be computed and compared exactly. Threaded
 * pictures run in real time, so their tests check order, limits and time-outs instead of single
 * moments. Films or codecs that are missing must still give pictures on which every call works.
 */
#include "engine/video/video_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/video/movie_picture.h"
#include "platform/ddraw/software_device.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_object.h"
#include "tests/engine/video/video_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

class VideoPictureTest : public VideoTest {
protected:
    // The screen is larger than the default film of 32 by 24, which leaves pixels beside the
    // picture to check.
    VideoPictureTest() { SetUpScreen(64, 48); }
    ~VideoPictureTest() override { SetSoftwareDevices({}); }

    // The film frame the screen shows.
    int ScreenFrame(const FilmSpec& spec) { return NearestFrame(spec, ReadPixels(back_)); }
    // Asks for an exact match and so suits only uncompressed films; for the others ScreenFrame
    // finds the nearest frame.
    bool ScreenShows(const FilmSpec& spec, int frame) {
        Pixels565 screen = ReadPixels(back_);
        return MeanError(screen, ExpectedPixels(spec, frame)) == 0;
    }
};

TEST_F(VideoPictureTest, OpenMovieByNameAddsTheExtensionToNamesWithoutADot) {
    std::filesystem::create_directories("avi/common");
    FilmSpec spec;
    spec.frames = 2;
    ASSERT_TRUE(WriteAvMovieFile("avi/common/cursor06.av", MakeFilm(spec)));
    // Holds the same film as the ".av" file, so its refusal below cannot come from the content.
    ASSERT_TRUE(WriteAvMovieFile("avi/common/cursor06.bmp", MakeFilm(spec)));
    struct Case {
        std::string name;
        bool opens;
    };
    const Case cases[] = {
        {"avi\\common\\cursor06", true},
        {"avi\\common\\cursor06.av", true},
        {"AVI\\COMMON\\CURSOR06.AV", true},
        {"avi\\common\\cursor06.bmp", false},  // used as it is: not a film
        {"avi\\common\\cursor07", false},
        {std::string(120, 'a'), false},        // does not fit
        {std::string(97, 'b'), false},         // does not fit with ".av"
    };
    for (const Case& c : cases) EXPECT_EQ(OpenMovieByName(c.name.c_str(), true, 1000) != nullptr, c.opens) << c.name;
}

TEST_F(VideoPictureTest, ClockedPictureAdvancesWithTimeWhenDrawn) {
    VirtualClock clock(1000);
    // Time now moves only when the test moves it, so each expected frame follows from the
    // milliseconds set: at 15 fps, ms * 15 / 1000.
    clock.SetSleepAdvances(false);
    ScopedKernelClock scope(&clock);
    FilmSpec spec;
    spec.frames = 10;
    ClockedVideoPicture picture(WriteFilm("clocked", spec).c_str(), false, false, 0, 10000);
    int width = 0, height = 0;
    picture.GetSize(&width, &height);
    EXPECT_EQ(width, spec.width);
    EXPECT_EQ(height, spec.height);
    EXPECT_EQ(picture.GetFrameCount(), 10);
    picture.Prepare();
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 0));
    EXPECT_FALSE(picture.IsFinished());

    // Time of frame 3 (200 ms at 15 fps): drawing catches up to it at once.
    clock.AdvanceMs(200);
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 3));
    EXPECT_EQ(picture.GetFrameIndex(), 3);
    // Not drawn, it does not move.
    clock.AdvanceMs(100);
    EXPECT_EQ(picture.GetFrameIndex(), 3);
    // 300 ms since the start are 4.5 frames, so this draw lands on frame 4, though the index still
    // stood at 3 just before.
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 4));

    clock.SetMs(1000 + 600);  // frame 9
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 9));
    // Showing the last frame is not yet the end. The film is finished only once a draw finds its
    // time past that frame, as happens below.
    EXPECT_FALSE(picture.IsFinished());
    // Past the end no frame comes; the last one stays.
    clock.AdvanceMs(5000);
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 9));
    EXPECT_TRUE(picture.IsFinished());

    // Takes the present moment as the new start, so frame 0 shows although the clock is far past
    // the film's length.
    picture.Start();
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 0));
    EXPECT_FALSE(picture.IsFinished());
    EXPECT_EQ(picture.GetFrameIndex(), 0);
}

TEST_F(VideoPictureTest, AClockedFilmFirstDrawnAfterItsEndShowsItsLastFrame) {
    // A film started while its screen was still being built, and drawn when
    // its time is long over, ends on its last frame.
    VirtualClock clock(1000);
    clock.SetSleepAdvances(false);
    ScopedKernelClock scope(&clock);
    FilmSpec spec;
    spec.frames = 10;
    ClockedVideoPicture picture(WriteFilm("late", spec).c_str(), false, true, 2, 10000);
    picture.Start();
    // Frame 75 would be due now, in a film of 10 frames, and nothing has been drawn so far.
    clock.AdvanceMs(5000);
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 9)) << "shows frame " << ScreenFrame(spec);
    EXPECT_TRUE(picture.IsFinished());
    // A second draw past the end must keep the last frame and not blank it.
    clock.AdvanceMs(100);
    DrawFrame(picture);
    EXPECT_TRUE(ScreenShows(spec, 9));
}

TEST_F(VideoPictureTest, ALoopingClockedPictureWrapsAndCountsAsFinished) {
    VirtualClock clock(0);
    clock.SetSleepAdvances(false);
    ScopedKernelClock scope(&clock);
    FilmSpec spec;
    spec.frames = 5;
    ClockedVideoPicture picture(WriteFilm("loop", spec).c_str(), true, false, 0, 10000);
    picture.Prepare();
    // A looping film has no end to wait for, so it counts as finished from the start, and code
    // that waits for it is not held up.
    EXPECT_TRUE(picture.IsFinished());
    for (int step = 1; step <= 12; ++step) {
        // The division rounds down, to 66 for step 1, while frame 1 starts at 66.7 ms. The added 1
        // puts the clock just inside the frame.
        clock.SetMs(static_cast<ULONGLONG>(step) * 1000 / 15 + 1);
        DrawFrame(picture);
        // The film has 5 frames, so steps 5 and 10 are back on frame 0.
        EXPECT_TRUE(ScreenShows(spec, step % 5)) << step;
    }
    // Drawn again after a day and more, it jumps round the range at once
    // and goes on showing frames of it.
    clock.SetMs(100000200);  // frame 1500003
    DrawFrame(picture);
    // Which frame comes after the long gap is left open; it must lie in the film and be the one on
    // the screen.
    EXPECT_GE(picture.GetFrameIndex(), 0);
    EXPECT_LT(picture.GetFrameIndex(), 5);
    EXPECT_TRUE(ScreenShows(spec, picture.GetFrameIndex()));
}

TEST_F(VideoPictureTest, FramePictureShowsTheFrameAskedFor) {
    FilmSpec spec;
    spec.frames = 8;
    spec.codec = AvCodec::Cinepak;
    FrameVideoPicture picture(WriteFilm("aframes", spec).c_str(), false, 0, 10000);
    FrameSelection& frames = picture;
    // No frame has been decoded before Prepare, which then shows frame 0.
    EXPECT_EQ(frames.ShownFrame(), -1);
    picture.Prepare();
    EXPECT_EQ(frames.ShownFrame(), 0);
    // Goes forward, repeats a frame, and goes back. In a Cinepak film most of these cannot be
    // decoded alone, since frames build on those before them.
    for (int n : {5, 2, 2, 7, 0}) {
        frames.ShowFrame(n);
        EXPECT_EQ(frames.ShownFrame(), n);
        DrawFrame(picture);
        EXPECT_EQ(ScreenFrame(spec), n);
    }
    // A lost surface is restored and the frame decoded again.
    frames.ShowFrame(6);
    LoseAllSurfaces();
    // IsReady alone has to bring the picture back: nothing is drawn in between, and the picture's
    // own surface is read.
    ASSERT_TRUE(picture.IsReady());
    EXPECT_EQ(NearestFrame(spec, ReadPixels(*picture.GetSurface())), 6);
}

TEST_F(VideoPictureTest, AMissingCodecOrFilmGivesABlackOrNoPicture) {
    FilmSpec spec;
    AvMovie m = MakeFilm(spec);
    // The frames are sound, but their format now carries a code that no codec here is registered
    // for.
    m.video.compression = mmioFOURCC('n', 'o', 'n', 'e');
    m.video.info.handler = m.video.compression;
    ClockedVideoPicture black(WriteFilm("nocodec", m).c_str(), false, false, 0, 10000);
    ASSERT_NE(black.GetSurface(), nullptr);
    ASSERT_TRUE(*black.GetSurface());
    black.Prepare();
    // Filled with white first, so black inside the film's area must come from the draw, and the
    // white pixel just right of it shows that nothing was drawn beyond.
    back_.Fill(0xFFFF, nullptr);
    DrawFrame(black);
    const Pixels565 screen = ReadPixels(back_);
    EXPECT_EQ(screen.At(0, 0), 0);
    EXPECT_EQ(screen.At(spec.width - 1, spec.height - 1), 0);
    EXPECT_EQ(screen.At(spec.width, 0), 0xFFFF);

    // Without a film there is no surface, yet each call must work and the picture must count as
    // finished, so that nobody waits for it.
    ClockedVideoPicture missing("films\\nothing", false, false, 0, 10000);
    EXPECT_EQ(missing.GetSurface(), nullptr);
    missing.Prepare();
    missing.Start();
    DrawFrame(missing);
    EXPECT_TRUE(missing.IsFinished());
    ThreadedVideoPicture missingThreaded("films\\nothing", true, false, 0, 10000);
    missingThreaded.Prepare();
    missingThreaded.Start();
    EXPECT_TRUE(missingThreaded.IsFinished());
}

// Draws until the picture is finished or the time is up; the frames the
// screen showed, in order.
template <class P>
std::vector<int> PlayOut(VideoPictureTest* test, P& picture, const FilmSpec& spec, int ms,
                         bool (*done)(P&)) {
    std::vector<int> seen;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // The time limit keeps a film that never finishes from hanging the test. A picture already
    // done gives an empty list.
    while (Clock::now() < end && !done(picture)) {
        // DrawFrame is public in the fixture because this function is not a member of it.
        test->DrawFrame(picture);
        seen.push_back(NearestFrame(spec, ReadPixels(*picture.GetSurface())));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
}

using ThreadedPictureTest = VideoPictureTest;

TEST_F(ThreadedPictureTest, ThreadedPicturePlaysToTheEnd) {
    FilmSpec spec;
    spec.frames = 12;
    spec.rate = 30;
    ThreadedVideoPicture picture(WriteFilm("threaded", spec).c_str(), false, false, 0, 10000);
    ASSERT_NE(picture.Decoder(), nullptr);
    EXPECT_FALSE(picture.IsFinished());
    picture.Prepare();
    // Waits for the decoding thread to deliver its first frame; five seconds is only a limit for
    // failure.
    EXPECT_EQ(WaitForSingleObject(picture.Decoder()->FrameReadyEvent(), 5000), WAIT_OBJECT_0);
    const auto seen = PlayOut<ThreadedVideoPicture>(this, picture, spec, 10000,
                                                    [](ThreadedVideoPicture& p) { return p.IsFinished(); });
    EXPECT_TRUE(picture.IsFinished());
    // After the end the index equals the number of frames, one past frame 11, which stays on the
    // screen.
    EXPECT_EQ(picture.GetFrameIndex(), 12);
    // Frames may repeat or be skipped, depending on how the threads run, but must never go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    DrawFrame(picture);
    EXPECT_EQ(ScreenFrame(spec), 11);

    // Start plays it again from frame 0.
    picture.Start();
    // The thread may already have moved on by the time the index is read, so a few frames are
    // allowed for.
    EXPECT_LE(picture.GetFrameIndex(), 2);
    EXPECT_FALSE(picture.IsFinished());
}

TEST_F(ThreadedPictureTest, ALoopingThreadedFilmIsFinishedAtOnceAndPlaysOn) {
    FilmSpec spec;
    spec.frames = 4;
    spec.rate = 60;
    ThreadedVideoPicture picture(WriteFilm("looping", spec).c_str(), true, false, 0, 10000);
    EXPECT_TRUE(picture.IsFinished());
    picture.Prepare();
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Here the index counts on through the loops instead of wrapping as the clocked picture's
    // does: 10 lies in the third pass of a film of 4 frames.
    while (picture.GetFrameIndex() < 10 && Clock::now() < end) {
        DrawFrame(picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(picture.GetFrameIndex(), 10);
    EXPECT_TRUE(picture.IsFinished());
}

TEST_F(ThreadedPictureTest, DestroyingPlayingPicturesIsClean) {
    FilmSpec spec;
    spec.frames = 30;
    spec.rate = 30;
    const std::string name = WriteFilm("destroy", spec);
    AvMovie slow = MakeFilm(spec);
    slow.video.info.scale = 1000000;  // a frame every 1000000 s
    slow.video.info.rate = 1;
    const std::string slowName = WriteFilm("slow", slow);
    AvMovie fast = MakeFilm(spec);
    fast.video.info.rate = 0;
    const std::string fastName = WriteFilm("fast", fast);
    for (const std::string& film : {name, slowName, fastName}) {
        // -1 destroys the picture without preparing it, 0 right after Prepare, and 3 and 40 while
        // it plays; 40 also loops.
        for (int wait : {-1, 0, 3, 40}) {
            SCOPED_TRACE(testing::Message() << film << " " << wait);
            const auto start = Clock::now();
            {
                // Destroyed at the end of this inner block, so the time checked afterwards
                // includes stopping the thread.
                ThreadedVideoPicture picture(film.c_str(), wait == 40, false, 0, 10000);
                if (wait >= 0) picture.Prepare();
                if (wait > 0) {
                    DrawFrame(picture);
                    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                    DrawFrame(picture);
                }
            }
            // Waits are bounded, so the thread ends well within its stop wait.
            EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(VideoThread::kStopWaitMs));
        }
    }
}

}  // namespace
