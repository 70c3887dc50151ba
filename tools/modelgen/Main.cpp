// modelgen: writes the bundled sample models, or the model fuzzer's seed corpus.
//   modelgen samples DIR   trefoil (.obj, .glb), pawn (.stl, .3mf), relief tile (.ply, .off)
//   modelgen seeds DIR     a cube in every format the fuzzer names, its format byte in front

#include "Shapes.h"
#include "Writers.h"

#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace modelgen;

void WriteSamples(const fs::path& dir) {
    const TShape knot = TrefoilKnot(360, 20);
    WriteObj(knot, dir / "trefoil.obj");
    ExportShape(knot, dir / "trefoil.glb", "glb2");
    const TShape pawn = LathePawn(72);
    ExportShape(pawn, dir / "pawn.stl", "stlb");
    ExportShape(pawn, dir / "pawn.3mf", "3mf");
    const TShape tile = ReliefTile(96, 96);
    ExportShape(tile, dir / "relief.ply", "plyb");
    WriteOff(tile, dir / "relief.off");
}

// The fuzzer takes its first byte, modulo the number of formats, as the format's index.
struct TSeedFormat {
    const char* exporter; // empty: written by hand (OBJ, OFF)
    const char* extension;
    unsigned char index;
};

constexpr std::array<TSeedFormat, 10> kSeedFormats{{{"", "obj", 0},
                                                    {"stl", "stl", 1},
                                                    {"stlb", "stl", 1},
                                                    {"ply", "ply", 2},
                                                    {"plyb", "ply", 2},
                                                    {"gltf2", "gltf", 3},
                                                    {"glb2", "glb", 4},
                                                    {"", "off", 5},
                                                    {"3mf", "3mf", 6},
                                                    {"collada", "dae", 7}}};

void WriteSeeds(const fs::path& dir) {
    const fs::path scratch = fs::temp_directory_path() / "modelgen-seed";
    for (const TSeedFormat& format : kSeedFormats) {
        const fs::path model = scratch.string() + "." + format.extension;
        if (*format.exporter)
            ExportShape(Cube(), model, format.exporter);
        else if (format.index == 0)
            WriteObj(Cube(), model);
        else
            WriteOff(Cube(), model);
        std::ifstream in(model, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name =
            std::string(*format.exporter ? format.exporter : "hand") + "." + format.extension;
        std::ofstream(dir / name, std::ios::binary) << format.index << bytes;
        fs::remove(model);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "samples" && std::string(argv[1]) != "seeds")) {
        std::cerr << "usage: modelgen samples|seeds DIR\n";
        return 2;
    }
    try {
        fs::create_directories(argv[2]);
        if (std::string(argv[1]) == "samples")
            WriteSamples(argv[2]);
        else
            WriteSeeds(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "modelgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
