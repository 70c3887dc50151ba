#pragma once

#include "pixelbuffer/Bitmap.h"
#include "pixelbuffer/Picture.h"

#include <gtest/gtest.h>

namespace dotforge::testing {

// Same size and the same colour at every pixel, as GetColor reads it: the pixel formats may
// differ. A failure names the first differing pixel and both colours.
::testing::AssertionResult SamePixels(const TBitmap& expected, const TBitmap& actual);
// Two pictures without a bitmap are the same; one without is never the same as one with.
::testing::AssertionResult SamePixels(const TPicture& expected, const TPicture& actual);

} // namespace dotforge::testing
