#pragma once

// A picture's PNG image data: its filtered rows as one zlib stream. A small picture's rows go to
// libdeflate whole, which is three to five times as fast as zlib for files as small or smaller,
// but takes only a whole buffer at once. A large picture's rows are compressed by zlib in pieces
// on several threads, as pigz does: each piece is raw deflate primed with the 32 KiB before it
// and ended by a sync flush on a byte boundary, so the pieces joined are one stream, and the
// pieces' Adler-32 sums combine into the stream's; the filtered rows are never all in memory.

#include "PngFilters.h"
#include "PngPixels.h"
#include "picturefiles/PictureCodecs.h"

#include <cstddef>
#include <vector>

namespace dotforge {

struct TPngCompression {
    TPngFilterRule filter = TPngFilterRule::None;
    int wholeLevel = 6; // libdeflate's 0 .. 12, for a picture deflated whole
    int pieceLevel = 6; // zlib's 0 .. 9, for a picture deflated in pieces
};

// Up to this many bytes of filtered rows, a picture is deflated whole.
constexpr std::size_t kMostBytesDeflatedWhole = std::size_t{8} << 20;

// Unfiltered or adaptive, by which deflates three bands of the picture's rows to fewer bytes:
// the stereograms' repeats are found whole in unfiltered rows, while smooth pictures (depth maps,
// photographs) shrink only once filtered. One band from the middle alone chose wrongly for a
// textured sphere, whose middle rows differ from the rest.
// `level` is libdeflate's.
TPngFilterRule FilterThatDeflatesBest(const TBitmap& bitmap, const TPngPixelForm& form, int level);

// The pieces in order (one for a picture deflated whole); joined they are the zlib stream, header
// and checksum included. Whole or in pieces, and where the pieces are cut, goes by the size of the
// rows alone, so the bytes do not depend on the thread count.
std::vector<TBytes> DeflatePngRows(const TBitmap& bitmap, const TPngPixelForm& form,
                                   const TPngCompression& compression, unsigned threads);

} // namespace dotforge
