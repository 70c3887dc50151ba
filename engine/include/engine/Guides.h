#pragma once

#include "engine/Resolution.h"
#include "engine/Stereogram.h"
#include "pixelbuffer/Bitmap.h"

#include <cstdint>

namespace dotforge {

enum class TGuidesPlace : std::uint8_t { Top, Bottom };

// The rendered picture with a white band of DPI/4 rows above or below it, holding two black dots
// as far apart as the far plane repeats: a viewer converges until three dots show. The
// stereogram's own rows stay as they were. Throws std::invalid_argument for a picture that is
// not 24-bit.
TBitmap WithGuides(const TBitmap& stereogram, const TStereogram& engine, TGuidesPlace place);
// The rows of the guide band at a DPI.
int GuideRows(std::int32_t dpi);
// The same for the settings a resolution holds, where no engine is at hand.
TBitmap WithGuides(const TBitmap& stereogram, const TResolution& resolution, TGuidesPlace place);

} // namespace dotforge
