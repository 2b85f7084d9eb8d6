#pragma once
// Frames of a test film: every pixel of frame i the same colour, which
// changes from frame to frame, as packed RGB bytes.

#include <cstdint>
#include <vector>

inline std::vector<std::vector<uint8_t>> StepColourFrames(int width, int height, int frames) {
    std::vector<std::vector<uint8_t>> rgb;
    for (int i = 0; i < frames; ++i) {
        std::vector<uint8_t> frame;
        for (int k = 0; k < width * height; ++k) {
            frame.push_back(static_cast<uint8_t>(40 * i));
            frame.push_back(static_cast<uint8_t>(255 - 40 * i));
            frame.push_back(128);
        }
        rgb.push_back(std::move(frame));
    }
    return rgb;
}
