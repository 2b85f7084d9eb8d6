/*
 * Plays samples and streams through DirectSound, naming them by int handles whose kStreamHandleBit
 * tells whether the stream list or the sample cache holds the sound. Loading or opening yields a
 * handle, or 0 on failure; Start then sets pan and volume, queues a ramp if asked, and plays.
 * Later calls turn the handle back into a sound through FindSound. Ramps run on a worker thread
 * through the shared fade list, so a sound must leave that list before it is freed. The functions
 * at the end choose and publish the system the program uses.
 */
#include "engine/sound/direct_sound_system.h"

#include <algorithm>

#include "engine/config/registry.h"

// The fade worker starts first but waits; Release lets it step once the device and the cache are
// set up. The result of StartDirectSound is not kept: after a failure device_.device is null,
// which IsInitialised reports, and the cache is still created so that lookups and flushes have one
// to work on.
DirectSoundSystem::DirectSoundSystem(VirtualFileSystem* file_system, HWND window, int flags,
                                     int amp, int scale, int cache_limit)
    : file_system_(file_system), fades_(std::make_shared<FadeList>()), conversion_{amp, scale} {
    fade_thread_.Start(fades_);
    StartDirectSound(window, flags);
    cache_ = std::make_unique<SampleCache>(fades_.get(), cache_limit);
    fade_thread_.Release();
}

// Tears down from the sounds to the device. The worker may go on stepping meanwhile, because each
// stream and sample leaves the fade list before it is freed; the last call waits for the worker to
// end.
DirectSoundSystem::~DirectSoundSystem() {
    {
        std::lock_guard<std::mutex> hold(streams_lock_);
        for (StreamEntry& e : streams_) {
            // Remove takes the fade list's lock and so waits out a step in progress; once it
            // returns, the worker no longer uses this pointer.
            fades_->Remove(e.stream.get());
            e.stream->Stop();
        }
        streams_.clear();
    }
    cache_->Flush();
    if (device_.primary) device_.primary->Stop();
    device_.primary.reset();
    device_.device.reset();
    fade_thread_.Stop();
}

// Returns false only when the device cannot be created or accepts no cooperative level. A missing
// primary buffer or a refused format still counts as success and leaves device_.primary null.
bool DirectSoundSystem::StartDirectSound(HWND window, int flags) {
    IDirectSound* ds = nullptr;
    if (DirectSoundCreate(nullptr, &ds, nullptr) < 0 || !ds) return false;
    device_.device.reset(ds);
    DWORD level = 0;
    // Levels are tried from the strongest down. The one accepted is kept because it decides below
    // whether the primary buffer may be configured.
    if (!(flags & kSoundPriority) && ds->SetCooperativeLevel(window, DSSCL_EXCLUSIVE) >= 0) {
        level = DSSCL_EXCLUSIVE;
    } else if (ds->SetCooperativeLevel(window, DSSCL_PRIORITY) >= 0) {
        level = DSSCL_PRIORITY;
    } else if (ds->SetCooperativeLevel(window, DSSCL_NORMAL) >= 0) {
        level = DSSCL_NORMAL;
    } else {
        device_.device.reset();
        return false;
    }
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    if (ds->GetCaps(&caps) >= 0) device_.emulated = (caps.dwFlags & DSCAPS_EMULDRIVER) != 0;
    device_.buffer_flags = 0;
    // kSoundNoFocus wins over kSoundPriority: flags 3 give no focus flag, 2 gives global focus,
    // and 8 alone gives sticky focus.
    if (!(flags & kSoundNoFocus))
        device_.buffer_flags = (flags & kSoundPriority) ? DSBCAPS_GLOBALFOCUS : DSBCAPS_STICKYFOCUS;
    if (flags & kSoundPan) device_.buffer_flags |= DSBCAPS_CTRLPAN;
    // DirectSound refuses SetFormat on the primary buffer at the normal level, so the setup ends
    // here.
    if (level == DSSCL_NORMAL) return true;

    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    if (ds->CreateSoundBuffer(&desc, &primary, nullptr) < 0 || !primary) return true;
    device_.primary.reset(primary);
    // A 16-bit stereo frame takes 4 bytes, so 44100 Hz means 44100 * 4 = 176400 bytes a second.
    auto format = [](DWORD rate) {
        return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
    };
    WAVEFORMATEX high = format(44100);
    WAVEFORMATEX low = format(22050);
    bool set = false;
    // 22050 Hz is both the default and the fallback when the higher rate is refused.
    if (flags & kSoundHighRate) set = primary->SetFormat(&high) >= 0;
    if (!set) set = primary->SetFormat(&low) >= 0;
    if (!set) {
        device_.primary.reset();
        return true;
    }
    // A looping primary buffer keeps the mixer running between sounds, so it need not restart for
    // each one.
    primary->Play(0, 0, DSBPLAY_LOOPING);
    return true;
}

// The result is never null, so callers such as GetPan use it unchecked. It does not own the sound:
// the pointer lasts until the entry is reclaimed, which a later AddStream, cache Add or flush may
// do.
SoundBuffer* DirectSoundSystem::FindSound(int handle) {
    SoundBuffer* found = nullptr;
    if (handle & kStreamHandleBit) {
        std::lock_guard<std::mutex> hold(streams_lock_);
        for (auto it = streams_.rbegin(); it != streams_.rend(); ++it) {
            if (!it->dead && it->handle == handle) {
                found = it->stream.get();
                break;
            }
        }
    } else if (handle != 0) {
        found = cache_->Find(handle);
    }
    return found ? found : &silent_;
}

// Returns a shared owner, unlike FindSound, so the stream survives if its entry is swept out while
// the caller still uses it.
std::shared_ptr<StreamBuffer> DirectSoundSystem::FindStream(int handle) {
    std::lock_guard<std::mutex> hold(streams_lock_);
    for (auto it = streams_.rbegin(); it != streams_.rend(); ++it) {
        if (!it->dead && it->handle == handle) return it->stream;
    }
    return nullptr;
}

int DirectSoundSystem::AddStream(std::shared_ptr<StreamBuffer> stream) {
    if (!stream->IsValid()) return 0;
    // Declared before the lock guard and so destroyed after it: the swept streams are released
    // once streams_lock_ is free, and lookups from other threads do not wait for that.
    std::vector<std::shared_ptr<StreamBuffer>> dropped;
    std::lock_guard<std::mutex> hold(streams_lock_);
    // Dead entries are swept only when they make up more than half: 5 entries with 3 dead are
    // compacted (5 < 6), 4 with 2 dead are not.
    if (streams_.size() < 2 * dead_streams_) {
        for (StreamEntry& e : streams_) {
            if (!e.dead) continue;
            // Must come before the move, which leaves e.stream empty.
            fades_->Remove(e.stream.get());
            dropped.push_back(std::move(e.stream));
        }
        streams_.erase(std::remove_if(streams_.begin(), streams_.end(),
                                      [](const StreamEntry& e) { return e.dead; }),
                       streams_.end());
        dead_streams_ = 0;
    }
    const int handle = next_stream_++;
    streams_.push_back(StreamEntry{handle, std::move(stream), false});
    return handle;
}

// Only marks finished streams dead. A later AddStream frees them, so pointers already taken from
// FindSound stay good until then.
void DirectSoundSystem::DropStreamsAtEnd() {
    std::lock_guard<std::mutex> hold(streams_lock_);
    for (StreamEntry& e : streams_) {
        if (!e.dead && e.stream->IsAtEnd()) {
            e.stream->Stop();
            e.dead = true;
            ++dead_streams_;
        }
    }
}

// Common last step of the Play calls. Handle 0 passes straight through, so they need not check for
// a failed load.
int DirectSoundSystem::Start(int handle, int volume, int pan, int fade_ms, bool looped) {
    if (handle == 0) return 0;
    SoundBuffer* s = FindSound(handle);
    s->SetPan(PanToDirectSound(conversion_, pan));
    if (fade_ms <= 0) {
        s->SetVolume(VolumeToDirectSound(conversion_, volume));
    } else {
        // This level must be set before Add, which takes the sound's current volume as the start
        // of the ramp.
        s->SetVolume(VolumeToDirectSound(conversion_, 0));
        fades_->Add(s, VolumeToDirectSound(conversion_, volume), fade_ms, 0);
    }
    if (looped) s->SetLoop(0, -1);
    s->Play();
    return handle;
}

void DirectSoundSystem::FlushSampleCache() { cache_->Flush(); }

void DirectSoundSystem::SuspendStreams() {
    std::lock_guard<std::mutex> hold(streams_lock_);
    for (StreamEntry& e : streams_) {
        if (!e.dead) e.stream->SuspendReading();
    }
}

void DirectSoundSystem::ResumeStreams() {
    std::lock_guard<std::mutex> hold(streams_lock_);
    for (StreamEntry& e : streams_) {
        if (!e.dead) e.stream->ResumeReading();
    }
}

// When an idle sample of that name is reused, the reader is left unread. A null name matches
// nothing, so it leads to a new sample.
int DirectSoundSystem::LoadSampleFromReader(const WAVEFORMATEX* format, AudioStream* reader,
                                            int bytes, const char* name) {
    if (!IsInitialised()) return 0;
    if (const int reused = cache_->FindIdleByName(name)) return reused;
    auto sample = std::make_unique<SampleBuffer>(device_, format, reader, bytes, name);
    if (!sample->IsValid()) return 0;
    return cache_->Add(std::move(sample));
}

int DirectSoundSystem::LoadSampleFromMemory(const WAVEFORMATEX* format, const void* data,
                                            int bytes) {
    // Sizes of 0 or less are refused before the cast to DWORD, which would turn -1 into
    // 4294967295.
    if (!IsInitialised() || bytes <= 0) return 0;
    auto sample = std::make_unique<SampleBuffer>(device_, format, data, static_cast<DWORD>(bytes));
    if (!sample->IsValid()) return 0;
    return cache_->Add(std::move(sample));
}

// A sample that is still playing is not reused, so starting the same name twice gives two buffers
// that can overlap.
int DirectSoundSystem::LoadSample(const char* name) {
    if (!IsInitialised() || !name) return 0;
    if (const int reused = cache_->FindIdleByName(name)) return reused;
    auto sample = std::make_unique<SampleBuffer>(device_, file_system_, name);
    if (!sample->IsValid()) return 0;
    return cache_->Add(std::move(sample));
}

int DirectSoundSystem::PlaySampleFromMemory(const WAVEFORMATEX* format, const void* data, int bytes,
                                            int volume, int pan, int fade_ms) {
    return Start(LoadSampleFromMemory(format, data, bytes), volume, pan, fade_ms, false);
}

int DirectSoundSystem::PlaySample(const char* name, int volume, int pan, int fade_ms) {
    return Start(LoadSample(name), volume, pan, fade_ms, false);
}

int DirectSoundSystem::PlaySampleLooped(const char* name, int volume, int pan, int fade_ms) {
    return Start(LoadSample(name), volume, pan, fade_ms, true);
}

int DirectSoundSystem::OpenStream(const WAVEFORMATEX* format, AudioStream* reader,
                                  bool owns_reader) {
    // Marking finished streams first lets AddStream count them when it decides whether to compact.
    DropStreamsAtEnd();
    return AddStream(std::make_shared<StreamBuffer>(device_, format, reader, owns_reader));
}

int DirectSoundSystem::OpenPcmStream(const WAVEFORMATEX* format, SampleReader* reader,
                                     bool owns_reader) {
    DropStreamsAtEnd();
    // Null is turned away before the dereference below. A reader handed over with owns_reader is
    // deleted even so, since the caller has given it up.
    if (!format) {
        if (owns_reader) delete reader;
        return 0;
    }
    return AddStream(std::make_shared<StreamBuffer>(device_, *format, reader, owns_reader));
}

int DirectSoundSystem::OpenFileStream(const char* name, int read_ahead_ms) {
    if (!IsInitialised() || !name) return 0;
    DropStreamsAtEnd();
    // Read-ahead has a floor of one second: 250 becomes 1000, while 3000 stays.
    return AddStream(std::make_shared<FileStreamBuffer>(device_, file_system_, name,
                                                        std::max(read_ahead_ms, 1000)));
}

int DirectSoundSystem::PlayFileStream(const char* name, int volume, int pan, int fade_ms,
                                      int read_ahead_ms) {
    return Start(OpenFileStream(name, read_ahead_ms), volume, pan, fade_ms, false);
}

int DirectSoundSystem::PlayFileStreamLooped(const char* name, int volume, int pan, int fade_ms,
                                            int read_ahead_ms) {
    return Start(OpenFileStream(name, read_ahead_ms), volume, pan, fade_ms, true);
}

// A stopped stream is retired, and its handle finds nothing afterwards. A sample stays in the
// cache; with a fade, the worker stops and finishes it when the ramp ends.
void DirectSoundSystem::Stop(int handle, int fade_ms) {
    if (handle & kStreamHandleBit) {
        // A stream stops at once, whatever the fade.
        std::lock_guard<std::mutex> hold(streams_lock_);
        for (StreamEntry& e : streams_) {
            if (!e.dead && e.handle == handle) {
                e.stream->Stop();
                e.dead = true;
                ++dead_streams_;
            }
        }
        return;
    }
    SampleBuffer* s = handle ? cache_->Find(handle) : nullptr;
    if (!s) return;
    if (fade_ms <= 0) {
        s->Stop();
        s->Finish();
    } else if (s->IsValid()) {
        fades_->Add(s, VolumeToDirectSound(conversion_, 0), fade_ms, kFadeStop | kFadeFinish);
    }
}

// The volume is remembered before anything changes it, because a fading pause ends at the level
// for volume 0 and Resume needs the earlier one.
void DirectSoundSystem::Pause(int handle, int fade_ms) {
    SoundBuffer* s = FindSound(handle);
    if (s == &silent_) return;
    s->SetRememberedVolume(s->GetVolume());
    if (fade_ms <= 0) {
        s->Stop();
    } else {
        fades_->Add(s, VolumeToDirectSound(conversion_, 0), fade_ms, kFadeStop);
    }
}

// With a fade, the sound restarts at the level for volume 0 and ramps up to the remembered one.
// Adding that ramp also cancels a pause ramp still under way, together with its pending stop.
void DirectSoundSystem::Resume(int handle, int fade_ms) {
    SoundBuffer* s = FindSound(handle);
    if (s == &silent_) return;
    if (fade_ms <= 0) {
        s->SetVolume(s->RememberedVolume());
        s->Play();
    } else {
        s->SetVolume(VolumeToDirectSound(conversion_, 0));
        s->Play();
        fades_->Add(s, s->RememberedVolume(), fade_ms, 0);
    }
}

void DirectSoundSystem::SetLoop(int handle, int start, int end) {
    FindSound(handle)->SetLoop(start, end);
}

void DirectSoundSystem::ClearLoop(int handle) { FindSound(handle)->ClearLoop(); }

// While the sound is not playing, only the remembered volume changes and fade_ms is ignored;
// Resume applies the new level.
void DirectSoundSystem::SetVolume(int handle, int volume, int fade_ms) {
    SoundBuffer* s = FindSound(handle);
    if (s == &silent_) return;
    const LONG level = VolumeToDirectSound(conversion_, volume);
    if (!s->IsPlaying()) {
        s->SetRememberedVolume(level);
    } else if (fade_ms <= 0) {
        s->SetVolume(level);
    } else {
        fades_->Add(s, level, fade_ms, 0);
    }
}

// During a ramp this gives the level reached so far, not the target.
int DirectSoundSystem::GetVolume(int handle) {
    return VolumeFromDirectSound(conversion_, FindSound(handle)->GetVolume());
}

void DirectSoundSystem::SetPan(int handle, int pan) {
    FindSound(handle)->SetPan(PanToDirectSound(conversion_, pan));
}

int DirectSoundSystem::GetPan(int handle) {
    return PanFromDirectSound(conversion_, FindSound(handle)->GetPan());
}

bool DirectSoundSystem::IsValid(int handle) { return FindSound(handle)->IsValid(); }

// Sample handles are ignored. Fill runs without streams_lock_, so a slow read does not hold up
// other stream calls.
void DirectSoundSystem::FillStream(int handle) {
    if (!(handle & kStreamHandleBit)) return;
    // The stream is held while it fills, so the main thread may drop it
    // meanwhile.
    if (std::shared_ptr<StreamBuffer> stream = FindStream(handle)) stream->Fill();
}

bool DirectSoundSystem::IsPlaying(int handle) { return FindSound(handle)->IsPlaying(); }

bool DirectSoundSystem::IsAtEnd(int handle) { return FindSound(handle)->IsAtEnd(); }

std::unique_ptr<SoundSystem> CreateSoundSystem(VirtualFileSystem* file_system, HWND window,
                                               int flags, int amp, int scale, int cache_limit) {
    if (flags == 0) flags = kSoundNoFocus;
    return std::make_unique<DirectSoundSystem>(file_system, window, flags, amp, scale, cache_limit);
}

// With no settings stored, sound is on at 22050 Hz, amp 100 over scale 100, with a cache limit of
// 0, at which each newly added sample evicts the idle ones. SoundHQ turns the flags into 1 | 8 =
// 9.
std::unique_ptr<SoundSystem> CreateConfiguredSoundSystem(Registry& registry,
                                                         VirtualFileSystem* file_system,
                                                         HWND window) {
    std::unique_ptr<SoundSystem> system;
    if (registry.GetInt("\\TROVIK\\SoundInit", 1) != 0) {
        const int flags = registry.GetInt("\\TROVIK\\SoundHQ", 0) ? kSoundNoFocus | kSoundHighRate
                                                                  : kSoundNoFocus;
        system = CreateSoundSystem(file_system, window, flags,
                                   registry.GetInt("\\TROVIK\\VolumeAmp", 100), 100,
                                   registry.GetInt("\\TROVIK\\SampleCacheSize", 0));
    }
    // A system whose device did not open is destroyed by this assignment, and the caller still
    // gets a usable object, never null.
    if (!system || !system->IsInitialised()) system = std::make_unique<NullSoundSystem>();
    return system;
}

namespace {
SoundSystem* the_sound_system = nullptr;
}

// Until a system is set, and again after null is set, calls reach a silent one, so callers need no
// check.
SoundSystem& TheSoundSystem() {
    static NullSoundSystem silence;
    return the_sound_system ? *the_sound_system : silence;
}

// Takes no ownership: the system must stay alive while it is set, and null must be set before it
// is destroyed.
void SetTheSoundSystem(SoundSystem* system) { the_sound_system = system; }
