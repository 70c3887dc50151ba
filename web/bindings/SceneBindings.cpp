// The scene rasteriser for the page: the browser reads the model file and draws the text's
// glyphs, and hands over plain arrays; from there the depth picture is made by the same code the
// command line runs, so that a model's depth picture is the command line's to the byte.
//
// A plain C interface rather than embind, so that it links into whatever the module's build
// exports: each call returns a grey picture (width * height bytes) that the caller copies out and
// frees with dotforge_scene_free, or null with the reason in dotforge_scene_error().

#include "scene/MeshChecks.h"
#include "scene/ModelDepth.h"
#include "scene/SceneErrors.h"
#include "scene/TextDepth.h"
#include "scene/TextRelief.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace dotforge;
using namespace dotforge::scene;

std::string lastError;
// The model the page turns: read into the rasteriser's form once, drawn again for every view.
TModel keptModel;

std::uint8_t* GreyCopy(const TBitmap& picture) {
    const auto width = static_cast<std::size_t>(picture.Width());
    auto* grey = static_cast<std::uint8_t*>(std::malloc(width * picture.Height()));
    if (grey == nullptr) throw std::bad_alloc();
    std::vector<TDibColor> colours(width);
    for (int y = 0; y < picture.Height(); ++y) {
        picture.ColoursOfRow(y, colours);
        std::uint8_t* out = grey + y * width;
        for (std::size_t x = 0; x < width; ++x)
            out[x] = colours[x].g;
    }
    return grey;
}

template <typename TMake>
std::uint8_t* Guarded(TMake&& make) {
    lastError.clear();
    try {
        return GreyCopy(make());
    } catch (const std::bad_alloc&) {
        lastError = "there is not enough memory for a picture of this size";
    } catch (const std::exception& error) {
        lastError = error.what();
    }
    return nullptr;
}

TUpAxis UpAxis(int up) {
    return up == 0 ? TUpAxis::X : up == 2 ? TUpAxis::Z : TUpAxis::Y;
}

} // namespace

extern "C" {

// vertices: 3 floats a vertex; triangles: 3 indices each, checked against the vertex count. The
// model is kept for dotforge_scene_model_depth, in place of the one kept before; false (the reason
// in dotforge_scene_error()) leaves none kept.
EMSCRIPTEN_KEEPALIVE bool dotforge_scene_keep_model(const float* vertices,
                                                    std::uint32_t vertexCount,
                                                    const std::uint32_t* triangles,
                                                    std::uint32_t triangleCount) {
    lastError.clear();
    keptModel = {};
    try {
        TModel model;
        model.mesh.vertices.resize(vertexCount);
        std::memcpy(model.mesh.vertices.data(), vertices, sizeof(float) * 3 * vertexCount);
        model.mesh.triangles.resize(triangleCount);
        for (std::uint32_t i = 0; i < triangleCount; ++i)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = triangles[3 * i + k];
                if (index >= vertexCount)
                    throw ESceneError("cannot read model (in memory): a face indexes past its "
                                      "vertices");
                model.mesh.triangles[i][k] = index;
            }
        CheckMesh(model.mesh, "(in memory)");
        keptModel = std::move(model);
        return true;
    } catch (const std::bad_alloc&) {
        lastError = "there is not enough memory for this model";
    } catch (const std::exception& error) {
        lastError = error.what();
    }
    return false;
}

// The kept model's depth picture. up: 0 x, 1 y, 2 z (the file's natural up axis, as the command
// line picks it from the file's kind, or the one asked for); fov <= 0 is orthographic.
EMSCRIPTEN_KEEPALIVE std::uint8_t* dotforge_scene_model_depth(int up, int width, int height,
                                                              double yaw, double pitch, double roll,
                                                              double fill, double fov, int base,
                                                              int supersample) {
    return Guarded([&] {
        if (keptModel.mesh.triangles.empty())
            throw ESceneError("the model was not handed over before its view");
        keptModel.up = UpAxis(up);
        TModelView view;
        view.yaw = yaw;
        view.pitch = pitch;
        view.roll = roll;
        view.fill = fill;
        if (fov > 0) view.fovDegrees = fov;
        return ModelDepthPicture(keptModel, width, height, view, TDepthStyle{base, supersample});
    });
}

// coverage: width * height values 0..255 of the glyphs' ink; profile 0 flat, 1 round.
EMSCRIPTEN_KEEPALIVE std::uint8_t* dotforge_scene_text_relief(const std::uint8_t* coverage,
                                                              int width, int height, int profile,
                                                              int base) {
    return Guarded([&] {
        if (width < 1 || height < 1) throw std::invalid_argument("the picture has no pixels");
        if (base < 0 || base > 255) throw std::invalid_argument("base is not 0..255");
        TCoverage ink{width, height, {}};
        ink.values.assign(coverage, coverage + static_cast<std::size_t>(width) * height);
        return ReliefPicture(ink, profile == 1 ? TTextProfile::Round : TTextProfile::Flat, base);
    });
}

// The model and text settings' initial values and ranges, as JSON, so that the page and the
// module take them from the scene layer rather than writing them again.
EMSCRIPTEN_KEEPALIVE const char* dotforge_scene_describe() {
    static const std::string description =
        "{\"base\": {\"initial\": " + std::to_string(kDefaultBase) +
        ", \"min\": 0, \"max\": 255}, \"supersample\": {\"initial\": " +
        std::to_string(kDefaultSupersample) +
        ", \"min\": 1, \"max\": " + std::to_string(kMaxSupersample) +
        "}, \"fill\": {\"initial\": " + std::to_string(kDefaultFill) +
        ", \"min\": 0, \"max\": " + std::to_string(kMaxFill) +
        "}, \"fov\": {\"min\": " + std::to_string(kMinFov) +
        ", \"max\": " + std::to_string(kMaxFov) + "}}";
    return description.c_str();
}

// Room for the arrays handed in, which the caller frees with dotforge_scene_free.
EMSCRIPTEN_KEEPALIVE void* dotforge_scene_alloc(std::uint32_t bytes) {
    return std::malloc(bytes == 0 ? 1 : bytes);
}

EMSCRIPTEN_KEEPALIVE const char* dotforge_scene_error() {
    return lastError.c_str();
}

EMSCRIPTEN_KEEPALIVE void dotforge_scene_free(void* picture) {
    std::free(picture);
}

} // extern "C"
