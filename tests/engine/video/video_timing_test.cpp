#include "engine/video/video_timing.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/video/movie_file.h"
#include "tests/support/memory_stream.h"
#include "tools/movie/av_writer.h"

namespace {

std::unique_ptr<MovieFile> FilmOfRate(uint32_t scale, uint32_t rate, int frames) {
    AvMovie m;
    m.video.width = 4;
    m.video.height = 4;
    m.video.info.scale = scale;
    m.video.info.rate = rate;
    for (int i = 0; i < frames; ++i) m.frames.push_back(AvFrame{std::vector<uint8_t>(48, 1), true});
    auto movie = std::make_unique<MovieFile>(std::make_unique<MemoryStream>(WriteAvMovie(m)), true, 1000);
    EXPECT_TRUE(movie->IsValid());
    return movie;
}

TEST(VideoTiming, FrameTimesOfRates) {
    struct Case {
        uint32_t scale, rate;
        uint32_t framesIn1000, msFor10;
    };
    const Case cases[] = {
        {1, 15, 15, 666},  // a 15 fps film: cap 30, frame 10 due at 666 ms
        {2, 25, 12, 800},
        {1, 30, 30, 333},
        {0, 15, 0, 0},     // bogus records give no frames and no times
        {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "/" << c.rate);
        auto movie = FilmOfRate(c.scale, c.rate, 3);
        EXPECT_EQ(movie->FramesForMs(1000), c.framesIn1000);
        EXPECT_EQ(movie->MsForFrames(10), c.msFor10);
        const int cap = static_cast<int>(2 * movie->FramesForMs(1000));
        // Far behind, playback catches up at most two seconds of frames, and
        // always moves on by one.
        EXPECT_EQ(DueFrames(movie->FramesForMs(100000), 0, cap), cap > 0 ? cap : 1);
        EXPECT_EQ(DueFrames(movie->FramesForMs(0), 5, cap), 1);
    }
}

TEST(VideoTiming, DueFrames) {
    struct Case {
        uint32_t framesByNow;
        int shown, cap, due;
    };
    const Case cases[] = {
        {0, 0, 30, 1},   {0, 1, 30, 1},  {9, 1, 30, 9},   {9, 10, 30, 1}, {100, 0, 30, 30},
        {100, 0, 0, 1},  {0, 0, 0, 1},   {4000000000u, -5, 30, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DueFrames(c.framesByNow, c.shown, c.cap), c.due) << c.framesByNow << " " << c.shown << " " << c.cap;
}

TEST(VideoTiming, WaitsBeforeAndBetweenFrames) {
    // Frame 10 of a 15 fps film, lead 11, at 600 ms: 666 - 11 - 600 - 3.
    EXPECT_EQ(WaitBeforePresent(666, 11, 600), 52);
    EXPECT_LT(WaitBeforePresent(666, 11, 700), 0);  // late: present at once
    const struct {
        int64_t in, out;
    } halves[] = {{52, 26}, {9, 4}, {7, 2}, {3, 2}, {0, 2}, {-40, 2}};
    for (const auto& h : halves) EXPECT_EQ(HalveWait(h.in), h.out) << h.in;
    EXPECT_EQ(BoundedWait(-3), 0);
    EXPECT_EQ(BoundedWait(52), 52);
    EXPECT_EQ(BoundedWait(int64_t{1} << 40), kMaxVideoWaitMs);
}

// The lead as a function of the present times seen, frame after frame.
std::vector<int> LeadsOver(const std::vector<uint32_t>& presentTimes, PlaybackLead& lead) {
    std::vector<int> leads;
    for (uint32_t t : presentTimes) {
        lead.Adapt(t);
        leads.push_back(lead.lead);
    }
    return leads;
}

TEST(VideoTiming, LeadFollowsPresentTimes) {
    PlaybackLead lead;
    EXPECT_EQ(lead.lead, 11);
    EXPECT_EQ(lead.low, 9);
    EXPECT_EQ(lead.high, 13);

    // Inside the window nothing moves.
    EXPECT_EQ(LeadsOver({9, 13, 11, 10, 12}, lead), (std::vector<int>{11, 11, 11, 11, 11}));

    // Slow presents raise lead and window by 1 a frame; the window moves
    // along, so a present time must keep above its new top.
    EXPECT_EQ(LeadsOver({14, 15, 15, 16}, lead), (std::vector<int>{12, 13, 13, 14}));
    EXPECT_EQ(lead.high, 16);
    EXPECT_EQ(lead.low, 12);

    // Very slow presents for long: up to 30 and no further.
    LeadsOver(std::vector<uint32_t>(40, 500), lead);
    EXPECT_EQ(lead.lead, 30);
    EXPECT_EQ(lead.high - lead.lead, 2);
    EXPECT_EQ(lead.lead - lead.low, 2);

    // Fast presents lower it frame by frame until the window's bottom is 0,
    // which no present time is below.
    std::vector<int> down = LeadsOver(std::vector<uint32_t>(40, 0), lead);
    EXPECT_EQ(down[0], 29);
    EXPECT_EQ(down[1], 28);
    EXPECT_EQ(lead.lead, 2);
    EXPECT_EQ(lead.low, 0);
    EXPECT_EQ(lead.high, 4);
    // A bottom above 1 ms still moves it; a lead of 1 is the floor.
    PlaybackLead low{3, 1, 5};
    EXPECT_EQ(LeadsOver({0, 0, 0}, low), (std::vector<int>{2, 2, 2}));
    PlaybackLead floor{1, 2, 6};
    EXPECT_EQ(LeadsOver({0, 1}, floor), (std::vector<int>{1, 1}));
}

}  // namespace
