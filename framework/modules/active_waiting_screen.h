#pragma once
// The active waiting screen: while the next module loads, the last frame of
// the previous screen fades to black (mode 0) or white (mode 1) and then into
// a picture, or straight into the picture (mode 2). It works on two 640 x 480
// buffers of 32-bit pixels (blue, green, red, unused) and writes the work
// buffer to the back surface, with frame pacing off.

#include <cstdint>
#include <vector>

#include "engine/config/strings.h"
#include "engine/pictures/pixel_converter.h"
#include "framework/scene/screen.h"

class Registry;
class Surface;

// The area every fade and copy covers.
constexpr int kFadeWidth = 640;
constexpr int kFadeHeight = 480;
constexpr int kFadePitch = kFadeWidth * 4;

// One pass over width x height x 4 bytes; done tells whether the pass found
// everything already at its goal (black and white: clamped the last bytes).
class PixelFade {
  public:
    PixelFade(uint8_t* buffer, int width, int height, int step)
        : buffer_(buffer), width_(width), height_(height), step_(step) {}
    virtual ~PixelFade() = default;
    virtual void Apply() = 0;
    bool Done() const { return done_; }

  protected:
    size_t Bytes() const { return static_cast<size_t>(width_) * height_ * 4; }

    uint8_t* buffer_;
    int width_;
    int height_;
    int step_;
    bool done_ = false;
};

class FadeToBlack : public PixelFade {
  public:
    using PixelFade::PixelFade;
    void Apply() override;
};

class FadeToWhite : public PixelFade {
  public:
    using PixelFade::PixelFade;
    void Apply() override;
};

class FadeToImage : public PixelFade {
  public:
    FadeToImage(uint8_t* buffer, const uint8_t* target, int width, int height, int step)
        : PixelFade(buffer, width, height, step), target_(target) {}
    void Apply() override;

  private:
    const uint8_t* target_;
};

class ActiveWaitingScreen : public Screen {
  public:
    enum Mode { kViaBlack = 0, kViaWhite = 1, kStraight = 2 };

    // Takes the snapshot of the back surface and loads the target now.
    ActiveWaitingScreen(Registry& config, const String& picture, int mode);

    // Also hides the pointer.
    void Start() override;
    // (1, 0) once finished, else 0; the children are not asked.
    int GetExitCode(int* value) override;
    // One fade step per phase, written to the back surface.
    void Draw() override;

    const String& Picture() const { return picture_; }
    int Mode() const { return mode_; }
    bool BlackDone() const { return blackDone_; }
    bool WhiteDone() const { return whiteDone_; }
    bool ImageDone() const { return imageDone_; }
    bool Finished() const { return finished_; }
    const std::vector<uint8_t>& WorkBuffer() const { return work_; }
    const std::vector<uint8_t>& TargetBuffer() const { return target_; }
    // The 32-bit format of the buffers.
    static DDPIXELFORMAT BufferFormat();

  private:
    int Step();
    // A fade towards black or white, then the image.
    void DrawVia(bool white);
    bool ImageStep();
    void WriteWorkBuffer();

    Registry& config_;
    std::vector<uint8_t> work_;
    std::vector<uint8_t> target_;
    String picture_;
    const PixelConverter* writer_ = nullptr;
    bool whiteDone_ = false;
    bool blackDone_ = false;
    bool imageDone_ = false;
    bool finished_ = false;
    int mode_;
};
