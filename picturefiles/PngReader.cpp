// PNG decoding to 8-bit b, g, r whatever the file holds, by libpng wherever the file is not a
// plain one (PngPlainReader.h): palette expanded, 16-bit channels scaled to 8, alpha dropped (not
// composed onto anything). Grey files, which most depth pictures are, become 8-bit pictures with
// a grey colour table: the same colours in a third of the memory and without libpng's per-row
// conversion to three channels. Every call into libpng goes through CallPngGuarded.

#include "PngErrors.h"
#include "PngPlainReader.h"
#include "picturefiles/PictureCodecs.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace dotforge {

namespace {

// Ancillary chunks that libpng would inflate (text, ICC profiles) are bounded by this.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// Plain data only: the steps below may be left by longjmp.
struct TPngDecodeJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    TPngErrorState* errors = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool grey = false;
    std::size_t rowBytes = 0;
    png_bytepp rows = nullptr;
};

TPngDecodeJob& JobOf(void* context) {
    return *static_cast<TPngDecodeJob*>(context);
}

void ReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
    TPngDecodeJob& job = JobOf(png_get_io_ptr(png));
    if (length > job.size - job.position) png_error(png, "the file ends early");
    std::memcpy(out, job.data + job.position, length);
    job.position += length;
}

void CreateStep(void* context) {
    TPngDecodeJob& job = JobOf(context);
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.errors, RecordPngErrorAndJump,
                                     DropPngWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
}

void ReadHeaderStep(void* context) {
    TPngDecodeJob& job = JobOf(context);
    png_set_read_fn(job.png, &job, ReadFromMemory);
    // Sizes are checked against our own limits once the header is read, before libpng
    // allocates anything by them.
    png_set_user_limits(job.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(job.png, kMaxChunkBytes);
    // Nothing but the pixels matters to us; libpng skips every other ancillary chunk unread.
    png_set_keep_unknown_chunks(job.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Let the fuzzer past the checksums to the code behind them.
    png_set_crc_action(job.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(job.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(job.png, job.info);
    job.width = png_get_image_width(job.png, job.info);
    job.height = png_get_image_height(job.png, job.info);
}

void TransformStep(void* context) {
    TPngDecodeJob& job = JobOf(context);
    const png_byte colourType = png_get_color_type(job.png, job.info);
    const png_byte bitDepth = png_get_bit_depth(job.png, job.info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(job.png);
    if (bitDepth == 16) png_set_scale_16(job.png);
    png_set_strip_alpha(job.png);
    job.grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
    if (!job.grey) png_set_bgr(job.png);
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    job.rowBytes = png_get_rowbytes(job.png, job.info);
}

void PixelsStep(void* context) {
    TPngDecodeJob& job = JobOf(context);
    png_read_image(job.png, job.rows);
}

struct TPngDecoder {
    TPngErrorState errors;
    TPngDecodeJob job;

    ~TPngDecoder() {
        if (job.png) png_destroy_read_struct(&job.png, &job.info, nullptr);
    }

    void Run(void (*step)(void*), TDecodeFailure failure) {
        if (!CallPngGuarded(errors, step, &job))
            throw EDecodeError(failure, std::string("libpng: ") + errors.text);
    }
};

} // namespace

TBitmap DecodePng(TByteSpan data, const TPictureLimits& limits) {
    if (std::optional<TBitmap> plain = DecodePlainPng(data, limits)) return std::move(*plain);
    TPngDecoder decoder;
    TPngDecodeJob& job = decoder.job;
    job.errors = &decoder.errors;
    job.data = data.data();
    job.size = data.size();
    decoder.Run(CreateStep, TDecodeFailure::NotValid);
    if (!job.png || !job.info) throw std::bad_alloc();
    decoder.Run(ReadHeaderStep, TDecodeFailure::NotValid);
    CheckPictureSize(job.width, job.height, limits);
    decoder.Run(TransformStep, TDecodeFailure::NotValid);
    TBitmap bitmap = job.grey
                         ? GreyBitmap(static_cast<int>(job.width), static_cast<int>(job.height))
                         : TBitmap(static_cast<int>(job.width), static_cast<int>(job.height),
                                   TPixelFormat::pf24bit);
    // The transforms above promise one grey or three b, g, r bytes a pixel; anything else would
    // overrun the rows.
    if (job.rowBytes != static_cast<std::size_t>(job.width) * (job.grey ? 1 : 3))
        throw EDecodeError(TDecodeFailure::NotValid, "libpng would not convert it to 8-bit colour");
    std::vector<png_bytep> rows(job.height);
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[y] = bitmap.Row(y).data();
    job.rows = rows.data();
    decoder.Run(PixelsStep, TDecodeFailure::PngData);
    return bitmap;
}

} // namespace dotforge
