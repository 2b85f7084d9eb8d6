/*
 * Turns a film's frames into pictures on an output surface, paced by a stopwatch. LocateCodec must
 * come before AttachOutput, which picks the pixel format from the film's. Each frame then passes
 * through ReadFrames, which reads and decompresses it, and Present, which writes it to the
 * surface. Clocked callers use Rewind and CatchUp, which do both at once; RunPlayback does them on
 * a video thread and lets go of the lock while it waits between them. A seek raises generation_,
 * and a frame read before it is dropped.
 */
#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cstring>

#include "engine/files/clock.h"
#include "engine/files/worker_thread.h"
#include "engine/video/video_timing.h"
#include "platform/kernel/event.h"

namespace {

// Larger sizes are damage; they would overflow the row arithmetic.
constexpr int kMaxVideoSide = 16384;

}  // namespace

VideoDecoder::VideoDecoder() : frameReady_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

VideoDecoder::~VideoDecoder() {
    Close();
    if (frameReady_) CloseHandle(frameReady_);
}

void VideoDecoder::LocateCodec(std::shared_ptr<MovieFile> movie) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (codec_) {
        ICClose(codec_);
        codec_ = nullptr;
    }
    movie_ = std::move(movie);
    movieFormat_ = DibHeader{};
    if (!movie_) return;
    const std::vector<uint8_t>& format = movie_->VideoFormat();
    // The copy stops at the shorter of the two sizes, so a short format leaves the remaining
    // fields zero.
    std::memcpy(&movieFormat_, format.data(), std::min(format.size(), sizeof movieFormat_));
    // Uncompressed video leaves codec_ null, and that is how the later steps know to use the
    // frame's bytes as they are.
    const DWORD compression = movieFormat_.info.biCompression;
    if (compression != BI_RGB && compression != BI_BITFIELDS)
        codec_ = ICLocate(ICTYPE_VIDEO, movie_->VideoInfo().handler, &movieFormat_.info, nullptr,
                          ICMODE_DECOMPRESS);
}

int VideoDecoder::Rows() const {
    const LONG h = movieFormat_.info.biHeight;
    return h < 0 ? -h : h;
}

// Rows are padded to a multiple of 4 bytes, as in a DIB: 101 pixels of 24 bits take 303 bytes and
// are rounded up to 304.
int VideoDecoder::RowBytes() const {
    const int bytes = (outputFormat_.info.biBitCount + 7) / 8;
    return (Width() * bytes + 3) & ~3;
}

// The surface is made first, from the format the decompressor proposes or the film's own. Only
// then can the decompressor be asked whether it writes the surface's actual format; if it can't,
// frames are decoded to the proposed format and converted row by row.
bool VideoDecoder::ChooseOutputFormat() {
    const DWORD* fourccs = nullptr;
    // The output offers no compressed surfaces; the RGB route follows.
    output_->FourCCCandidates(&fourccs);

    const LONG height = movieFormat_.info.biHeight;
    if (Width() <= 0 || Width() > kMaxVideoSide || height == 0 || height < -kMaxVideoSide ||
        height > kMaxVideoSide)
        return false;
    DibHeader candidate{};
    if (codec_) {
        if (ICSendMessage(codec_, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&movieFormat_),
                          reinterpret_cast<DWORD_PTR>(&candidate)) != ICERR_OK)
            return false;
    } else {
        candidate = movieFormat_;
    }
    if (!output_->CreateRgbSurface(Width(), Rows(), candidate, &surfaceFormat_, &pitch_)) return false;
    direct_ = false;
    if (codec_ && ICSendMessage(codec_, ICM_DECOMPRESS_QUERY, reinterpret_cast<DWORD_PTR>(&movieFormat_),
                                reinterpret_cast<DWORD_PTR>(&surfaceFormat_)) == ICERR_OK) {
        // The decompressor writes the surface's own pixels: no converter and
        // no decode buffer between its picture and the surface.
        outputFormat_ = surfaceFormat_;
        converter_ = RowConverterChoice{};
        decodeBuffer_.clear();
        direct_ = true;
        return true;
    }
    outputFormat_ = candidate;
    if (outputFormat_.info.biBitCount <= 8) {
        const int bits = std::max<int>(outputFormat_.info.biBitCount, 1);
        // A biClrUsed of 0 stands for a full table, 256 colours at 8 bits. The cap keeps a larger
        // count from copying past the table's end.
        DWORD entries = movieFormat_.info.biClrUsed ? movieFormat_.info.biClrUsed : (1u << bits);
        entries = std::min<DWORD>(entries, kDibColourTableSize);
        std::memcpy(outputFormat_.colours, movieFormat_.colours, entries * sizeof(uint32_t));
    }
    converter_ = SelectRowConverter(surfaceFormat_, outputFormat_);
    if (!converter_.converter) return false;
    // The zero fill gives a failed first decode something defined to show.
    if (codec_) decodeBuffer_.assign(static_cast<std::size_t>(RowBytes()) * Rows(), 0);
    return true;
}

bool VideoDecoder::AttachOutput(std::shared_ptr<VideoOutput> output) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    output_ = std::move(output);
    if (!movie_ || !output_ || !ChooseOutputFormat()) {
        output_.reset();
        return false;
    }
    // An uncompressed film comes here too, since its output format is its own. With codec_ null,
    // ReadFrames passes on the film's bytes.
    if (outputFormat_.info.biCompression == movieFormat_.info.biCompression) {
        if (codec_) ICClose(codec_);
        codec_ = nullptr;
        decodeBuffer_.clear();
    } else if (codec_) {
        // Close sends the matching end message only when this one succeeded.
        begun_ = ICSendMessage(codec_, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(&movieFormat_),
                               reinterpret_cast<DWORD_PTR>(&outputFormat_)) == ICERR_OK;
    }
    return true;
}

VideoDecoder::Frame VideoDecoder::ReadFrames(int n) {
    Frame frame;
    if (!movie_ || !output_) return frame;
    int advanced = 0, bytes = 0, flags = -1;
    const uint8_t* data = movie_->ReadFrame(n, &advanced, &bytes, &flags);
    if (!data || flags == -1) return frame;
    frame.came = true;
    frame.advanced = advanced;
    // The stamp lets Present tell whether a seek came after the reading; by then the film's bytes
    // may have been replaced.
    frame.generation = generation_;
    if (codec_) {
        // The decompressor takes the length of the compressed data from this field, and it differs
        // from frame to frame.
        movieFormat_.info.biSizeImage = static_cast<DWORD>(bytes);
        // A failure leaves the previous frame in the buffer, shown again;
        // decoding for the surface itself holds the picture in the
        // decompressor until it is presented.
        ICDecompress(codec_, static_cast<DWORD>(flags) & ICDECOMPRESS_NOTKEYFRAME, &movieFormat_.info, data,
                     &outputFormat_.info, direct_ ? nullptr : decodeBuffer_.data());
    } else {
        frame.bytes = data;
        frame.byteCount = bytes;
    }
    return frame;
}

bool VideoDecoder::Present(const Frame& frame) {
    if (!frame.came || frame.generation != generation_ || !output_) return false;
    const uint8_t* source = decodeBuffer_.data();
    if (!codec_) {
        // A frame shorter than its rows is no picture; the previous one stays.
        if (frame.byteCount < static_cast<int64_t>(RowBytes()) * Rows()) return true;
        source = frame.bytes;
    }
    void* memory = output_->Lock();
    if (!memory) return false;
    if (direct_) {
        // Without a new picture (a failed decode) the surface keeps the last.
        ICDrawDecoded(codec_, &outputFormat_.info, memory, pitch_);
        output_->Unlock(memory);
        return true;
    }
    CopyRows(Rows(), memory, pitch_, source, RowBytes(), Width(), outputFormat_, converter_);
    output_->Unlock(memory);
    return true;
}

bool VideoDecoder::DecodeFrames(int n) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const Frame frame = ReadFrames(n);
    if (!Present(frame)) return false;
    shown_.fetch_add(frame.advanced, std::memory_order_acq_rel);
    return true;
}

void VideoDecoder::Restart() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The clock starts before the decoding, so the time that takes counts as playing time.
    stopwatch_.Restart();
    DecodeFrames(1);
}

void VideoDecoder::Rewind() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ++generation_;
    shown_.store(0, std::memory_order_release);
    if (movie_) movie_->SeekFrame(0);
    Restart();
}

void VideoDecoder::CatchUp() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!movie_) return;
    // The 1 is for frame 0, due at time zero. If the elapsed time makes 5 frames and 4 were shown,
    // 5 + 1 - 4 = 2: the film moves on two frames and draws only the second.
    const int64_t due = int64_t{movie_->FramesForMs(stopwatch_.ElapsedMs())} + 1 - FramesShown();
    if (due > 0) DecodeFrames(static_cast<int>(std::min<int64_t>(due, INT_MAX)));
}

void VideoDecoder::ShowFirstFrame() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const Frame frame = ReadFrames(1);
    if (listener_) listener_->OnFrame();
    // The clock starts after the frame is read and the sound refilled, so a slow first read
    // doesn't make the film late.
    stopwatch_.Restart();
    if (frame.came) {
        Present(frame);
        shown_.fetch_add(frame.advanced, std::memory_order_acq_rel);
        if (frameReady_) SetEvent(frameReady_);
    }
}

void VideoDecoder::SeekAndShow(int n) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The video thread may be waiting to present an older frame; the new generation makes it drop
    // that one. The count and the clock both start again from the seek, whatever frame n is.
    ++generation_;
    shown_.store(0, std::memory_order_release);
    if (movie_) movie_->SeekFrame(n);
    ShowFirstFrame();
}

void VideoDecoder::RunPlayback(WorkerControl& control) {
    ShowFirstFrame();
    int cap = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        // The cap on frames skipped in one pass is two seconds' worth, 50 for a film of 25 frames
        // a second.
        if (movie_) cap = static_cast<int>(std::min<uint64_t>(2ull * movie_->FramesForMs(1000), INT_MAX / 2));
    }
    PlaybackLead lead;
    int64_t wait = 1;
    if (!control.WaitForWake(BoundedWait(wait))) return;
    for (;;) {
        Frame frame;
        uint32_t frameMs = 0, elapsed = 0;
        {
            // The lock covers reading and refilling but not the wait below, so the owner can seek
            // while a frame waits for its time.
            std::lock_guard<std::recursive_mutex> hold(lock_);
            if (movie_) {
                const int due = DueFrames(movie_->FramesForMs(stopwatch_.ElapsedMs()), FramesShown(), cap);
                frame = ReadFrames(due);
                // The count doesn't include the frame just read: with frames 0 to 9 shown it is
                // 10, which gives the time frame 10 is due.
                frameMs = movie_->MsForFrames(static_cast<uint32_t>(FramesShown()));
                // Read afresh, so that the time spent decoding is taken off the wait.
                elapsed = stopwatch_.ElapsedMs();
            }
            if (listener_) listener_->OnFrame();
        }
        if (frame.came) {
            wait = WaitBeforePresent(frameMs, lead.lead, elapsed);
            if (wait >= 0 && !control.WaitForWake(BoundedWait(wait))) return;
            std::lock_guard<std::recursive_mutex> hold(lock_);
            // Timed once the lock is held, so waiting for the owner doesn't count as presenting
            // time in the lead.
            const DWORD start = NowMs();
            if (frame.generation == generation_) {
                Present(frame);
                lead.Adapt(NowMs() - start);
                // The film has moved on even if the surface couldn't be locked, so the count
                // follows it either way.
                shown_.fetch_add(frame.advanced, std::memory_order_acq_rel);
                if (frameReady_) SetEvent(frameReady_);
            }
        }
        // When no frame came, wait still holds the value from the pass before.
        wait = HalveWait(wait);
        if (!control.WaitForWake(BoundedWait(wait))) return;
    }
}

void VideoDecoder::SetFrameListener(std::shared_ptr<VideoFrameListener> listener) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    listener_ = std::move(listener);
}

void VideoDecoder::Close() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (codec_) {
        // The end message has to reach the decompressor while its handle is still open.
        if (begun_) ICSendMessage(codec_, ICM_DECOMPRESS_END, 0, 0);
        ICClose(codec_);
        codec_ = nullptr;
    }
    begun_ = false;
    direct_ = false;
    decodeBuffer_.clear();
    decodeBuffer_.shrink_to_fit();
}
