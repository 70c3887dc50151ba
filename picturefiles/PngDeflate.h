#pragma once

// A picture's PNG image data (its filtered rows as one zlib stream) compressed in pieces on
// several threads, as pigz does: each piece is raw deflate primed with the 32 KiB before it and
// ended by a sync flush on a byte boundary, so the pieces joined are one stream, and the pieces'
// Adler-32 sums combine into the stream's.

#include "PngFilters.h"
#include "PngPixels.h"
#include "picturefiles/PictureCodecs.h"

#include <vector>

namespace dotforge {

struct TPngCompression {
    TPngFilterRule filter = TPngFilterRule::None;
    int level = 6;    // zlib's 0 .. 9
    int strategy = 0; // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...
};

// Unfiltered or adaptive, by which deflates three bands of the picture's rows to fewer bytes:
// the stereograms' repeats are found whole in unfiltered rows, while smooth pictures (depth maps,
// photographs) shrink only once filtered. One band from the middle alone chose wrongly for a
// textured sphere, whose middle rows differ from the rest.
TPngFilterRule FilterThatDeflatesBest(const TBitmap& bitmap, const TPngPixelForm& form, int level);

// The pieces in order; joined they are the zlib stream, header and checksum included. The pieces
// are cut by row count alone, so the bytes do not depend on the thread count.
std::vector<TBytes> DeflatePngRows(const TBitmap& bitmap, const TPngPixelForm& form,
                                   const TPngCompression& compression, unsigned threads);

} // namespace dotforge
