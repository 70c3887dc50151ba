// assimp in this process, with nothing between it and the bytes: run with -fork=N
// -ignore_crashes=1 to learn what the library itself does with broken files. Its crashes are the
// reason the programs load models through LoadModelFileIsolated (see ModelFuzzer.cpp).

#include "ModelHints.h"
#include "scene/ModelDepth.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    using namespace dotforge::scene;
    const auto* bytes = reinterpret_cast<const std::byte*>(data + 1);
    try {
        const TModel model = LoadModelBytes({bytes, size - 1}, dotforge::ModelHint(data[0]));
        ModelDepthPicture(model, 40, 30, {}, {.supersample = 2});
    } catch (const ESceneError&) {
    }
    return 0;
}
