/*
 * Fades the last frame of the previous screen into a picture by changing bytes in memory, one pass
 * per drawn frame. The constructor fills the work buffer from the back surface and the target
 * buffer from the picture. Each Draw then runs a short-lived fade object over the work buffer and
 * copies the result to the back surface. The progress lives in the done flags of the screen, since
 * the fade objects do not outlast a pass. Once the image phase is done, finished_ makes
 * GetExitCode end the screen.
 */
#include "framework/modules/active_waiting_screen.h"

#include <algorithm>

#include "engine/config/registry.h"
#include "engine/pictures/picture_context.h"
#include "framework/modules/window_hooks.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

// A byte that reaches 0 in this pass counts as done at once. With step 10 a byte of 25 goes to 15,
// 5 and 0, and the third pass reports done; a full 255 takes 26 passes.
void FadeToBlack::Apply() {
    done_ = true;
    uint8_t* b = buffer_;
    for (size_t i = 0, n = Bytes(); i < n; ++i) {
        if (b[i] - step_ <= 0) {
            b[i] = 0;
        } else {
            b[i] = static_cast<uint8_t>(b[i] - step_);
            done_ = false;
        }
    }
}

// The limit is 256, not 255, so a byte that lands exactly on 255 needs one more pass: with step
// 10, 245 becomes 255 and clears done_, and the next pass clamps it and leaves done_ set.
void FadeToWhite::Apply() {
    done_ = true;
    uint8_t* b = buffer_;
    for (size_t i = 0, n = Bytes(); i < n; ++i) {
        if (b[i] + step_ >= 256) {
            b[i] = 255;
        } else {
            b[i] = static_cast<uint8_t>(b[i] + step_);
            done_ = false;
        }
    }
}

// Moves each byte towards its own goal and stops on it, so no byte overshoots. With step 10, 100
// reaches 125 by way of 110 and 120. Done is reported only by a pass that changes nothing, here
// the fourth.
void FadeToImage::Apply() {
    done_ = true;
    uint8_t* b = buffer_;
    const uint8_t* t = target_;
    for (size_t i = 0, n = Bytes(); i < n; ++i) {
        const int v = b[i];
        const int goal = t[i];
        if (v == goal) continue;
        done_ = false;
        if (v < goal) {
            b[i] = static_cast<uint8_t>(v + step_ < goal ? v + step_ : goal);
        } else {
            b[i] = static_cast<uint8_t>(v - step_ > goal ? v - step_ : goal);
        }
    }
}

namespace {

const char* const kStepKey = "\\TROVIK\\ACTIVEWAITING\\Step";

IDirectDrawSurface2* BackSurface() {
    DrawEngine* engine = TheDrawEngine();
    const Surface* back = engine ? engine->BackSurface() : nullptr;
    return back ? back->Get() : nullptr;
}

bool FormatOf(IDirectDrawSurface2* surface, DDPIXELFORMAT* format) {
    DDSURFACEDESC desc;
    if (!surface || FAILED(surface->GetSurfaceDesc(&desc))) return false;
    *format = desc.ddpfPixelFormat;
    return true;
}

// Rows of the surface into the buffer (pitch kFadePitch), as much of the
// 640 x 480 area as the surface has.
void CopyIntoBuffer(IDirectDrawSurface2* surface, const PixelConverter* converter,
                    uint8_t* buffer) {
    // Without a surface, a converter or a lock the buffer keeps its earlier contents. The same
    // holds for the area outside a smaller surface, so the constructor's fill values show there.
    if (!surface || !converter) return;
    DDSURFACEDESC desc;
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
    const int rows = std::min<int>(kFadeHeight, static_cast<int>(desc.dwHeight));
    const int pixels = std::min<int>(kFadeWidth, static_cast<int>(desc.dwWidth));
    const auto* source = static_cast<const uint8_t*>(desc.lpSurface);
    for (int y = 0; y < rows; ++y) {
        // The two sides have different row lengths: the buffer uses kFadePitch, while the
        // surface's own pitch may include padding.
        converter->ConvertRow(buffer + static_cast<size_t>(y) * kFadePitch,
                              source + static_cast<ptrdiff_t>(y) * desc.lPitch, pixels);
    }
    surface->Unlock(desc.lpSurface);
}

}  // namespace

// With these masks a little-endian pixel 0xFF8000 lies in memory as 00, 80, FF, 00.
DDPIXELFORMAT ActiveWaitingScreen::BufferFormat() {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = 32;
    format.dwRBitMask = 0xFF0000;
    format.dwGBitMask = 0xFF00;
    format.dwBBitMask = 0xFF;
    format.dwRGBAlphaBitMask = 0;
    return format;
}

// The fill values are the fallbacks: the fade starts from white if the back surface cannot be
// read, and ends in black if the picture cannot be loaded.
ActiveWaitingScreen::ActiveWaitingScreen(Registry& config, const String& picture, int mode)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      config_(config),
      work_(static_cast<size_t>(kFadePitch) * kFadeHeight, 255),
      target_(static_cast<size_t>(kFadePitch) * kFadeHeight, 0),
      picture_(picture),
      mode_(mode) {
    const DDPIXELFORMAT buffers = BufferFormat();
    IDirectDrawSurface2* back = BackSurface();
    DDPIXELFORMAT backFormat;
    if (FormatOf(back, &backFormat)) {
        // The destination format comes first, so writer_ converts from the buffers to the back
        // surface. The snapshot below needs the opposite direction and looks up its own converter.
        writer_ = FindConverterByFormats(backFormat, buffers);
        // The last frame of the previous screen.
        CopyIntoBuffer(back, FindConverterByFormats(buffers, backFormat), work_.data());
    }
    if (RefPtr<BitmapPicture> target = LoadBitmapPicture(picture_.c_str(), true, 0, false)) {
        Surface* surface = target->GetSurface();
        DDPIXELFORMAT targetFormat;
        if (surface && FormatOf(surface->Get(), &targetFormat)) {
            CopyIntoBuffer(surface->Get(), FindConverterByFormats(buffers, targetFormat),
                           target_.data());
        }
    }
    RequestFrameRate(-1);
}

void ActiveWaitingScreen::Start() {
    Screen::Start();
    RequestCursorHidden(true);
}

int ActiveWaitingScreen::GetExitCode(int* value) {
    if (value) *value = 0;
    return finished_ ? 1 : 0;
}

// Read anew for each pass, so a changed registry value takes effect during a running fade.
int ActiveWaitingScreen::Step() {
    // A step below 1 would never reach its goal.
    return std::max(1, config_.GetInt(kStepKey, 10));
}

// If the back surface or the converter is missing, nothing is copied, but the fades go on in
// memory and the screen still ends.
void ActiveWaitingScreen::WriteWorkBuffer() {
    IDirectDrawSurface2* back = BackSurface();
    if (back && writer_) {
        DDSURFACEDESC desc;
        if (SUCCEEDED(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
            const int rows = std::min<int>(kFadeHeight, static_cast<int>(desc.dwHeight));
            const int pixels = std::min<int>(kFadeWidth, static_cast<int>(desc.dwWidth));
            auto* dest = static_cast<uint8_t*>(desc.lpSurface);
            for (int y = 0; y < rows; ++y) {
                writer_->ConvertRow(dest + static_cast<ptrdiff_t>(y) * desc.lPitch,
                                    work_.data() + static_cast<size_t>(y) * kFadePitch, pixels);
            }
            back->Unlock(desc.lpSurface);
        }
    }
    if (DrawEngine* engine = TheDrawEngine())
        engine->AddDirtyRect(RECT{0, 0, kFadeWidth, kFadeHeight});
}

bool ActiveWaitingScreen::ImageStep() {
    FadeToImage fade(work_.data(), target_.data(), kFadeWidth, kFadeHeight, Step());
    fade.Apply();
    imageDone_ = fade.Done();
    WriteWorkBuffer();
    return imageDone_;
}

void ActiveWaitingScreen::DrawVia(bool white) {
    // A reference, so that the result of this pass is stored in the member and the next frame
    // knows the phase is over.
    bool& phaseDone = white ? whiteDone_ : blackDone_;
    if (!phaseDone) {
        const int step = Step();
        if (white) {
            FadeToWhite fade(work_.data(), kFadeWidth, kFadeHeight, step);
            fade.Apply();
            phaseDone = fade.Done();
        } else {
            FadeToBlack fade(work_.data(), kFadeWidth, kFadeHeight, step);
            fade.Apply();
            phaseDone = fade.Done();
        }
        WriteWorkBuffer();
        if (!phaseDone) return;
    }
    // The frame that completes the black or white phase already makes the first image step. The
    // frame whose image step finds nothing left to change also sets finished_.
    if (!imageDone_) ImageStep();
    if (imageDone_) finished_ = true;
}

void ActiveWaitingScreen::Draw() {
    // The base draws first, because the work buffer is then written over its output.
    Screen::Draw();
    switch (mode_) {
        case kViaBlack:
            DrawVia(false);
            break;
        case kViaWhite:
            DrawVia(true);
            break;
        default:
            // Modes other than the three fade straight to the picture too,
            // so that the screen always ends.
            if (imageDone_) {
                // Here finished_ follows one frame after imageDone_, unlike in DrawVia, where both
                // are set in the same frame.
                finished_ = true;
            } else {
                ImageStep();
            }
            break;
    }
}
