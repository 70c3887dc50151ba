#pragma once

#include "pixelbuffer/Picture.h"

namespace dotforge::bench {

// A white-to-grey sphere in the middle of a black ground, filling the shorter side.
TPicture SphereDepthMap(int width, int height);
// A colourful tileable texture.
TPicture StripedTexture(int width, int height);

} // namespace dotforge::bench
