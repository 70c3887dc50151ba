#pragma once

// The numbers the reveal was tuned with (bench/reveal measures what they give).
namespace dotforge::reveal {

// Separations searched beyond those the settings or the sampled rows give, for the blur's
// jitter (under a pixel) and the sub-pixel step.
inline constexpr int kRangeMargin = 2;
// A pixel's match explains it when its confidence reaches this (0..255) and both partners agree.
inline constexpr int kMinConfidence = 40;
// Noise finds such matches by chance here and there; a picture counts as repeating, and a
// separation found in the sampled rows counts towards the range, only where the match is this
// sure.
inline constexpr int kSureConfidence = 128;
// Without settings: the narrowest separation searched, and the bands sampled to find the range.
inline constexpr int kMinSearchedSeparation = 8;
inline constexpr int kSampleBands = 8;
inline constexpr int kSampleBandRows = 8;
// The percentage of sampled pixels that must match for the picture to count as a stereogram.
inline constexpr int kMinRepeatingShare = 10;

} // namespace dotforge::reveal
