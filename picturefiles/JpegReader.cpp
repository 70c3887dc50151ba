// JPEG decoding with the settings pictures have always been loaded with: full scale, block
// smoothing on (the library default), colour output unquantised, greyscale output quantised to
// 236 levels with the library's default dithering, progressive files decoded straight to the
// final image. Every call into libjpeg goes through CallJpegGuarded.

#include "JpegErrors.h"
#include "picturefiles/PictureCodecs.h"

#include <jerror.h>

#include <string>

namespace dotforge {

namespace {

constexpr int kGreyLevels = 236;

// Plain data only: the steps below may be left by longjmp.
struct TJpegDecodeJob {
    jpeg_decompress_struct* info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    TBitmap* bitmap = nullptr;
    std::uint8_t* scanline = nullptr;
};

TJpegDecodeJob& JobOf(void* context) {
    return *static_cast<TJpegDecodeJob*>(context);
}

void StopRunawayScans(j_common_ptr common) {
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= kJpegMaxScans) return;
    common->err->msg_code = kJpegTooManyScans;
    common->err->msg_parm.i[0] = kJpegMaxScans;
    common->err->error_exit(common);
}

void CreateStep(void* context) {
    jpeg_create_decompress(JobOf(context).info);
}

void ReadHeaderStep(void* context) {
    TJpegDecodeJob& job = JobOf(context);
    jpeg_mem_src(job.info, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(job.info, TRUE);
}

void CalcOutputStep(void* context) {
    jpeg_calc_output_dimensions(JobOf(context).info);
}

std::uint8_t Mul255(int a, int b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Rows arrive as libjpeg's output colour space; the bitmap stores b, g, r.
void StoreRow(const jpeg_decompress_struct& info, const std::uint8_t* in, std::uint8_t* out) {
    const JDIMENSION width = info.output_width;
    if (info.quantize_colors) {
        const JSAMPROW greys = info.colormap[0];
        for (JDIMENSION x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = greys[in[x]];
    } else if (info.out_color_space == JCS_CMYK) {
        // Adobe's encoders store CMYK inverted; a file without the Adobe marker stores it plain.
        const bool inverted = info.saw_Adobe_marker;
        for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
            const int k = inverted ? in[3] : 255 - in[3];
            for (int c = 0; c < 3; ++c)
                out[2 - c] = Mul255(inverted ? in[c] : 255 - in[c], k);
        }
    } else {
        for (JDIMENSION x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

void DecodeStep(void* context) {
    TJpegDecodeJob& job = JobOf(context);
    jpeg_start_decompress(job.info);
    while (job.info->output_scanline < job.info->output_height) {
        const auto y = static_cast<int>(job.info->output_scanline);
        JSAMPROW row = job.scanline;
        // A memory source never suspends, so a row always comes back.
        if (jpeg_read_scanlines(job.info, &row, 1) != 1) break;
        StoreRow(*job.info, job.scanline, job.bitmap->Row(y).data());
    }
    jpeg_finish_decompress(job.info);
}

struct TJpegDecoder {
    TJpegErrorManager errors;
    jpeg_decompress_struct info{};
    jpeg_progress_mgr progress{};

    TJpegDecoder() {
        info.err = InitJpegErrorManager(errors);
        progress.progress_monitor = StopRunawayScans;
    }
    ~TJpegDecoder() { jpeg_destroy_decompress(&info); } // harmless when creation failed
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;

    [[noreturn]] void Fail(TDecodeFailure failure) const {
        throw EDecodeError(failure,
                           "JPEG error #" + std::to_string(errors.code) + ": " + errors.text,
                           errors.code);
    }
};

void CheckColourSpace(const jpeg_decompress_struct& info) {
    const J_COLOR_SPACE space = info.out_color_space;
    if (space == JCS_GRAYSCALE || space == JCS_RGB || space == JCS_CMYK) return;
    throw EDecodeError(TDecodeFailure::NotValid, "its colour space (" + std::to_string(space) +
                                                     ", " + std::to_string(info.num_components) +
                                                     " components) is not supported");
}

void SetDecodingParameters(jpeg_decompress_struct& info) {
    info.scale_num = 1;
    info.scale_denom = 1;
    info.buffered_image = FALSE;
    if (info.out_color_space == JCS_GRAYSCALE) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = kGreyLevels;
    }
}

// What StoreRow relies on, checked once the library has worked the output out.
void CheckOutput(const jpeg_decompress_struct& info) {
    const int expected = info.quantize_colors ? 1 : (info.out_color_space == JCS_CMYK ? 4 : 3);
    if (info.output_width == info.image_width && info.output_height == info.image_height &&
        info.output_components == expected)
        return;
    throw EDecodeError(TDecodeFailure::NotValid, "libjpeg would not decode it at full scale");
}

} // namespace

TBitmap DecodeJpeg(TByteSpan data, const TPictureLimits& limits, TDecodeNotes* notes) {
    TJpegDecoder decoder;
    TJpegDecodeJob job{&decoder.info, data.data(), data.size()};
    if (!CallJpegGuarded(decoder.errors, CreateStep, &job)) decoder.Fail(TDecodeFailure::NotValid);
    decoder.info.progress = &decoder.progress;
    if (!CallJpegGuarded(decoder.errors, ReadHeaderStep, &job))
        // An empty file has no header to reject; it fails like undecodable data.
        decoder.Fail(decoder.errors.code == JERR_INPUT_EMPTY ? TDecodeFailure::JpegData
                                                             : TDecodeFailure::NotValid);
    CheckColourSpace(decoder.info);
    CheckPictureSize(decoder.info.image_width, decoder.info.image_height, limits);
    SetDecodingParameters(decoder.info);
    if (!CallJpegGuarded(decoder.errors, CalcOutputStep, &job))
        decoder.Fail(TDecodeFailure::NotValid);
    CheckOutput(decoder.info);
    TBitmap bitmap(static_cast<int>(decoder.info.image_width),
                   static_cast<int>(decoder.info.image_height), TPixelFormat::pf24bit);
    TBytes scanline(static_cast<std::size_t>(decoder.info.output_width) * 4);
    job.bitmap = &bitmap;
    job.scanline = scanline.data();
    if (!CallJpegGuarded(decoder.errors, DecodeStep, &job)) decoder.Fail(TDecodeFailure::JpegData);
    if (notes) notes->endsEarly = decoder.errors.endedEarly;
    return bitmap;
}

} // namespace dotforge
