#include "PngDeflate.h"

#include "TaskThreads.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include <libdeflate.h>
#include <zlib.h>

namespace dotforge {

namespace {

// Big enough that the restart at each piece costs almost nothing, small enough that a picture
// of 800 x 600 in colour is shared by two threads.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
constexpr std::size_t kWindowBytes = std::size_t{1} << 15;

struct TPieceRows {
    int first = 0;
    int last = 0;
    int primingRows = 0; // rows before first whose bytes prime the compressor
};

// Packed and filtered rows [first - primingRows, last), each with its filter type in front.
TBytes FilteredRows(const TBitmap& bitmap, const TPngPixelForm& form, TPngFilterRule rule,
                    const TPieceRows& piece) {
    const std::size_t rowBytes = form.RowBytes(bitmap.Width());
    TPngRowPacker packer(bitmap, form);
    TPngRowFilter filter(rule, rowBytes, form.FilterDistance());
    std::vector<std::uint8_t> above(rowBytes), row(rowBytes);
    const int start = piece.first - piece.primingRows;
    if (start > 0 && rule != TPngFilterRule::None) packer.Pack(start - 1, above.data());
    TBytes lines((rowBytes + 1) * static_cast<std::size_t>(piece.last - start));
    std::uint8_t* out = lines.data();
    for (int y = start; y < piece.last; ++y, out += rowBytes + 1) {
        packer.Pack(y, row.data());
        filter.Filter(row.data(), y > 0 ? above.data() : nullptr, out);
        std::swap(row, above);
    }
    return lines;
}

struct TCompressorFree {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// The rows as a whole zlib stream, header and checksum included.
TBytes DeflateWhole(const TBytes& lines, int level) {
    const std::unique_ptr<libdeflate_compressor, TCompressorFree> compressor(
        libdeflate_alloc_compressor(level));
    if (!compressor) throw std::bad_alloc();
    TBytes out(libdeflate_zlib_compress_bound(compressor.get(), lines.size()));
    const std::size_t size = libdeflate_zlib_compress(compressor.get(), lines.data(), lines.size(),
                                                      out.data(), out.size());
    // Within the bound it cannot run out of room.
    if (size == 0) throw std::runtime_error("libdeflate compress failed");
    out.resize(size);
    return out;
}

// zlib's state, ended whatever happens.
class TDeflater {
  public:
    explicit TDeflater(int level) {
        if (deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~TDeflater() { deflateEnd(&stream_); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    void Prime(const std::uint8_t* bytes, std::size_t length) {
        deflateSetDictionary(&stream_, bytes, static_cast<uInt>(length));
    }

    // Appends the deflated bytes to out: a sync flush, or the end of the stream when last.
    void Deflate(const std::uint8_t* bytes, std::size_t length, bool last, TBytes& out) {
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(length);
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        // The bound holds for Z_FINISH; a sync flush adds an empty stored block.
        std::size_t room = deflateBound(&stream_, static_cast<uLong>(length)) + 16;
        for (;;) {
            const std::size_t used = out.size();
            out.resize(used + room);
            stream_.next_out = out.data() + used;
            stream_.avail_out = static_cast<uInt>(room);
            const int result = deflate(&stream_, flush);
            out.resize(out.size() - stream_.avail_out);
            if (result == Z_STREAM_END || (result == Z_OK && stream_.avail_out != 0)) return;
            if (result != Z_OK && result != Z_BUF_ERROR)
                throw std::runtime_error("zlib deflate failed");
            room = std::max<std::size_t>(room, 1 << 16);
        }
    }

  private:
    z_stream stream_{};
};

void AppendBigEndian(TBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// CMF then FLG: deflate with a 32 KiB window, the level hint, and the check bits.
void AppendZlibHeader(TBytes& out, int level) {
    const unsigned method = 0x78;
    const unsigned hint = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    unsigned flags = hint << 6;
    flags += 31 - (method << 8 | flags) % 31;
    out.push_back(static_cast<std::uint8_t>(method));
    out.push_back(static_cast<std::uint8_t>(flags));
}

// Bands of rows at a quarter, half and three quarters of the height: enough for the repeats of
// a pattern to show, few enough to cost a small part of the whole.
constexpr int kTrialBands = 3;
constexpr int kTrialRows = 16;

std::size_t DeflatedSize(const TBitmap& bitmap, const TPngPixelForm& form, TPngFilterRule rule,
                         int level) {
    std::size_t size = 0;
    for (int band = 1; band <= kTrialBands; ++band) {
        TPieceRows rows;
        rows.first = std::max(0, bitmap.Height() * band / (kTrialBands + 1) - kTrialRows / 2);
        rows.last = std::min(bitmap.Height(), rows.first + kTrialRows);
        size += DeflateWhole(FilteredRows(bitmap, form, rule, rows), level).size();
    }
    return size;
}

} // namespace

TPngFilterRule FilterThatDeflatesBest(const TBitmap& bitmap, const TPngPixelForm& form, int level) {
    const std::size_t unfiltered = DeflatedSize(bitmap, form, TPngFilterRule::None, level);
    const std::size_t filtered = DeflatedSize(bitmap, form, TPngFilterRule::Adaptive, level);
    // Filtering costs two to three times the time: it must win clearly.
    return filtered < unfiltered - unfiltered / 8 ? TPngFilterRule::Adaptive : TPngFilterRule::None;
}

namespace {

std::vector<TBytes> DeflateInPieces(const TBitmap& bitmap, const TPngPixelForm& form,
                                    const TPngCompression& compression, unsigned threads) {
    const std::size_t lineBytes = form.RowBytes(bitmap.Width()) + 1;
    const int rowsPerPiece = static_cast<int>(std::max<std::size_t>(1, kPieceBytes / lineBytes));
    const int primingRows = static_cast<int>((kWindowBytes + lineBytes - 1) / lineBytes);
    const int height = bitmap.Height();
    const std::size_t count = static_cast<std::size_t>((height + rowsPerPiece - 1) / rowsPerPiece);
    std::vector<TBytes> pieces(count);
    std::vector<uLong> sums(count);
    RunTasks(threads, count, [&](std::size_t index) {
        TPieceRows rows;
        rows.first = static_cast<int>(index) * rowsPerPiece;
        rows.last = std::min(height, rows.first + rowsPerPiece);
        rows.primingRows = std::min(rows.first, primingRows);
        const TBytes lines = FilteredRows(bitmap, form, compression.filter, rows);
        const std::size_t primingBytes = lineBytes * static_cast<std::size_t>(rows.primingRows);
        const std::uint8_t* own = lines.data() + primingBytes;
        const std::size_t ownBytes = lines.size() - primingBytes;
        TDeflater deflater(compression.pieceLevel);
        if (primingBytes > 0) {
            const std::size_t window = std::min(primingBytes, kWindowBytes);
            deflater.Prime(own - window, window);
        }
        if (index == 0) AppendZlibHeader(pieces[index], compression.pieceLevel);
        deflater.Deflate(own, ownBytes, index + 1 == count, pieces[index]);
        sums[index] = adler32(adler32(0, nullptr, 0), own, static_cast<uInt>(ownBytes));
    });
    uLong sum = sums[0];
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t rows = std::min<std::size_t>(
            static_cast<std::size_t>(rowsPerPiece),
            static_cast<std::size_t>(height) - i * static_cast<std::size_t>(rowsPerPiece));
        sum = adler32_combine(sum, sums[i], static_cast<z_off_t>(rows * lineBytes));
    }
    AppendBigEndian(pieces.back(), static_cast<std::uint32_t>(sum));
    return pieces;
}

} // namespace

std::vector<TBytes> DeflatePngRows(const TBitmap& bitmap, const TPngPixelForm& form,
                                   const TPngCompression& compression, unsigned threads) {
    const std::size_t lineBytes = form.RowBytes(bitmap.Width()) + 1;
    if (lineBytes * static_cast<std::size_t>(bitmap.Height()) > kMostBytesDeflatedWhole)
        return DeflateInPieces(bitmap, form, compression, threads);
    std::vector<TBytes> whole;
    whole.push_back(
        DeflateWhole(FilteredRows(bitmap, form, compression.filter, {0, bitmap.Height(), 0}),
                     compression.wholeLevel));
    return whole;
}

} // namespace dotforge
