#pragma once

#include "engine/SettingRules.h"
#include "pixelbuffer/Bitmap.h"
#include "reveal/Reveal.h"

#include <cstdint>

namespace dotforge::revealtest {

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 240;

// A dome, a flat box (its edges steps) and a tilted ground: smooth parts and steps together.
TBitmap SceneDepth(int width = kWidth, int height = kHeight);

// The stereogram the engine makes of depth with these settings (a texture of stone for the
// textured kind, a colour picture for coloured dots) and a fixed seed.
TBitmap Render(const TBitmap& depth, const TSettingValues& settings);

// The share of pixels, away from the edge strips that hold no depth, whose revealed level's
// separation lies within tolerance pixels of the true level's.
double ShareWithin(const TBitmap& depth, const reveal::TRevealResult& result,
                   const reveal::TRevealGeometry& geometry, bool crossEyed, double tolerance);

// Pearson's correlation of the revealed depth with the true depth, away from the edge strips.
double Correlation(const TBitmap& depth, const reveal::TRevealResult& result);

} // namespace dotforge::revealtest
