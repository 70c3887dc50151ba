/*
 * Loads a model from a file or from memory, as a mesh with the up axis its format usually has.
 * Both loaders import through the model library, then run the mesh checks before handing the model
 * out. When the import is refused, the bytes themselves are examined to give the error its fault.
 */
#include "scene/ModelFile.h"

#include "AssimpScene.h"
#include "ModelFault.h"
#include "scene/MeshChecks.h"
#include "scene/SceneErrors.h"

#include <algorithm>
#include <cctype>

namespace dotforge::scene {

const std::vector<std::string_view>& ModelExtensions() {
    static const std::vector<std::string_view> extensions{"obj", "stl", "ply", "gltf",
                                                          "glb", "off", "3mf", "dae"};
    return extensions;
}

TUpAxis NaturalUpAxis(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension here keeps its dot, unlike the entries of ModelExtensions; a path without one
    // gets Y.
    return extension == ".stl" || extension == ".3mf" ? TUpAxis::Z : TUpAxis::Y;
}

namespace {

// The library says what it could not do; the file says, where it can, why.
template <typename TImport, typename TJudge>
TMesh Imported(TImport&& import, TJudge&& judge) {
    try {
        return import();
    } catch (const ESceneError& refused) {
        // The judge runs only after a refusal, so a good file is not read again; exceptions of
        // other types pass through unchanged.
        throw ESceneError(refused.what(), judge());
    }
}

} // namespace

TModel LoadModelFile(const std::filesystem::path& path) {
    // The model library would only find no meshes in it.
    std::error_code error;
    // With the error code a missing path does not throw here; it goes on to the import, and
    // FaultOfRefusedFile judges it NotOpened.
    if (std::filesystem::is_directory(path, error))
        throw ESceneError("cannot read model " + path.string() + ": it is a folder, not a file",
                          TModelFault::NotOpened);
    TModel model{
        Imported([&] { return ImportModelFile(path); }, [&] { return FaultOfRefusedFile(path); }),
        NaturalUpAxis(path)};
    // Outside Imported, so an error from the check keeps its own fault.
    CheckMesh(model.mesh, path.string());
    return model;
}

TModel LoadModelBytes(std::span<const std::byte> bytes, const std::string& hint) {
    // The hint comes without a dot: "glb" is judged as ".glb" and gets its axis as "model.glb".
    TModel model{Imported([&] { return ImportModelBytes(bytes, hint); },
                          [&] { return FaultOfRefusedBytes(bytes, "." + hint); }),
                 NaturalUpAxis("model." + hint)};
    CheckMesh(model.mesh, "(in memory)");
    return model;
}

} // namespace dotforge::scene
