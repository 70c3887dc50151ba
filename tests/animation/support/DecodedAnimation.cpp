/*
 * Reads finished animations back with the format libraries themselves, so that a test can check a
 * written file against an independent decoder. WebP frames come back as full pictures, GIFs only
 * as a count. Listing gives the bare names in a folder, in the set's sorted order.
 */
#include "DecodedAnimation.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <fstream>
#include <iterator>
#include <string>

namespace dotforge::testing {

std::vector<TBitmap> DecodedWebpFrames(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The decoder reads from this buffer without copying it, so the buffer must outlive the
    // decoder.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return {};
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    const int width = static_cast<int>(info.canvas_width);
    const int height = static_cast<int>(info.canvas_height);
    std::vector<TBitmap> frames;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
        TBitmap frame(width, height, TPixelFormat::pf24bit);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The decoder owns the canvas and reuses it for the next frame, so the pixels are
                // copied out. At width 160, pixel (2, 1) starts at byte (160 + 2) * 4 = 648.
                const std::uint8_t* p = canvas + (static_cast<std::size_t>(y) * width + x) * 4;
                // The canvas stores red first, while this list starts with blue.
                frame.SetColor(x, y, {p[2], p[1], p[0]});
            }
        frames.push_back(std::move(frame));
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

int GifFrameCount(const std::filesystem::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) return -1;
    // The count is taken before closing frees the structure.
    const int count = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
    DGifCloseFile(gif, &error);
    return count;
}

std::set<std::filesystem::path> Listing(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

} // namespace dotforge::testing
