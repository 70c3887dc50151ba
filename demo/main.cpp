// Renders a fast random-dot stereogram of a sphere and writes it as a binary PPM.
// Usage: dotforge-demo OUTPUT.ppm

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

dotforge::TPicture Sphere(int width, int height) {
    dotforge::TBitmap bitmap(width, height, dotforge::TPixelFormat::pf24bit);
    // For 800 by 600 the radius is 240 pixels, which leaves a flat background on all sides.
    const double radius = 0.4 * std::min(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Offsets are measured in radii from the centre, so d2 is below 1 exactly inside the
            // sphere's outline.
            const double dx = (x - width / 2.0) / radius, dy = (y - height / 2.0) / radius;
            const double d2 = dx * dx + dy * dy;
            // The grey runs from 255 at the centre down to just above 90 at the rim, then drops to
            // 0 outside. At d2 = 0.75 it is 90 + 82.5, cut to 172. The test also keeps the square
            // root's argument positive.
            const auto v = static_cast<std::uint8_t>(d2 < 1 ? 90 + 165 * std::sqrt(1 - d2) : 0);
            bitmap.SetColor(x, y, {v, v, v});
        }
    return dotforge::TPicture(std::move(bitmap));
}

bool WritePpm(const dotforge::TBitmap& bitmap, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << bitmap.Width() << ' ' << bitmap.Height() << "\n255\n";
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Written by channel, since P6 wants red, green, blue whatever order the bitmap
            // stores.
            const dotforge::TDibColor c = bitmap.GetColor(x, y);
            out.put(static_cast<char>(c.r)).put(static_cast<char>(c.g)).put(static_cast<char>(c.b));
        }
    // A failed open or write leaves the stream failed, so one check at the end covers them all;
    // flushing first brings out errors in bytes still buffered.
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: dotforge-demo OUTPUT.ppm\n";
        return 2;
    }
    try {
        dotforge::TStereogram engine;
        // The depth map has to be set before Generate, which renders from it.
        engine.SetDepthMap(Sphere(800, 600));
        engine.Generate();
        if (!WritePpm(*engine.ResultPicture().Bitmap(), argv[1])) {
            std::cerr << "dotforge-demo: error: cannot write " << argv[1] << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "dotforge-demo: error: " << e.what() << '\n';
        return 1;
    }
    std::cout << "wrote " << argv[1] << '\n';
    return 0;
}
