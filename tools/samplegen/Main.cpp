// Writes the bundled sample pictures. Usage: samplegen FOLDER
// Every picture is computed, never drawn by hand, so the samples can be remade at any time.

#include "DepthMaps.h"
#include "Patterns.h"

#include "picturefiles/PictureFiles.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: samplegen FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<std::pair<const char*, std::function<dotforge::TBitmap()>>> samples{
        {"sphere.png", samplegen::Sphere},
        {"pyramid.png", samplegen::SteppedPyramid},
        {"torus.png", samplegen::Torus},
        {"lettering.png", samplegen::Lettering},
        {"sphere-colors.png", samplegen::SphereColours},
        {"waves.png", samplegen::Waves},
        {"mosaic.png", samplegen::Mosaic},
        {"stone.png", samplegen::Stone},
    };
    try {
        std::filesystem::create_directories(folder);
        for (const auto& [name, make] : samples) {
            dotforge::SavePngFile(make(), folder / name);
            std::cout << (folder / name).string() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "samplegen: error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
