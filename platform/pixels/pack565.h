#pragma once
// 24-bit pixels packed into 5-6-5 by the top bits of each channel, with the
// processor's vector units: the film decoder's red-first rows and the picture
// loaders' blue-first rows share it.

#include <cstdint>

// Packs as many of the count pixels as the vector units take and gives that
// number; the caller packs the rest. red_first: R, G, B bytes; else B, G, R.
int Pack24To565Vector(uint16_t* d, const uint8_t* s, int count, bool red_first);
