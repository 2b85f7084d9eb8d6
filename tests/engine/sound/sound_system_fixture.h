/*
 * Runs a sound system on a virtual device whose time moves when a test advances it, over files
 * written below the working folder. Tests write a tone of constant value, play it and compare the
 * mix's average with that value, so levels can be checked as plain integers.
 */
#pragma once
// A sound system on the virtual device, with sound files on disk in the
// test's folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/sound/direct_sound_system.h"
#include "platform/dsound/virtual_sound_device.h"
#include "platform/kernel/win_types.h"
#include "tests/engine/sound/sound_fixtures.h"

class SoundSystemFixture : public ::testing::Test {
  protected:
    SoundSystemFixture()
        : device_(std::make_shared<VirtualSoundDevice>(44100, 441)),
          scope_(device_),
          files_(VirtualFileSystem::VirtualFileSystemWithDisk(
              std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr)) {
        std::filesystem::create_directories("wav/common");
    }

    std::unique_ptr<DirectSoundSystem> MakeSystem(int flags = 1, int cache = 0, int amp = 100,
                                                  HWND window = nullptr) {
        // The system gets a plain pointer to the file system, so it must be gone before the
        // fixture is.
        return std::make_unique<DirectSoundSystem>(files_.get(), window, flags, amp, 100, cache);
    }

    // A 16-bit mono file of one value.
    static void WriteTone(const std::string& path, int16_t value, size_t samples,
                          DWORD rate = 22050) {
        WriteFile(path, WavWriter()
                            .Format(PcmFormat(1, rate, 16))
                            .Data(std::vector<int16_t>(samples, value))
                            .File());
    }

    // Average left sample of the next ms milliseconds of the mix.
    int Level(int ms) {
        device_->AdvanceMs(ms);
        std::vector<int16_t> mix = device_->TakeOutput();
        if (mix.empty()) return 0;
        long long sum = 0;
        // The mix is interleaved stereo, so every second value is the left channel. Silence counts
        // too: 50 ms of 900 in 100 ms averages 450.
        for (size_t i = 0; i < mix.size(); i += 2) sum += mix[i];
        return static_cast<int>(sum / static_cast<long long>(mix.size() / 2));
    }

    // Declared before the scope, so the device is still held when the scope ends.
    std::shared_ptr<VirtualSoundDevice> device_;
    ScopedSoundDevice scope_;
    std::unique_ptr<VirtualFileSystem> files_;
};
