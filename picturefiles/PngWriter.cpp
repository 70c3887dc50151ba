// PNG encoding, not interlaced, in the smallest of three exact forms: 1-bit grey for black and
// white (random dots), 8-bit grey when every pixel is grey, else 8-bit RGB. Every call into libpng
// goes through CallPngGuarded.

#include "PhysicalSize.h"
#include "PngErrors.h"
#include "RowBytes.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <string>

namespace dotforge {

namespace {

// On stereogram-like pictures (a random-dot strip repeated across each row) zlib level 3 with
// libpng's adaptive filters gave files a sixth smaller than the default level 6, three times as
// fast (bench/picturefiles).
constexpr int kCompressionLevel = 3;

// What the pixels need: the smaller the form, the less there is to filter and deflate.
enum class TPngPixels : std::uint8_t { BlackWhite, Grey, Rgb };

TPngPixels PixelsOf(const TBitmap& bitmap, std::uint8_t* scanline) {
    TPngPixels pixels = TPngPixels::BlackWhite;
    const std::size_t bytes = static_cast<std::size_t>(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        StoreRowBytes(bitmap, y, TChannelOrder::Bgr, scanline);
        for (std::size_t i = 0; i < bytes; i += 3) {
            const std::uint8_t v = scanline[i];
            if (scanline[i + 1] != v || scanline[i + 2] != v) return TPngPixels::Rgb;
            if (v != 0 && v != 255) pixels = TPngPixels::Grey;
        }
    }
    return pixels;
}

// b, g, r bytes into the chosen form, in place: the packed row is never longer.
void PackRow(std::uint8_t* row, int width, TPngPixels pixels) {
    if (pixels == TPngPixels::Grey) {
        for (int x = 0; x < width; ++x)
            row[x] = row[3 * x];
        return;
    }
    // Leftmost pixel in the high bit; white is 1.
    for (int x = 0; x < width; x += 8) {
        std::uint8_t bits = 0;
        for (int k = 0; k < 8; ++k)
            if (x + k < width && row[3 * (x + k)] != 0)
                bits |= static_cast<std::uint8_t>(0x80 >> k);
        row[x / 8] = bits;
    }
}

// Plain data only: the steps below may be left by longjmp.
struct TPngEncodeJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    TPngErrorState* errors = nullptr;
    const TBitmap* bitmap = nullptr;
    std::uint32_t pixelsPerMetre = 0; // 0: no pHYs chunk
    TPngPixels pixels = TPngPixels::Rgb;
    std::uint8_t* scanline = nullptr;
    TBytes* out = nullptr;
};

TPngEncodeJob& JobOf(void* context) {
    return *static_cast<TPngEncodeJob*>(context);
}

// Growing the output may fail; that must not throw through libpng.
bool TryAppend(TBytes& bytes, const std::uint8_t* data, std::size_t length) noexcept {
    try {
        bytes.insert(bytes.end(), data, data + length);
        return true;
    } catch (...) {
        return false;
    }
}

void WriteToMemory(png_structp png, png_bytep data, std::size_t length) {
    if (!TryAppend(*JobOf(png_get_io_ptr(png)).out, data, length)) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

void CreateStep(void* context) {
    TPngEncodeJob& job = JobOf(context);
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job.errors, RecordPngErrorAndJump,
                                      DropPngWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
}

void EncodeStep(void* context) {
    TPngEncodeJob& job = JobOf(context);
    const TBitmap& bitmap = *job.bitmap;
    png_set_write_fn(job.png, &job, WriteToMemory, FlushNothing);
    const bool rgb = job.pixels == TPngPixels::Rgb;
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()),
                 job.pixels == TPngPixels::BlackWhite ? 1 : 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(job.png, kCompressionLevel);
    if (job.pixelsPerMetre != 0)
        png_set_pHYs(job.png, job.info, job.pixelsPerMetre, job.pixelsPerMetre,
                     PNG_RESOLUTION_METER);
    png_write_info(job.png, job.info);
    // b, g, r: the order a pf24bit bitmap holds already.
    if (rgb) png_set_bgr(job.png);
    for (int y = 0; y < bitmap.Height(); ++y) {
        StoreRowBytes(bitmap, y, TChannelOrder::Bgr, job.scanline);
        if (!rgb) PackRow(job.scanline, bitmap.Width(), job.pixels);
        png_write_row(job.png, job.scanline);
    }
    png_write_end(job.png, job.info);
}

struct TPngEncoder {
    TPngErrorState errors;
    TPngEncodeJob job;

    ~TPngEncoder() {
        if (job.png) png_destroy_write_struct(&job.png, &job.info);
    }

    void Run(void (*step)(void*)) {
        if (!CallPngGuarded(errors, step, &job))
            throw EPictureFileError(std::string("PNG error: ") + errors.text, errors.text);
    }
};

} // namespace

TBytes EncodePng(const TBitmap& bitmap, std::optional<TPhysicalSize> size) {
    // Checked first, so that a bad size is refused whatever the bitmap.
    const std::uint32_t pixelsPerMetre = size ? PixelsPerMetre(*size) : 0;
    if (bitmap.Empty()) throw EPictureFileError("A PNG file cannot hold an empty picture");
    TPngEncoder encoder;
    TBytes out;
    TBytes scanline(static_cast<std::size_t>(bitmap.Width()) * 3);
    TPngEncodeJob& job = encoder.job;
    job.errors = &encoder.errors;
    job.bitmap = &bitmap;
    job.pixelsPerMetre = pixelsPerMetre;
    job.pixels = PixelsOf(bitmap, scanline.data());
    job.scanline = scanline.data();
    job.out = &out;
    encoder.Run(CreateStep);
    if (!job.png || !job.info) throw std::bad_alloc();
    encoder.Run(EncodeStep);
    return out;
}

} // namespace dotforge
