#pragma once

// How many threads a count asks for. The engine's rows, the PNG deflater, the animation's frames
// and the batch's jobs all take the same rule, and every front end quotes the same cap; it lives
// in the lowest layer so that each of them reads it from here.

namespace dotforge {

// The most threads a count may ask for; the front ends refuse more.
inline constexpr int kMaxThreads = 1024;

// The threads a count stands for: 0 (or less) is every core, at least one; more than kMaxThreads
// is kMaxThreads.
int UsableThreads(int asked);

} // namespace dotforge
