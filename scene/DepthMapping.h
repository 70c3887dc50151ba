#pragma once

#include "Camera.h"
#include "Rasteriser.h"
#include "pixelbuffer/Bitmap.h"

namespace dotforge::scene {

// The grey picture of the samples: each covered sample from 255 at the nearest covered sample
// down to base at the farthest, linear in distance, uncovered samples 0, and each pixel the
// rounded mean of its samples. When every covered sample is at one distance they are all 255.
TBitmap GreyDepthPicture(const TDepthSamples& samples, const TCamera& camera, int base);
// As above, the grey scale spread over a range given instead of the samples' own.
TBitmap GreyDepthPicture(const TDepthSamples& samples, const TCamera& camera, int base,
                         const TDepthRange& range);

// The distances of the nearest and farthest covered samples; empty when none is covered.
std::optional<TDepthRange> VisibleRange(const TDepthSamples& samples, const TCamera& camera);

} // namespace dotforge::scene
