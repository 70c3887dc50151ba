// The model entry point the command-line tool uses: whatever assimp does with the bytes, the
// caller gets a model or ESceneError, and the model draws. Anything else escaping is a finding.

#include "ModelHints.h"
#include "scene/ModelDepth.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    using namespace dotforge::scene;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("fuzz-model-" + std::to_string(getpid()) + "." + dotforge::ModelHint(data[0]));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    try {
        const TModel model = LoadModelFileIsolated(path, std::chrono::seconds(5));
        ModelDepthPicture(model, 40, 30, {}, {.supersample = 2});
    } catch (const ESceneError&) {
    }
    std::filesystem::remove(path);
    return 0;
}
