/*
 * Recognises a picture by its first bytes and reads the density its header states. BMP fields are
 * taken straight from their offsets; JPEG and PNG go through libjpeg and libpng, which parse the
 * header and decode no pixels. Both libraries report errors by longjmp to a setjmp in the calling
 * reader, which frees the library's structures and only then throws std::runtime_error.
 * StatedDensityOfFile loads the whole file and takes the same path.
 */
#include "testsupport/StatedDensity.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace dotforge::testing {

namespace {

using TFile = std::span<const std::uint8_t>;

// The length is checked first, so a file shorter than the signature, even an empty one, is simply
// no match.
bool StartsWith(TFile file, std::initializer_list<std::uint8_t> signature) {
    return file.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), file.begin());
}

// Lowest byte first: 13 0B 00 00 gives 0x0B13, or 2835. The caller must make sure that offset + 3
// lies inside the file.
std::uint32_t LoadU32(TFile file, std::size_t offset) {
    return static_cast<std::uint32_t>(file[offset]) | (std::uint32_t{file[offset + 1]} << 8) |
           (std::uint32_t{file[offset + 2]} << 16) | (std::uint32_t{file[offset + 3]} << 24);
}

TStatedDensity BmpDensity(TFile file) {
    // The last field read starts at offset 42 and takes four bytes, so 46 is the least that will
    // do. Zeros in the fields come back as 0 x 0 per metre, not as an empty result.
    if (file.size() < 46) throw std::runtime_error("the BMP ends inside its info header");
    return {TDensityUnit::PerMetre, LoadU32(file, 38), LoadU32(file, 42)};
}

// libjpeg would exit the program on an error; this brings it back to JpegDensity instead.
struct TJpegErrors {
    // Must stay the first member: JumpOnJpegError casts the manager's address to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns, and the jump meets that.
void JumpOnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

TDensityUnit JfifUnit(int unit) {
    switch (unit) {
    case 1:
        return TDensityUnit::PerInch;
    case 2:
        return TDensityUnit::PerCentimetre;
    default:
        return TDensityUnit::AspectRatio;
    }
}

// Only plain data lives here: a longjmp may leave it.
std::optional<TStatedDensity> JpegDensity(TFile file) {
    TJpegErrors errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    // Comes after jpeg_std_error, which fills in every handler and would overwrite this one.
    errors.manager.error_exit = JumpOnJpegError;
    // Set before the first libjpeg call that can fail, or the jump would have no target. info
    // starts zeroed, so destroying it works even if creation itself failed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("libjpeg cannot read the JPEG header");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // The fields are copied out before info is destroyed. Without a JFIF marker they hold
    // libjpeg's defaults, not something the file says, which is why the result is then empty.
    const bool jfif = info.saw_JFIF_marker;
    const TStatedDensity density{JfifUnit(info.density_unit), info.X_density, info.Y_density};
    jpeg_destroy_decompress(&info);
    if (!jfif) return std::nullopt;
    return density;
}

struct TPngSource {
    TFile file;
    std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
    TPngSource& source = *static_cast<TPngSource*>(png_get_io_ptr(png));
    // offset never passes the file size, so the subtraction cannot wrap, whereas offset + length
    // could. png_error does not return, so the copy below always has enough bytes.
    if (length > source.file.size() - source.offset) png_error(png, "the file ends early");
    std::memcpy(out, source.file.data() + source.offset, length);
    source.offset += length;
}

// Without a handler, libpng would print its warnings to stderr.
void DropPngWarning(png_structp, png_const_charp) {}

// libpng's own error handler jumps back to the setjmp here. Only plain data lives here.
std::optional<TStatedDensity> PngDensity(TFile file) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, DropPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw std::runtime_error("libpng has no memory");
    TPngSource source{file};
    // png, info and source are set before this point and not changed until the cleanup, so they
    // still hold their values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng cannot read the PNG header");
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    // Stops at the first IDAT chunk. That is enough, since pHYs must come before the image data.
    png_read_info(png, info);
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    const bool stated = png_get_pHYs(png, info, &x, &y, &unit) != 0;
    png_destroy_read_struct(&png, &info, nullptr);
    if (!stated) return std::nullopt;
    const TDensityUnit ours =
        unit == PNG_RESOLUTION_METER ? TDensityUnit::PerMetre : TDensityUnit::AspectRatio;
    return TStatedDensity{ours, x, y};
}

const char* UnitName(TDensityUnit unit) {
    switch (unit) {
    case TDensityUnit::AspectRatio:
        return "as an aspect ratio";
    case TDensityUnit::PerInch:
        return "per inch";
    case TDensityUnit::PerCentimetre:
        return "per centimetre";
    case TDensityUnit::PerMetre:
        return "per metre";
    }
    return "in an unknown unit";
}

} // namespace

std::ostream& operator<<(std::ostream& os, const TStatedDensity& density) {
    return os << density.x << " x " << density.y << ' ' << UnitName(density.unit);
}

std::optional<TStatedDensity> StatedDensity(TFile file) {
    if (StartsWith(file, {'B', 'M'})) return BmpDensity(file);
    if (StartsWith(file, {0xFF, 0xD8})) return JpegDensity(file);
    if (StartsWith(file, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return PngDensity(file);
    throw std::runtime_error("not a BMP, JPEG or PNG file");
}

std::optional<TStatedDensity> StatedDensityOfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    // Stream buffer iterators take every byte as it is, where formatted input would skip
    // whitespace. An empty file gives an empty vector, which StatedDensity rejects as an unknown
    // format.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return StatedDensity(bytes);
}

} // namespace dotforge::testing
