#pragma once
// Volumes and pans between the interface's ranges and DirectSound's.

#include "platform/kernel/win_types.h"

struct VolumeConversion {
    int amp = 100;    // amplification in percent
    int scale = 100;  // always 100
};

LONG VolumeToDirectSound(const VolumeConversion& c, int volume);
int VolumeFromDirectSound(const VolumeConversion& c, LONG level);
LONG PanToDirectSound(const VolumeConversion& c, int pan);
int PanFromDirectSound(const VolumeConversion& c, LONG pan);
