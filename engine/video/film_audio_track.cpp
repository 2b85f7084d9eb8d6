/*
 * Holds one process-wide number, which any thread may read or set without locking.
 */
#include "engine/video/film_audio_track.h"

#include <atomic>

namespace {
std::atomic<int> track{0};
}

int FilmAudioTrack() { return track.load(std::memory_order_relaxed); }

void SetFilmAudioTrack(int stream) { track.store(stream, std::memory_order_relaxed); }
