#pragma once

// The density fields every writer fills from a TPhysicalSize, worked out in one place so that the
// formats agree on the same DPI.

#include "picturefiles/PictureFiles.h"

#include <cstdint>

namespace dotforge {

// The DPI itself. Throws std::invalid_argument outside 1 to kMaxDpi.
std::uint16_t CheckedDpi(TPhysicalSize size);

// round(DPI / 0.0254), the unit BMP and PNG state. Throws as CheckedDpi does.
std::uint32_t PixelsPerMetre(TPhysicalSize size);

} // namespace dotforge
