/*
 * Makes films whose every pixel and sample follows from a FilmSpec, so a test can work out the
 * expected content again instead of storing it. MakeFilm sends the generated frames and sound
 * through the encoder, and ExpectedPixels cuts the same frames to 5-6-5 for comparison with what
 * ReadPixels takes from a surface. VideoTest installs its display and file system as the
 * process-wide ones and clears them at the end, so only one such fixture can be alive at a time.
 */
#include "tests/engine/video/video_fixtures.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/pictures/picture.h"
#include "platform/ddraw/software_device.h"

// In a 32 by 24 film, the top left pixel of frame 1 is 20, 39, 8. Red depends on x alone, green on
// y and the frame, blue on the frame alone.
std::vector<uint8_t> FilmFrameRgb(const FilmSpec& spec, int frame) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(spec.width) * spec.height * 3);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * spec.width + x) * 3];
            // Neighbouring frames differ in green and blue, also in 5-6-5.
            p[0] = static_cast<uint8_t>(x * 128 / spec.width + 20);
            // Reaches at most 99 + 127 + 10 = 236, so the cast loses nothing. The frame's part
            // wraps at 128: frame 5 adds 145 - 128 = 17.
            p[1] = static_cast<uint8_t>(y * 100 / spec.height + (frame * 29) % 128 + 10);
            p[2] = static_cast<uint8_t>((frame * 8) % 256);
        }
    return rgb;
}

// Stream, frame and position each add their part: stream 1, frame 2, k = 115 gives 6000 + 194 + 10
// = 6204. Two streams therefore never sound alike at the same place.
int16_t FilmSample(int stream, int frame, uint32_t k) {
    return static_cast<int16_t>((stream + 1) * 3000 + frame * 97 + static_cast<int>(k % 113) * 5);
}

std::vector<uint8_t> FilmAudioBytes(const FilmSpec& spec, int stream) {
    std::vector<uint8_t> out;
    for (int i = 0; i < spec.frames; ++i)
        for (uint32_t k = 0; k < spec.samplesPerFrame; ++k) {
            // Made unsigned before it is split; 6204 is 0x183C and goes out as 0x3C, 0x18.
            const uint16_t v = static_cast<uint16_t>(FilmSample(stream, i, k));
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    return out;
}

// Throws when the encoder fails, which ends the test with the encoder's message instead of an
// empty film. Callers may change the result, for instance cut a frame, before they write it.
AvMovie MakeFilm(const FilmSpec& spec) {
    AvMovie movie;
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < spec.frames; ++i) frames.push_back(FilmFrameRgb(spec, i));
    std::string error;
    if (!EncodeAvVideo(spec.codec, spec.width, spec.height, frames, 1, spec.rate, movie, &error))
        throw std::runtime_error("encoder: " + error);
    for (int s = 0; s < spec.streams; ++s) {
        AvAudio a;
        a.samplesPerFrame.assign(static_cast<std::size_t>(spec.frames), spec.samplesPerFrame);
        a.data = FilmAudioBytes(spec, s);
        movie.audio.push_back(std::move(a));
    }
    return movie;
}

// Gives a picture of size 0 for a null surface or a failed lock. The pixels are taken as 16-bit
// without a check of the format.
Pixels565 ReadPixels(const Surface& surface) {
    Pixels565 out;
    if (!surface) return out;
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return out;
    out.width = static_cast<int>(desc.dwWidth);
    out.height = static_cast<int>(desc.dwHeight);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by the pitch in bytes, which may be more than width * 2.
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(desc.lpSurface) +
                                                            static_cast<std::ptrdiff_t>(y) * desc.lPitch);
        out.pixels.insert(out.pixels.end(), row, row + out.width);
    }
    surface->Unlock(desc.lpSurface);
    return out;
}

Pixels565 ExpectedPixels(const FilmSpec& spec, int frame) {
    const std::vector<uint8_t> rgb = FilmFrameRgb(spec, frame);
    Pixels565 out{spec.width, spec.height, {}};
    for (std::size_t i = 0; i < rgb.size(); i += 3) out.pixels.push_back(To565(rgb[i], rgb[i + 1], rgb[i + 2]));
    return out;
}

// Only the film's area at the top left is compared, so a surface larger than the film, such as the
// test screen, can be passed as it is. One that is too small gets an error no real picture
// reaches.
double MeanError(const Pixels565& got, const Pixels565& expected) {
    if (got.width < expected.width || got.height < expected.height) return 1e9;
    double sum = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const uint16_t a = got.At(x, y), b = expected.At(x, y);
            // The factors bring steps of 5 and 6 bits back to 8-bit units: one step is worth 8 in
            // red or blue and 4 in green.
            sum += std::abs(((a >> 11) & 31) - ((b >> 11) & 31)) * 8.0;
            sum += std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) * 4.0;
            sum += std::abs((a & 31) - (b & 31)) * 8.0;
        }
    return sum / (3.0 * expected.width * expected.height);
}

// The first of equally near frames wins, and a spec without frames gives -1. A picture that is too
// small scores 1e9 for each frame, which is still below the start value, so it gives 0.
int NearestFrame(const FilmSpec& spec, const Pixels565& got) {
    int best = -1;
    double bestError = 1e18;
    for (int i = 0; i < spec.frames; ++i) {
        const double e = MeanError(got, ExpectedPixels(spec, i));
        if (e < bestError) bestError = e, best = i;
    }
    return best;
}

// A throw here makes the test fail before its body runs.
VideoTest::VideoTest() {
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("no display");
    void* second = nullptr;
    const HRESULT result = first->QueryInterface(IID_IDirectDraw2, &second);
    // The second interface holds a reference of its own, so the first is given up whether or not
    // the query succeeded.
    first->Release();
    if (FAILED(result)) throw std::runtime_error("no IDirectDraw2");
    directDraw_ = static_cast<IDirectDraw2*>(second);
    SetTheDirectDraw(directDraw_);
    std::filesystem::create_directories("films");
    files_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<DirectoryFileSystem>(nullptr), nullptr,
                                                          nullptr);
    // The global gets a plain pointer and files_ stays the owner, so the destructor has to clear
    // the global before it resets files_.
    SetTheFileSystem(files_.get());
}

// The globals are cleared first, so none of them points to an object that is already gone. The
// surfaces follow, and the DirectDraw object that made them is released last.
VideoTest::~VideoTest() {
    SetTheDrawEngine(nullptr);
    SetTheFileSystem(nullptr);
    SetTheDirectDraw(nullptr);
    primary_.Reset();
    back_.Reset();
    files_.reset();
    if (directDraw_) directDraw_->Release();
}

// The file is written with its extension, but the name returned has none and uses a backslash, as
// the program's own film names do; OpenMovieByName adds the extension again.
std::string VideoTest::WriteFilm(const std::string& name, const AvMovie& movie) {
    const std::string path = "films/" + name + ".av";
    if (!WriteAvMovieFile(path, movie)) throw std::runtime_error("cannot write " + path);
    return "films\\" + name;
}

std::string VideoTest::WriteFilm(const std::string& name, const FilmSpec& spec) {
    return WriteFilm(name, MakeFilm(spec));
}

Surface VideoTest::MakeSurface(int width, int height) {
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
    // DirectDraw looks at the width and height only when their flags are set.
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    IDirectDrawSurface2* made = nullptr;
    if (FAILED(CreateSurface(&made, directDraw_, &desc))) throw std::runtime_error("no surface");
    return Surface(made);
}

// The engine is given the addresses of the two members, so they must stay in place while it is in
// use.
void VideoTest::SetUpScreen(int width, int height) {
    primary_ = MakeSurface(width, height);
    back_ = MakeSurface(width, height);
    engine_.SetSurfaces(&primary_, &back_, width, height);
    engine_.InitFrameLists(1);
    SetTheDrawEngine(&engine_);
}

// A picture that is not ready is left out, and back_ then keeps what it showed. The flush runs
// either way, to close the frame that was begun.
void VideoTest::DrawFrame(Picture& picture) {
    engine_.BeginFrame();
    if (picture.IsReady()) picture.Draw(POINT{0, 0});
    engine_.Flush();
}
