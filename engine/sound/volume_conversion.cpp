/*
 * Converts in both directions between the interface's small volume and pan steps and DirectSound's
 * hundredths of a decibel.
 */
#include "engine/sound/volume_conversion.h"

LONG VolumeToDirectSound(const VolumeConversion& c, int volume) {
    // At the default 100 and 100, volume 50 gives -5000 and 100 gives 0.
    if (volume == 0) return -10000;
    return (volume * c.amp - 10000) * c.scale / 100;
}

int VolumeFromDirectSound(const VolumeConversion& c, LONG level) {
    if (level < -100 * c.scale) return 0;
    if (c.amp == 0 || c.scale == 0) return 0;
    return (level * 100 / c.scale + 10000) / c.amp;
}

LONG PanToDirectSound(const VolumeConversion& c, int pan) {
    if (pan == 100) return 10000;
    if (pan == -100) return -10000;
    return pan * c.scale;
}

int PanFromDirectSound(const VolumeConversion& c, LONG pan) {
    if (pan > 100 * c.scale) return 100;
    if (pan < -100 * c.scale) return -100;
    return c.scale ? pan / c.scale : 0;
}
