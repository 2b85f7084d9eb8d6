/*
 * Plays whole films through the picture classes and checks frames, sound and the pace between
 * them. A film is written to disk, opened by a picture or by hand, and drawn in a loop while the
 * test moves the virtual sound device on. The sound system and the film audio track are global
 * settings, so the fixture resets both after each test. A test that wants sound installs it before
 * it makes the picture. Loops that follow the real clock have a time limit, so a stalled film
 * fails instead of hanging.
 */
#include "engine/video/movie_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/sound/sound_system.h"
#include "engine/video/film_audio_track.h"
#include "engine/video/movie_soundtrack.h"
#include "engine/video/video_picture.h"
#include "tests/engine/video/film_sound.h"
#include "tests/engine/video/video_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

class MoviePictureTest : public VideoTest {
protected:
    MoviePictureTest() { SetUpScreen(64, 48); }
    ~MoviePictureTest() override {
        // This body runs before device_ is destroyed. It also covers tests that leave early
        // through a failed ASSERT and never reach DropSound.
        SetTheSoundSystem(nullptr);
        SetFilmAudioTrack(0);
    }

    // Sound on a virtual device that the test moves on.
    void UseSound() { device_ = std::make_unique<FilmSound>(files_.get()); }
    void DropSound() { device_.reset(); }

    std::unique_ptr<FilmSound> device_;
};

FilmSpec SoundFilm() {
    FilmSpec spec;
    spec.frames = 24;
    spec.rate = 30;
    spec.streams = 2;
    spec.samplesPerFrame = 735;  // 22050 Hz at 30 fps
    return spec;
}

TEST_F(MoviePictureTest, WithoutSoundTheFilmPlaysAlone) {
    const FilmSpec spec = SoundFilm();
    MoviePicture picture(WriteFilm("silent", spec).c_str(), false, 10000, -1);
    EXPECT_EQ(picture.Track(), nullptr);  // the silent system is not enabled
    EXPECT_EQ(picture.GetFrameCount(), 24);
    int width = 0, height = 0;
    picture.GetSize(&width, &height);
    EXPECT_EQ(width, spec.width);
    picture.Prepare();
    // The 24 frames at 30 a second last 0.8 seconds, so the limit is reached only by a film that
    // has stalled.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!picture.IsFinished() && Clock::now() < end) {
        DrawFrame(picture);
        EXPECT_EQ(picture.Movie()->AudioDrift(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(picture.IsFinished());
    // At the end the index equals the frame count, 24, while the picture still shows the last
    // frame, 23.
    EXPECT_EQ(picture.GetFrameIndex(), 24);
    DrawFrame(picture);
    EXPECT_EQ(NearestFrame(spec, ReadPixels(back_)), 23);
    EXPECT_EQ(picture.GetPixel(POINT{1, 1}), 0u);
    EXPECT_FALSE(picture.IsTransparentAt(POINT{1, 1}));
}

TEST_F(MoviePictureTest, TheSoundtrackStreamKeepsPaceWithTheFilm) {
    UseSound();
    const FilmSpec spec = SoundFilm();
    const std::string name = WriteFilm("talkie", spec);
    for (int streamed : {50, 10000}) {
        SCOPED_TRACE(streamed);
        SetFilmAudioTrack(1);
        MoviePicture picture(name.c_str(), false, streamed, -1);
        ASSERT_NE(picture.Track(), nullptr);
        ASSERT_NE(picture.Movie()->OpenAudioStream(0), nullptr);
        // Asking for stream 0 gives back the reader that is already open, so Stream() tells which
        // one the picture chose.
        EXPECT_EQ(picture.Movie()->OpenAudioStream(0)->Stream(), 1);
        picture.Prepare();
        const auto end = Clock::now() + std::chrono::seconds(20);
        int worstDrift = 0;
        while (!picture.IsFinished() && Clock::now() < end) {
            DrawFrame(picture);
            // The virtual device moves only when told to, so it is given the same 5 ms that the
            // loop then sleeps. Drawing takes time too, so the two clocks agree only roughly.
            device_->AdvanceMs(5);
            worstDrift = std::max(worstDrift, std::abs(picture.Movie()->AudioDrift()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(picture.IsFinished());
        EXPECT_EQ(picture.GetFrameIndex(), 24);
        EXPECT_EQ(picture.Movie()->AudioDrift(), 0);
        EXPECT_EQ(picture.Movie()->AudioPosition(), 24 * 735);
        // The audio runs ahead only as far as the ring lets it: a small ring
        // keeps it within the frames the drift forgives.
        if (streamed == 50) {
            EXPECT_LE(worstDrift, 2);
        }
        // The mix carries the second stream: its samples lie near 6000.
        const std::vector<int16_t> mix = device_->TakeOutput();
        long long sum = 0, count = 0;
        // The mix is interleaved stereo, and a step of two reads one channel. Zeros are left out
        // because silence around the film would pull the mean down.
        for (std::size_t i = 0; i < mix.size(); i += 2)
            if (mix[i] != 0) sum += mix[i], ++count;
        ASSERT_GT(count, 0);
        EXPECT_GT(sum / count, 5000);
    }
    DropSound();
}

TEST_F(MoviePictureTest, TheAudioStreamChosen) {
    UseSound();
    const std::string name = WriteFilm("tracks", SoundFilm());
    struct Case {
        int given, language, opened;
    };
    // A given stream of -1 leaves the choice to the film audio track. A number past the film's two
    // streams falls back to 0: track 7 does, and so does a given 2, which does not turn to track 1
    // instead.
    const Case cases[] = {{-1, 0, 0}, {-1, 1, 1}, {-1, 7, 0}, {1, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases) {
        SetFilmAudioTrack(c.language);
        MoviePicture picture(name.c_str(), false, 10000, c.given);
        ASSERT_NE(picture.Movie()->OpenAudioStream(0), nullptr);
        EXPECT_EQ(picture.Movie()->OpenAudioStream(0)->Stream(), c.opened) << c.given << " " << c.language;
    }
    DropSound();
}

TEST_F(MoviePictureTest, DestroyingAPlayingFilmWithItsSoundtrackIsClean) {
    UseSound();
    const std::string name = WriteFilm("cut", SoundFilm());
    // The waits stand for stages: -1 destroys the picture unprepared, 0 prepared but never drawn,
    // and 10 and 60 in mid-play, well before the 0.8 seconds are over. Nothing is asserted; a
    // crash or a hang is the failure.
    for (int wait : {-1, 0, 10, 60}) {
        MoviePicture picture(name.c_str(), wait == 60, 10000, -1);
        if (wait >= 0) picture.Prepare();
        if (wait > 0) {
            DrawFrame(picture);
            device_->AdvanceMs(wait);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            picture.Start();
            DrawFrame(picture);
        }
    }
    DropSound();
}

TEST_F(MoviePictureTest, AClockedPictureLoadsItsWholeSoundtrackWhenStarted) {
    UseSound();
    ClockedVideoPicture picture(WriteFilm("clockedsound", SoundFilm()).c_str(), false, false, 0, 10000);
    ASSERT_NE(picture.Soundtrack(), nullptr);
    picture.Prepare();
    picture.Start();
    EXPECT_NE(picture.Soundtrack()->Handle(), 0);
    EXPECT_TRUE(picture.Soundtrack()->IsPlaying());
    // All 24 * 735 = 17640 samples have been taken from the film, although the device has not
    // moved on at all.
    EXPECT_EQ(picture.Movie()->AudioPosition(), 24 * 735);
    DropSound();
}

// An uncompressed film whose frames and sound share the ring: the video
// thread reads a frame, feeds the soundtrack, then shows the frame. Every
// frame shown is the film's picture, whatever the ring's size, and the
// sound still comes out.
TEST_F(MoviePictureTest, UncompressedFramesStayWholeWhileTheirSoundIsRead) {
    UseSound();
    FilmSpec spec;
    spec.frames = 40;
    spec.rate = 15;
    spec.streams = 1;
    spec.samplesPerFrame = 1470;
    const std::string name = WriteFilm("rawtalkie", spec);
    // A frame lasts 66.7 ms at 15 a second, so 30 and 50 are less than one frame, 80 and 130
    // between one and two, and 10000 more than the whole film of 2.7 seconds.
    for (int readAheadMs : {30, 50, 80, 130, 10000}) {
        SCOPED_TRACE(readAheadMs);
        std::shared_ptr<MovieFile> movie = OpenMovieByName(name.c_str(), true, readAheadMs);
        ASSERT_NE(movie, nullptr);
        movie->PrepareReadAhead();
        auto track = std::make_shared<MovieAudioTrack>(&TheSoundSystem(), movie.get(), 0);
        ASSERT_NE(track->Handle(), 0);
        VideoDecoder decoder;
        decoder.LocateCodec(movie);
        auto output = std::make_shared<VideoOutput>(directDraw_, false);
        ASSERT_TRUE(decoder.AttachOutput(output));
        decoder.SetFrameListener(std::make_shared<MovieAudioFeeder>(track));
        // The first fill is made by hand, before any frame has been shown, so that Play starts
        // with sound in place.
        track->Fill();
        track->Play();
        int wrong = 0;
        for (int i = 0; i < spec.frames; ++i) {
            // Each call shows the next frame, not the first one again, as the count below
            // confirms.
            decoder.ShowFirstFrame();
            ASSERT_EQ(decoder.FramesShown(), i + 1);
            // Wrong frames are counted and reported once for each ring size.
            wrong += ReadPixels(*output->GetSurface()).pixels != ExpectedPixels(spec, i).pixels;
            device_->AdvanceMs(66);
        }
        EXPECT_EQ(wrong, 0);
        // Forty steps of 66 ms are 2640 ms, a little short of the film's 2667, and the extra time
        // lets the rest of the sound out.
        device_->AdvanceMs(500);
        const std::vector<int16_t> mix = device_->TakeOutput();
        EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](int16_t v) { return v > 2000; }));
    }
    DropSound();
}

}  // namespace
