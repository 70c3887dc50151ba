// Baseline JFIF through libjpeg: jpeg_set_defaults, then jpeg_set_quality with force-baseline,
// and nothing else changed but the density when a physical size is given. Every call into libjpeg
// goes through CallJpegGuarded.

#include "JpegErrors.h"
#include "RowBytes.h"
#include "picturefiles/PhysicalSize.h"
#include "picturefiles/PictureCodecs.h"
#include "picturefiles/PictureFiles.h"

#include <jerror.h>

#include <string>

namespace dotforge {

namespace {

constexpr std::size_t kFirstChunk = 64 * 1024;

// Plain data only: the steps below may be left by longjmp.
struct TJpegEncodeJob {
    jpeg_compress_struct* info = nullptr;
    const TBitmap* bitmap = nullptr;
    int quality = 0;
    std::uint16_t dpi = 0; // 0: libjpeg's default density, a 1:1 aspect ratio
    std::uint8_t* scanline = nullptr;
    TBytes* out = nullptr;
};

TJpegEncodeJob& JobOf(void* context) {
    return *static_cast<TJpegEncodeJob*>(context);
}

// The destination grows the output vector itself. Growing may fail; that must not throw through
// libjpeg, so the failure becomes a libjpeg error instead.
bool TryResize(TBytes& bytes, std::size_t size) noexcept {
    try {
        bytes.resize(size);
        return true;
    } catch (...) {
        return false;
    }
}

void StartOutput(j_compress_ptr info) {
    TBytes& out = *JobOf(info->client_data).out;
    if (!TryResize(out, kFirstChunk)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    info->dest->next_output_byte = out.data();
    info->dest->free_in_buffer = out.size();
}

boolean GrowOutput(j_compress_ptr info) {
    TBytes& out = *JobOf(info->client_data).out;
    const std::size_t used = out.size();
    if (!TryResize(out, used * 2)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    info->dest->next_output_byte = out.data() + used;
    info->dest->free_in_buffer = out.size() - used;
    return TRUE;
}

void FinishOutput(j_compress_ptr info) {
    TBytes& out = *JobOf(info->client_data).out;
    out.resize(out.size() - info->dest->free_in_buffer);
}

void CreateStep(void* context) {
    jpeg_create_compress(JobOf(context).info);
}

void EncodeStep(void* context) {
    TJpegEncodeJob& job = JobOf(context);
    jpeg_set_defaults(job.info);
    jpeg_set_quality(job.info, job.quality, TRUE);
    if (job.dpi != 0) {
        job.info->density_unit = 1; // dots per inch
        job.info->X_density = job.dpi;
        job.info->Y_density = job.dpi;
    }
    jpeg_start_compress(job.info, TRUE);
    while (job.info->next_scanline < job.info->image_height) {
        // JCS_RGB: libjpeg takes r, g, b.
        StoreRowBytes(*job.bitmap, static_cast<int>(job.info->next_scanline), TChannelOrder::Rgb,
                      job.scanline);
        JSAMPROW row = job.scanline;
        jpeg_write_scanlines(job.info, &row, 1);
    }
    jpeg_finish_compress(job.info);
}

struct TJpegEncoder {
    TJpegErrorManager errors;
    jpeg_compress_struct info{};
    jpeg_destination_mgr destination{};

    TJpegEncoder() { info.err = InitJpegErrorManager(errors); }
    ~TJpegEncoder() { jpeg_destroy_compress(&info); } // harmless when creation failed
    TJpegEncoder(const TJpegEncoder&) = delete;
    TJpegEncoder& operator=(const TJpegEncoder&) = delete;

    [[noreturn]] void Fail() const {
        throw EPictureFileError("JPEG error #" + std::to_string(errors.code), errors.text);
    }
};

} // namespace

TBytes EncodeJpeg(const TBitmap& bitmap, int quality, std::optional<TPhysicalSize> size) {
    // Checked first, so that a bad size is refused whatever the bitmap.
    const std::uint16_t dpi = size ? CheckedDpi(*size) : 0;
    if (bitmap.Empty()) return {};
    TJpegEncoder encoder;
    TBytes out;
    TBytes scanline(static_cast<std::size_t>(bitmap.Width()) * 3);
    TJpegEncodeJob job{&encoder.info, &bitmap, quality, dpi, scanline.data(), &out};
    if (!CallJpegGuarded(encoder.errors, CreateStep, &job)) encoder.Fail();
    encoder.destination.init_destination = StartOutput;
    encoder.destination.empty_output_buffer = GrowOutput;
    encoder.destination.term_destination = FinishOutput;
    encoder.info.dest = &encoder.destination;
    encoder.info.client_data = &job;
    encoder.info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    encoder.info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    encoder.info.input_components = 3;
    encoder.info.in_color_space = JCS_RGB;
    if (!CallJpegGuarded(encoder.errors, EncodeStep, &job)) encoder.Fail();
    return out;
}

} // namespace dotforge
