#include "engine/config/random.h"

#include <cmath>

#include "platform/crt/crt_rand.h"

double RandomReal(double x) { return CrtRand() * x / CRT_RAND_MAX; }

int RandomInt(int n) {
    // Rounded to nearest with ties to even, as the processor does by default.
    return static_cast<int>(std::nearbyint(RandomReal(n + 0.9999999999) - 0.5));
}
