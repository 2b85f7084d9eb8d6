/*
 * Keeps one generator state for the whole process, 1 until CrtSrand, unless a hook supplies the
 * numbers.
 */
#include "platform/crt/crt_rand.h"

namespace {
unsigned g_state = 1;
CrtRandHook g_hook = nullptr;
}  // namespace

int CrtRand() {
    if (g_hook) return g_hook();
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void CrtSrand(unsigned seed) { g_state = seed; }

void SetCrtRandHook(CrtRandHook hook) { g_hook = hook; }
