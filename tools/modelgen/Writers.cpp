/*
 * Writes a TShape to disk by one of two routes: through assimp's exporter, for which the shape is
 * first rebuilt as a small aiScene, or as OBJ or OFF text put out line by line. Both routes check
 * the outcome and throw std::runtime_error on failure.
 */
#include "Writers.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <fstream>
#include <stdexcept>

namespace modelgen {
namespace {

// The arrays come from new[] because the destructors of aiMesh and aiFace release them with
// delete[]. The caller takes over the mesh.
aiMesh* MeshOf(const TShape& shape) {
    auto* mesh = new aiMesh;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = static_cast<unsigned>(shape.vertices.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    for (unsigned i = 0; i < mesh->mNumVertices; ++i)
        mesh->mVertices[i] = {shape.vertices[i].x, shape.vertices[i].y, shape.vertices[i].z};
    mesh->mNumFaces = static_cast<unsigned>(shape.triangles.size());
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned i = 0; i < mesh->mNumFaces; ++i) {
        aiFace& face = mesh->mFaces[i];
        face.mNumIndices = 3;
        face.mIndices =
            new unsigned[3]{shape.triangles[i][0], shape.triangles[i][1], shape.triangles[i][2]};
    }
    return mesh;
}

// The scene owns everything it points to and frees it.
void Fill(aiScene& scene, const TShape& shape) {
    // The 3MF exporter only writes the meshes of the root's children.
    scene.mRootNode = new aiNode("root");
    auto* node = new aiNode("shape");
    node->mParent = scene.mRootNode;
    // A node names its meshes by index into scene.mMeshes, so the 0 means the single mesh set
    // below.
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned[1]{0};
    scene.mRootNode->addChildren(1, &node);
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh* [1] { MeshOf(shape) };
    // The mesh keeps its default material index of 0, so that slot needs a material, even one with
    // no properties.
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial* [1] { new aiMaterial };
}

} // namespace

void ExportShape(const TShape& shape, const std::filesystem::path& path,
                 const std::string& format) {
    aiScene scene;
    Fill(scene, shape);
    Assimp::Exporter exporter;
    if (exporter.Export(&scene, format, path.string()) != AI_SUCCESS)
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 exporter.GetErrorString());
}

void WriteObj(const TShape& shape, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "# modelgen\n";
    for (const TVertex& v : shape.vertices)
        out << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    // OBJ counts vertices from 1: triangle {0, 2, 1} becomes "f 1 3 2".
    for (const auto& t : shape.triangles)
        out << "f " << t[0] + 1 << ' ' << t[1] + 1 << ' ' << t[2] + 1 << '\n';
    // Flushing brings out errors still waiting in the buffer, which the destructor would drop
    // silently. A failed open shows here too, as the stream stays failed.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void WriteOff(const TShape& shape, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "OFF\n" << shape.vertices.size() << ' ' << shape.triangles.size() << " 0\n";
    for (const TVertex& v : shape.vertices)
        out << v.x << ' ' << v.y << ' ' << v.z << '\n';
    // The leading 3 is the corner count; OFF indices start at 0, so they go out unchanged.
    for (const auto& t : shape.triangles)
        out << "3 " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

} // namespace modelgen
