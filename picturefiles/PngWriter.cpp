// PNG encoding, not interlaced, in the smallest exact form (PngPixels.h). libpng writes the
// chunks; the image data is deflated here, whole or in pieces on several threads (PngDeflate.h),
// and handed to libpng as finished IDAT chunks. Every call into libpng goes through CallPngGuarded.

#include "PngDeflate.h"
#include "PngErrors.h"
#include "PngPixels.h"
#include "picturefiles/PhysicalSize.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <string>

namespace dotforge {

namespace {

// Chosen by measuring our own outputs at 800 x 600 (random dots, dots in colour, textured,
// colored-dot) over filters, levels and strategies:
// - black-and-white dots hardly deflate (53 KB of 60 KB at any level), so the fastest level;
// - palette indices and the stereograms' repeated patterns deflate best unfiltered (adaptive
//   filters made textured files 10 % to 30 % larger and the encoding three times slower);
// - zlib's level 4, the first with lazy matching, gave 5 % to 22 % smaller files than level 3
//   for a fifth more time (at poster size too); level 6 and beyond cost two to ten times as much
//   for a few percent more. libdeflate's level 2 gives files as small as zlib's level 4 in a
//   third to a half of the time; its level 1 made textured files 5 % to 15 % larger.
// Grey and colour pictures that are not stereograms (depth maps) still need the filters: a trial
// on bands of rows decides (FilterThatDeflatesBest).
TPngCompression CompressionFor(const TBitmap& bitmap, const TPngPixelForm& form) {
    constexpr int kWholeLevel = 2;
    constexpr int kPieceLevel = 4;
    switch (form.colours) {
    case TPngColourForm::BlackWhite:
        return {TPngFilterRule::None, 1, 1};
    case TPngColourForm::Palette:
        return {TPngFilterRule::None, kWholeLevel, kPieceLevel};
    case TPngColourForm::Grey:
    case TPngColourForm::Rgb:
        break;
    }
    return {FilterThatDeflatesBest(bitmap, form, kWholeLevel), kWholeLevel, kPieceLevel};
}

// libpng's chunks take at most 2^31 - 1 bytes; smaller ones suit streaming readers.
constexpr std::size_t kMaxIdatBytes = std::size_t{1} << 20;

// Plain data only: the steps below may be left by longjmp.
struct TPngEncodeJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    TPngErrorState* errors = nullptr;
    const TBitmap* bitmap = nullptr;
    std::uint32_t pixelsPerMetre = 0; // 0: no pHYs chunk
    const TPngPixelForm* form = nullptr;
    const std::vector<TBytes>* imageData = nullptr;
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

int ColourTypeOf(TPngColourForm colours) {
    switch (colours) {
    case TPngColourForm::BlackWhite:
    case TPngColourForm::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case TPngColourForm::Palette:
        return PNG_COLOR_TYPE_PALETTE;
    case TPngColourForm::Rgb:
        break;
    }
    return PNG_COLOR_TYPE_RGB;
}

void WriteHeaderStep(void* context) {
    TPngEncodeJob& job = JobOf(context);
    const TPngPixelForm& form = *job.form;
    png_set_write_fn(job.png, &job, WriteToMemory, FlushNothing);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.bitmap->Width()),
                 static_cast<png_uint_32>(job.bitmap->Height()), form.bitDepth,
                 ColourTypeOf(form.colours), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (form.colours == TPngColourForm::Palette) {
        png_color palette[256];
        for (std::size_t i = 0; i < form.palette.size(); ++i)
            palette[i] = {form.palette[i].r, form.palette[i].g, form.palette[i].b};
        png_set_PLTE(job.png, job.info, palette, static_cast<int>(form.palette.size()));
    }
    if (job.pixelsPerMetre != 0)
        png_set_pHYs(job.png, job.info, job.pixelsPerMetre, job.pixelsPerMetre,
                     PNG_RESOLUTION_METER);
    png_write_info(job.png, job.info);
}

// The deflated rows as IDAT chunks, then the end; libpng's own row writing is bypassed, so its
// png_write_end, which insists on having written the IDAT itself, is too.
void WriteDataStep(void* context) {
    TPngEncodeJob& job = JobOf(context);
    static constexpr png_byte kIdat[5] = "IDAT";
    static constexpr png_byte kIend[5] = "IEND";
    for (const TBytes& piece : *job.imageData)
        for (std::size_t at = 0; at < piece.size(); at += kMaxIdatBytes)
            png_write_chunk(job.png, kIdat, piece.data() + at,
                            std::min(kMaxIdatBytes, piece.size() - at));
    png_write_chunk(job.png, kIend, nullptr, 0);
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

TBytes EncodePng(const TBitmap& bitmap, std::optional<TPhysicalSize> size, unsigned threads) {
    // Checked first, so that a bad size is refused whatever the bitmap.
    const std::uint32_t pixelsPerMetre = size ? PixelsPerMetre(*size) : 0;
    if (bitmap.Empty()) throw EPictureFileError("A PNG file cannot hold an empty picture");
    const TPngPixelForm form = PngPixelFormOf(bitmap, threads);
    const std::vector<TBytes> imageData =
        DeflatePngRows(bitmap, form, CompressionFor(bitmap, form), threads);
    TPngEncoder encoder;
    TBytes out;
    TPngEncodeJob& job = encoder.job;
    job.errors = &encoder.errors;
    job.bitmap = &bitmap;
    job.pixelsPerMetre = pixelsPerMetre;
    job.form = &form;
    job.imageData = &imageData;
    job.out = &out;
    encoder.Run(CreateStep);
    if (!job.png || !job.info) throw std::bad_alloc();
    encoder.Run(WriteHeaderStep);
    encoder.Run(WriteDataStep);
    return out;
}

} // namespace dotforge
