#include "PngPlainReader.h"

#include "PngFilters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <libdeflate.h>

namespace dotforge {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr int kGrey = 0;
constexpr int kRgb = 2;
// The rows are inflated whole beside the picture; beyond this libpng, which reads row by row,
// keeps the peak at the picture's own size.
constexpr std::size_t kMostPlainRowBytes = std::size_t{64} << 20;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct TChunk {
    std::string_view type;
    TByteSpan data;
};

// Walks the chunks after the signature; each Next is a whole chunk with a good checksum, or
// nothing once the file is not one.
class TChunkReader {
  public:
    explicit TChunkReader(TByteSpan file) : file_(file), at_(kSignature.size()) {}

    std::optional<TChunk> Next() {
        if (file_.size() - at_ < 12) return std::nullopt;
        const std::uint8_t* start = file_.data() + at_;
        const std::uint32_t length = BigEndian32(start);
        if (length > kMaxChunkLength || file_.size() - at_ - 12 < length) return std::nullopt;
        const std::uint32_t crc = BigEndian32(start + 8 + length);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        // Type and data.
        if (libdeflate_crc32(0, start + 4, length + 4) != crc) return std::nullopt;
#else
        static_cast<void>(crc); // the fuzzer goes past checksums, as libpng is told to
#endif
        at_ += 12 + std::size_t{length};
        return TChunk{{reinterpret_cast<const char*>(start + 4), 4}, {start + 8, length}};
    }

  private:
    TByteSpan file_;
    std::size_t at_;
};

struct THeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
};

// Only 8-bit grey or RGB, not interlaced, with valid fields.
std::optional<THeader> PlainHeader(const TChunk& chunk) {
    if (chunk.type != "IHDR" || chunk.data.size() != 13) return std::nullopt;
    const std::uint8_t* fields = chunk.data.data();
    const THeader header{BigEndian32(fields), BigEndian32(fields + 4),
                         fields[9] == kGrey ? 1u : 3u};
    const bool plainKind = fields[8] == 8 && (fields[9] == kGrey || fields[9] == kRgb);
    const bool standard = fields[10] == 0 && fields[11] == 0 && fields[12] == 0;
    const bool sized = header.width > 0 && header.width <= kMaxChunkLength && header.height > 0 &&
                       header.height <= kMaxChunkLength;
    if (!plainKind || !standard || !sized) return std::nullopt;
    return header;
}

bool IsCritical(std::string_view type) {
    return (type[0] & 0x20) == 0;
}

// libpng refuses chunk names that are not four letters.
bool IsChunkName(std::string_view type) {
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The IDAT chunks' data, copied together only when there are several.
class TImageData {
  public:
    void Add(TByteSpan piece) { pieces_.push_back(piece); }

    TByteSpan Whole() {
        if (pieces_.size() == 1) return pieces_.front();
        for (const TByteSpan piece : pieces_)
            joined_.insert(joined_.end(), piece.begin(), piece.end());
        return joined_;
    }

  private:
    std::vector<TByteSpan> pieces_;
    std::vector<std::uint8_t> joined_;
};

// A palette libpng takes: one to 256 entries of three bytes.
bool IsPaletteSize(std::size_t bytes) {
    return bytes > 0 && bytes % 3 == 0 && bytes <= 3 * 256;
}

// The image data, if the chunks up to IEND are what a plain picture may have: one run of IDAT,
// ancillary chunks, and for RGB a palette before the data (only a suggestion there).
std::optional<TImageData> ImageData(TChunkReader& chunks, const THeader& header) {
    TImageData data;
    bool dataSeen = false, dataEnded = false, paletteSeen = false;
    while (const std::optional<TChunk> chunk = chunks.Next()) {
        if (!IsChunkName(chunk->type)) return std::nullopt;
        if (chunk->type == "IEND") return dataSeen ? std::optional(std::move(data)) : std::nullopt;
        if (chunk->type == "IDAT") {
            if (dataEnded) return std::nullopt;
            dataSeen = true;
            data.Add(chunk->data);
            continue;
        }
        dataEnded = dataSeen;
        if (chunk->type == "PLTE") {
            if (header.channels != 3 || dataSeen || paletteSeen ||
                !IsPaletteSize(chunk->data.size()))
                return std::nullopt;
            paletteSeen = true;
        } else if (IsCritical(chunk->type)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// zlib (behind libpng) holds a stream to the window its header declares; libdeflate always allows
// 32 KiB. A stream that declares less reaches no further back when the whole output fits in it.
bool WindowHolds(TByteSpan stream, std::size_t bytes) {
    if (stream.empty()) return false;
    const unsigned windowBits = (stream[0] >> 4) + 8u;
    return windowBits == 15 || (windowBits < 15 && bytes <= std::size_t{1} << windowBits);
}

struct TDecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

using TRows = std::unique_ptr<std::uint8_t[]>;

// The filtered rows, each after its filter type byte: exactly what the header says, or nothing.
TRows Inflated(TByteSpan stream, std::size_t bytes) {
    const std::unique_ptr<libdeflate_decompressor, TDecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) throw std::bad_alloc();
    // Not cleared: the decompressor fills every byte or fails.
    TRows rows(new std::uint8_t[bytes]);
    if (libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), rows.get(),
                                   bytes, nullptr) != LIBDEFLATE_SUCCESS)
        return nullptr;
    return rows;
}

// Grey rows go straight into the picture; RGB rows are undone in a row of their own, since the
// next row's filter needs them in the file's order, then stored b, g, r.
std::optional<TBitmap> Unfiltered(const THeader& header, const std::uint8_t* rows) {
    const std::size_t bytes = header.width * header.channels;
    const bool grey = header.channels == 1;
    TBitmap bitmap =
        grey ? GreyBitmap(static_cast<int>(header.width), static_cast<int>(header.height))
             : TBitmap(static_cast<int>(header.width), static_cast<int>(header.height),
                       TPixelFormat::pf24bit);
    std::vector<std::uint8_t> above(bytes), row(grey ? 0 : bytes);
    const std::uint8_t* in = rows;
    for (int y = 0; y < bitmap.Height(); ++y, in += bytes + 1) {
        std::uint8_t* out = grey ? bitmap.Row(y).data() : row.data();
        if (!UnfilterRow(in[0], in + 1, above.data(), out, bytes, header.channels))
            return std::nullopt;
        if (grey) {
            std::memcpy(above.data(), out, bytes);
            continue;
        }
        std::uint8_t* bgr = bitmap.Row(y).data();
        for (std::size_t i = 0; i < bytes; i += 3) {
            bgr[i] = row[i + 2];
            bgr[i + 1] = row[i + 1];
            bgr[i + 2] = row[i];
        }
        std::swap(row, above);
    }
    return bitmap;
}

} // namespace

std::optional<TBitmap> DecodePlainPng(TByteSpan data, const TPictureLimits& limits) {
    if (data.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), data.begin()))
        return std::nullopt;
    TChunkReader chunks(data);
    const std::optional<TChunk> first = chunks.Next();
    const std::optional<THeader> header = first ? PlainHeader(*first) : std::nullopt;
    if (!header) return std::nullopt;
    std::optional<TImageData> compressed = ImageData(chunks, *header);
    if (!compressed) return std::nullopt;
    // As libpng's path does once it has read the chunks before the data.
    CheckPictureSize(header->width, header->height, limits);
    const std::size_t bytes = (header->width * header->channels + 1) * std::size_t{header->height};
    const TByteSpan stream = compressed->Whole();
    if (bytes > kMostPlainRowBytes || !WindowHolds(stream, bytes)) return std::nullopt;
    const TRows rows = Inflated(stream, bytes);
    if (!rows) return std::nullopt;
    return Unfiltered(*header, rows.get());
}

} // namespace dotforge
