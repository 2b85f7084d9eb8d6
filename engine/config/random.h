#pragma once
// Random numbers from the runtime's classic generator (0..32767).

// A real in 0..x inclusive.
double RandomReal(double x);
// An integer in 0..n inclusive, each value about equally likely.
int RandomInt(int n);
