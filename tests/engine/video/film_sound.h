#pragma once
// A sound system on the virtual sound device, installed as the program's
// for the life of the object. Kept apart from the display headers.

#include <cstdint>
#include <memory>
#include <vector>

class VirtualFileSystem;

class FilmSound {
public:
    explicit FilmSound(VirtualFileSystem* files);
    ~FilmSound();
    FilmSound(const FilmSound&) = delete;
    FilmSound& operator=(const FilmSound&) = delete;

    // Plays that much of every playing sound.
    void AdvanceMs(int ms);
    // The mix so far: interleaved 16-bit stereo.
    std::vector<int16_t> TakeOutput();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
