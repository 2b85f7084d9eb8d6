#pragma once
// The classic C runtime generator: seed * 214013 + 2531011, bits 16..30.

constexpr int CRT_RAND_MAX = 32767;

int CrtRand();
void CrtSrand(unsigned seed);

// Tests may replace the generator; nullptr restores the classic one.
using CrtRandHook = int (*)();
void SetCrtRandHook(CrtRandHook hook);
