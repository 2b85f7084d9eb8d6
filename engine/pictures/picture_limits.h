#pragma once

// Pictures wider or taller than this are refused by every reader, so that a
// damaged header cannot ask for an unbounded surface or buffer.
inline constexpr int kMaxPictureSide = 16384;

// Working memory the JPEG library may take for one picture (progressive
// files keep all coefficients), and the most scans it reads.
inline constexpr long kMaxJpegMemory = 64L * 1024 * 1024;
inline constexpr int kMaxJpegScans = 500;
