/*
 * Turns a model file or a block of bytes into one flat triangle mesh. Both entry points hand
 * Import a callback that runs the assimp read. Import checks the scene and passes its root to
 * TFlattener, which walks the node tree and appends each mesh a node names, its vertices already
 * transformed.
 */
#include "AssimpScene.h"

#include "scene/SceneErrors.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <functional>
#include <new>

namespace dotforge::scene {
namespace {

// A scene may place one mesh under many nodes; beyond this many triangles in all, a file is
// refused rather than allowed to fill the memory.
constexpr std::size_t kMaxTriangles = std::size_t{1} << 26;
// Node trees deeper than this are hostile, not modelled.
constexpr int kMaxNodeDepth = 256;

// Only triangulation: joining vertices or generating normals costs seconds on a large STL and
// changes nothing we draw. Validation makes assimp refuse indices past the vertex arrays.
constexpr unsigned kImportSteps =
    aiProcess_Triangulate | aiProcess_ValidateDataStructure | aiProcess_SortByPType;

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
    throw ESceneError("cannot read model " + name + ": " + reason);
}

class TFlattener {
  public:
    TFlattener(const aiScene& scene, const std::string& name) : scene_(scene), name_(name) {}

    // Good for one call: the mesh is moved out, which a plain return of a member would not do.
    TMesh Take(const aiNode& root) {
        Visit(root, aiMatrix4x4(), 0);
        return std::move(mesh_);
    }

  private:
    // Depth is tested on entry, before any work, so a very deep tree ends in a refusal instead of
    // exhausting the stack.
    void Visit(const aiNode& node, const aiMatrix4x4& parent, int depth) {
        if (depth > kMaxNodeDepth) Refuse(name_, "its node tree is more than 256 levels deep");
        // Assimp's matrices act on column vectors: with the parent on the left, the node's own
        // transform applies first.
        const aiMatrix4x4 transform = parent * node.mTransformation;
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            if (node.mMeshes[i] >= scene_.mNumMeshes) Refuse(name_, "a node names a missing mesh");
            Append(*scene_.mMeshes[node.mMeshes[i]], transform);
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (node.mChildren[i] != nullptr) Visit(*node.mChildren[i], transform, depth + 1);
    }

    void Append(const aiMesh& mesh, const aiMatrix4x4& transform) {
        if (mesh.mVertices == nullptr || mesh.mFaces == nullptr) return;
        // Tested before anything is appended. The vertex bound, 3 * 2^26 = 201326592, also keeps
        // every index within 32 bits.
        if (mesh_.triangles.size() + mesh.mNumFaces > kMaxTriangles ||
            mesh_.vertices.size() + mesh.mNumVertices > 3 * kMaxTriangles)
            Refuse(name_, "it has more than 67108864 triangles");
        // A mesh's indices count from its own first vertex. With 100 vertices already held, its
        // face 0, 1, 2 becomes 100, 101, 102.
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            const aiVector3D v = transform * mesh.mVertices[i];
            mesh_.vertices.push_back({v.x, v.y, v.z});
        }
        for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
            const aiFace& face = mesh.mFaces[i];
            if (face.mNumIndices != 3 || face.mIndices == nullptr) continue;
            std::array<std::uint32_t, 3> triangle{};
            for (int k = 0; k < 3; ++k) {
                // Checked against this mesh's count before the offset is added; afterwards a bad
                // index could pass for a vertex of another mesh.
                if (face.mIndices[k] >= mesh.mNumVertices)
                    Refuse(name_, "a face indexes past its vertices");
                triangle[k] = first + face.mIndices[k];
            }
            mesh_.triangles.push_back(triangle);
        }
    }

    const aiScene& scene_;
    const std::string& name_;
    TMesh mesh_;
};

TMesh Import(const std::string& name,
             const std::function<const aiScene*(Assimp::Importer&)>& read) {
    // Owns the scene that read returns, so it has to outlive the flattening; the mesh handed back
    // holds copies.
    Assimp::Importer importer;
    // Points and lines have no surface to draw.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene* scene = nullptr;
    try {
        scene = read(importer);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the model. This handler must come first, as the
        // next one would catch bad_alloc too and turn it into a refusal.
        throw;
    } catch (const std::exception& error) {
        Refuse(name, error.what());
    }
    if (scene == nullptr) {
        const std::string reason = importer.GetErrorString();
        Refuse(name, reason.empty() ? "the model library gave no scene" : reason);
    }
    if (scene->mRootNode == nullptr) Refuse(name, "the file holds no scene");
    return TFlattener(*scene, name).Take(*scene->mRootNode);
}

} // namespace

TMesh ImportModelFile(const std::filesystem::path& path) {
    return Import(path.string(), [&path](Assimp::Importer& importer) {
        return importer.ReadFile(path.string(), kImportSteps);
    });
}

TMesh ImportModelBytes(std::span<const std::byte> bytes, const std::string& hint) {
    // There is no path to name in errors; the hint tells assimp the format.
    return Import("(in memory)", [&bytes, &hint](Assimp::Importer& importer) {
        return importer.ReadFileFromMemory(bytes.data(), bytes.size(), kImportSteps, hint.c_str());
    });
}

} // namespace dotforge::scene
