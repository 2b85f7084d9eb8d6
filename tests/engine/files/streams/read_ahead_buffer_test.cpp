/*
 * Checks that ReadAheadBuffer delivers the right bytes in the right order while it reads ahead in
 * whole sectors through a ring. Most tests put it over a StreamedFile, a real file read through an
 * IoService, and some use ReadLog to see which disk reads it issues. The model test drives the
 * buffer and a plain Reference with the same random operations and compares them after each step,
 * over real files or over MemoryStream, with or without injected faults. The last test moves the
 * buffer from one thread while another reads. Objects used by hooks and streams are declared
 * before the buffer, so that they outlive it.
 */
#include "engine/files/read_ahead_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/files/directory_file_system.h"
#include "engine/files/io_service.h"
#include "engine/files/system_info.h"
#include "platform/files/version.h"
#include "stream_fixtures.h"

namespace {

// A streamed file (read, asynchronous, unbuffered) on a chosen system family
// and sector size, as the virtual file system opens films and sounds.
class StreamedFile {
  public:
    // Members are built in the order they are declared, so the family and sector overrides are in
    // force before the service and the file system exist. The cache is emptied here, before Open()
    // can cause a sector size to be looked up.
    StreamedFile(const std::string& content, uint32_t sector, bool nt)
        : family_(!nt), sector_(sector), content_(content) {
        ForgetSectorSizes();
        folder_.Write("data/stream.bin", content);
        fs_.Attach(&service_, "");
    }
    // Empties the cache again, so that a later test does not get this file's sector size after the
    // override has ended.
    ~StreamedFile() { ForgetSectorSizes(); }

    std::unique_ptr<Stream> Open() {
        return fs_.OpenRead(folder_.Win("DATA\\STREAM.BIN").c_str(), kOpenStreamed);
    }
    const std::string& Content() const { return content_; }

  private:
    ScopedWindows9xFamily family_;
    ScopedSectorSize sector_;
    ScratchFolder folder_;
    std::string content_;
    IoService service_;
    DirectoryFileSystem fs_{nullptr};
};

// Records the disk reads (file offset, byte count).
class ReadLog {
  public:
    // The hook keeps a pointer to the log, so the log must outlive both the hook and any read
    // still running. It records the count asked for, not the count delivered, and its default
    // result lets the read go on unchanged.
    ReadHook Hook() {
        return [this](const ReadHookCall& call) {
            std::lock_guard<std::mutex> lock(mutex_);
            reads_.emplace_back(call.offset, call.count);
            return ReadHookResult{};
        };
    }
    // Hands over the list and leaves it empty, so each call gives just the reads since the one
    // before. The lock is needed because a read may be logged on another thread meanwhile.
    std::vector<std::pair<uint64_t, uint32_t>> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(reads_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<uint64_t, uint32_t>> reads_;
};

// An in-memory stream whose reads complete when finished; a seeded generator
// decides whether a read is still pending when asked without waiting, and
// which reads fail or come short. It checks that every read is sector-aligned.
class MemoryStream : public Stream {
  public:
    // Only a reference to the content is kept, so the string must outlive the stream.
    MemoryStream(const std::string& content, uint32_t sector, unsigned seed, bool faults)
        : content_(content), sector_(sector), rng_(seed), faults_(faults) {}

    uint32_t GetSize() override { return static_cast<uint32_t>(content_.size()); }
    uint32_t AlignToSector(uint32_t pos) override {
        EXPECT_FALSE(pending_) << "moved while a read is in flight";
        position_ = pos - pos % sector_;
        return position_;
    }
    // Nothing is copied yet: the request is only noted, and the bytes arrive in FinishRead. A
    // buffer that used the memory before finishing the read would therefore see old data.
    void StartRead(void* buffer, uint32_t n) override {
        EXPECT_FALSE(pending_) << "a second read while one is in flight";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % sector_, 0u);
        EXPECT_EQ(n % sector_, 0u);
        EXPECT_EQ(position_ % sector_, 0u);
        pending_ = true;
        read_at_ = position_;
        buffer_ = static_cast<uint8_t*>(buffer);
        count_ = n;
    }
    bool IsReadDone() override { return !pending_; }
    bool FinishRead(uint32_t& bytes, bool wait) override {
        bytes = 0;
        if (!pending_) return true;
        // Without waiting, about half of the calls say the read is still pending. A waiting call
        // draws no number here and always completes.
        if (!wait && Roll() < 50) return false;
        pending_ = false;
        uint32_t n =
            read_at_ < content_.size()
                ? std::min<uint32_t>(count_, static_cast<uint32_t>(content_.size() - read_at_))
                : 0;
        // Of 100 rolls, 6 make the read fail with no bytes and the next 6 cut it to between 0 and
        // 3 sectors. A cut read stops on a sector boundary unless the file's tail was shorter
        // anyway.
        if (faults_) {
            const int roll = Roll();
            if (roll < 6)
                n = 0;
            else if (roll < 12)
                n = std::min(n, static_cast<uint32_t>(Roll() % 4) * sector_);
        }
        std::memcpy(buffer_, content_.data() + read_at_, n);
        // The position follows the bytes delivered. After the tail of a 5000-byte file it is 5000,
        // which is no sector boundary, so the buffer must call AlignToSector before its next
        // StartRead or the alignment check there fails.
        position_ = read_at_ + n;
        bytes = n;
        return true;
    }
    uint32_t SectorSize() override { return sector_; }

  private:
    int Roll() { return std::uniform_int_distribution<int>(0, 99)(rng_); }

    // The generator below is seeded per stream and used only by this object, so a given seed and
    // sequence of calls repeats the same delays and faults.
    const std::string& content_;
    uint32_t sector_;
    std::mt19937 rng_;
    bool faults_;
    uint32_t position_ = 0;
    uint32_t read_at_ = 0;
    bool pending_ = false;
    uint8_t* buffer_ = nullptr;
    uint32_t count_ = 0;
};

// What the buffer must deliver: the file from the read position to the end
// position, then, with a loop, from the loop position to the end again and again.
class Reference {
  public:
    explicit Reference(const std::string& file)
        : file_(file), end_(static_cast<int64_t>(file.size())) {}

    // The jump to the loop position happens when the next byte is wanted, so a
    // position beyond the end stands until then.
    void SetEnd(int64_t loop, int64_t end) {
        // A negative loop means no loop, and a negative end means the end of the file. The read
        // position is left alone.
        loop_ = loop;
        end_ = end < 0 ? static_cast<int64_t>(file_.size()) : end;
    }
    void Seek(int64_t position) { position_ = position; }
    // Up to n next bytes, not consumed.
    std::string Next(size_t n) const {
        std::string out;
        int64_t p = position_;
        while (out.size() < n) {
            // With loop 2000, end 9000 and position 8900, a request for 777 bytes takes 100 up to
            // the end and then 677 from 2000. If the loop position is itself at or past the end,
            // the next line stops the walk, which would otherwise never finish.
            if (p >= end_ && loop_ >= 0) p = loop_;
            if (p >= end_) break;
            const size_t take = std::min<size_t>(n - out.size(), static_cast<size_t>(end_ - p));
            out.append(file_, static_cast<size_t>(p), take);
            p += static_cast<int64_t>(take);
        }
        return out;
    }
    // Walks as Next does but moves the position. After the last byte before the end is consumed,
    // the position stays at the end; the jump waits until another byte is consumed, so a SetEnd in
    // between can still change where reading goes on.
    void Advance(size_t n) {
        while (n > 0) {
            if (position_ >= end_ && loop_ >= 0) position_ = loop_;
            if (position_ >= end_) break;
            const size_t take = std::min<size_t>(n, static_cast<size_t>(end_ - position_));
            position_ += static_cast<int64_t>(take);
            n -= take;
        }
    }
    // Bytes still to come; -1 without limit.
    int64_t Remaining() const { return loop_ >= 0 ? -1 : std::max<int64_t>(0, end_ - position_); }
    // File position of the next byte.
    int64_t Position() const { return position_ >= end_ && loop_ >= 0 ? loop_ : position_; }
    int64_t Loop() const { return loop_; }
    int64_t End() const { return end_; }

  private:
    const std::string& file_;
    int64_t position_ = 0;
    int64_t loop_ = -1;
    int64_t end_;
};

std::string Bytes(const uint8_t* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Where two byte strings first differ ("same" when they do not), so that a
// failure names a place rather than printing kilobytes.
std::string Difference(const std::string& got, const std::string& want) {
    const size_t n = std::min(got.size(), want.size());
    for (size_t i = 0; i < n; ++i)
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + " of " + std::to_string(got.size());
    // Reached only when the shorter string is a prefix of the longer, so a differing byte is
    // reported ahead of a differing length.
    if (got.size() != want.size())
        return "length " + std::to_string(got.size()) + " instead of " +
               std::to_string(want.size());
    return "same";
}

TEST(ReadAheadBuffer, AStreamShorterThanOneSector) {
    for (uint32_t sector : {512u, 4096u}) {
        StreamedFile file(PatternBytes(100), sector, true);
        ReadLog log;
        // The hook is set before the buffer is made, because the constructor already starts
        // reading and that read must be logged.
        ScopedReadHook hook(log.Hook());
        ReadAheadBuffer buffer(file.Open(), 65536, 8192, 0);
        // Although 65536 bytes were asked for, the buffer is only four sectors large for so short
        // a stream.
        EXPECT_EQ(buffer.BufferSize(), 4 * sector);
        // At the end here means that the stream has been read to its end. The 100 bytes are still
        // waiting to be consumed.
        EXPECT_TRUE(buffer.IsAtEnd());
        EXPECT_EQ(buffer.Available(), 100u);
        const auto reads = log.Take();
        ASSERT_EQ(reads.size(), 1u);
        // The one read asks for a whole sector although the file has 100 bytes, since unbuffered
        // reads work in whole sectors.
        EXPECT_EQ(reads[0], std::make_pair(uint64_t{0}, sector));
        std::vector<uint8_t> out(300);
        // The refused read consumes nothing, which is why the same request with partial reads
        // allowed still gets all 100 bytes.
        EXPECT_EQ(buffer.Read(300, out.data(), false), 0u);  // fewer held, no partial read
        EXPECT_EQ(buffer.Read(300, out.data(), true), 100u);
        EXPECT_EQ(Difference(Bytes(out.data(), 100), file.Content()), "same");
        EXPECT_EQ(buffer.Read(300, out.data(), true), 0u);
        EXPECT_EQ(buffer.Peek(1, 0, true), nullptr);
    }
}

TEST(ReadAheadBuffer, ReadingAcrossTheEndContinuesAtTheLoopPosition) {
    for (bool nt : {true, false}) {
        StreamedFile file(PatternBytes(10000, 2), 512, nt);
        ReadAheadBuffer buffer(file.Open(), 4096, 1024, 0);
        // Neither position is a multiple of 512: 2000 lies 464 bytes into its sector and 9000 lies
        // 296 bytes into its own. The buffer has to drop the unwanted part of a sector on both
        // sides of the jump.
        buffer.SetEnd(2000, 9000);
        Reference reference(file.Content());
        reference.SetEnd(2000, 9000);
        std::vector<uint8_t> out(777);
        // The 60 chunks make 46620 bytes. The first pass ends after 9000 and each further one
        // after 7000, so the jump is crossed six times, at varying places within a chunk.
        for (int i = 0; i < 60; ++i) {
            ASSERT_EQ(buffer.Read(777, out.data(), true), 777u);
            ASSERT_EQ(Difference(Bytes(out.data(), 777), reference.Next(777)), "same")
                << "chunk " << i;
            reference.Advance(777);
        }
        // A buffer with a loop never reaches its end.
        EXPECT_FALSE(buffer.IsAtEnd());
    }
}

TEST(ReadAheadBuffer, PeekAcrossTheRingsEndUsesTheMargin) {
    for (uint32_t margin : {512u, 0u}) {
        StreamedFile file(PatternBytes(20000, 4), 512, true);
        ReadAheadBuffer buffer(file.Open(), 2048, 0, static_cast<int>(margin));
        ASSERT_EQ(buffer.BufferSize(), 2048u);
        std::vector<uint8_t> out(1800);
        // Brings the read position to 1800 in a ring of 2048, so the 500 bytes peeked next run 252
        // bytes past the ring's end.
        ASSERT_EQ(buffer.Read(1800, out.data(), true), 1800u);
        ASSERT_GE(buffer.Available(), 500u);
        // Bytes 1800..2300 lie at ring offsets 1800..2047 and 0..251.
        const uint8_t* p = buffer.Peek(500, 0, false);
        if (margin >= 500) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Difference(Bytes(p, 500), file.Content().substr(1800, 500)), "same");
        } else {
            // Without a margin the wrapped bytes are not contiguous in memory, so no single
            // pointer can cover them and the answer is null even though they are held.
            EXPECT_EQ(p, nullptr);
        }
        // Bytes within one stretch of the ring need no margin.
        p = buffer.Peek(200, 0, false);
        // These 200 bytes end at ring offset 2000, before the ring's end, so they can be pointed
        // to directly under either margin.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Difference(Bytes(p, 200), file.Content().substr(1800, 200)), "same");
        // Offset and count together make 2100 bytes. A ring of 2048 can never hold them at once,
        // so even a waiting peek gives null rather than waiting on.
        EXPECT_EQ(buffer.Peek(2000, 100, true), nullptr);  // more than the buffer
    }
}

TEST(ReadAheadBuffer, ConfigureInsideTheHeldDataKeepsThem) {
    StreamedFile file(PatternBytes(256 * 1024, 6), 512, true);
    ReadLog log;  // outlives the buffer and the read it may leave in flight
    ReadAheadBuffer buffer(file.Open(), 16384, 4096, 0);
    buffer.FillAll();
    std::vector<uint8_t> out(1000);
    ASSERT_EQ(buffer.Read(1000, out.data(), true), 1000u);
    // Fills the space freed by the read and leaves no read in flight, so the end of the held data
    // computed next stays fixed until Configure.
    buffer.FillAll();
    const int64_t held_end = buffer.Tell() + buffer.Available();
    ASSERT_GT(held_end, 3000);
    // The end must lie on a sector boundary for the next unbuffered read to start exactly there.
    // Otherwise the check below on the first read's offset could not hold.
    ASSERT_EQ(held_end % 512, 0);

    // Set only now, so the log has none of the reads that filled the first ring.
    ScopedReadHook hook(log.Hook());
    buffer.Configure(32768, 8192, 0, 3000);
    buffer.FillAll();  // waits for the reads it starts
    const auto reads = log.Take();
    ASSERT_FALSE(reads.empty());
    // Reading goes on after the kept data; nothing of them is read again.
    EXPECT_EQ(reads.front().first, static_cast<uint64_t>(held_end));
    for (const auto& r : reads) EXPECT_GE(r.first, static_cast<uint64_t>(held_end));
    EXPECT_EQ(buffer.Tell(), 3000);
    ASSERT_EQ(buffer.Read(1000, out.data(), true), 1000u);
    EXPECT_EQ(Difference(Bytes(out.data(), 1000), file.Content().substr(3000, 1000)), "same");
    buffer.FillAll();
    // Discards the reads made so far, so that the next Take() shows just those caused by the new
    // position.
    log.Take();

    // Outside the held data it reads again from the sector below the start.
    buffer.Configure(-1, 8192, -1, 100000 + 300);
    buffer.FillAll();
    const auto again = log.Take();
    ASSERT_FALSE(again.empty());
    // Both 100000 and the start of 100300 lie in the sector that begins at 99840. The read starts
    // there, and the buffer drops the 460 bytes before the start.
    EXPECT_EQ(again.front().first, 100000u - 100000u % 512);
    ASSERT_EQ(buffer.Read(1000, out.data(), true), 1000u);
    EXPECT_EQ(Difference(Bytes(out.data(), 1000), file.Content().substr(100300, 1000)), "same");
    buffer.FillAll();
    log.Take();
    buffer.Configure(-1, 8192, -1, 50);  // before the held data
    buffer.FillAll();
    // Position 50 lies before everything held, so nothing can be kept and reading starts at the
    // file's first sector.
    EXPECT_EQ(log.Take().front().first, 0u);
    ASSERT_EQ(buffer.Read(10, out.data(), true), 10u);
    EXPECT_EQ(Difference(Bytes(out.data(), 10), file.Content().substr(50, 10)), "same");
}

TEST(ReadAheadBuffer, DrainingAFullRingReadsOnWithoutAGap) {
    StreamedFile file(PatternBytes(200000, 7), 2048, false);
    ReadAheadBuffer buffer(file.Open(), 16384, 4096, 0);
    buffer.FillAll();
    const uint32_t held = buffer.Available();
    // The ring may be up to one sector short of full, hence 14336 and not 16384.
    ASSERT_GE(held, 16384u - 2048u);
    // Twice what the ring holds, with no read in flight at the start.
    std::vector<uint8_t> out(3 * 16384);
    // One call asks for more than the ring can hold, so the buffer must start new reads while it
    // copies. FillAll left none in flight to carry it on.
    ASSERT_EQ(buffer.Read(3 * 16384, out.data(), true), 3u * 16384u);
    EXPECT_EQ(Difference(Bytes(out.data(), out.size()), file.Content().substr(0, out.size())),
              "same");
}

TEST(ReadAheadBuffer, SkipSeekAndEndWithoutLoop) {
    StreamedFile file(PatternBytes(50000, 8), 512, true);
    ReadAheadBuffer buffer(file.Open(), 8192, 1024, 1024);
    buffer.Skip(300);
    EXPECT_EQ(buffer.Tell(), 300);
    // The offset counts from the read position, so the bytes come from 300 + 50 = 350. Peeking
    // consumes nothing.
    const uint8_t* p = buffer.Peek(100, 50, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Difference(Bytes(p, 100), file.Content().substr(350, 100)), "same");
    // Only 1000 bytes lie between 49000 and the end, so the read of 2000 comes back short instead
    // of failing.
    buffer.Seek(49000);
    std::vector<uint8_t> out(2000);
    EXPECT_EQ(buffer.Read(2000, out.data(), true), 1000u);
    EXPECT_EQ(Difference(Bytes(out.data(), 1000), file.Content().substr(49000)), "same");
    EXPECT_TRUE(buffer.IsAtEnd());
    // The new end lies before the current position. Seeking back to 19900 then leaves exactly 100
    // bytes to read.
    buffer.SetEnd(-1, 20000);
    buffer.Seek(19900);
    EXPECT_EQ(buffer.Read(2000, out.data(), true), 100u);
    EXPECT_EQ(buffer.EndPosition(), 20000);
    buffer.SetEnd(-1, -1);
    EXPECT_EQ(buffer.EndPosition(), 50000);
    // An end past the file (a length that lies) ends at the file's end, without spinning.
    buffer.SetEnd(-1, 90000);
    EXPECT_EQ(buffer.EndPosition(), 50000);
    buffer.Seek(49500);
    // Only 500 bytes are left, yet the peek of 1000 gives a pointer, because the end of the stream
    // cuts it short. A caller must work out for itself how many of the bytes are valid.
    EXPECT_NE(buffer.Peek(1000, 0, true), nullptr);
    EXPECT_EQ(buffer.Read(4000, out.data(), true), 500u);
}

TEST(ReadAheadBuffer, AStoppedBufferIssuesNoReads) {
    StreamedFile file(PatternBytes(100000, 9), 512, true);
    ReadLog log;  // outlives the buffer and the read it may leave in flight
    ReadAheadBuffer buffer(file.Open(), 8192, 1024, 0);
    // Waits for the reads it starts, so none is left to reach the log once the hook is set below.
    buffer.FillAll();
    buffer.SetStopped(true);
    ScopedReadHook hook(log.Hook());
    std::vector<uint8_t> out(20000);
    // A stopped buffer gives what it holds and returns, even with partial reads allowed and the
    // file far from its end. Waiting for more would never finish.
    const uint32_t n = buffer.Read(20000, out.data(), true);
    EXPECT_LT(n, 20000u);
    EXPECT_EQ(Difference(Bytes(out.data(), n), file.Content().substr(0, n)), "same");
    EXPECT_TRUE(log.Take().empty());
    buffer.SetStopped(false);
    // After the restart reading goes on at n, so stopping has neither lost nor repeated a byte.
    EXPECT_EQ(buffer.Read(1000, out.data(), true), 1000u);
    EXPECT_EQ(Difference(Bytes(out.data(), 1000), file.Content().substr(n, 1000)), "same");
}

// One setup for the random test. The last field is the number of runs, seeded 1, 2, 3 and so on.
struct ModelCase {
    uint32_t sector;
    bool nt;
    bool faults;
    bool memory;  // over the in-memory double instead of a file
    unsigned seeds;
};

class ReadAheadModel : public testing::TestWithParam<ModelCase> {};

// Random operations against the reference: whatever the buffer delivers is
// what the reference says comes next; without faults it also delivers all
// that it should.
TEST_P(ReadAheadModel, AgreesWithThePlainReference) {
    const ModelCase c = GetParam();
    for (unsigned seed = 1; seed <= c.seeds; ++seed) {
        // The case's settings are mixed into the seed, so that cases with the same run number do
        // not all repeat one sequence of operations.
        std::mt19937 rng(seed * 7919 + c.sector + (c.nt ? 1 : 0) + (c.faults ? 2 : 0));
        auto pick = [&](auto... values) {
            const std::array<int64_t, sizeof...(values)> all{static_cast<int64_t>(values)...};
            return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
        };
        auto uniform = [&](int64_t lo, int64_t hi) {
            return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
        };

        // The sizes include a file far below a sector, one a single byte short of a sector, and
        // files larger than any ring chosen below.
        const size_t size = static_cast<size_t>(pick(100, c.sector - 1, 5000, 70000, 300000));
        SCOPED_TRACE(testing::Message() << "seed " << seed << " file " << size);
        const std::string content = PatternBytes(size, seed);
        // Filled only when a real file is used. It is declared ahead of the buffer, so the service
        // and the folder are still there when the buffer lets go of its stream.
        std::optional<StreamedFile> file;
        std::unique_ptr<Stream> stream;
        if (c.memory) {
            stream = std::make_unique<MemoryStream>(content, c.sector, seed, c.faults);
        } else {
            file.emplace(content, c.sector, c.nt);
            stream = file->Open();
        }

        std::mutex hook_mutex;
        std::mt19937 hook_rng(seed);
        ScopedReadHook hook([&](const ReadHookCall&) {
            ReadHookResult r;
            if (!c.faults) return r;
            // Reads can run on another thread than the test's, so the shared generator needs the
            // lock.
            std::lock_guard<std::mutex> lock(hook_mutex);
            const int roll = std::uniform_int_distribution<int>(0, 99)(hook_rng);
            // Out of 100 reads about 6 fail, 6 are cut short and 8 are delayed by a millisecond.
            // Unlike in MemoryStream, a cut may fall at any byte and so leave the file off a
            // sector boundary.
            if (roll < 6)
                r.fail = true;
            else if (roll < 12)
                r.limit = std::uniform_int_distribution<DWORD>(0, 3 * c.sector)(hook_rng);
            else if (roll < 20)
                r.delay_ms = 1;
            return r;
        });

        // Kept up to date through later Configure calls, since whether a peek must succeed depends
        // on the current margin.
        int64_t margin = pick(0, 600, 4096);
        ReadAheadBuffer buffer(std::move(stream), static_cast<int>(pick(0, 2048, 8192, 65536)),
                               static_cast<int>(pick(0, 1024, 8192)), static_cast<int>(margin));
        Reference reference(content);
        std::vector<uint8_t> out;

        for (int step = 0; step < 300; ++step) {
            const int op = static_cast<int>(uniform(0, 99));
            // Asked anew at each step, because Configure may have changed it.
            const uint32_t buffer_size = buffer.BufferSize();
            SCOPED_TRACE(testing::Message()
                         << "step " << step << " op " << op << " position " << reference.Position()
                         << " loop " << reference.Loop() << " end " << reference.End() << " buffer "
                         << buffer_size);
            if (op < 35) {
                const bool partial = uniform(0, 3) != 0;
                // Up to three times the ring, so many reads have to refill it on the way.
                const uint32_t n = static_cast<uint32_t>(uniform(1, 3 * buffer_size));
                out.assign(n, 0);
                const uint32_t k = buffer.Read(n, out.data(), partial);
                ASSERT_LE(k, n);
                // Holds with faults too: a failed read may shorten the result but must never put
                // wrong bytes in it.
                ASSERT_EQ(Difference(Bytes(out.data(), k), reference.Next(k)), "same");
                if (!c.faults) {
                    const int64_t remaining = reference.Remaining();
                    const uint32_t all =
                        remaining < 0 ? n : static_cast<uint32_t>(std::min<int64_t>(n, remaining));
                    if (partial) {
                        ASSERT_EQ(k, all);
                    } else {
                        // Without partial reads the answer is all or nothing, and it must be
                        // nothing when fewer than n bytes remain before the end.
                        ASSERT_TRUE(k == 0 || k == n);
                        if (all < n) {
                            ASSERT_EQ(k, 0u);
                        }
                    }
                }
                // Moves by what was delivered, not by what was asked, so both sides stay in step
                // after a short read.
                reference.Advance(k);
            } else if (op < 55) {
                const uint32_t count =
                    static_cast<uint32_t>(uniform(1, std::min<int64_t>(buffer_size, 6000)));
                const uint32_t offset = static_cast<uint32_t>(uniform(0, 1000));
                const bool wait = uniform(0, 3) != 0;
                const uint8_t* p = buffer.Peek(count, offset, wait);
                const int64_t remaining = reference.Remaining();
                if (p) {
                    // A pointer promises at least one valid byte at the offset, so an offset at or
                    // past the end must give null.
                    ASSERT_TRUE(remaining < 0 || remaining > offset);
                    const size_t valid =
                        remaining < 0 ? count : std::min<size_t>(count, remaining - offset);
                    ASSERT_EQ(
                        Difference(Bytes(p, valid), reference.Next(offset + valid).substr(offset)),
                        "same");
                } else if (!c.faults && wait && margin >= count &&
                           // Room lost to partial sectors: at the read position, the end and the
                           // loop start.
                           uint64_t{count} + offset + 3 * c.sector <= buffer_size &&
                           (reference.Loop() < 0 ||
                            reference.End() - reference.Loop() >= buffer_size) &&
                           (remaining < 0 || remaining >= int64_t{count} + offset)) {
                    // Null is a failure only where success is certain: no faults, a waiting call,
                    // enough margin, enough data, and room for the bytes plus three sectors. With
                    // 512-byte sectors, a count of 1000 at offset 500 needs 1000 + 500 + 1536 =
                    // 3036 bytes of buffer.
                    FAIL() << "peek of " << count << " at " << offset << " found nothing";
                }
            } else if (op < 65) {
                // Never skips more than is held, so the reference can advance by the same amount.
                const uint32_t n = static_cast<uint32_t>(uniform(0, buffer.Available()));
                buffer.Skip(n);
                reference.Advance(n);
            } else if (op < 72) {
                const int64_t position = uniform(0, static_cast<int64_t>(size) - 1);
                buffer.Seek(position);
                reference.Seek(position);
            } else if (op < 82) {
                const int64_t end =
                    uniform(0, 3) == 0 ? -1 : uniform(1, static_cast<int64_t>(size));
                const int64_t real_end = end < 0 ? static_cast<int64_t>(size) : end;
                // The loop start is kept below the end, so a loop always has at least one byte.
                const int64_t loop = uniform(0, 2) == 0 ? -1 : uniform(0, real_end - 1);
                buffer.SetEnd(loop, end);
                reference.SetEnd(loop, end);
            } else if (op < 90) {
                // Half of the starts lie near the current position, where they often fall inside
                // the held data and try the path that keeps it. The others land anywhere in the
                // file.
                const int64_t start =
                    uniform(0, 1) ? std::max<int64_t>(0, reference.Position() + uniform(-600, 6000))
                                  : uniform(0, static_cast<int64_t>(size) - 1);
                const int64_t new_margin = pick(-1, 0, 600, 4096);
                // A margin of -1 tells Configure to keep the old one, so the local copy must not
                // change either.
                if (new_margin >= 0) margin = new_margin;
                const int new_size = static_cast<int>(pick(-1, 0, 4096, 30000));
                const int new_extra = static_cast<int>(pick(-1, 0, 4096));
                buffer.Configure(new_size, new_extra, static_cast<int>(new_margin), start);
                reference.Seek(start);
            } else if (op < 94) {
                buffer.FillAll();
            } else {
                // The end can be reported while bytes are still held, so a true answer does not
                // mean that nothing remains. What must hold is that a loop rules it out and that
                // having nothing left implies it.
                const bool at_end = buffer.IsAtEnd();
                if (at_end) {
                    ASSERT_LT(reference.Loop(), 0);
                }
                if (reference.Loop() < 0 && reference.Remaining() == 0) {
                    ASSERT_TRUE(at_end);
                }
            }
            // The positions are compared only while bytes are held, when there is a next byte for
            // both sides to agree on.
            if (buffer.Available() > 0) {
                ASSERT_EQ(buffer.Tell(), reference.Position());
            }
        }
    }
}

std::string ModelName(const testing::TestParamInfo<ModelCase>& info) {
    // Gives names such as Win9xSector2048 or, in memory, Sector512WithFaults. The family is left
    // out there because it plays no part in MemoryStream.
    return std::string(info.param.memory ? ""
                       : info.param.nt   ? "Nt"
                                         : "Win9x") +
           "Sector" + std::to_string(info.param.sector) + (info.param.faults ? "WithFaults" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadAheadModel,
    testing::Values(ModelCase{512, true, false, false, 3}, ModelCase{512, false, true, false, 3},
                    ModelCase{2048, true, true, false, 3}, ModelCase{2048, false, false, false, 3},
                    ModelCase{4096, true, false, false, 3}, ModelCase{4096, false, true, false, 3},
                    ModelCase{512, true, true, false, 3}, ModelCase{4096, false, false, false, 3}),
    ModelName);

// The same over the in-memory double, where every run repeats exactly.
INSTANTIATE_TEST_SUITE_P(
    Memory, ReadAheadModel,
    testing::Values(ModelCase{512, true, false, true, 40}, ModelCase{512, true, true, true, 40},
                    ModelCase{2048, true, false, true, 40}, ModelCase{2048, true, true, true, 40},
                    ModelCase{4096, true, false, true, 40}, ModelCase{4096, true, true, true, 40}),
    ModelName);

// The owner's thread reads while the main thread repositions the buffer and
// asks whether it is at its end; every byte read is one the file has at the
// buffer's current position.
TEST(ReadAheadBuffer, OwnerAndMainThreadShareTheBuffer) {
    StreamedFile file(PatternBytes(128 * 1024, 11), 512, true);
    ScopedReadHook hook([](const ReadHookCall&) { return ReadHookResult{}; });
    ReadAheadBuffer buffer(file.Open(), 8192, 2048, 1024);
    std::atomic<bool> done{false};
    std::thread owner([&] {
        std::vector<uint8_t> out(700);
        for (int i = 0; i < 400; ++i) {
            // The results are not compared, since the main thread may move the buffer between any
            // two of these calls. The loop is there to mix the calls of both threads.
            buffer.Read(700, out.data(), true);
            if (const uint8_t* p = buffer.Peek(64, 0, true)) (void)p[0];
            buffer.Skip(std::min<uint32_t>(buffer.Available(), 100));
        }
        done = true;
    });
    int moves = 0;
    while (!done) {
        buffer.IsAtEnd();
        // The three kinds of move come at different intervals, so they meet the owner's calls in
        // changing combinations. The targets stay below 100 KB and 64 KB, inside the 128 KB file.
        if (++moves % 50 == 0) buffer.Seek((moves * 4099) % (100 * 1024));
        // Every second one of these sets a loop to 1000 and the others remove it, so the end test
        // above meets both states.
        if (moves % 170 == 0) buffer.SetEnd(moves % 340 == 0 ? 1000 : -1, -1);
        if (moves % 230 == 0) buffer.Configure(-1, -1, -1, (moves * 313) % (64 * 1024));
        std::this_thread::yield();
    }
    owner.join();
    // The last move may have left a loop behind, so it is cleared before the final check. With the
    // owner joined, the read that follows has a known position and its bytes can be compared.
    buffer.SetEnd(-1, -1);
    buffer.Seek(4096);
    std::vector<uint8_t> out(5000);
    ASSERT_EQ(buffer.Read(5000, out.data(), true), 5000u);
    EXPECT_EQ(Difference(Bytes(out.data(), 5000), file.Content().substr(4096, 5000)), "same");
}

}  // namespace
