#pragma once

#include "picturefiles/PictureCodecs.h"

namespace dotforge {

// Small enough that the largest picture an input can declare decodes well within the per-input
// timeout under the sanitizers; the sizes between this and the real limits are covered by the
// unit tests.
inline constexpr TPictureLimits kFuzzLimits{.maxSide = 65535, .maxPixels = 1 << 20};

} // namespace dotforge
